// maker-site.js -- a site of the game with a world made here, as ./web.sh build makes one (the site builder, site.js): the game's page and files fetched from this site, the world packed with the browser's own gzip, the maker too where asked, all in a zip.
import { buildSite } from './site.js';
import { zip, streamThrough } from './zip.js';

async function fetchBytes(name) {
  const r = await fetch(name, { cache: 'no-cache' });
  if (!r.ok) throw new Error(name + ' did not arrive (' + r.status + ')');
  return new Uint8Array(await r.arrayBuffer());
}

// The browser's own gzip, for the world's pack.
const browserGzip = (bytes) => streamThrough(bytes, new CompressionStream('gzip'));

// The site's files ({ name: bytes }) with `world` ([{ path, bytes }]); the
// pack compressed by `gzip` (a test gives another).
export function siteFiles(world, withMaker, gzip = browserGzip) {
  return buildSite({ read: fetchBytes, world, withMaker, gzip });
}

// The zip NAME-site.zip holds: the site's files in the folder NAME-site/.
export async function siteZip(name, world, withMaker) {
  const files = await siteFiles(world, withMaker);
  const folder = name + '-site/';
  return zip(Object.keys(files).sort().map((n) => ({ path: folder + n, bytes: files[n] })));
}
