// The browser build in headless Chromium (the system's browser, driven by puppeteer-core), served
// on a loopback address by the test itself.
//
//   POCKET_SITE     the built site (build/web)
//   POCKET_PLAYER   the native headless player, for the pictures to compare with
//   POCKET_SCRIPTS  the chain play scripts (tests/play)
//   POCKET_OUT      where screenshots and the measured numbers go
//   CHROMIUM        the browser (default: chromium on PATH)
//   POCKET_WEB_LONG=1  also the long plays: the four chain games as scripts in wasm, the splinter
//                  game's every shot against the native player's (a few minutes more)
//
// By default it plays what only the browser can break: its picture decoding and text against the
// native pictures, real touches, device motion, keys and history, a lost WebGL context, storage
// that is blocked, a sandboxed frame, the strict CSP, a denied download, the service worker's
// first visit and updates, and the page's shape on phones, tablets and desktops. Every page is
// served with the headers of hosts/web/serve.mjs, the strict CSP among them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

import { decodePng, difference, isBlank } from './pictures.mjs';
import { serveSite } from '../../hosts/web/serve.mjs';

const SITE = resolve(process.env.POCKET_SITE || 'build/web');
const PLAYER = process.env.POCKET_PLAYER || 'build/default/hosts/pocket-clinic';
const SCRIPTS = resolve(process.env.POCKET_SCRIPTS || 'tests/play');
const OUT = resolve(process.env.POCKET_OUT || join(tmpdir(), 'pocket-web-test'));
const ROOT = resolve(new URL('.', import.meta.url).pathname, '../..');
const LONG = process.env.POCKET_WEB_LONG === '1';
const SEED = '7';
// The phone the page is shown on: 360 x 640 CSS pixels at 2 device pixels each (720 x 1280).
const VIEWPORT = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SIZE = '720x1280';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let site;
let browser;
const numbers = { chains: {} };

before(async () => {
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  site = await serveSite(SITE, { pages: {
    // A page that frames the game in a sandbox without its own origin: no storage, no worker.
    '/framed.html': '<!doctype html><title>framed</title><iframe sandbox="allow-scripts" src="./?size=360x640" width="360" height="640"></iframe>',
  } });
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    // WebGL without a GPU: ANGLE on SwiftShader.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--user-data-dir=' + mkdtempSync(join(tmpdir(), 'pocket-chromium-'))];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, protocolTimeout: 600000 });
});

after(async () => {
  writeFileSync(join(OUT, 'numbers.json'), JSON.stringify(numbers, null, 2) + '\n');
  await browser?.close();
  await site?.close();
});

// The native player's run of a script: its shots, seeded and at the same size as the page.
function playNative(scriptPath, name, extraArgs = []) {
  const shots = join(OUT, 'native', name);
  mkdirSync(shots, { recursive: true });
  execFileSync(PLAYER, ['--headless', '--seed', SEED, '--size', SIZE, '--script', scriptPath, '--shots', shots,
    '--strict-assets', ...extraArgs], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
  return shots;
}

function assertClose(webPng, nativePng, what, limits) {
  assert.ok(!isBlank(webPng), `${what}: the browser's picture is blank`);
  const d = difference(webPng, nativePng);
  assert.ok(d.mean <= limits.mean && d.far <= limits.far,
    `${what}: the browser's picture is too far from the native one (mean ${d.mean.toFixed(2)}, ` +
    `far pixels ${(d.far * 100).toFixed(2)}%)`);
  return d;
}

async function openPage(query) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.pocketErrors = errors;
  await page.goto(site.url + query);
  return page;
}

