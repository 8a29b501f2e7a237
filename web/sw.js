// sw.js -- the site's offline copy: a service worker that keeps every file of the site in a cache named after their hashes, and serves the site from it.
//
// The site builder (web/site.js, run by ./web.sh build and by the maker page)
// writes this file into each site with its first three lines of code filled
// in: a version made from the hashes of all the site's files, the files of
// the offline copy and their SHA-256, and the files kept apart (the maker
// page's) and theirs. As it stands here it is unbuilt and keeps nothing. A rebuilt site
// therefore has a new sw.js, which the browser notices on the next visit; the
// new worker fetches the files again, checks every one against its hash, and
// once all are in, takes over and deletes the old cache (the site's own: other
// sites on the same host keep theirs). The visit that
// noticed plays the old copy; the one after plays the new.
// The files kept apart are fetched only once maker.html has been opened
// (never by the game page's first visit), checked the same way, and kept
// from then on, across rebuilds too; with them a copy of this worker's own
// script, which the maker fills in again for the sites it makes.
'use strict';

const Version = 'unbuilt';
const Files = {};
const Apart = {};
const ApartOpener = 'maker.html';
// This worker's own script, kept with the files apart: the maker fills it in
// again for the sites it makes, with the network gone too.
const Script = 'sw.js';
const scope = new URL(self.registration.scope);
// A host may hold several sites: each keeps its own copies, named after its
// folder, and replaces only those.
const CachePrefix = `wendrake:${scope.pathname}:`;
const CacheName = CachePrefix + Version;
// What the copies were named before they were named after their site's folder.
const isOldName = (name) => name.startsWith('wendrake-');
const urlOf = (name) => new URL(name, scope).href;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file, checked against its hash. The first try lets the browser answer
// from what it already holds where the server says nothing changed (the
// page's own downloads a moment ago: no second download); a copy that does
// not match is fetched again in full. Whatever encoding the host sent it in,
// the body here is the file itself.
async function fetchChecked(name, hash) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(urlOf(name), { cache }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (await sha256(body) === hash) {
      return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    }
  }
  throw new Error(`${name} does not match its hash: the site changed while it was fetched`);
}

async function keep(cache, list) {
  const fetched = await Promise.all(Object.keys(list).map(async (name) => [name, await fetchChecked(name, list[name])]));
  await Promise.all(fetched.map(([name, response]) => cache.put(urlOf(name), response)));
}

// The files kept apart, once their opener has been opened: into this copy's
// cache, those missing from it.
async function keepApart() {
  const cache = await caches.open(CacheName);
  const missing = {};
  for (const name of Object.keys(Apart)) {
    if (!(await cache.match(urlOf(name)))) missing[name] = Apart[name];
  }
  await keep(cache, missing);
  if (await cache.match(urlOf(Script))) return;
  // The script as served, if it is still this one.
  const response = await fetch(new Request(urlOf(Script), { cache: 'no-cache' }));
  const text = response.ok ? await response.clone().text() : '';
  if (text.includes(`const Version = '${Version}';`)) await cache.put(urlOf(Script), response);
}

// Whether an earlier copy of the site kept the files apart: a rebuilt site
// keeps them too.
async function apartKeptBefore() {
  for (const name of await caches.keys()) {
    if (!name.startsWith(CachePrefix) || name === CacheName) continue;
    if (await (await caches.open(name)).match(urlOf(ApartOpener))) return true;
  }
  return false;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await keep(cache, Files);
    if (Object.keys(Apart).length && await apartKeptBefore()) await keepApart().catch(() => {});
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if ((name.startsWith(CachePrefix) || isOldName(name)) && name !== CacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own files come from the cache; the page's address itself (the
// folder, with or without a query) is index.html. A file kept apart, and the
// worker's own script (which a page asks for only to make a site of it), come
// from the cache once they are there, else from the network; opening their
// opener keeps them all. Anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname === scope.pathname ? 'index.html' : url.pathname.slice(scope.pathname.length);
  const own = Object.prototype.hasOwnProperty;
  if (own.call(Apart, name)) {
    if (name === ApartOpener) event.waitUntil(keepApart().catch((error) => console.debug(`${ApartOpener} not kept: ${error}`)));
  } else if (!own.call(Files, name) && !(name === Script && own.call(Apart, ApartOpener))) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    return (await cache.match(urlOf(name))) || fetch(request);
  })());
});
