// site.js -- the site builder: which files a site of the game holds, the world packed into world.data, the offline copy's worker filled in with every file's hash and a version made of them, and the link to the maker cut where the site goes without it. ./web.sh build runs it under Node.js (scripts/site.mjs), the maker page in the browser (maker-site.js): both make the same site of the same world.
import { sha256 } from './hash.js';
import { Magic, MaxIndexBytes, WorldFolders } from './world-pack.js';

// The game page's files, besides world.data: the offline copy keeps them all
// on the first visit.
export const GameFiles = ['index.html', 'page.js', 'wendrake.js', 'wendrake.wasm', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png'];
// The maker page's files: its page, its modules, its worker and its
// WebAssembly. A site with the maker has them outside the offline copy of
// the first visit (the game page never fetches them): the copy takes them
// once maker.html has been opened.
export const MakerFiles = ['maker.html', 'maker.js', 'maker-edit.js', 'maker-files.js', 'maker-findings.js',
  'maker-gestures.js', 'maker-history.js', 'maker-import.js', 'maker-importer-said.js', 'maker-paint.js', 'maker-picture.js',
  'maker-play.js', 'maker-results.js', 'maker-site.js', 'maker-state.js', 'maker-storage.js', 'maker-tiled.js',
  'maker-view.js', 'maker-worker-client.js', 'maker-worker.js', 'site.js', 'hash.js', 'zip.js', 'world-pack.js',
  'wendrake-maker.js', 'wendrake-maker.wasm'];
// The offline copy's worker: web/sw.js, or a site's own sw.js, filled in again.
export const ServiceWorker = 'sw.js';
// What a host may send compressed: text and WebAssembly. Images and the
// world's pack are compressed already.
export const Compressible = ['.html', '.js', '.wasm', '.webmanifest', '.json', '.css', '.svg', '.txt'];
export const compressible = (name) => Compressible.some((end) => name.endsWith(end));

// A site that cannot be made; the message says why.
export class SiteError extends Error {}

// The game page's link to the maker lies between these marks (web/index.html).
const MakerLink = /<!-- maker link -->[\s\S]*?<!-- \/maker link -->\n?/;
// The lines of sw.js the builder writes: its version, and the files of the
// offline copy and those kept apart with their SHA-256. Unbuilt, the worker
// has version "unbuilt" and keeps nothing; it stays valid JavaScript either way.
const Filled = /^const Version = '[^'\n]*';\nconst Files = \{[^}]*\};\nconst Apart = \{[^}]*\};$/m;

// ---- the world's pack -------------------------------------------------------

// a before b by their code points (as a folder listing sorted by name).
function byCodePoint(a, b) {
  const x = Array.from(a, (c) => c.codePointAt(0)), y = Array.from(b, (c) => c.codePointAt(0));
  for (let i = 0; i < Math.min(x.length, y.length); i++) if (x[i] !== y[i]) return x[i] - y[i];
  return x.length - y.length;
}

// The order files are packed in, whatever order they come in: a folder's
// own files by name, then its folders by name, each in the same order; Maps/
// before Resource/. The same world always packs to the same bytes.
function packOrder(a, b) {
  const p = a.split('/'), q = b.split('/');
  for (let i = 0; ; i++) {
    const pFile = i === p.length - 1, qFile = i === q.length - 1;
    if (p[i] === q[i] && !pFile && !qFile) continue;
    if (i === 0) return WorldFolders.indexOf(p[0]) - WorldFolders.indexOf(q[0]) || byCodePoint(p[0], q[0]);
    if (pFile !== qFile) return pFile ? -1 : 1;
    return byCodePoint(p[i], q[i]);
  }
}