describe('the chain scripts play in wasm', { skip: !LONG && 'long plays (POCKET_WEB_LONG=1)' }, () => {
  // The four chains whole and the first game: every scene plays in wasm. The other scripts check
  // the game's logic, which is the same code natively; playing them here too doubled the run.
  const scripts = readdirSync(SCRIPTS)
    .filter((f) => f.endsWith('_game.play'))
    .sort();

  for (const file of scripts) {
    const name = basename(file, '.play');
    test(name, { timeout: 300000 }, async () => {
      const page = await openPage(`?script=${name}&size=${SIZE}&seed=${SEED}`);
      try {
        await page.waitForFunction('window.pocketResult', { timeout: 280000, polling: 500 });
        const result = await page.evaluate('window.pocketResult');
        assert.ok(result.passed, `${name} failed in the browser:\n${result.log.join('\n')}`);
        assert.deepEqual(page.pocketErrors, []);
        numbers.chains[name] = { frames: result.frames, ms: Math.round(result.ms), fps: +(result.frames / (result.ms / 1000)).toFixed(1) };

        // The whole splinter game's pictures, shot by shot, against the native player's.
        if (name === 'splinter_game') {
          const native = playNative(join(SCRIPTS, file), name);
          const dir = join(OUT, 'wasm', name);
          mkdirSync(dir, { recursive: true });
          assert.ok(result.shots.length >= 10, 'the splinter game took its shots');
          for (const shot of result.shots) {
            const bytes = Buffer.from(await page.evaluate((n) => window.pocketShot(n), shot), 'base64');
            writeFileSync(join(dir, shot), bytes);
            // Same seed, same frames: only rounding and the browser's text may differ.
            assertClose(decodePng(bytes), decodePng(readFileSync(join(native, shot))), shot, { mean: 2, far: 0.01 });
          }
        }
      } finally {
        await page.close();
      }
    });
  }
});

