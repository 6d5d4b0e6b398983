// The offline copy of the site. Each build stamps its own version (below) from the files' contents: a
// changed site installs a new cache beside the old one and takes over at once, without waiting for every
// tab of the old one to close (a page has all its files once it runs), so the next reload is the new
// version; the old cache is dropped.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'chess-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('chess-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// Cache first: the site's files never change under one version.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
