// The browser version's figures for docs/web.md (tools/web_numbers.sh runs it): bytes fetched on a
// first and a repeat visit, the time to the first frame on a throttled link (CDP network
// emulation, on the page and on its service worker), and the renderer's memory after a chain.
//
//   node tests/web/measure.mjs SITE [CHAIN] [--plain] [--memory]     prints one JSON object
//
// --plain: served as a plain static host does (no compression, no caching headers but the files'
// times), in place of the headers docs/web.md gives. --memory: only the memory after the chain.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serveSite } from '../../hosts/web/serve.mjs';


const PLAIN = process.argv.includes('--plain');
const [SITE_ARG, CHAIN_ARG] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const CHAIN = CHAIN_ARG || 'splinter_game';
const SITE = SITE_ARG || 'build/web';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'pocket-measure-'));
  const args = ['--js-flags=--expose-gc', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--user-data-dir=' + profile];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 600000 });
  browser.profile = profile;
  return browser;
}

// Every target of the browser (the page and the service worker) on a link of `bitsPerSecond`.
function throttle(browser, page, bitsPerSecond) {
  const conditions = { offline: false, latency: 60, downloadThroughput: bitsPerSecond / 8, uploadThroughput: bitsPerSecond / 8 };
  const apply = async (target) => {
    if (target.type() !== 'service_worker') return;
    const s = await target.createCDPSession();
    await s.send('Network.enable');
    await s.send('Network.emulateNetworkConditions', conditions);
  };
  browser.on('targetcreated', apply);
  return page.createCDPSession().then(async (s) => {
    await s.send('Network.enable');
    await s.send('Network.emulateNetworkConditions', conditions);
  });
}

// Waits until the server has had no request for `quietMs` (the worker's install is done).
async function settle(site, quietMs = 2500) {
  let seen = -1;
  for (;;) {
    const n = site.requests.length;
    if (n === seen) return;
    seen = n;
    await sleep(quietMs);
  }
}

async function visit(page, url) {
  const t0 = Date.now();
  await page.goto(url);
  try {
    await page.waitForFunction('window.pocketState && window.pocketState.firstFrameMs !== null', { timeout: 300000, polling: 50 });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ url: location.href, state: window.pocketState, html: document.documentElement.outerHTML.slice(0, 300) })).catch(() => '?');
    throw new Error(`no first frame: ${state}`);
  }
  return Date.now() - t0;
}

const bytes = (requests) => requests.reduce((sum, r) => sum + r.bytes, 0);

async function visits() {
  const site = await serveSite(SITE, { plain: PLAIN });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await visit(page, site.url);
    await settle(site);
    const first = { bytes: bytes(site.requests), requests: site.requests.map((r) => `${r.path} ${r.status} ${r.bytes}`) };
    site.requests.length = 0;
    await page.close();
    const again = await browser.newPage();
    await again.setViewport(PHONE);
    await visit(again, site.url);
    await settle(site);
    const repeat = { bytes: bytes(site.requests), requests: site.requests.map((r) => `${r.path} ${r.status} ${r.bytes}`) };
    return { first, repeat };
  } finally {
    await browser.close();
    rmSync(browser.profile, { recursive: true, force: true });
    await site.close();
  }
}

async function firstFrame(bitsPerSecond) {
  const site = await serveSite(SITE, { plain: PLAIN });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await throttle(browser, page, bitsPerSecond);
    const ms = await visit(page, site.url);
    await settle(site, 5000);
    return { ms, bytes: bytes(site.requests), requests: site.requests.map((r) => `${r.path} ${r.status} ${r.bytes}`) };
  } finally {
    await browser.close();
    rmSync(browser.profile, { recursive: true, force: true });
    await site.close();
  }
}

// Private memory (kB: resident pages of its own, not the shared libraries') of the browser's
// processes of one kind ("renderer", "gpu-process").
function privateKB(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return [...rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)].reduce((s, m) => s + +m[1], 0);
  } catch {
    return 0;
  }
}
function memoryOf(browser, type) {
  const root = browser.process().pid;
  const table = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=,args='], { encoding: 'utf8' }).trim().split('\n')
    .map((l) => /^\s*(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/.exec(l)).filter(Boolean)
    .map((m) => ({ pid: +m[1], ppid: +m[2], rss: +m[3], args: m[4] }));
  const mine = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of table) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
  }
  return table.filter((p) => mine.has(p.pid) && p.args.includes(`--type=${type}`)).reduce((s, p) => s + privateKB(p.pid), 0);
}

async function chainMemory() {
  const site = await serveSite(SITE, { plain: PLAIN });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(`${site.url}?script=${CHAIN}&size=720x1280&seed=7`);
    await page.waitForFunction('window.pocketResult', { timeout: 600000, polling: 500 });
    const passed = await page.evaluate('window.pocketResult.passed');
    // What the visit keeps, not what the script's shots left for the collector.
    await page.evaluate(() => { window.gc(); });
    await sleep(3000);
    const heaps = await page.evaluate(() => ({ wasmKB: HEAPU8.length >> 10, jsKB: performance.memory.usedJSHeapSize >> 10 }));
    return { chain: CHAIN, passed, rendererKB: memoryOf(browser, 'renderer'), gpuKB: memoryOf(browser, 'gpu-process'), ...heaps };
  } finally {
    await browser.close();
    rmSync(browser.profile, { recursive: true, force: true });
    await site.close();
  }
}

const out = { site: SITE, plain: PLAIN };
if (!process.argv.includes('--memory')) {
  Object.assign(out, await visits());
  out.at9Mbit = await firstFrame(9e6);
  out.at1_44Mbit = await firstFrame(1.44e6);
}
out.memory = await chainMemory();
out.siteBytes = execFileSync('du', ['-sb', SITE], { encoding: 'utf8' }).split('\t')[0] | 0;
console.log(JSON.stringify(out, null, 2));
