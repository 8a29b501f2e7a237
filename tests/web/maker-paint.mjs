// maker-paint.mjs -- the maker page's paint, in the browser test: on the island example, a wall painted across a pier takes the pier out of the player's reach and a finding says so, water painted walkable comes into it, undo and redo, the painted world's cells, the map for Tiled imported on the desktop and kept by Tiled itself, the paint back after a reload, and paint, zoom and pinch by touch on a phone.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { filesUnder, unzip, writeTree } from './zipfiles.mjs';

const Island = fileURLToPath(new URL('../../examples/island/', import.meta.url));
const IslandFiles = ['island.tmx', 'beach.tsx', 'beach.png'];
const Wait = { timeout: 120000 };
const TilePixels = 16;

// Where world tile (col, row)'s centre is on the page, in client pixels.
async function tileAt(page, col, row) {
  return page.evaluate((c, r, t) => {
    const p = document.getElementById('picture'), box = p.getBoundingClientRect(), s = Number(p.dataset.scale);
    return { x: box.left + ((c + 0.5) * t - Number(p.dataset.originX)) * s, y: box.top + ((r + 0.5) * t - Number(p.dataset.originY)) * s };
  }, col, row, TilePixels);
}

// The picture settled: the view as it is, of the last check's world, shaded or not.
async function settled(page, reach) {
  await page.waitForFunction((want) => {
    const p = document.getElementById('picture');
    return p.dataset.current === '1' && p.dataset.checks === document.body.dataset.checks && document.body.dataset.picture === want;
  }, Wait, reach ? 'reach' : 'drawn');
}
async function shading(page, on) {
  if (await page.$eval('#reach', (r) => r.checked) !== on) await page.click('#reach');
  await settled(page, on);
}
// The picture's pixel at a tile's centre, [r, g, b].
function pixelAt(page, col, row) {
  return page.evaluate((c, r, t) => {
    const p = document.getElementById('picture'), ratio = p.width / p.clientWidth, s = Number(p.dataset.scale);
    const x = Math.floor(((c + 0.5) * t - Number(p.dataset.originX)) * s * ratio);
    const y = Math.floor(((r + 0.5) * t - Number(p.dataset.originY)) * s * ratio);
    return Array.from(p.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
  }, col, row, TilePixels);
}
// Whether the picture shades each tile as reached: its shaded pixel is its
// plain one half-way to blue, as the renderer tints the player's reach.
async function reached(page, tiles) {
  await shading(page, false);
  const plain = [];
  for (const [c, r] of tiles) plain.push(await pixelAt(page, c, r));
  await shading(page, true);
  const said = [];
  for (let i = 0; i < tiles.length; i++) {
    const [r, g, b] = plain[i], shaded = await pixelAt(page, ...tiles[i]);
    said.push(shaded[0] === r >> 1 && shaded[1] === g >> 1 && shaded[2] === (b + 255) >> 1);
  }
  return said;
}

// The findings refreshed after `act`: body.dataset.checks grows by one.
async function checkedAfter(page, act) {
  const before = Number(await page.evaluate(() => document.body.dataset.checks));
  await act();
  await page.waitForFunction((n) => Number(document.body.dataset.checks) === n, Wait, before + 1);
  return page.evaluate(() => ({ edits: Number(document.body.dataset.edits), codes: window.wendrakeMaker.findings.map((f) => f.code) }));
}
// A mouse stroke through the centres of `tiles`, in order.
async function mouseStroke(page, tiles) {
  return checkedAfter(page, async () => {
    const first = await tileAt(page, ...tiles[0]);
    await page.mouse.move(first.x, first.y);
    await page.mouse.down();
    for (const t of tiles.slice(1)) {
      const at = await tileAt(page, ...t);
      await page.mouse.move(at.x, at.y, { steps: 2 });
    }
    await page.mouse.up();
  });
}
async function choosePaint(page, paint) {
  if (await page.$eval(`[data-paint="${paint}"]`, (b) => b.getAttribute('aria-pressed')) !== 'true') await page.click(`[data-paint="${paint}"]`);
}

// The rectangle of tiles cols x rows, walked row by row in a zigzag.
function zigzag(cols, rows) {
  const tiles = [];
  rows.forEach((r, i) => (i % 2 ? [...cols].reverse() : cols).forEach((c) => tiles.push([c, r])));
  return tiles;
}
const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);

