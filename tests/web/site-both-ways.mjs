// site-both-ways.mjs -- one world made into a site both ways, byte for byte: by ./web.sh build, and by the maker page's own path through the site builder (web/maker-site.js under Node.js, on what the maker has: the site's files as it fetches them, the world's files as its worker gives them).
//
// Usage: node tests/web/site-both-ways.mjs WORLD SITE SITE_NO_MAKER
//   WORLD         the world folder both sites were built from
//   SITE          ./web.sh build's site of it, with the maker
//   SITE_NO_MAKER ./web.sh build --no-maker's
// The maker page packs with the browser's own gzip; here it is given the
// gzip ./web.sh build packs with, so that world.data and the hashes in
// sw.js compare too (the maker test holds the page's own download against
// this same path). Exits 0 when every check passed, 1 when one failed.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteFiles } from '../../web/maker-site.js';
import { GameFiles, MakerFiles } from '../../web/site.js';

const [world, withMaker, withoutMaker] = process.argv.slice(2);
if (!withoutMaker) {
  console.error('usage: node tests/web/site-both-ways.mjs WORLD SITE SITE_NO_MAKER');
  process.exit(2);
}
let failures = 0;
function expect(ok, what, why) {
  if (ok) console.log(`  ${what}`);
  else { console.log(`  FAIL: ${what}: ${why}`); failures++; }
}

// The world's files, last first: the builder is given them in no order of its own.
function worldFiles(folder) {
  const files = [];
  const walk = (path) => {
    for (const e of readdirSync(join(folder, path), { withFileTypes: true })) {
      if (e.isDirectory()) walk(`${path}/${e.name}`);
      else files.push({ path: `${path}/${e.name}`, bytes: new Uint8Array(readFileSync(join(folder, path, e.name))) });
    }
  };
  ['Maps', 'Resource'].forEach(walk);
  return files.sort((a, b) => (a.path < b.path ? 1 : -1));
}
const gzip = async (bytes) => new Uint8Array(spawnSync('gzip', ['-9', '-n', '-c'], { input: bytes, maxBuffer: 1 << 30 }).stdout);

// The maker page's site of the world, its files fetched from `site` as from the server.
async function makersSite(site, maker) {
  globalThis.fetch = async (name) => new Response(readFileSync(join(site, name)));
  return siteFiles(worldFiles(world), maker, gzip);
}

for (const [site, maker] of [[withMaker, true], [withoutMaker, false]]) {
  const mine = await makersSite(site, maker);
  // The files a host may send compressed have their .br and .gz beside them
  // in ./web.sh build's site; the maker's zips go without.
  const theirs = readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n)).sort();
  const names = Object.keys(mine).sort();
  const differ = names.filter((n) => !theirs.includes(n) || !Buffer.from(mine[n]).equals(readFileSync(join(site, n))));
  expect(JSON.stringify(names) === JSON.stringify(theirs) && differ.length === 0,
    `${maker ? 'with' : 'without'} the maker: the maker page's site is ./web.sh build's, byte for byte (${names.length} files)`,
    `the maker's ${names.join(' ')}; ./web.sh build's ${theirs.join(' ')}; differing: ${differ.join(' ')}`);
}

// Every module of the maker goes into a site with the maker: all of web/ but
// the game page's own script and the offline copy's worker.
const web = fileURLToPath(new URL('../../web/', import.meta.url));
const modules = readdirSync(web).filter((n) => n.endsWith('.js') && !['page.js', 'sw.js'].includes(n) && !GameFiles.includes(n));
const unlisted = modules.filter((n) => !MakerFiles.includes(n));
expect(unlisted.length === 0, 'a site with the maker holds every module of web/', `not listed: ${unlisted.join(', ')}`);

process.exit(failures ? 1 : 0);