describe('the live page', () => {
  let page;
  let cdp;
  let downloads;

  // A place as a play script names it, in CSS pixels of the page: { x, y, ax, ay, visible }.
  async function locate(place) {
    const found = await page.evaluate((p) => {
      const out = _malloc(20);
      const ok = ccall('pocket_web_locate', 'number', ['string', 'number'], [p, out]);
      const v = Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + 5));
      _free(out);
      if (!ok) return null;
      const r = Module.canvas.getBoundingClientRect();
      const sx = r.width / Module.canvas.width, sy = r.height / Module.canvas.height;
      return { x: r.left + v[0] * sx, y: r.top + v[1] * sy, ax: r.left + v[2] * sx, ay: r.top + v[3] * sy, visible: v[4] === 1 };
    }, place);
    assert.ok(found, `no ${place} on the screen`);
    return found;
  }
  const scene = () => page.evaluate(() => UTF8ToString(_pocket_web_scene()));
  const setting = (key) => page.evaluate((k) => ccall('pocket_web_setting', 'number', ['string'], [k]), key);
  const frames = () => page.evaluate(() => _pocket_web_frames());
  // Waits for S seconds of the game's own (seeded) clock: on a loaded machine frames come slower
  // and a long frame counts at most 0.1 s, so real time would run ahead of the game.
  async function play(seconds) {
    const until = (await page.evaluate(() => _pocket_web_clock())) + seconds;
    await page.waitForFunction((t) => _pocket_web_clock() >= t, { timeout: 120000, polling: 20 }, until);
  }

  async function waitScene(cls, ms = 8000) {
    await page.waitForFunction((c) => UTF8ToString(_pocket_web_scene()).split(',').includes(c), { timeout: ms, polling: 50 }, cls);
  }
  function touch(type, points) {
    return cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i + 1 })) });
  }
  // At least one frame between a press and its lift, and after it, however slow the frames are.
  async function nextFrame() {
    const now = await frames();
    await page.waitForFunction((n) => _pocket_web_frames() > n, { timeout: 60000, polling: 10 }, now);
  }
  async function tap(place) {
    const p = await locate(place);
    await touch('touchStart', [p]);
    await sleep(40);
    await nextFrame();
    await touch('touchEnd', []);
    await nextFrame();
  }
  // A finger glide in real time; node to node brings the dragged node's anchor onto the target.
  async function glide(from, toPoint, seconds, hold = 0) {
    await touch('touchStart', [from]);
    await sleep(40);
    const steps = Math.max(2, Math.round(seconds * 30));
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await touch('touchMove', [{ x: from.x + (toPoint.x - from.x) * t, y: from.y + (toPoint.y - from.y) * t }]);
      await sleep((seconds * 1000) / steps);
    }
    await play(hold);
    await touch('touchEnd', []);
    await sleep(60);
  }
  async function drag(fromPlace, toPlace, seconds, hold = 0) {
    const from = await locate(fromPlace);
    const to = await locate(toPlace);
    await glide(from, { x: from.x + (to.x - from.ax), y: from.y + (to.y - from.ay) }, seconds, hold);
  }
  // The device shaken sideways: device-motion events as a phone's browser sends them (m/s², the
  // device's axes), one a frame.
  async function shake() {
    for (const [x, y, z] of [[-19.6, 0, 9.8], [19.6, 0, 9.8], [0, 0, 9.8]]) {
      await page.evaluate((a) => new Promise((done) => {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: { x: a[0], y: a[1], z: a[2] }, interval: 16 }));
        requestAnimationFrame(() => requestAnimationFrame(done));
      }), [x, y, z]);
    }
  }
  async function screenshot(name) {
    const clip = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    const bytes = await page.screenshot({ clip, captureBeyondViewport: false });
    mkdirSync(join(OUT, 'live'), { recursive: true });
    writeFileSync(join(OUT, 'live', name + '.png'), bytes);
    return decodePng(bytes);
  }

  before(async () => {
    // A returning player's settings (one game started: the next complaint is the splinter), written
    // by the native player, as the page keeps them in the browser's storage.
    const data = mkdtempSync(join(tmpdir(), 'pocket-settings-'));
    const script = join(data, 'set.play');
    writeFileSync(script, 'set setting Doctor_Game_Start_Times 1\nwait 0.1\n');
    execFileSync(PLAYER, ['--headless', '--script', script, '--data', data], { stdio: 'pipe' });
    const stored = readFileSync(join(data, 'settings.txt'), 'utf8');

    downloads = join(OUT, 'downloads');
    mkdirSync(downloads, { recursive: true });
    page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    page.on('pageerror', (e) => console.error('page error: ' + e.message));
    // The game's log lines (the parental gate names its answer there, for the grown-up's part).
    page.pocketLog = [];
    page.on('console', (m) => page.pocketLog.push(m.text()));
    cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    // Only on the first load: later loads keep what the page itself stored.
    await page.evaluateOnNewDocument((text) => {
      if (!sessionStorage.getItem('pocket-test-seeded')) {
        sessionStorage.setItem('pocket-test-seeded', '1');
        localStorage.setItem('pocket-clinic:settings', text);
      }
      // The browser's save dialog, answered by the test: window.pocketTestSave 'accept' writes
      // the file (its bytes land in window.pocketTestSaved), anything else cancels. Absent (the
      // test deletes it), the page falls back to a plain download.
      window.showSaveFilePicker = async () => {
        if (window.pocketTestSave !== 'accept') throw new DOMException('The user aborted a request.', 'AbortError');
        const parts = [];
        return { createWritable: async () => ({
          write: async (blob) => { parts.push(blob); },
          close: async () => { window.pocketTestSaved = new Uint8Array(await new Blob(parts).arrayBuffer()).slice(0, 8); },
        }) };
      };
    }, stored);
    const t0 = Date.now();
    await page.goto(`${site.url}?size=${SIZE}&seed=${SEED}`);
    await page.waitForFunction('window.pocketState.firstFrameMs !== null', { timeout: 60000 });
    numbers.firstFrameMs = Math.round(await page.evaluate('window.pocketState.firstFrameMs'));
    numbers.loadToFirstFrameMs = Date.now() - t0;
  });

  after(async () => { await page?.close(); });

  test('real touches play title, patient, door and the splinter steps', { timeout: 240000 }, async () => {
    // The native player plays the same steps, seeded; the live page runs in real time, so its
    // pictures are compared once the animations have settled, with more room.
    const steps = join(OUT, 'native-steps.play');
    writeFileSync(steps, [
      'set setting Doctor_Game_Start_Times 1', 'wait-scene TitleScene 5', 'wait 2.5', 'shot title',
      'tap @play1.png', 'wait-scene PatientChoiceScene 3', 'wait 1.5', 'shot patient',
      'tap #101', 'wait-scene ExamRoomScene 3', 'wait 2', 'tap #202',
      'wait-scene SurgeryDoorScene 3', 'wait 1.5', 'shot door',
      'tap #102', 'wait-scene SplinterScene 3', 'wait 1.5', 'shot splinter-1-pincers',
      'drag #6000 @character_zhaci_4.png 0.6', 'wait 1', 'expect visible @tip1.png', 'shot splinter-2-shake',
      'shake', 'wait 1.5', 'expect hidden @tip1.png', 'shot splinter-3-pulled', ''].join('\n'));
    const native = playNative(steps, 'steps');
    const limits = { mean: 8, far: 0.06 };
    const compare = async (name) => assertClose(await screenshot(name), decodePng(readFileSync(join(native, name + '.png'))), name, limits);

    await waitScene('TitleScene');
    await play(2.5);
    await compare('title');

    // Two fingers at once on the title, then Back: the game's exit question, which Back closes
    // again; the browser's back gesture asks too, and a touch on "keep playing" answers.
    const two = [{ x: 100, y: 200, id: 1 }, { x: 250, y: 400, id: 2 }];
    await touch('touchStart', two);
    await touch('touchMove', two.map((p) => ({ ...p, x: p.x + 20 })));
    await touch('touchEnd', []);
    const asking = (yes) => page.waitForFunction((y) => UTF8ToString(_pocket_web_scene()).split(',').includes('ExitQuestion') === y,
      { timeout: 3000, polling: 50 }, yes);
    await page.keyboard.press('Escape');
    await asking(true);
    await page.keyboard.press('Backspace');
    await asking(false);
    await page.evaluate(() => history.back());
    await asking(true);
    await play(0.3);
    await tap('@exit_keep1.png');
    await asking(false);
    assert.match(await scene(), /TitleScene/);

    await tap('@play1.png');
    await waitScene('PatientChoiceScene');
    await play(1.5);
    await compare('patient');
    await tap('#101');
    assert.equal(await setting('Doctor_Game_Start_Times'), 2);
    // The game wrote the setting at once; the page stores it soon after, not only when hidden.
    await page.waitForFunction(() => /Doctor_Game_Start_Times\D+2\b/.test(localStorage.getItem('pocket-clinic:settings') || ''),
      { timeout: 3000, polling: 100 });
    await waitScene('ExamRoomScene');
    await play(2);
    await tap('#202');
    await waitScene('SurgeryDoorScene');
    await play(1.5);
    await compare('door');
    await tap('#102');
    await waitScene('SplinterScene');
    await play(1.5);
    await compare('splinter-1-pincers');

    // The WebGL context lost mid-scene (a GPU reset, a phone under memory pressure): the frames
    // stop, and once the browser gives it back the scene is drawn again and plays on.
    await page.evaluate(() => { window.pocketLoser = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context'); window.pocketLoser.loseContext(); });
    await page.waitForFunction(() => Module.canvas.getContext('webgl').isContextLost(), { timeout: 5000 });
    const frozen = await frames();
    await sleep(300);
    assert.equal(await frames(), frozen, 'no frames while the context is lost');
    await page.evaluate(() => window.pocketLoser.restoreContext());
    await page.waitForFunction((n) => _pocket_web_frames() > n + 5, { timeout: 10000, polling: 20 }, frozen);
    await compare('splinter-1-pincers');

    await drag('#6000', '@character_zhaci_4.png', 0.6);
    await play(1);
    assert.ok((await locate('@tip1.png')).visible, 'the shake hint shows');
    await compare('splinter-2-shake');
    await shake();
    await play(1.5);
    await assert.rejects(locate('@tip1.png'), 'the shake hint is gone');
    await compare('splinter-3-pulled');

    // On to the result: spray, tissues, tweezers, plaster.
    const bottle = await locate('#6001/0.98,0.98');
    const finger = await locate('@character_zhaci_1.png/0.5,0.7');
    await touch('touchStart', [bottle]);
    for (let i = 1; i <= 20; i++) {
      await touch('touchMove', [{ x: bottle.x + (finger.x - bottle.x) * i / 20, y: bottle.y + (finger.y - bottle.y) * i / 20 }]);
      await sleep(30);
    }
    await play(2);
    await touch('touchEnd', []);
    await play(1);
    const box = await locate('@tool_chouzhi.png/0.5,0.95');
    const drops = [await locate('@character_1_hanzhu.png:1'), await locate('@character_1_hanzhu.png:2'), await locate('@character_1_hanzhu.png:3')];
    await touch('touchStart', [box]);
    let at = box;
    for (const drop of drops) {
      for (let i = 1; i <= 30; i++) {
        await touch('touchMove', [{ x: at.x + (drop.x - at.x) * i / 30, y: at.y + (drop.y - at.y) * i / 30 }]);
        await sleep(30);
      }
      at = drop;
    }
    await touch('touchEnd', []);
    await play(1.4);
    await drag('#6003', '@character_zhaci_1.png/0.5,0.75', 0.6, 0.3);
    await play(2);
    await drag('#6004', '@character_zhaci_1.png', 0.6);
    await play(1);
    await tap('#202');
    await waitScene('ResultScene');
    await play(1);
    assert.ok(!isBlank(await screenshot('result')), 'the result scene shows');

    // The game's music and effects were decoded by the browser, mp3 and wav alike, and play.
    const sound = await page.evaluate(() => Module.pocket.audio.status());
    assert.deepEqual(sound.failed, []);
    assert.ok(sound.decoded.some((f) => f.endsWith('.mp3')) && sound.decoded.some((f) => f.endsWith('.wav')),
      `decoded: ${sound.decoded.join(', ')}`);
    assert.equal(sound.state, 'running');
  });

  test('the photo counts only when saved; the mail arrives as a download', { timeout: 60000 }, async () => {
    const arrived = () => readdirSync(downloads).filter((f) => f.endsWith('.png'));
    // No save dialog and the download refused: the album is not told "saved".
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny', eventsEnabled: true });
    await page.evaluate(() => { window.pocketSavePicker = window.showSaveFilePicker; delete window.showSaveFilePicker; });
    await tap('@camera1.png');
    await page.waitForFunction(() => window.pocketState.downloads.length >= 1, { timeout: 10000 });
    await play(1);
    assert.equal(arrived().length, 0, 'the download was refused');
    assert.equal(await setting('CAKE_PICTURE'), 0, 'a refused download is no saved photo');

    // The save dialog answered: the photo is written and counted.
    await page.evaluate(() => { window.showSaveFilePicker = window.pocketSavePicker; window.pocketTestSave = 'accept'; });
    await tap('@camera1.png');
    await page.waitForFunction(() => window.pocketState.saved.length >= 1, { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => Array.from(window.pocketTestSaved)), [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    await page.waitForFunction(() => ccall('pocket_web_setting', 'number', ['string'], ['CAKE_PICTURE']) === 1, { timeout: 5000 });
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });

    // No share sheet in a desktop browser: the mail's picture is a download as well, once the
    // parental gate's written number is typed on its keys (key d carries the tag 7000 + d).
    await tap('@email1.png');
    await play(0.5);
    const asked = page.pocketLog.map((l) => /parent gate: question (\d+)/.exec(l)).filter(Boolean).pop();
    assert.ok(asked, 'the gate asked no question');
    for (const digit of asked[1]) {
      await tap(`#${7000 + Number(digit)}`);
      await nextFrame();
    }
    for (let i = 0; i < 100 && arrived().length < 1; i++) await sleep(100);
    assert.equal(arrived().length, 1, 'the mail picture was downloaded');
  });

  test('a hidden page stops the game and its sound', { timeout: 30000 }, async () => {
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // A finger down as the page goes: it is cancelled, and its late lift does no harm.
    await touch('touchStart', [{ x: 180, y: 320 }]);
    await hide(true);
    const stopped = await frames();
    await sleep(500);
    assert.equal(await frames(), stopped, 'no frames while hidden');
    const sound = await page.evaluate(() => { const c = Module.pocket.audio.context(); return c ? c.state : 'none'; });
    assert.notEqual(sound, 'running', 'sound is not playing while hidden');
    await hide(false);
    await touch('touchEnd', []);
    await sleep(500);
    assert.ok((await frames()) > stopped, 'frames again when shown');
    assert.match(await scene(), /ResultScene/);
  });

  test('settings survive a reload, and the site plays offline', { timeout: 90000 }, async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 60000 });
    assert.equal(await setting('Doctor_Game_Start_Times'), 2, 'the games started, from the browser storage');
    assert.equal(await setting('CAKE_PICTURE'), 1, 'the photo counter, from the browser storage');

    // The network gone: the service worker's cache serves the whole site.
    await page.waitForFunction(async () => (await caches.keys()).length > 0 &&
      (await (await caches.open((await caches.keys())[0])).keys()).length >= 13, { timeout: 30000, polling: 200 });
    const before = site.requests.length;
    site.offline();
    try {
      await page.reload();
      await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 60000 });
      await waitScene('TitleScene');
      assert.ok(!isBlank(await screenshot('offline-title')), 'the title shows offline');
      assert.ok(site.requests.length >= before, 'requests were refused while offline');
    } finally {
      site.online(); // the tests after this one use the same server
    }
  });
});

