// Keeps the site for offline play: every file is cached on install; requests are answered from
// the cache first. A new build has a new cache name (stamped by tools/web.sh), which replaces the old.
const CACHE = 'pocket-clinic-@VERSION@';
const FILES = ['./', 'index.html', 'main.js', 'pocket-clinic.js', 'pocket-clinic.wasm', 'pocket-clinic.data',
  'pocket-hand.otf', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // Page parameters (?script=...) do not make another page.
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? new Request(url.pathname) : event.request;
  event.respondWith(caches.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