// The pack of `files` ([{ path: "Maps/test.area", bytes }]), not compressed.
export function packWorld(files) {
  const utf8 = new TextEncoder();
  const outside = files.find((f) => !WorldFolders.includes(f.path.split('/')[0]) || !f.path.includes('/'));
  if (outside) throw new SiteError(`${outside.path} is no file of Maps/ or Resource/`);
  const sorted = [...files].sort((a, b) => packOrder(a.path, b.path));
  const parts = [utf8.encode(Magic), u32(sorted.length)];
  let index = Magic.length + 4;
  for (const f of sorted) {
    const name = utf8.encode(f.path);
    if (name.length > 0xFFFF) throw new SiteError(`the path ${Array.from(f.path).slice(0, 60).join('')}... is too long for a site`);
    index += 2 + name.length + 4;
    if (index > MaxIndexBytes) {
      throw new SiteError(`the world has too many files for a site (their names over ${MaxIndexBytes / (1024 * 1024)} MiB)`);
    }
    const u16 = new Uint8Array(2);
    new DataView(u16.buffer).setUint16(0, name.length, true);
    parts.push(u16, name, u32(f.bytes.length), f.bytes);
  }
  const packed = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    packed.set(p, at);
    at += p.length;
  }
  return packed;
}

function u32(n) {
  const bytes = new Uint8Array(4);
  new DataView(bytes.buffer).setUint32(0, n, true);
  return bytes;
}

// ---- the site ----------------------------------------------------------------

// index.html without the link to the maker.
export function withoutMakerLink(page) {
  const text = new TextDecoder().decode(page);
  return new TextEncoder().encode(text.replace(MakerLink, ''));
}

// { name: hash } as one JSON object, keys sorted, written `indent` (the
// offline copy's lists) or on one line (what the version is made of).
function listed(hashes, indented) {
  const names = Object.keys(hashes).sort();
  if (!names.length) return '{}';
  const items = names.map((n) => `${JSON.stringify(n)}: ${JSON.stringify(hashes[n])}`);
  return indented ? `{\n${items.map((i) => `  ${i}`).join(',\n')}\n}` : `{${items.join(', ')}}`;
}

async function hashes(files) {
  const names = Object.keys(files);
  const each = await Promise.all(names.map((n) => sha256(files[n])));
  return Object.fromEntries(names.map((n, i) => [n, each[i]]));
}

// sw.js (`worker`, its text) filled in for a site whose offline copy is
// `offline` and whose files kept apart are `apart` ({ name: bytes } each):
// the version is the first 16 hex digits of the SHA-256 of both lists, so
// that a site with any file changed has a new one.
export async function serviceWorker(worker, offline, apart) {
  if (!Filled.test(worker)) throw new SiteError('sw.js lacks the lines of its version, its files and those kept apart');
  const [files, kept] = await Promise.all([hashes(offline), hashes(apart)]);
  const version = (await sha256(new TextEncoder().encode(`[${listed(files)}, ${listed(kept)}]`))).slice(0, 16);
  const lines = `const Version = '${version}';\nconst Files = ${listed(files, true)};\nconst Apart = ${listed(kept, true)};`;
  return worker.replace(Filled, () => lines);
}

// The names of the files a site takes from the build: the game's, the
// maker's where it has the maker, and sw.js to fill in.
export function siteSources(withMaker) {
  return GameFiles.concat(withMaker ? MakerFiles : [], [ServiceWorker]);
}

// The site of a world: `read(name)` gives the bytes of each file of
// siteSources(withMaker) (a promise or the bytes), `world` the world's files
// ([{ path: "Maps/test.area", bytes }], in any order), `gzip(bytes)`
// compresses their pack (a promise). Returns { name: bytes }, every
// file of the site.
export async function buildSite({ read, world, withMaker, gzip }) {
  const names = siteSources(withMaker);
  const got = await Promise.all(names.map(async (n) => [n, await read(n)]));
  const files = Object.fromEntries(got);
  if (!withMaker) files['index.html'] = withoutMakerLink(files['index.html']);
  const pack = await gzip(packWorld(world));
  const offline = { 'world.data': pack }, apart = {};
  GameFiles.forEach((n) => { offline[n] = files[n]; });
  if (withMaker) MakerFiles.forEach((n) => { apart[n] = files[n]; });
  const worker = await serviceWorker(new TextDecoder().decode(files[ServiceWorker]), offline, apart);
  return { ...offline, ...apart, [ServiceWorker]: new TextEncoder().encode(worker) };
}
