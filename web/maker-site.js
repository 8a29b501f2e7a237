// maker-site.js -- a site of the game with a world made here, as ./web.sh build makes one: the game's page and files, the world packed as the page unpacks it, the offline copy's worker, and the maker itself where asked.
import { sha256 } from './maker-hash.js';
import { streamThrough, zip } from './maker-zip.js';

const GameFiles = ['index.html', 'page.js', 'wendrake.js', 'wendrake.wasm', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png'];
// The maker's own files: its page, its modules (web/maker*.js, which
// ./web.sh build puts beside it), its worker and its WebAssembly.
export const MakerFiles = ['maker.html', 'maker.js', 'maker-files.js', 'maker-findings.js', 'maker-gestures.js',
  'maker-hash.js', 'maker-history.js', 'maker-paint.js', 'maker-picture.js', 'maker-play.js', 'maker-site.js',
  'maker-storage.js', 'maker-tiled.js', 'maker-view.js', 'maker-worker-client.js', 'maker-zip.js', 'maker-worker.js',
  'wendrake-maker.js', 'wendrake-maker.wasm'];
const SwTemplate = 'sw.template.js';

// The game page's pack (scripts/pack-site.py, web/page.js), gzipped.
export async function packWorld(files) {
  const utf8 = new TextEncoder(), parts = [], head = new DataView(new ArrayBuffer(12));
  utf8.encodeInto('WDRKWLD1', new Uint8Array(head.buffer));
  head.setUint32(8, files.length, true);
  parts.push(new Uint8Array(head.buffer));
  for (const f of files) {
    const name = utf8.encode(f.path), lengths = new DataView(new ArrayBuffer(2)), size = new DataView(new ArrayBuffer(4));
    lengths.setUint16(0, name.length, true);
    size.setUint32(0, f.bytes.length, true);
    parts.push(new Uint8Array(lengths.buffer), name, new Uint8Array(size.buffer), f.bytes);
  }
  const packed = new Uint8Array(await new Blob(parts).arrayBuffer());
  return streamThrough(packed, new CompressionStream('gzip'));
}

// The offline copy's worker for a site of `files` ({ name: bytes }), as
// scripts/pack-site.py writes it: each file's SHA-256 and a version made of them.
async function serviceWorker(template, files) {
  const names = Object.keys(files).sort();
  const hashes = await Promise.all(names.map((n) => sha256(files[n])));
  const listed = names.map((n, i) => JSON.stringify(n) + ': ' + JSON.stringify(hashes[i]));
  const version = await sha256(new TextEncoder().encode('{' + listed.join(', ') + '}'));
  const indented = '{\n' + listed.map((l) => '  ' + l).join(',\n') + '\n}';
  return template.replace('@VERSION@', version.slice(0, 16)).replace('@FILES@', indented);
}

async function fetchBytes(name) {
  const r = await fetch(name, { cache: 'no-cache' });
  if (!r.ok) throw new Error(name + ' did not arrive (' + r.status + ')');
  return new Uint8Array(await r.arrayBuffer());
}

// The zip NAME-site.zip holds: the game's page and files with `world` ([{
// path, bytes }]); the maker too where asked (outside the offline copy, as
// ./web.sh build makes it).
export async function siteZip(name, world, withMaker) {
  const names = GameFiles.concat(withMaker ? MakerFiles.concat([SwTemplate]) : []);
  const [got, template, pack] = await Promise.all([Promise.all(names.map(fetchBytes)), fetchBytes(SwTemplate),
    packWorld(world)]);
  const files = {};
  names.forEach((n, i) => { files[n] = got[i]; });
  if (!withMaker) {
    const page = new TextDecoder().decode(files['index.html']);
    files['index.html'] = new TextEncoder().encode(page.replace(/<!-- maker link -->[\s\S]*?<!-- \/maker link -->\n?/, ''));
  }
  const offline = { 'world.data': pack };
  GameFiles.forEach((n) => { offline[n] = files[n]; });
  files['sw.js'] = new TextEncoder().encode(await serviceWorker(new TextDecoder().decode(template), offline));
  files['world.data'] = pack;
  const folder = name + '-site/';
  return zip(Object.keys(files).sort().map((n) => ({ path: folder + n, bytes: files[n] })));
}