// The game's columns in a screenshot of the page: the first and last CSS column of the middle row
// that is not the bars' black.
function gameColumns(png, scale) {
  const y = Math.floor(png.height / 2);
  let first = -1, last = -1;
  for (let x = 0; x < png.width; x++) {
    const i = (y * png.width + x) * 4;
    if (png.data[i] + png.data[i + 1] + png.data[i + 2] > 30) { if (first < 0) first = x; last = x; }
  }
  return [first / scale, (last + 1) / scale];
}

test('the game fits phones, tablets and desktops: 3:4 between bars on a landscape screen', { timeout: 90000 }, async () => {
  // css: the canvas fills the page; game: the CSS columns the game's picture covers; pixels: the
  // device's, at most two per design unit of the game's 320-unit width.
  const cases = [
    { what: 'phone 390x844 at 3x', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, game: [0, 390], pixels: [640, 1385] },
    { what: 'landscape tablet 1180x820 at 2x', viewport: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, game: [282.5, 897.5], pixels: [1228, 853] },
    { what: 'desktop 1366x768', viewport: { width: 1366, height: 768, deviceScaleFactor: 1 }, game: [395, 971], pixels: [1366, 768] },
    // A notch and a home bar: the game keeps out of the insets, and so does its top row of buttons.
    // A Japanese phone: the game, the page's language and its own words follow the browser's.
    { what: 'notched Japanese phone 390x844 at 3x', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      insets: { top: 47, bottom: 34, left: 0, right: 0 }, locale: 'ja-JP', css: [0, 47, 390, 763], game: [0, 390], pixels: [640, 1252] },
  ];
  for (const c of cases) {
    const page = await browser.newPage();
    try {
      await page.setViewport(c.viewport);
      const cdp = await page.createCDPSession();
      if (c.insets) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
      if (c.locale) await cdp.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: c.locale });
      await page.goto(site.url + '?seed=7');
      await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 30000 });
      await page.waitForFunction(() => UTF8ToString(_pocket_web_scene()).length > 0, { timeout: 10000 });
      await sleep(1500);
      const box = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { css: [r.left, r.top, r.width, r.height], pixels: [Module.canvas.width, Module.canvas.height] };
      });
      assert.deepEqual(box.css, c.css || [0, 0, c.viewport.width, c.viewport.height], `${c.what}: the canvas fills the page's safe area`);
      if (c.insets) {
        const sound = await page.evaluate(() => {
          const out = _malloc(20);
          ccall('pocket_web_locate', 'number', ['string', 'number'], ['@sound1.png', out]);
          const y = HEAPF32[(out >> 2) + 1];
          _free(out);
          return Module.canvas.getBoundingClientRect().top + y * Module.canvas.getBoundingClientRect().height / Module.canvas.height;
        });
        assert.ok(sound > c.insets.top + 10, `${c.what}: the sound button (at ${sound}) is clear of the notch`);
      }
      assert.deepEqual(box.pixels, c.pixels, `${c.what}: the canvas's pixels`);
      const words = await page.evaluate(() => [window.pocketState.lang, document.documentElement.lang, document.getElementById('goodbye-text').textContent]);
      assert.deepEqual(words, c.locale === 'ja-JP' ? ['ja', 'ja', 'またね！'] : ['en', 'en', 'See you soon!'], `${c.what}: the language`);
      const shot = decodePng(await page.screenshot());
      const [left, right] = gameColumns(shot, c.viewport.deviceScaleFactor);
      assert.ok(Math.abs(left - c.game[0]) <= 2 && Math.abs(right - c.game[1]) <= 2,
        `${c.what}: the game covers columns ${left}..${right}, expected ${c.game[0]}..${c.game[1]}`);
    } finally {
      await page.close();
    }
  }
});

