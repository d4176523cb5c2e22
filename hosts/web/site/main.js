// The page around the game: it prepares what the wasm program takes from the browser (pictures
// the browser decodes, the web font, stored settings), starts it, and feeds it the page's events.
//
// Page parameters:
//   ?script=NAME   plays /scripts/NAME.play (the play tests' scripts) on the canvas with the same
//                  player as the desktop's headless one, then publishes window.pocketResult
//   &seed=N        a seeded run (default 7 for scripts; live games are not seeded unless given)
//   &size=WxH      the canvas's pixel size instead of the screen's
//   &lang=en|ja    the game's language (default: the browser's first language)
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  const SETTINGS_KEY = 'pocket-clinic:settings';
  const DATA_DIR = '/data';
  const SETTINGS_FILE = DATA_DIR + '/settings.txt';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const logLines = [];
  const startedAt = performance.now();
  const log = (line) => { logLines.push(line); console.log(line); };

  window.pocketState = { phase: 'loading', firstFrameMs: null, log: logLines, downloads: [], saved: [], contextLosses: 0 };

  // The loading screen's bar: the data package's download, then the pictures' preparation.
  const progress = { download: 0, pictures: 0 };
  function showProgress() {
    const done = Math.max(0.02, Math.min(1, 0.85 * progress.download + 0.15 * progress.pictures));
    loading.querySelector('.fill').style.transform = 'scaleX(' + done.toFixed(3) + ')';
    loading.setAttribute('aria-valuenow', String(Math.round(done * 100)));
  }
  // Something went wrong before the game could start: a sad face on the loading screen, the reason
  // in the log (the page has no words of its own for a child to read).
  function showFailure(reason) {
    log('pocket-clinic: ' + reason);
    window.pocketState.phase = 'failed';
    window.pocketState.error = String(reason);
    loading.classList.add('failed');
  }

  // ---- Language: the game's, and the page's own words with it ----------------------------------

  const lang = (params.get('lang') || (navigator.languages && navigator.languages[0]) || navigator.language || 'en')
    .toLowerCase().startsWith('ja') ? 'ja' : 'en';
  document.documentElement.lang = lang;
  window.pocketState.lang = lang;
  const WORDS = {
    en: { goodbye: 'See you soon!', again: 'Play again' },
    ja: { goodbye: 'またね！', again: 'もういちど あそぶ' },
  }[lang];
  document.getElementById('goodbye-text').textContent = WORDS.goodbye;
  document.getElementById('play-again').textContent = WORDS.again;

  // ---- Site data: the browser's storage when it lets us, memory for the visit otherwise ----------

  // Blocked cookies, a sandboxed frame or a private mode make localStorage throw (even reading the
  // property): the game still starts, with its settings kept for this visit only.
  const storage = (function () {
    try {
      const s = window.localStorage;
      const probe = 'pocket-clinic:probe';
      s.setItem(probe, '1');
      s.removeItem(probe);
      return s;
    } catch (e) {
      log('settings: the browser keeps no site data here (' + (e && e.name) + '); settings last for this visit');
      return null;
    }
  })();
  let storageFull = false;

  // ---- Pictures: decoded by the browser ---------------------------------------------------------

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
  // Decoded pixels are not kept: each picture is an <img> holding its PNG bytes, which the browser
  // decodes when it is drawn (and may drop again). The engine asks for a picture's pixels when it
  // uploads it, again after the cache let it go, and after a lost GL context.
  const pictures = new Map(); // key -> HTMLImageElement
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

  async function preparePictures() {
    const files = listFiles('/assets', []).filter((p) => p.endsWith('.png'));
    let next = 0;
    let done = 0;
    async function worker() {
      while (next < files.length) {
        const bytes = FS.readFile(files[next++]);
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
        const image = new Image();
        try {
          await new Promise((ok, fail) => { image.onload = ok; image.onerror = () => fail(new Error('undecodable picture')); image.src = url; });
          pictures.set(pictureKey(bytes), image);
        } catch (e) {
          log('pictures: ' + files[next - 1] + ': ' + e.message);
        } finally {
          URL.revokeObjectURL(url);
        }
        progress.pictures = ++done / files.length;
        showProgress();
      }
    }
    await Promise.all([worker(), worker(), worker(), worker()]);
  }

  // ---- What the C++ side calls (hosts/web/library_pocket.js) -------------------------------------

  const pocket = {};

  pocket.pngDecode = function (ptr, size, width, height, out) {
    const image = pictures.get(pictureKey(HEAPU8.subarray(ptr, ptr + size)));
    if (!image || image.naturalWidth !== width || image.naturalHeight !== height) return 0;
    scratch.width = width;
    scratch.height = height;
    scratch2d.clearRect(0, 0, width, height);
    scratch2d.drawImage(image, 0, 0);
    HEAPU8.set(scratch2d.getImageData(0, 0, width, height).data, out);
    // The scratch canvas would keep the largest picture's pixels for the visit.
    scratch.width = scratch.height = 1;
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
  // The album's answer is "saved" only when the browser confirmed it: the share sheet took the
  // picture, or the save dialog wrote it. A plain download cannot tell (it may be blocked or
  // cancelled), so it is offered but not counted.
  async function keepPicture(file) {
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      await navigator.share({ files: [file], title: 'Pocket Clinic' });
      return true;
    }
    if (typeof window.showSaveFilePicker === 'function') {
      const handle = await window.showSaveFilePicker({ suggestedName: file.name,
        types: [{ description: 'PNG', accept: { 'image/png': ['.png'] } }] });
      const writable = await handle.createWritable();
      await writable.write(file);
      await writable.close();
      return true;
    }
    download(file);
    return false;
  }
  pocket.album = function (path) {
    let file;
    try { file = pictureFile(path); } catch (e) { log('album: ' + e); setTimeout(() => _pocket_web_album_answer(0), 0); return; }
    keepPicture(file).then((saved) => {
      if (saved) window.pocketState.saved.push(file.name);
      _pocket_web_album_answer(saved ? 1 : 0);
    }, (e) => {
      log('album: not saved (' + (e && e.name) + ')');
      _pocket_web_album_answer(0);
    });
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

  const memoryStore = new Map(); // what the browser would not keep, for this visit
  function storedSettings() {
    if (storage) {
      try { return storage.getItem(SETTINGS_KEY); } catch (e) { log('settings: ' + e); }
    }
    return memoryStore.has(SETTINGS_KEY) ? memoryStore.get(SETTINGS_KEY) : null;
  }
  function restoreSettings() {
    try { FS.mkdir(DATA_DIR); } catch (e) { /* exists */ }
    const stored = storedSettings();
    if (stored !== null) FS.writeFile(SETTINGS_FILE, stored);
  }
  let lastStored = null;
  // Copies the settings file into the browser's storage when it changed. The game writes the file
  // as soon as a setting changes; this runs a moment later, and on hide and leave.
  function flushSettings() {
    if (window.pocketState.phase !== 'running') return;
    try {
      _pocket_web_flush();
      if (!FS.analyzePath(SETTINGS_FILE).exists) return;
      const text = FS.readFile(SETTINGS_FILE, { encoding: 'utf8' });
      if (text === lastStored) return;
      lastStored = text;
      memoryStore.set(SETTINGS_KEY, text);
      if (storage) storage.setItem(SETTINGS_KEY, text);
    } catch (e) {
      // Storage full (or taken away while playing): the settings stay in memory for the visit.
      if (!storageFull) log('settings: not stored (' + (e && e.name) + '); kept for this visit');
      storageFull = true;
    }
  }

  // ---- The screen: portrait, letter-boxed on a landscape screen ------------------------------------

  const fixedSize = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  // The game is 320 design units wide and lays itself out for any shape from 3:4 to 21:9, with
  // bars beyond (a landscape screen gets a 3:4 game between side bars, as on the desktop). Its
  // pictures have two pixels per unit: a canvas finer than that shows nothing more.
  const DESIGN_WIDTH = 320;
  const PICTURE_DENSITY = 2;
  const WIDEST = 3 / 4;
  const stage = document.getElementById('stage');
  function layout() {
    const box = stage.getBoundingClientRect();
    const cssW = Math.max(1, box.width);
    const cssH = Math.max(1, box.height);
    if (fixedSize) return { width: +fixedSize[1], height: +fixedSize[2] };
    const gameW = Math.min(cssW, cssH * WIDEST);
    const ratio = Math.min(window.devicePixelRatio || 1, (DESIGN_WIDTH * PICTURE_DENSITY) / gameW);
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
    // No long-press menu over the game (an attribute in the page would need an inline script).
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // A lost WebGL context: taking the default would tell the browser not to give it back. The
    // game stops its frames and rebuilds its GL state and pictures on the restored one.
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      window.pocketState.contextLosses++;
      cancelFingers();
      _pocket_web_context(0);
    });
    canvas.addEventListener('webglcontextrestored', () => { _pocket_web_context(1); });
    setInterval(flushSettings, 400);
  }

  // ---- Start -------------------------------------------------------------------------------------

  function runScript(size) {
    const seed = params.get('seed') || '7';
    const shots = '/shots';
    const args = ['--headless', '--assets', '/assets', '--script', '/scripts/' + scriptName + '.play', '--shots', shots,
      '--seed', seed, '--size', size.width + 'x' + size.height, '--strict-assets', '--data', '/script-data', '--lang', lang];
    const t0 = performance.now();
    const code = callMain(args);
    const ms = performance.now() - t0;
    const passed = logLines.find((l) => / passed \((\d+) frames\)$/.test(l));
    const frames = passed ? +/\((\d+) frames\)/.exec(passed)[1] : 0;
    let shotNames = [];
    try { shotNames = FS.readdir(shots).filter((n) => n.endsWith('.png')); } catch (e) { /* none */ }
    window.pocketResult = { code, passed: code === 0 && !!passed, frames, ms, log: logLines.slice(), shots: shotNames };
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
      await Promise.all([preparePictures(), document.fonts.load('32px "Pocket Hand"')]);
    } catch (e) {
      showFailure('the game could not load: ' + e);
      return;
    }
    const size = layout();
    if (scriptName) {
      runScript(size);
      loading.classList.add('done');
      return;
    }
    wireInput();
    const args = ['--assets', '/assets', '--size', size.width + 'x' + size.height, '--data', DATA_DIR, '--lang', lang];
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    const code = callMain(args);
    if (code !== 0) {
      showFailure('the game could not start (' + code + ')');
      return;
    }
    window.pocketState.phase = 'running';
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.pocketState.firstFrameMs = performance.now() - startedAt;
      window.pocketState.firstFrameAt = performance.now();
      loading.classList.add('done');
    }));
  }

  window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => { logLines.push(text); console.log(text); },
    printErr: (text) => { logLines.push(text); console.warn(text); },
    // The data package's download, as "Downloading data... (loaded/total)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) { progress.download = Math.min(1, +m[1] / +m[2]); showProgress(); }
    },
    monitorRunDependencies: (left) => { if (left === 0) { progress.download = 1; showProgress(); } },
    onRuntimeInitialized: () => { start(); },
    onAbort: (what) => showFailure('stopped: ' + what),
    pocket,
  };

  function loadProgram() {
    const script = document.createElement('script');
    script.src = 'pocket-clinic.js';
    script.onerror = () => showFailure('pocket-clinic.js did not load');
    document.body.appendChild(script);
  }

  // ---- Offline play and updates (sw.js) ----------------------------------------------------------

  // The first visit waits (briefly) for the worker to take the page, so that the program and its
  // data are fetched once, through the worker, which keeps them; later visits are served from its
  // cache at once. Every visit asks for an update: a new worker fetches the new files past the
  // HTTP cache and takes over, and the next visit runs them.
  async function boot() {
    if (!('serviceWorker' in navigator) || scriptName || location.protocol === 'file:') { loadProgram(); return; }
    let registration = null;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      // A sandboxed frame, blocked site data, a private mode: no offline copy, the game plays.
      log('offline copy: unavailable (' + (e && e.name) + ')');
      loadProgram();
      return;
    }
    if (!navigator.serviceWorker.controller) {
      await new Promise((ready) => {
        const timer = setTimeout(ready, 5000);
        navigator.serviceWorker.addEventListener('controllerchange', () => { clearTimeout(timer); ready(); }, { once: true });
      });
    } else {
      registration.update().catch(() => { /* offline: the cached version plays */ });
    }
    window.pocketState.controlled = !!navigator.serviceWorker.controller;
    loadProgram();
  }
  showProgress();
  boot();
})();
