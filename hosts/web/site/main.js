// The page around the game: it prepares what the wasm program takes from the browser (decoded
// pictures, the web font, stored settings), starts it, and feeds it the page's events.
//
// Page parameters:
//   ?script=NAME   plays /scripts/NAME.play (the play tests' scripts) on the canvas with the same
//                  player as the desktop's headless one, then publishes window.pocketResult
//   &seed=N        a seeded run (default 7 for scripts; live games are not seeded unless given)
//   &size=WxH      the canvas's pixel size instead of the screen's
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  const SETTINGS_KEY = 'pocket-clinic:settings';
  const DATA_DIR = '/data';
  const SETTINGS_FILE = DATA_DIR + '/settings.txt';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const logLines = [];
  const startedAt = performance.now();

  window.pocketState = { phase: 'loading', firstFrameMs: null, log: logLines, downloads: [] };

  // ---- Pictures: decoded by the browser before the game starts ----------------------------------

  // Pictures are found by their bytes (the engine hands over the file's contents): length plus a
  // 32-bit FNV-1a of every byte.
  function pictureKey(bytes) {
    let h = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i++) {
      h ^= bytes[i];
      h = Math.imul(h, 0x01000193);
    }
    return bytes.length + ':' + (h >>> 0).toString(16);
  }
  const pictures = new Map(); // key -> ImageBitmap
  const scratch = document.createElement('canvas');
  const scratch2d = scratch.getContext('2d', { willReadFrequently: true });

  function listFiles(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) listFiles(path, out);
      else out.push(path);
    }
    return out;
  }

  async function decodePictures() {
    const files = listFiles('/assets', []).filter((p) => p.endsWith('.png'));
    let next = 0;
    async function worker() {
      while (next < files.length) {
        const bytes = FS.readFile(files[next++]);
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
          premultiplyAlpha: 'none', colorSpaceConversion: 'none',
        });
        pictures.set(pictureKey(bytes), bitmap);
      }
    }
    await Promise.all([worker(), worker(), worker(), worker()]);
  }

  // ---- What the C++ side calls (hosts/web/library_pocket.js) -------------------------------------

  const pocket = {};

  pocket.pngDecode = function (ptr, size, width, height, out) {
    const bitmap = pictures.get(pictureKey(HEAPU8.subarray(ptr, ptr + size)));
    if (!bitmap || bitmap.width !== width || bitmap.height !== height) return 0;
    scratch.width = width;
    scratch.height = height;
    scratch2d.clearRect(0, 0, width, height);
    scratch2d.drawImage(bitmap, 0, 0);
    HEAPU8.set(scratch2d.getImageData(0, 0, width, height).data, out);
    return 1;
  };

  pocket.pngEncode = function (ptr, width, height, channels, lengthPtr) {
    scratch.width = width;
    scratch.height = height;
    const image = scratch2d.createImageData(width, height);
    const src = HEAPU8.subarray(ptr, ptr + width * height * channels);
    const dst = image.data;
    for (let i = 0, o = 0; o < dst.length; i += channels, o += 4) {
      dst[o] = src[i];
      dst[o + 1] = src[i + 1];
      dst[o + 2] = src[i + 2];
      dst[o + 3] = channels === 4 ? src[i + 3] : 255;
    }
    scratch2d.putImageData(image, 0, 0);
    const url = scratch.toDataURL('image/png');
    const binary = atob(url.slice(url.indexOf(',') + 1));
    const out = _malloc(binary.length);
    if (!out) return 0;
    for (let i = 0; i < binary.length; i++) HEAPU8[out + i] = binary.charCodeAt(i);
    HEAPU32[lengthPtr >> 2] = binary.length;
    return out;
  };

  // Text: the game's hand font is shipped as "Pocket Hand"; other names fall back to a bold sans.
  function fontCss(name, size) {
    if (name === 'ChalkboardSE-Bold') return size + 'px "Pocket Hand", sans-serif';
    return 'bold ' + size + 'px "DejaVu Sans", sans-serif';
  }
  const text2d = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  function lineMetrics(name, size) {
    text2d.font = fontCss(name, size);
    const m = text2d.measureText('Hg');
    const ascent = Math.ceil(m.fontBoundingBoxAscent);
    const lineHeight = Math.max(1, Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent));
    return { lineHeight, ascent: Math.min(Math.max(ascent, 0), lineHeight) };
  }

  pocket.textMetrics = function (name, size, out) {
    const m = lineMetrics(name, size);
    HEAP32[out >> 2] = m.lineHeight;
    HEAP32[(out >> 2) + 1] = m.ascent;
  };

  pocket.text = function (text, name, size, align, out) {
    const metrics = lineMetrics(name, size);
    const font = fontCss(name, size);
    text2d.font = font;
    const lines = text.split('\n').map((line) => {
      const m = text2d.measureText(line);
      const minX = Math.min(0, Math.floor(-m.actualBoundingBoxLeft));
      const maxX = Math.max(Math.ceil(m.width), Math.ceil(m.actualBoundingBoxRight));
      return { line, minX: line ? minX : 0, maxX: line ? maxX : 0 };
    });
    let width = 0;
    for (const l of lines) width = Math.max(width, l.maxX - l.minX);
    const height = lines.length * metrics.lineHeight;
    const w = Math.max(1, width);
    const c = text2d.canvas;
    c.width = w;
    c.height = height;
    text2d.font = font; // resizing the canvas resets its state
    text2d.fillStyle = '#fff';
    text2d.textBaseline = 'alphabetic';
    lines.forEach((l, i) => {
      const lineWidth = l.maxX - l.minX;
      let x = -l.minX;
      if (align === 1) x += Math.floor((width - lineWidth) / 2);
      else if (align === 2) x += width - lineWidth;
      text2d.fillText(l.line, x, metrics.ascent + i * metrics.lineHeight);
    });
    const rgba = text2d.getImageData(0, 0, w, height).data;
    const coverage = _malloc(w * height);
    if (!coverage) return 0;
    for (let i = 0; i < w * height; i++) HEAPU8[coverage + i] = rgba[i * 4 + 3];
    const o = out >> 2;
    HEAP32[o] = w;
    HEAP32[o + 1] = height;
    HEAP32[o + 2] = metrics.lineHeight;
    HEAP32[o + 3] = metrics.ascent;
    HEAP32[o + 4] = lines.length;
    return coverage;
  };

  // ---- Sound: Web Audio --------------------------------------------------------------------------

  const audio = (function () {
    let context = null;
    let musicGain = null;
    let effectsGain = null;
    const buffers = new Map(); // path -> Promise<AudioBuffer | null>
    const decoded = new Set(); // what was decoded, and what could not be (for the browser test)
    const failed = new Set();
    const effects = new Map(); // id -> source
    const music = { path: null, loop: false, source: null, startedAt: 0, offset: 0, state: 'stopped', token: 0 };
    let musicVolume = 1;
    let effectsVolume = 1;

    function ctx() {
      if (!context) {
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return null;
        context = new AudioContext();
        musicGain = context.createGain();
        musicGain.gain.value = musicVolume;
        musicGain.connect(context.destination);
        effectsGain = context.createGain();
        effectsGain.gain.value = effectsVolume;
        effectsGain.connect(context.destination);
      }
      return context;
    }
    function load(path) {
      if (!buffers.has(path)) {
        let promise = Promise.resolve(null);
        const c = ctx();
        if (c) {
          try {
            const bytes = FS.readFile(path);
            promise = c.decodeAudioData(bytes.slice().buffer)
              .then((buffer) => { decoded.add(path); return buffer; })
              .catch(() => { failed.add(path); return null; });
          } catch (e) {
            promise = Promise.resolve(null);
          }
        }
        buffers.set(path, promise);
      }
      return buffers.get(path);
    }
    function startMusic(token) {
      load(music.path).then((buffer) => {
        if (!buffer || token !== music.token || music.state !== 'playing') return;
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = music.loop;
        source.connect(musicGain);
        source.onended = () => {
          if (music.source === source && !music.loop) {
            music.source = null;
            music.state = 'stopped';
          }
        };
        const offset = music.offset % buffer.duration;
        source.start(0, offset);
        music.source = source;
        music.startedAt = context.currentTime - offset;
      });
    }
    function dropMusicSource() {
      if (music.source) {
        music.source.onended = null;
        try { music.source.stop(); } catch (e) { /* not started */ }
        music.source = null;
      }
    }
    return {
      context: () => context,
      status: () => ({ state: context ? context.state : 'none', music: music.state, decoded: [...decoded], failed: [...failed] }),
      preload: (path) => { load(path); },
      unload: (path) => {
        for (const [id, source] of effects) if (source.pocketPath === path) { try { source.stop(); } catch (e) {} effects.delete(id); }
        buffers.delete(path);
      },
      music: (path, loop) => {
        dropMusicSource();
        music.path = path;
        music.loop = loop;
        music.offset = 0;
        music.state = 'playing';
        startMusic(++music.token);
      },
      musicStop: () => { dropMusicSource(); music.state = 'stopped'; music.token++; },
      musicPause: () => {
        if (music.state !== 'playing') return;
        if (music.source && context) music.offset = context.currentTime - music.startedAt;
        dropMusicSource();
        music.state = 'paused';
        music.token++;
      },
      musicResume: () => {
        if (music.state !== 'paused') return;
        music.state = 'playing';
        startMusic(++music.token);
      },
      musicPlaying: () => music.state === 'playing',
      musicVolume: (v) => { musicVolume = v; if (musicGain) musicGain.gain.value = v; },
      effect: (id, path, loop) => {
        const c = ctx();
        if (!c) return;
        effects.set(id, null); // stopped before its sound is decoded: never starts
        load(path).then((buffer) => {
          if (!buffer || !effects.has(id)) return;
          const source = c.createBufferSource();
          source.buffer = buffer;
          source.loop = loop;
          source.pocketPath = path;
          source.connect(effectsGain);
          source.onended = () => { if (effects.get(id) === source) effects.delete(id); };
          effects.set(id, source);
          source.start();
        });
      },
      effectStop: (id) => {
        const source = effects.get(id);
        effects.delete(id);
        if (source) try { source.stop(); } catch (e) {}
      },
      effectsStop: () => {
        for (const source of effects.values()) if (source) try { source.stop(); } catch (e) {}
        effects.clear();
      },
      effectsVolume: (v) => { effectsVolume = v; if (effectsGain) effectsGain.gain.value = v; },
      // Browsers start sound only after a gesture; and the page's sound stops while it is hidden.
      wake: () => { if (context && context.state === 'suspended' && !document.hidden) context.resume(); },
      sleep: () => { if (context && context.state === 'running') context.suspend(); },
    };
  })();
  pocket.audio = audio;

  // ---- Services: album, mail, the exit question, the busy indicator -------------------------------

  function pictureFile(path) {
    const bytes = FS.readFile(path);
    const stamp = new Date().toISOString().replace(/[:.]/g, '-');
    return new File([bytes], 'pocket-clinic-' + stamp + '.png', { type: 'image/png' });
  }
  function download(file) {
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    window.pocketState.downloads.push(file.name);
  }
  pocket.album = function (path) {
    let saved = 0;
    try {
      download(pictureFile(path));
      saved = 1;
    } catch (e) {
      logLines.push('album: ' + e);
    }
    setTimeout(() => _pocket_web_album_answer(saved), 0);
  };
  pocket.mail = function (path) {
    let file;
    try { file = pictureFile(path); } catch (e) { logLines.push('mail: ' + e); return; }
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Pocket Clinic' }).catch((e) => {
        if (e && e.name !== 'AbortError') download(file);
      });
    } else {
      download(file);
    }
  };

  // The game's drawn exit question was answered "leave": leave for the page before ours when
  // there is one; a home-screen app has none: it closes. Where the browser keeps the tab open, the
  // game rests behind a goodbye until played again.
  pocket.leave = function () {
    flushSettings();
    if (history.length > 2) history.go(-2);
    else window.close();
    setTimeout(() => {
      if (document.hidden) return;
      cancelFingers();
      audio.sleep();
      _pocket_web_visible(0);
      goodbye.hidden = false;
    }, 300);
  };
  const goodbye = document.getElementById('goodbye');
  // Playing again starts the page afresh (the settings are kept; the answered question goes).
  document.getElementById('play-again').addEventListener('click', () => location.reload());
  pocket.loading = function (shown) {
    document.body.classList.toggle('busy', shown);
  };

  // ---- Settings: the settings file lives in the browser's storage ---------------------------------

  function restoreSettings() {
    try { FS.mkdir(DATA_DIR); } catch (e) { /* exists */ }
    const stored = localStorage.getItem(SETTINGS_KEY);
    if (stored !== null) FS.writeFile(SETTINGS_FILE, stored);
  }
  function flushSettings() {
    if (window.pocketState.phase !== 'running') return;
    try {
      _pocket_web_flush();
      if (FS.analyzePath(SETTINGS_FILE).exists) {
        localStorage.setItem(SETTINGS_KEY, FS.readFile(SETTINGS_FILE, { encoding: 'utf8' }));
      }
    } catch (e) {
      logLines.push('settings: ' + e);
    }
  }

  // ---- The screen: portrait, letter-boxed on a landscape screen ------------------------------------

  const fixedSize = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  // The widest portrait shape the game lays out for (2:3); narrower screens are filled.
  const WIDEST = 2 / 3;
  function layout() {
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    let cssW = vw;
    let cssH = vh;
    if (vw / vh > WIDEST) cssW = Math.round(vh * (vw > vh ? 9 / 16 : WIDEST));
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    if (fixedSize) return { width: +fixedSize[1], height: +fixedSize[2] };
    const ratio = Math.min(window.devicePixelRatio || 1, 1080 / cssW);
    return { width: Math.round(cssW * ratio), height: Math.round(cssH * ratio) };
  }

  // ---- Input -------------------------------------------------------------------------------------

  function toCanvas(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    return [(clientX - rect.left) * (canvas.width / rect.width), (clientY - rect.top) * (canvas.height / rect.height)];
  }
  const fingers = new Map(); // browser touch identifier -> engine id
  function fingerId(identifier) {
    if (!fingers.has(identifier)) {
      const used = new Set(fingers.values());
      let id = 1;
      while (used.has(id)) id++;
      fingers.set(identifier, id);
    }
    return fingers.get(identifier);
  }
  function onTouch(phase) {
    return (e) => {
      e.preventDefault();
      firstGesture();
      for (const t of e.changedTouches) {
        const [x, y] = toCanvas(t.clientX, t.clientY);
        const id = fingerId(t.identifier);
        if (phase >= 2) fingers.delete(t.identifier);
        _pocket_web_touch(phase, id, x, y);
      }
    };
  }
  // The page going away in the middle of a touch: its fingers are cancelled, not left down.
  function cancelFingers() {
    for (const id of fingers.values()) _pocket_web_touch(3, id, 0, 0);
    fingers.clear();
    if (mouseDown) _pocket_web_touch(3, 0, 0, 0);
    mouseDown = false;
  }
  let mouseDown = false;
  function onMouse(phase) {
    return (e) => {
      if (phase === 0) { if (e.button !== 0) return; mouseDown = true; firstGesture(); }
      else if (!mouseDown) return;
      if (phase === 2) mouseDown = false;
      const [x, y] = toCanvas(e.clientX, e.clientY);
      _pocket_web_touch(phase, 0, x, y);
    };
  }

  // Device motion, in g on the device's axes, as the phone's accelerometer reports it (a device
  // lying face up reads z = -1).
  function onMotion(e) {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x === null) return;
    _pocket_web_accel(-a.x / 9.81, -a.y / 9.81, -a.z / 9.81);
  }
  let gestured = false;
  function firstGesture() {
    audio.wake();
    if (gestured) return;
    gestured = true;
    // Some browsers let a page read motion only after the player allowed it, asked on a gesture.
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().catch(() => {});
    }
  }

  function wireInput() {
    canvas.addEventListener('touchstart', onTouch(0), { passive: false });
    canvas.addEventListener('touchmove', onTouch(1), { passive: false });
    canvas.addEventListener('touchend', onTouch(2), { passive: false });
    canvas.addEventListener('touchcancel', onTouch(3), { passive: false });
    canvas.addEventListener('mousedown', onMouse(0));
    window.addEventListener('mousemove', onMouse(1));
    window.addEventListener('mouseup', onMouse(2));
    window.addEventListener('devicemotion', onMotion);
    // Back and Menu; arrows, Tab, Enter and Space choose and confirm in the exit question.
    const KEYS = { Escape: 0, Backspace: 0, F1: 1, ArrowLeft: 2, ArrowUp: 2, ArrowRight: 3, ArrowDown: 3,
      Tab: 3, Enter: 4, ' ': 4 };
    window.addEventListener('keydown', (e) => {
      if (!(e.key in KEYS) || e.repeat || !goodbye.hidden) return;
      e.preventDefault();
      firstGesture();
      _pocket_web_key(KEYS[e.key]);
    });
    // The browser's back gesture is the phone's Back key: one history entry of our own takes it.
    history.pushState({ pocket: true }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ pocket: true }, '');
      if (goodbye.hidden) _pocket_web_key(0);
    });
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        flushSettings();
        audio.sleep();
        cancelFingers();
        _pocket_web_visible(0);
      } else {
        _pocket_web_visible(1);
        audio.wake();
      }
    });
    window.addEventListener('pagehide', flushSettings);
    window.addEventListener('resize', () => {
      const size = layout();
      _pocket_web_resize(size.width, size.height);
    });
  }

  // ---- Start -------------------------------------------------------------------------------------

  function runScript(size) {
    const seed = params.get('seed') || '7';
    const shots = '/shots';
    const args = ['--headless', '--assets', '/assets', '--script', '/scripts/' + scriptName + '.play', '--shots', shots,
      '--seed', seed, '--size', size.width + 'x' + size.height, '--strict-assets', '--data', '/script-data'];
    const t0 = performance.now();
    const code = callMain(args);
    const ms = performance.now() - t0;
    const passed = logLines.find((l) => / passed \((\d+) frames\)$/.test(l));
    const frames = passed ? +/\((\d+) frames\)/.exec(passed)[1] : 0;
    let shotNames = [];
    try { shotNames = FS.readdir(shots).filter((n) => n.endsWith('.png')); } catch (e) { /* none */ }
    window.pocketResult = { code, passed: code === 0 && !!passed, frames, ms, log: logLines.slice(), shots: shotNames };
    status.textContent = (window.pocketResult.passed ? 'passed: ' : 'failed: ') + scriptName;
  }
  // A shot of the last script run, as base64 PNG (for the browser test).
  window.pocketShot = function (name) {
    const bytes = FS.readFile('/shots/' + name);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  };

  async function start() {
    try {
      restoreSettings();
      await Promise.all([decodePictures(), document.fonts.load('32px "Pocket Hand"')]);
    } catch (e) {
      status.textContent = 'The game could not load: ' + e;
      return;
    }
    const size = layout();
    status.textContent = '';
    if (scriptName) {
      runScript(size);
      return;
    }
    wireInput();
    const args = ['--assets', '/assets', '--size', size.width + 'x' + size.height, '--data', DATA_DIR];
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    const code = callMain(args);
    if (code !== 0) {
      status.textContent = 'The game could not start.';
      return;
    }
    window.pocketState.phase = 'running';
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.pocketState.firstFrameMs = performance.now() - startedAt;
    }));
  }

  window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => { logLines.push(text); console.log(text); },
    printErr: (text) => { logLines.push(text); console.warn(text); },
    setStatus: (text) => { if (text) status.textContent = text; },
    onRuntimeInitialized: () => { start(); },
    pocket,
  };

  if ('serviceWorker' in navigator && !scriptName && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