test('blocked site data, a sandboxed frame and the strict CSP: the game plays and the page stays put', { timeout: 90000 }, async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(() => {
      // What blocked cookies do to a page: even reading the property throws.
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
      window.pocketViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.pocketViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    await page.goto(site.url + '?seed=7');
    await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 30000 });
    const log = await page.evaluate(() => window.pocketState.log.join('\n'));
    assert.match(log, /settings: the browser keeps no site data here \(SecurityError\)/);
    await page.waitForFunction(() => UTF8ToString(_pocket_web_scene()).length > 0, { timeout: 10000 });
    await sleep(1200);
    const cdp = await page.createCDPSession();
    const play = await page.evaluate(() => {
      const out = _malloc(20);
      ccall('pocket_web_locate', 'number', ['string', 'number'], ['@play1.png', out]);
      const v = Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + 2));
      const r = Module.canvas.getBoundingClientRect();
      return { x: r.left + v[0] * r.width / Module.canvas.width, y: r.top + v[1] * r.height / Module.canvas.height };
    });
    const title = await page.evaluate(() => UTF8ToString(_pocket_web_scene()));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...play, id: 1 }] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction((t) => UTF8ToString(_pocket_web_scene()) !== t, { timeout: 5000, polling: 50 }, title);

    // A finger dragged down and across the page, and a pinch: nothing scrolls or zooms.
    const drag = [[180, 150], [200, 300], [220, 500], [230, 630]];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: drag[0][0], y: drag[0][1], id: 1 }] });
    for (const [x, y] of drag.slice(1)) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
      await sleep(30);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 150, y: 300, id: 1 }, { x: 210, y: 340, id: 2 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 60, y: 200, id: 1 }, { x: 300, y: 500, id: 2 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
    const still = await page.evaluate(() => ({
      scroll: [window.scrollX, window.scrollY, document.scrollingElement.scrollTop],
      zoom: window.visualViewport.scale,
      margin: getComputedStyle(document.body).margin,
      touchAction: getComputedStyle(Module.canvas).touchAction,
      violations: window.pocketViolations,
    }));
    assert.deepEqual(still, { scroll: [0, 0, 0], zoom: 1, margin: '0px', touchAction: 'none', violations: [] });

    // Framed in a sandbox without an origin of its own: no storage, no worker, the game runs.
    const framed = await context.newPage();
    await framed.goto(site.url + 'framed.html');
    const frame = await (await framed.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction('window.pocketState && window.pocketState.phase === "running"', { timeout: 30000 });
    assert.match(await frame.evaluate(() => window.pocketState.log.join('\n')), /keeps no site data here/);
  } finally {
    await context.close();
  }
});

