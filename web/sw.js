// The offline copy: every file of the page, kept under the build's version. scripts/web writes
// VERSION and FILES; a new build is a new sw.js, whose cache replaces the old one once it is whole.
'use strict';
const VERSION = '@GLIMMER_VERSION@';
const FILES = ['@GLIMMER_FILES@'];
const CACHE = 'glimmerloom-' + VERSION;

self.addEventListener('install', (event) => {
  // The files are mostly in the browser's HTTP cache already, so this costs "not modified" replies.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('glimmerloom-') && name !== CACHE)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// From the cache first; the folder's address is its index.html, and a query (?seed=3) does not
// make another file. Whatever the cache lacks goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const lookup = url.pathname.endsWith('/') ? new URL('index.html', url).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(lookup, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
