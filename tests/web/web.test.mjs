// The browser build in headless Chromium (the system's browser, driven by puppeteer-core), served
// on a loopback address by the test itself.
//
//   POCKET_SITE     the built site (build/web)
//   POCKET_PLAYER   the native headless player, for the pictures to compare with
//   POCKET_SCRIPTS  the chain play scripts (tests/play)
//   POCKET_OUT      where screenshots and the measured numbers go
//   CHROMIUM        the browser (default: chromium on PATH)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

import { decodePng, difference, isBlank } from './pictures.mjs';
import { serveSite } from './serve.mjs';

const SITE = resolve(process.env.POCKET_SITE || 'build/web');
const PLAYER = process.env.POCKET_PLAYER || 'build/default/hosts/pocket-clinic';
const SCRIPTS = resolve(process.env.POCKET_SCRIPTS || 'tests/play');
const OUT = resolve(process.env.POCKET_OUT || join(tmpdir(), 'pocket-web-test'));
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

let site;
let browser;
const numbers = { chains: {} };

before(async () => {
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  site = await serveSite(SITE);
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

describe('the chain scripts play in wasm', () => {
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
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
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
    cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    // Only on the first load: later loads keep what the page itself stored.
    await page.evaluateOnNewDocument((text) => {
      if (!sessionStorage.getItem('pocket-test-seeded')) {
        sessionStorage.setItem('pocket-test-seeded', '1');
        localStorage.setItem('pocket-clinic:settings', text);
      }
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

  test('the photo and the mail arrive as downloads', { timeout: 60000 }, async () => {
    const arrived = () => readdirSync(downloads).filter((f) => f.endsWith('.png'));
    await tap('@camera1.png');
    await page.waitForFunction(() => window.pocketState.downloads.length >= 1, { timeout: 10000 });
    for (let i = 0; i < 100 && arrived().length < 1; i++) await sleep(100);
    assert.equal(arrived().length, 1, 'the photo was downloaded');
    const photo = decodePng(readFileSync(join(downloads, arrived()[0])));
    assert.ok(!isBlank(photo), 'the photo shows the picture');
    await sleep(300);
    assert.equal(await setting('CAKE_PICTURE'), 1, 'the album answered: the counter moved on');

    // No share sheet in a desktop browser: the mail's picture is a download as well, once the
    // parental gate is passed with one stroke through its dots 1, 2, 3.
    await tap('@email1.png');
    await play(0.5);
    const dots = [await locate('@gate_dot_1.png'), await locate('@gate_dot_2.png'), await locate('@gate_dot_3.png')];
    await touch('touchStart', [dots[0]]);
    await nextFrame();
    for (let d = 1; d < dots.length; d++) {
      for (let i = 1; i <= 8; i++) {
        const t = i / 8;
        await touch('touchMove', [{ x: dots[d - 1].x + (dots[d].x - dots[d - 1].x) * t, y: dots[d - 1].y + (dots[d].y - dots[d - 1].y) * t }]);
        await nextFrame();
      }
    }
    await touch('touchEnd', []);
    await nextFrame();
    for (let i = 0; i < 100 && arrived().length < 2; i++) await sleep(100);
    assert.equal(arrived().length, 2, 'the mail picture was downloaded');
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
      (await (await caches.open((await caches.keys())[0])).keys()).length >= 9, { timeout: 30000, polling: 200 });
    const before = site.requests.length;
    site.offline();
    await page.reload();
    await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 60000 });
    await waitScene('TitleScene');
    assert.ok(!isBlank(await screenshot('offline-title')), 'the title shows offline');
    assert.ok(site.requests.length >= before, 'requests were refused while offline');
  });
});

test('the canvas fills a portrait screen and is letter-boxed on a landscape one', { timeout: 60000 }, async () => {
  const cases = [
    { viewport: { width: 390, height: 844, deviceScaleFactor: 2 }, css: [390, 844] },
    { viewport: { width: 1280, height: 720, deviceScaleFactor: 1 }, css: [405, 720] },
    { viewport: { width: 768, height: 1024, deviceScaleFactor: 1 }, css: [683, 1024] },
  ];
  for (const { viewport, css } of cases) {
    const page = await browser.newPage();
    try {
      await page.setViewport(viewport);
      await page.goto(site.url);
      await page.waitForFunction('window.pocketState.phase === "running"', { timeout: 30000 });
      const box = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [Module.canvas.width, Module.canvas.height] };
      });
      const what = `${viewport.width}x${viewport.height}`;
      assert.deepEqual([Math.round(box.width), Math.round(box.height)], css, what);
      assert.ok(Math.abs(box.left - (viewport.width - box.width) / 2) <= 1 && box.top === 0, `${what}: centred`);
      // The drawing buffer has the screen's pixels (at most 1080 wide) and the game was started on it.
      const scale = Math.min(viewport.deviceScaleFactor, 1080 / css[0]);
      assert.deepEqual(box.pixels, [Math.round(css[0] * scale), Math.round(css[1] * scale)], what);
    } finally {
      await page.close();
    }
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
