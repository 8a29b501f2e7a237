// sw.js -- the site's offline copy: a service worker that keeps every file of the site in a cache named after their hashes, and serves the site from it.
//
// ./web.sh build writes this file into each site with the two marks below
// filled in: the site's files and their SHA-256, and a version made from
// them. A rebuilt site therefore has a new sw.js, which the browser notices
// on the next visit; the new worker fetches the files again, checks every one
// against its hash, and once all are in, takes over and deletes the old cache.
// The visit that noticed plays the old copy; the one after plays the new.
'use strict';

const Version = '@VERSION@';
const Files = @FILES@;
const CacheName = `wendrake-${Version}`;
const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name, scope).href;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file, checked against its hash. The first try lets the browser answer
// from what it already holds where the server says nothing changed (the
// page's own downloads a moment ago: no second download); a copy that does
// not match is fetched again in full.
async function fetchChecked(name) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(urlOf(name), { cache }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (await sha256(body) === Files[name]) {
      return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    }
  }
  throw new Error(`${name} does not match its hash: the site changed while it was fetched`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.keys(Files).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CacheName);
    await Promise.all(fetched.map(([name, response]) => cache.put(urlOf(name), response)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('wendrake-') && name !== CacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own files come from the cache; the page's address itself (the
// folder, with or without a query) is index.html. Anything else goes to the
// network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname === scope.pathname ? 'index.html' : url.pathname.slice(scope.pathname.length);
  if (!Object.prototype.hasOwnProperty.call(Files, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    return (await cache.match(urlOf(name))) || fetch(request);
  })());
});
