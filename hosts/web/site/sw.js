// Keeps the site for offline play and brings each new build. The version (stamped by tools/web.sh)
// is a digest of every file the site serves, so any change makes a new worker and a new cache.
//
// First visit: the page waits for this worker, then fetches the program and its data through it;
// each answer is kept as it passes, so nothing is downloaded twice. The little the page fetched
// before (the page, its style and script) comes from the HTTP cache, and the home-screen icons
// follow once the page is in our hands.
// Update: the files of the new version are fetched past the HTTP cache (a host that keeps build
// times would otherwise hand back the old ones for good), then the new worker takes over and
// drops the old caches; the next visit runs the new version.
const VERSION = '@VERSION@';
const CACHE = 'pocket-clinic-' + VERSION;
const FILES = ['./', 'page.css', 'main.js', 'pocket-clinic.js', 'pocket-clinic.wasm', 'pocket-clinic.data',
  'pocket-hand.otf', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable.png',
  'apple-touch-icon.png'];
// What the first visit's page has fetched before the worker came: kept from the HTTP cache.
const SHELL = ['./', 'page.css', 'main.js', 'manifest.webmanifest', 'icon.svg'];
// What only a home screen asks for: fetched on the first visit once the page runs, beside the
// program's download rather than ahead of it.
const HOME_SCREEN = ['icon-192.png', 'icon-512.png', 'icon-maskable.png', 'apple-touch-icon.png'];

const scopePath = new URL(self.registration.scope).pathname;
// The cache's name for a request: its path within the site, with '' for the page itself.
function fileOf(url) {
  const path = new URL(url).pathname;
  if (!path.startsWith(scopePath)) return null;
  const name = path.slice(scopePath.length);
  return name === '' || name === 'index.html' ? './' : name;
}

async function keep(cache, files, mode) {
  await Promise.all(files.map(async (file) => {
    const response = await fetch(new Request(file, { cache: mode }));
    if (!response.ok) throw new Error(file + ': ' + response.status);
    await cache.put(file, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const updating = (await caches.keys()).some((k) => k.startsWith('pocket-clinic-') && k !== CACHE);
    const cache = await caches.open(CACHE);
    await (updating ? keep(cache, FILES, 'reload') : keep(cache, SHELL, 'force-cache'));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const keys = await caches.keys();
    await Promise.all(keys.filter((k) => k.startsWith('pocket-clinic-') && k !== CACHE).map((k) => caches.delete(k)));
    await self.clients.claim();
    const cache = await caches.open(CACHE);
    const missing = [];
    for (const file of HOME_SCREEN) if (!(await cache.match(file))) missing.push(file);
    // Not kept now (offline, say): the fetch handler keeps them when first asked for.
    await keep(cache, missing, 'no-cache').catch(() => {});
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const file = fileOf(event.request.url);
  if (file === null || !FILES.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(file);
    if (hit) return hit;
    const request = event.request.mode === 'navigate' ? event.request : new Request(event.request.url, { cache: 'no-cache' });
    const response = await fetch(request);
    if (response.ok && response.status === 200) event.waitUntil(cache.put(file, response.clone()));
    return response;
  })());
});