// The island's cells ("index:kind", world tile -> cell) of a world folder or zip's files.
function cellsOf(files) {
  const text = files.get('Maps/0-0.map').toString('utf8');
  return text.split(/\s+/).filter(Boolean);
}

// Tiled's own reading and writing of the map for Tiled: the paint layer is
// kept, objects and all, visible, and the map Tiled saves imports to the same world.
function throughTiled(folder, map) {
  const home = mkdtempSync(join(tmpdir(), 'wendrake-tiled-'));
  const env = { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: home, XDG_CONFIG_HOME: home, XDG_RUNTIME_DIR: home };
  const saved = join(folder, 'saved-by-tiled.tmx');
  const run = spawnSync('tiled', ['--export-map', 'tmx', join(folder, map), saved], { env, encoding: 'utf8', timeout: 120000 });
  rmSync(home, { recursive: true, force: true });
  if (run.error || run.status !== 0) return { failed: String(run.error || run.stderr) };
  return { text: readFileSync(saved, 'utf8'), saved: 'saved-by-tiled.tmx' };
}

export async function paintChecks(ctx) {
  const { page, expect, give, desktop, downloaded, out } = ctx;
  console.log('maker: paint on the island example');
  await page.setViewport({ width: 1280, height: 1000 });
  const seen = await give(page, Island, IslandFiles);
  await page.evaluate(() => document.getElementById('frame').scrollIntoView());
  expect(seen.state === 'imported' && seen.warnings === 0, 'the island example imports without a finding', JSON.stringify(seen));
  await viewChecks(ctx);
  const pierEnd = [34, 17], water = [15, 34];
  const [pierBefore, waterBefore] = await reached(page, [pierEnd, water]);
  expect(pierBefore && !waterBefore, 'the pier\'s end is shaded as reached, the sea is not', `${pierBefore} ${waterBefore}`);

  // A wall across the right pier (rows 14 to 20 at column 31; the sea at its ends already blocks).
  await choosePaint(page, 'blocks');
  const wall = await mouseStroke(page, range(13, 21).map((r) => [31, r]));
  const [pierWalled] = await reached(page, [pierEnd]);
  expect(wall.edits === 7 && wall.codes.includes('ground-unreachable') && !pierWalled,
    'a wall painted across the pier: 7 tiles, the pier beyond it unreachable and no longer shaded', JSON.stringify(wall));
  // The finding, clicked: its tile framed in the middle of the picture, and the paint that mends it offered.
  await page.click('#findings li[data-code="ground-unreachable"]');
  const framed = await page.evaluate(() => {
    const li = document.querySelector('#findings li[data-code="ground-unreachable"]'), m = document.getElementById('marker');
    const p = document.getElementById('picture'), box = p.getBoundingClientRect(), mb = m.getBoundingClientRect();
    return { x: Number(li.dataset.worldX), y: Number(li.dataset.worldY), markerX: Number(m.dataset.tileX), markerY: Number(m.dataset.tileY),
      middle: Math.abs(mb.left + mb.width / 2 - (box.left + box.width / 2)) < 2 && Math.abs(mb.top + mb.height / 2 - (box.top + box.height / 2)) < 2,
      mend: !li.querySelector('.mend').hidden && li.querySelector('.mend').textContent };
  });
  await page.click('#findings li[data-code="ground-unreachable"] .mend button');
  const chosen = await page.$eval('[data-paint="blocks"]', (b) => b.getAttribute('aria-pressed'));
  expect(framed.markerX === framed.x && framed.markerY === framed.y && framed.middle && /paint blocks/.test(framed.mend) && chosen === 'true',
    'the unreachable ground\'s finding, clicked, frames its tile in the middle of the picture and offers the paint that mends it',
    JSON.stringify(framed) + ' ' + chosen);
  await page.click('[data-zoom="whole"]');
  // Sea below the island made walkable: the player walks onto it.
  await choosePaint(page, 'walkable');
  const shore = await mouseStroke(page, zigzag(range(12, 18), range(31, 36)));
  const [waterWalked] = await reached(page, [water]);
  expect(shore.edits === 49 && waterWalked, 'sea painted walkable (42 tiles) is shaded as reached', JSON.stringify(shore));

  const undone = await checkedAfter(page, () => page.keyboard.down('Control').then(() => page.keyboard.press('z')).then(() => page.keyboard.up('Control')));
  const [waterUndone] = await reached(page, [water]);
  const redone = await checkedAfter(page, () => page.click('[data-action="redo"]'));
  const [waterRedone] = await reached(page, [water]);
  expect(undone.edits === 7 && !waterUndone && redone.edits === 49 && waterRedone, 'Ctrl+Z undoes the last stroke, Redo makes it again',
    `${JSON.stringify(undone)} ${waterUndone} ${JSON.stringify(redone)} ${waterRedone}`);

  // The world zip: the plain import's cells but in the painted tiles.
  const plain = join(out, 'island-plain');
  rmSync(plain, { recursive: true, force: true });
  desktop('wendrake-import', ['island.tmx', '-o', plain], Island);
  const worldZip = unzip(await downloaded(page, '[data-action="download-world"]', 'island-world.zip'));
  const painted = new Map([...worldZip].map(([n, b]) => [n.replace(/^island-world\//, ''), b]));
  const before = cellsOf(filesUnder(plain)), after = cellsOf(painted);
  const expected = new Map([...range(14, 20).map((r) => [r * 40 + 31, '2']), ...zigzag(range(12, 18), range(31, 36)).map(([c, r]) => [r * 40 + c, '1'])]);
  const wrong = before.map((cell, i) => {
    const [index, kind] = cell.split(':'), want = expected.has(i) ? index + ':' + expected.get(i) : cell;
    return after[i] === want ? null : `${i % 40},${Math.floor(i / 40)}: ${cell} -> ${after[i]}`;
  }).filter(Boolean);
  expect(before.length === 1600 && after.length === 1600 && wrong.length === 0,
    'the world zip\'s cells are the plain import\'s but for the 49 painted tiles, which have the painted kinds', wrong.slice(0, 5).join('; '));

  // The map for Tiled, imported on the desktop: the same world, byte for byte.
  const tiledZip = unzip(await downloaded(page, '[data-action="download-tiled"]', 'island-tiled.zip'));
  const tiledFolder = join(out, 'island-tiled-unzipped');
  rmSync(tiledFolder, { recursive: true, force: true });
  writeTree(tiledZip, tiledFolder);
  const given = join(tiledFolder, 'island-tiled');
  const names = [...tiledZip.keys()].map((n) => n.replace(/^island-tiled\//, '')).sort();
  const sameFiles = ['beach.png', 'beach.tsx'].every((n) => readFileSync(join(given, n)).equals(readFileSync(join(Island, n))));
  const deskPainted = join(out, 'island-painted-desktop');
  rmSync(deskPainted, { recursive: true, force: true });
  const imported = desktop('wendrake-import', ['island.tmx', '-o', deskPainted], given);
  const theirs = filesUnder(deskPainted);
  const differ = [...new Set([...painted.keys(), ...theirs.keys()])].filter((n) => !painted.has(n) || !theirs.has(n) || !painted.get(n).equals(theirs.get(n)));
  expect(names.join(' ') === IslandFiles.slice().sort().join(' ') && sameFiles && imported.status === 0 && differ.length === 0,
    'the Tiled zip (the map with its paint, the tileset and image as given) imports on the desktop to the painted world, byte for byte',
    `${names} ${sameFiles} ${imported.said} differ: ${differ.join(', ')}`);
  const mapText = readFileSync(join(given, 'island.tmx'), 'utf8');
  const objects = (mapText.match(/<object id="\d+" name="(blocks|walkable)"/g) || []).length;
  const original = readFileSync(join(Island, 'island.tmx'), 'utf8');
  const withoutPaint = mapText.replace(/ <objectgroup id="\d+" name="wendrake paint"[^>]*>\n(  <object [^>]*\/>\n)* <\/objectgroup>\n/, '')
    .replace(/nextlayerid="\d+" nextobjectid="\d+"/, /nextlayerid="\d+" nextobjectid="\d+"/.exec(original)[0]);
  expect(objects >= 2 && withoutPaint === original,
    `the map keeps its own text and gains a layer "wendrake paint" of ${objects} rectangles`, mapText.slice(-800));
  const tiled = throughTiled(given, 'island.tmx');
  if (tiled.failed) {
    expect(false, 'Tiled opens the map for Tiled', tiled.failed);
  } else {
    const kept = (tiled.text.match(/<object id="\d+" name="(blocks|walkable)"/g) || []).length;
    const reimported = join(out, 'island-through-tiled');
    rmSync(reimported, { recursive: true, force: true });
    const back = desktop('wendrake-import', [tiled.saved, '-o', reimported], given);
    const sameCells = back.status === 0 && cellsOf(filesUnder(reimported)).join(' ') === after.join(' ');
    expect(/<objectgroup [^>]*name="wendrake paint"/.test(tiled.text) && !/<objectgroup [^>]*name="wendrake paint"[^>]*visible="0"/.test(tiled.text) &&
      kept === objects && sameCells, `Tiled keeps the paint layer visible with its ${kept} rectangles, and what it saves imports to the same cells`,
    `${back.said} ${tiled.text.slice(-600)}`);
  }
  await stuckChecks(ctx);
  await reloadChecks(ctx, 49);
  await scaleChecks(ctx);
  await touchChecks(ctx);
}

// Zoom by the buttons and the wheel about the pointer, a drag without a paint
// moves the view, and "Whole" shows the whole world again; the picture stays
// no larger than it is shown.
async function viewChecks(ctx) {
  const { page, expect } = ctx;
  const state = () => page.evaluate(() => {
    const p = document.getElementById('picture');
    return { x: Number(p.dataset.originX), y: Number(p.dataset.originY), scale: Number(p.dataset.scale), width: p.width,
      height: p.height, shown: Math.round(p.clientWidth * Math.min(2, devicePixelRatio)) };
  });
  const whole = await state();
  await page.click('[data-zoom="in"]');
  const zoomed = await state();
  const at = await tileAt(page, 10, 10);
  await page.mouse.move(at.x, at.y);
  await page.mouse.wheel({ deltaY: -300 });
  await page.waitForFunction((s) => Number(document.getElementById('picture').dataset.scale) > s, Wait, zoomed.scale);
  const wheeled = await state();
  const still = await tileAt(page, 10, 10);
  await page.mouse.down();
  await page.mouse.move(at.x + 40, at.y + 30, { steps: 3 });
  await page.mouse.up();
  const moved = await state();
  await page.click('[data-zoom="whole"]');
  const back = await state();
  await shading(page, false);
  expect(Math.abs(zoomed.scale - 2 * whole.scale) < 1e-9 && wheeled.scale > zoomed.scale &&
    Math.abs(still.x - at.x) < 1 && Math.abs(still.y - at.y) < 1 &&
    Math.abs(moved.x - (wheeled.x - 40 / wheeled.scale)) < 1e-6 && Math.abs(moved.y - (wheeled.y - 30 / wheeled.scale)) < 1e-6 &&
    back.scale === whole.scale && whole.width === whole.shown && wheeled.width === whole.width,
  'zoom by the buttons and about the pointer by the wheel, move by dragging, "Whole" again; the picture is drawn at the size it is shown',
  JSON.stringify({ whole, zoomed, wheeled, still, at, moved, back }));
}

// Blocks painted under the start box: the player cannot move, said first,
// and "Play it" asks before it plays; taken back with Undo.
async function stuckChecks(ctx) {
  const { page, expect } = ctx;
  await choosePaint(page, 'blocks');
  const stuck = await mouseStroke(page, zigzag(range(20, 23), range(15, 19)));
  const first = await page.evaluate(() => {
    const li = document.querySelector('#findings li');
    return { code: li.dataset.code, verdict: li.classList.contains('verdict'), status: document.getElementById('status').textContent };
  });
  let asked = null;
  const onDialog = (dialog) => { asked = dialog.type() + ': ' + dialog.message(); dialog.dismiss(); };
  page.on('dialog', onDialog);
  await page.click('[data-action="play"]');
  for (let i = 0; i < 50 && !asked; i++) await new Promise((r) => setTimeout(r, 100));
  page.off('dialog', onDialog);
  const state = await page.evaluate(() => document.body.dataset.state);
  const back = await checkedAfter(page, () => page.click('[data-action="undo"]'));
  expect(first.code === 'cannot-move' && first.verdict && stuck.codes.includes('start-blocked') && /cannot move/.test(first.status) &&
    /^confirm: The player cannot move: its 64 x 75 box/.test(asked || '') && state === 'imported' && !back.codes.includes('start-blocked') &&
    !back.codes.includes('cannot-move'),
  'blocks under the start box: the importer\'s "the player cannot move" comes first, and Play asks before playing (declined: it does not play)',
  `${JSON.stringify(stuck)} ${JSON.stringify(first)} ${asked} ${state}`);
}

// One more stroke, then a reload: leaving asks first; given the same files
// again, the page offers the paint back, and restores it.
async function reloadChecks(ctx, edits) {
  const { page, expect, give } = ctx;
  await choosePaint(page, 'blocks');
  const one = await mouseStroke(page, [[10, 12]]);
  let asked = false;
  const onDialog = (dialog) => { asked = asked || dialog.type() === 'beforeunload'; dialog.accept(); };
  page.on('dialog', onDialog);
  await page.reload();
  page.off('dialog', onDialog);
  await page.waitForFunction(() => document.body.dataset.state === 'empty', Wait);
  await give(page, Island, IslandFiles);
  await page.evaluate(() => document.getElementById('frame').scrollIntoView());
  const offered = await page.evaluate(() => !document.getElementById('restore').hidden && document.getElementById('restore-text').textContent);
  const back = await checkedAfter(page, () => page.click('[data-action="restore-edits"]'));
  expect(one.edits === edits + 1 && asked && offered && back.edits === edits + 1,
    `leaving with paint not downloaded asks first; after a reload the same files are offered their ${edits + 1} painted tiles back, and get them`,
    `${JSON.stringify(one)} asked ${asked} offered ${offered} ${JSON.stringify(back)}`);
}

// The importer's --scale and --crop-to-start from the page: at scale 2 the
// island's start lies too far in, and the importer's verdict says so first
// and names the crop; cropped, it plays. Paint on it goes into the map for
// Tiled with the scale and the crop as its properties (for the Tiled
// extension), and that map imported on the desktop with the same options is
// the page's world, byte for byte, its cells the plain import's but where painted.
async function scaleChecks(ctx) {
  const { page, expect, desktop, downloaded, out } = ctx;
  const accept = (dialog) => dialog.accept();
  page.on('dialog', accept);
  const imported = async (act) => {
    const before = await page.evaluate(() => window.seenStates.length);
    await act();
    await page.waitForFunction((n) => window.seenStates.slice(n).some((s) => s === 'imported' || s === 'refused'), Wait, before);
    return page.evaluate(() => ({ first: window.wendrakeMaker.findings[0] }));
  };
  const scaled = await imported(() => page.select('#scale', '2'));
  const cropped = await imported(() => page.click('#crop'));
  expect(scaled.first && scaled.first.code === 'cannot-move' && /--crop-to-start/.test(scaled.first.text) &&
    (!cropped.first || !/^(cannot-move|plays-badly)$/.test(cropped.first.code)),
  'at --scale 2 the importer\'s verdict comes first and names the crop; cropped to its start, the island plays',
  JSON.stringify({ scaled, cropped }));
  await page.evaluate(() => document.getElementById('frame').scrollIntoView());
  await shading(page, false);
  await choosePaint(page, 'blocks');
  const stroke = await mouseStroke(page, range(30, 40).map((c) => [c, 40]));
  const painted = await page.evaluate(() => window.wendrakeMaker.edits.entries());
  const tiledZip = unzip(await downloaded(page, '[data-action="download-tiled"]', 'island-tiled.zip'));
  const worldZip = unzip(await downloaded(page, '[data-action="download-world"]', 'island-world.zip'));
  const folder = join(out, 'island-scaled-tiled');
  rmSync(folder, { recursive: true, force: true });
  writeTree(tiledZip, folder);
  const given = join(folder, 'island-tiled'), map = readFileSync(join(given, 'island.tmx'), 'utf8');
  const desk = join(out, 'island-scaled-desktop'), plain = join(out, 'island-scaled-plain');
  rmSync(desk, { recursive: true, force: true });
  rmSync(plain, { recursive: true, force: true });
  const run = desktop('wendrake-import', ['island.tmx', '-o', desk, '--scale', '2', '--crop-to-start'], given);
  desktop('wendrake-import', ['island.tmx', '-o', plain, '--scale', '2', '--crop-to-start'], Island);
  const mine = new Map([...worldZip].map(([n, b]) => [n.replace(/^island-world\//, ''), b])), theirs = filesUnder(desk);
  const differ = [...new Set([...mine.keys(), ...theirs.keys()])].filter((n) => !mine.has(n) || !theirs.has(n) || !mine.get(n).equals(theirs.get(n)));
  // The world's cells, world tile -> "index:kind", over its 2 x 2 maps.
  const cells = (files) => {
    const all = new Map();
    for (const [name, bytes] of files) {
      const m = /^Maps\/(\d+)-(\d+)\.map$/.exec(name);
      if (!m) continue;
      bytes.toString('utf8').split(/\s+/).filter(Boolean).forEach((c, i) => all.set((Number(m[1]) * 40 + Math.floor(i / 40)) * 80 + Number(m[2]) * 40 + i % 40, c));
    }
    return all;
  };
  const after = cells(mine), before = cells(filesUnder(plain)), paintedAt = new Map(painted);
  const wrong = [...before].filter(([t, c]) => after.get(t) !== (paintedAt.has(t) ? c.split(':')[0] + ':2' : c));
  expect(stroke.edits > 0 && stroke.edits === painted.length && run.status === 0 && differ.length === 0 && after.size === 6400 && wrong.length === 0 &&
    /<property name="wendrake-import.scale" type="int" value="2"\/>/.test(map) && /<property name="wendrake-import.crop-to-start" type="bool" value="true"\/>/.test(map),
  `paint at --scale 2 cropped (${painted.length} cells): the map for Tiled carries the scale and the crop, and imports with them on the desktop to the page's world, byte for byte, its cells the plain import's but where painted`,
  `${JSON.stringify(stroke)} ${run.said} differ: ${differ.join(', ')} wrong: ${wrong.slice(0, 4).join('; ')} ${map.slice(0, 500)}`);
  page.off('dialog', accept);
}

// A phone: one finger paints, and neither scrolls nor zooms the page; two fingers pinch the picture's zoom.
async function touchChecks(ctx) {
  const { browser, expect, give, watchStates } = ctx;
  const phone = await browser.newPage();
  await watchStates(phone);
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await phone.goto(ctx.url + 'maker.html');
  await phone.waitForFunction(() => document.body.dataset.state === 'empty', Wait);
  await give(phone, Island, IslandFiles);
  await shading(phone, false);
  await phone.evaluate(() => document.getElementById('frame').scrollIntoView());
  await choosePaint(phone, 'blocks');
  const before = await phone.evaluate(() => ({ y: window.scrollY, scale: document.getElementById('picture').dataset.scale,
    top: document.getElementById('frame').getBoundingClientRect().top }));
  // The left pier, rows 22 to 28 at column 5.
  const painted = await checkedAfter(phone, async () => {
    const from = await tileAt(phone, 5, 22), to = await tileAt(phone, 5, 29);
    const finger = await phone.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 8; i++) await finger.move(from.x, from.y + (to.y - from.y) * i / 8);
    await finger.end();
  });
  const after = await phone.evaluate(() => ({ y: window.scrollY, scale: document.getElementById('picture').dataset.scale,
    top: document.getElementById('frame').getBoundingClientRect().top }));
  expect(painted.edits === 7 && after.y === before.y && after.scale === before.scale && after.top === before.top,
    'one finger paints a stroke across the left pier on a phone (7 tiles); the page neither scrolls nor zooms, nor moves the picture as the findings change',
    `${JSON.stringify(painted)} ${JSON.stringify(before)} ${JSON.stringify(after)}`);
  await phone.evaluate(() => document.getElementById('frame').scrollIntoView());
  const centre = await tileAt(phone, 20, 20);
  const a = await phone.touchscreen.touchStart(centre.x - 20, centre.y);
  const b = await phone.touchscreen.touchStart(centre.x + 20, centre.y);
  for (let i = 1; i <= 6; i++) {
    await a.move(centre.x - 20 - i * 10, centre.y);
    await b.move(centre.x + 20 + i * 10, centre.y);
  }
  await a.end();
  await b.end();
  const pinched = await phone.evaluate(() => ({ scale: Number(document.getElementById('picture').dataset.scale), edits: Number(document.body.dataset.edits) }));
  expect(pinched.scale > Number(before.scale) * 2 && pinched.edits === 7, 'two fingers spread apart zoom the picture in, and paint nothing',
    JSON.stringify(pinched));
  await phone.close();
}
