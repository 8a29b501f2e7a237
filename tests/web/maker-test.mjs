// maker-test.mjs -- the maker page in headless Chromium: a Tiled map given as files, its findings and their places, play and walk, both zips (the world byte for byte as the desktop importer writes it, the site played from a plain static server), and the maps it refuses.
//
// Usage: node tests/web/maker-test.mjs URL MAPS BUILD OUT
//   URL    a site with the maker (maker.html), served on the loopback
//   MAPS   the maps of tests/web/makermaps.mjs (good/, big/, bad/)
//   BUILD  the desktop build folder: wendrake-import, wendrake-check, wendrake-shotcheck
//   OUT    where downloads, unpacked zips and shots go
// Exits 0 when every check passed, 1 when one failed, 77 when Chromium
// cannot start here. The import time of the 400 x 400 map is printed, not
// judged: a busy machine is no fault of the page.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { siteFiles } from '../../web/maker-site.js';
import { canvasPixels, launch, sleep, watchStates } from './browser.mjs';
import { canvasBmp } from './testworld.mjs';
import { Good, islandLayers } from './makermaps.mjs';
import { filesUnder, unzip, writeTree } from './zipfiles.mjs';
import { paintChecks } from './maker-paint.mjs';

const [url, maps, build, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node tests/web/maker-test.mjs URL MAPS BUILD OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const Wait = { timeout: 120000 };  // generous: the machine may be busy; nothing here is timed
let failures = 0;
function expect(ok, what, why) {
  if (ok) console.log(`  ${what}`);
  else { console.log(`  FAIL: ${what}: ${why}`); failures++; }
}

// A tool of the desktop build; its status and everything it printed.
function desktop(tool, args, cwd) {
  const run = spawnSync(join(build, tool), args, { cwd, encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { status: run.status, said: String(run.stdout) + String(run.stderr) };
}

const downloads = join(out, 'downloads');
async function downloadsTo(browser) {
  mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
}
async function downloaded(name) {
  const file = join(downloads, name);
  for (let i = 0; i < 600 && !existsSync(file); i++) await sleep(200);
  await sleep(300);
  return file;
}
// The file a click on `selector` downloads, none of that name there before.
async function downloadOf(page, selector, name) {
  rmSync(join(downloads, name), { force: true });
  await page.click(selector);
  return downloaded(name);
}

// The site zip as the site builder makes it under Node.js on the same inputs
// (the served site's files, the desktop importer's world, which the world
// zip holds byte for byte), byte for byte; ./web.sh build's path is held
// against the same one (tests/web/site-both-ways.mjs). The page packs with
// the browser's own gzip: the zip's world.data stands in for Node's where it
// unpacks to exactly the pack the builder made.
async function sameSiteUnderNode(siteZip, world) {
  const zipped = new Map([...siteZip].map(([n, b]) => [n.replace(/^[^/]*-site\//, ''), b]));
  const served = globalThis.fetch;
  globalThis.fetch = (name, options) => served(new URL(name, url), options);
  let packed = false;
  const mine = await siteFiles([...world].map(([path, bytes]) => ({ path, bytes: new Uint8Array(bytes) })), false, async (pack) => {
    packed = gunzipSync(zipped.get('world.data')).equals(Buffer.from(pack));
    return new Uint8Array(zipped.get('world.data'));
  }).finally(() => { globalThis.fetch = served; });
  const names = Object.keys(mine).sort(), theirs = [...zipped.keys()].sort();
  const differ = names.filter((n) => !zipped.has(n) || !zipped.get(n).equals(Buffer.from(mine[n])));
  expect(packed && JSON.stringify(names) === JSON.stringify(theirs) && !differ.length,
    'the site zip is the site builder\'s site of the world, byte for byte', `packed the same world: ${packed}; the zip's ` +
    `${theirs.join(' ')}; the builder's ${names.join(' ')}; differing: ${differ.join(' ')}`);
}

async function give(page, folder, names) {
  const input = await page.$('#files');
  await input.uploadFile(...names.map((n) => join(folder, n)));
  await page.waitForFunction(() => ['imported', 'refused'].includes(document.body.dataset.state), Wait);
  return page.evaluate(() => ({
    state: document.body.dataset.state, errors: Number(document.body.dataset.errors),
    warnings: Number(document.body.dataset.warnings), status: document.getElementById('status').textContent,
    findings: window.wendrakeMaker.findings,
  }));
}

// The desktop's words for a map it refuses, after "wendrake-import: ".
function desktopRefusal(folder, map) {
  const run = desktop('wendrake-import', [map, '-o', join(out, 'refused-' + map)], folder);
  return run.said.trim().split('\n').pop().replace(/^wendrake-import: /, '');
}

async function shotOf(page, name) {
  const file = join(out, `maker-${name}.bmp`);
  writeFileSync(file, canvasBmp(await canvasPixels(page), 640, 480));
  return file;
}
function shotcheck(world, file, ...args) {
  try {
    const said = execFileSync(join(build, 'wendrake-shotcheck'), [world, file, ...args.map(String)], { encoding: 'utf8' }).trim();
    const [, ox, oy, , sx, sy] = said.split(' ');
    return { ox: Number(ox), oy: Number(oy), sx: Number(sx), sy: Number(sy), said };
  } catch (error) {
    return { said: String(error.stdout || error.message).trim() };
  }
}
async function walkRight(page) {
  await page.keyboard.down('ArrowRight');
  await sleep(900);
  await page.keyboard.up('ArrowRight');
  await sleep(900);
}

async function main() {
  let browser;
  try {
    browser = await launch();
  } catch (error) {
    console.error(`Chromium did not start: ${error.message}`);
    process.exit(77);
  }
  await downloadsTo(browser);
  const page = await browser.newPage();
  await watchStates(page);
  page.on('pageerror', (error) => { console.log(`  page error: ${error.message}`); failures++; });
  await page.goto(url + 'maker.html');
  await page.waitForFunction(() => document.body.dataset.state === 'empty', Wait);
  await page.evaluate(() => { window.sameDocument = true; });
  const good = join(maps, 'good');

  console.log('maker: a layered base64 + zlib map with an external tileset and its PNG');
  const seen = await give(page, good, ['island.tmx', 'beach.tsx', 'beach.png']);
  const deskWorld = join(out, 'desktop-world');
  rmSync(deskWorld, { recursive: true, force: true });
  const deskImport = desktop('wendrake-import', ['island.tmx', '-o', deskWorld], good);
  const deskCheck = desktop('wendrake-check', [], deskWorld);
  const summary = /(\d+) errors?, (\d+) warnings?/.exec(deskCheck.said);
  // The importer's own warnings (its check of the world, which ends its output, is the checker's).
  const importWarnings = (deskImport.said.match(/^wendrake-import: .*?: warning: /gm) || []).length;
  // And its verdict, the sentence after its check where the world plays badly, which the page shows first.
  const verdict = deskImport.said.split('\n').slice(deskImport.said.split('\n').findIndex((l) => /: checked the world as /.test(l)) + 1)
    .find((l) => l.startsWith('wendrake-import: '));
  expect(seen.state === 'imported', 'the page imports it', `state ${seen.state}: ${seen.status}`);
  expect(summary && seen.errors === Number(summary[1]) && seen.warnings === Number(summary[2]) + importWarnings + (verdict ? 1 : 0),
    `the counts are the desktop tools' (${seen.errors} errors, ${seen.warnings} warnings)`, `desktop: ${deskCheck.said}`);
  expect(verdict && seen.findings[0].code === 'plays-badly' && 'wendrake-import: ' + seen.findings[0].text === verdict,
    'the importer\'s verdict on a world that plays badly, and what would help, comes first', JSON.stringify(seen.findings[0]));
  const placed = seen.findings.filter((f) => f.world && f.tiled);
  const { ground, deco } = islandLayers(Good.w, Good.h);
  const layerAt = (x, y) => (deco[y * Good.w + x] ? 'deco' : ground[y * Good.w + x] ? 'ground' : null);
  expect(placed.length > 0 && placed.every((f) => f.tiled.x === f.world.x && f.tiled.y === f.world.y &&
    f.tiled.layer === layerAt(f.tiled.x, f.tiled.y) &&
    f.line_text.endsWith(`(in Tiled: island.tmx, layer "${f.tiled.layer}", tile (${f.tiled.x}, ${f.tiled.y}))`)),
  'each finding has its place in Tiled (layer, tile) and in the world, the one its line names', JSON.stringify(placed));
  const gap = seen.findings.find((f) => f.code === 'gap-narrow');
  expect(gap && deskCheck.said.includes(gap.line_text), 'a finding is the checker\'s word for word', JSON.stringify(gap));
  // A click on a finding frames its tile on the picture.
  await page.waitForFunction(() => document.body.dataset.picture === 'drawn', Wait);
  await page.click('#findings li.placed');
  const framed = await page.evaluate(() => [document.getElementById('marker').hidden, document.getElementById('marker').dataset.tileX,
    document.getElementById('marker').dataset.tileY]);
  expect(!framed[0] && Number(framed[1]) === placed[0].world.x && Number(framed[2]) === placed[0].world.y,
    'a click on a finding frames its tile on the picture', JSON.stringify(framed));
  await page.click('#reach');
  await page.waitForFunction(() => document.body.dataset.picture === 'reach', Wait);
  expect(true, 'the picture shows the player\'s reach when asked', '');

  console.log('maker: the world zip');
  await page.click('[data-action="download-world"]');
  const worldZip = unzip(await downloaded('island-world.zip'));
  const mine = new Map([...worldZip].map(([n, b]) => [n.replace(/^island-world\//, ''), b]));
  const theirs = filesUnder(deskWorld);
  const differ = [...new Set([...mine.keys(), ...theirs.keys()])].filter((n) => !mine.has(n) || !theirs.has(n) || !mine.get(n).equals(theirs.get(n)));
  expect(theirs.size > 0 && differ.length === 0, `the world zip holds the desktop importer's files byte for byte (${[...mine.keys()].join(', ')})`,
    `these differ: ${differ.join(', ')}`);
  const unpacked = join(out, 'unzipped');
  rmSync(unpacked, { recursive: true, force: true });
  writeTree(worldZip, unpacked);
  const checkZip = desktop('wendrake-check', [], join(unpacked, 'island-world'));
  expect(checkZip.status === 0, 'wendrake-check takes the unzipped folder as it is', checkZip.said);

  console.log('maker: play and walk');
  await page.click('[data-action="play"]');
  await page.waitForFunction(() => document.body.dataset.state === 'running', Wait);
  const worldFolder = join(unpacked, 'island-world');
  const before = shotcheck(worldFolder, await shotOf(page, 'start'), 'start');
  await walkRight(page);
  const after = shotcheck(worldFolder, await shotOf(page, 'walked'), 'right', before.ox, before.oy);
  expect(before.ox !== undefined && after.ox !== undefined,
    'the game plays the imported world in the page and the ninja walks right', `${before.said} / ${after.said}`);

  console.log('maker: the site zip, on a plain static server');
  await page.click('#back');
  await page.click('[data-action="download-site"]');
  const siteZip = unzip(await downloaded('island-site.zip'));
  const siteFolder = join(out, 'site-unzipped');
  rmSync(siteFolder, { recursive: true, force: true });
  writeTree(siteZip, siteFolder);
  const names = [...siteZip.keys()].map((n) => n.replace(/^island-site\//, ''));
  expect(['index.html', 'page.js', 'wendrake.js', 'wendrake.wasm', 'world.data', 'sw.js'].every((n) => names.includes(n)) &&
    !names.includes('maker.html'), 'the site zip holds the game\'s page and files and no maker', names.join(', '));
  await sameSiteUnderNode(siteZip, theirs);
  const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', join(siteFolder, 'island-site')],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const port = await new Promise((resolve, reject) => {
      let said = '';
      const hear = (d) => { said += d; const m = /port (\d+)/.exec(said); if (m) resolve(m[1]); };
      server.stdout.on('data', hear);
      server.stderr.on('data', hear);
      server.on('exit', () => reject(new Error('the static server stopped: ' + said)));
      setTimeout(() => reject(new Error('the static server did not start: ' + said)), 20000);
    });
    const site = await browser.newPage();
    await watchStates(site);
    await site.goto(`http://127.0.0.1:${port}/`);
    await site.waitForFunction(() => ['running', 'exited', 'error'].includes(document.body.dataset.state), Wait);
    const state = await site.evaluate(() => [document.body.dataset.state, !!document.getElementById('maker-link')]);
    await site.focus('#canvas');
    const start = shotcheck(worldFolder, await shotOf(site, 'site-start'), 'start');
    await walkRight(site);
    const walked = shotcheck(worldFolder, await shotOf(site, 'site-walked'), 'right', start.ox, start.oy);
    expect(state[0] === 'running' && !state[1] && walked.ox !== undefined && start.ox !== undefined, 'the site plays from a plain static server, without a link to a maker',
    `${state} ${start.said} / ${walked.said}`);
    await site.close();
  } catch (error) {
    expect(false, 'the site plays from a plain static server', error.message);
  } finally {
    server.kill();
  }

  console.log('maker: what it refuses');
  const bad = join(maps, 'bad');
  const noTileset = await give(page, good, ['island.tmx', 'beach.png']);
  expect(noTileset.state === 'refused' && noTileset.errors === 1 && noTileset.findings[0].text === 'island.tmx names beach.tsx: No such file or directory',
    'a map without its tileset is refused, naming it', JSON.stringify(noTileset));
  for (const [name, what] of [['wide.tmx', 'a map of 32-pixel tiles'], ['cut.tmx', 'a truncated map'], ['bomb.tmx', 'a zip bomb in a layer']]) {
    const r = await give(page, bad, [name, 'beach.tsx', 'beach.png']);
    const words = desktopRefusal(bad, name);
    expect(r.state === 'refused' && r.findings[0] && r.findings[0].text === words, `${what} is refused in the desktop's words ("${words}")`,
      JSON.stringify(r));
  }
  const twice = await page.evaluate(async () => (await import('./maker-files.js')).sortFiles([{ path: 'a/x.tsx', file: {} }, { path: 'a/x.tsx', file: {} }]).refusal);
  expect(twice === 'a/x.tsx is given twice: give each file once', 'a name given twice is said plainly', twice);

  console.log('maker: a 400 x 400 map, and another import replacing the game');
  const bigStart = Date.now();
  const big = await give(page, join(maps, 'big'), ['island.tmx', 'beach.tsx', 'beach.png']);
  console.log(`  figure: the 400 x 400 map imported and checked in ${Date.now() - bigStart} ms`);
  expect(big.state === 'imported', 'the 400 x 400 map imports', big.status);
  await page.click('[data-action="play"]');
  await page.waitForFunction(() => document.body.dataset.state === 'running', Wait);
  expect(await page.evaluate(() => window.sameDocument === true), 'it plays in the same page, no reload', '');
  await page.click('#back');

  await paintChecks({ page, browser, url, expect, give, desktop, downloaded: downloadOf, out, watchStates });
  const modules = readdirSync('web').filter((n) => /^maker.*\.js$/.test(n)).sort();
  const listed = await page.evaluate(async () => (await import('./site.js')).MakerFiles);
  expect(modules.every((n) => listed.includes(n)), 'a site with the maker holds every module of the maker', modules.filter((n) => !listed.includes(n)).join(', '));

  await browser.close();
  console.log(failures ? `maker test: ${failures} failed` : 'maker test: all passed');
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.log(`  FAIL: ${error.stack || error}`);
  process.exit(1);
});