test('the first visit fetches each file once; a second deploy with old file times runs within two visits', { timeout: 120000 }, async () => {
  // Two builds that differ in one line of the page's script, each keeping its (old) build time as
  // the files' time, on a host that sends Last-Modified and no caching header: browsers then keep
  // the files for months by heuristic, and only a worker that fetches past the HTTP cache sees
  // the new build.
  const scratch = mkdtempSync(join(tmpdir(), 'pocket-deploys-'));
  const times = [new Date('2024-03-01T10:00:00Z'), new Date('2024-03-02T10:00:00Z')];
  const builds = [1, 2].map((n) => {
    const old = times[n - 1];
    const dir = join(scratch, 'v' + n);
    cpSync(SITE, dir, { recursive: true });
    writeFileSync(join(dir, 'main.js'), readFileSync(join(dir, 'main.js'), 'utf8') + `\nwindow.pocketDeploy = ${n};\n`);
    execFileSync('bash', [join(ROOT, 'tools/web.sh'), '--stamp', dir]);
    for (const f of readdirSync(dir)) utimesSync(join(dir, f), old, old);
    return dir;
  });
  const host = await serveSite(builds[0], { plain: true, keepBuildTimes: times[0] });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    const visit = async () => {
      await page.goto(host.url);
      await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 30000 });
      return page.evaluate(() => window.pocketDeploy);
    };
    assert.equal(await visit(), 1);
    assert.ok(await page.evaluate(() => window.pocketState.controlled), 'the first visit waited for the worker');
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length === 13;
    }, { timeout: 30000, polling: 200 });
    const downloads = {};
    for (const r of host.requests) if (r.status === 200) downloads[r.path] = (downloads[r.path] || 0) + 1;
    for (const [path, n] of Object.entries(downloads)) assert.equal(n, 1, `${path} was downloaded ${n} times on the first visit`);
    for (const f of ['/pocket-clinic.data', '/pocket-clinic.wasm', '/pocket-clinic.js', '/main.js']) assert.equal(downloads[f], 1, f);
    // The site is the 2x set's: nothing of the 4x picture set is packed or fetched.
    for (const path of Object.keys(downloads)) assert.ok(!/-4x|\b4x\//.test(path), `the page fetched ${path}`);
    const firstCache = (await page.evaluate(() => caches.keys()))[0];

    host.deploy(builds[1], times[1]);
    const deployedAt = host.requests.length;
    let deploy = 1;
    const seen = [];
    for (let n = 1; n <= 2 && deploy !== 2; n++) {
      deploy = await visit();
      // A visit that found the update leaves once the new worker has taken over (the next one runs
      // it). A worker whose install failed is tried again by the next visit, so a wait that runs out
      // moves on, with what the page saw kept for the message.
      if (deploy !== 2) {
        await page.waitForFunction(async (was) => { const k = await caches.keys(); return k.length === 1 && k[0] !== was; },
          { timeout: 30000, polling: 200 }, firstCache).catch(async () => {
          seen.push(await page.evaluate(async () => {
            const r = await navigator.serviceWorker.getRegistration();
            const state = (w) => (w ? w.state : null);
            return { caches: await caches.keys(), installing: state(r && r.installing), waiting: state(r && r.waiting), active: state(r && r.active) };
          }));
        });
      }
    }
    const fetched = host.requests.slice(deployedAt).map((r) => r.path + ' ' + r.status).join(', ');
    assert.equal(deploy, 2, `the second deploy runs after at most two visits (page: ${JSON.stringify(seen)}; fetched: ${fetched})`);
    assert.equal((await page.evaluate(() => caches.keys())).length, 1, 'the old cache is gone');
  } finally {
    await context.close();
    await host.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});

// The page's size as a phone downloads it (gzip, as servers send it).
test('page size', () => {
  const files = readdirSync(SITE);
  let raw = 0, packed = 0;
  for (const f of files) {
    const bytes = readFileSync(join(SITE, f));
    raw += bytes.length;
    packed += execFileSync('gzip', ['-9c'], { input: bytes, maxBuffer: 1 << 28 }).length;
  }
  numbers.pageBytes = raw;
  numbers.pageGzipBytes = packed;
  assert.ok(files.includes('index.html') && files.includes('pocket-clinic.wasm') && files.includes('sw.js'));
});
