// maker-modules-test.mjs -- the maker page's modules that need no browser, under Node.js: the paint written into a map's own text in both formats and imported by the desktop importer, the rectangles it becomes, the tiles a stroke passes over, and undo and redo over whole strokes.
//
// Usage: node tests/web/maker-modules-test.mjs BUILD OUT
//   BUILD  the desktop build folder (wendrake-import)
//   OUT    where the maps and worlds go
// Exits 0 when every check passed, 1 when one failed.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Edits } from '../../web/maker-history.js';
import { paintAfter, paintable, tilesAlong } from '../../web/maker-paint.js';
import { mapWithPaint, paintRects } from '../../web/maker-tiled.js';

const [build, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node tests/web/maker-modules-test.mjs BUILD OUT');
  process.exit(2);
}
let failures = 0;
function expect(ok, what, why) {
  if (ok) console.log(`  ${what}`);
  else { console.log(`  FAIL: ${what}: ${why}`); failures++; }
}
const Island = fileURLToPath(new URL('../../examples/island/', import.meta.url));

console.log('maker modules: the tiles a stroke passes over');
{
  // Every tile a segment crosses, 4-connected, in order, from its first tile to its last.
  const cases = [[[5, 5], [5, 5]], [[1, 1], [200, 3]], [[300, 10], [2, 150]], [[8, 8], [8 + 16 * 5, 8 + 16 * 5]], [[0.5, 40], [170.2, 41]]];
  const wrong = cases.filter(([a, b]) => {
    const tiles = tilesAlong(a[0], a[1], b[0], b[1]);
    const first = tiles[0], last = tiles[tiles.length - 1];
    const steps = tiles.slice(1).every((t, i) => Math.abs(t[0] - tiles[i][0]) + Math.abs(t[1] - tiles[i][1]) === 1);
    return !(first[0] === Math.floor(a[0] / 16) && first[1] === Math.floor(a[1] / 16) && last[0] === Math.floor(b[0] / 16) &&
      last[1] === Math.floor(b[1] / 16) && steps);
  });
  const diagonal = tilesAlong(8, 8, 8 + 16 * 5, 8 + 16 * 5);
  expect(wrong.length === 0 && diagonal.length === 11, 'a stroke marks every tile between its ends, one step at a time, however fast',
    JSON.stringify(wrong) + ' ' + diagonal.length);
}

console.log('maker modules: what each paint does, and where');
{
  const rows = [['blocks', 1, 'blocks'], ['blocks', 0, 'blocks'], ['blocks', 2, null], ['walkable', 2, 'walkable'], ['walkable', 1, null],
    ['walkable', 0, null], ['as-imported', 2, null], ['as-imported', 1, null]];
  const wrong = rows.filter(([paint, kind, left]) => paintAfter(paint, kind) !== left);
  const map = { left: 2, top: 3, width: 10, height: 5 };
  const places = [[[2, 3], true], [[11, 7], true], [[1, 3], false], [[12, 3], false], [[2, 8], false], [[0, 5], false], [[5, 0], false]];
  const misplaced = places.filter(([[c, r], ok]) => paintable(c, r, 40, map) !== ok);
  const ring = [[0, 10], [39, 10], [10, 0], [10, 39]].filter(([c, r]) => paintable(c, r, 40, null));
  expect(!wrong.length && !misplaced.length && !ring.length,
    'a paint that changes nothing is no edit, and paint goes on the Tiled map\'s own tiles but never the world\'s ring',
    JSON.stringify({ wrong, misplaced, ring }));
}

console.log('maker modules: undo and redo over whole strokes');
{
  const e = new Edits();
  e.begin(); e.set(1, 'blocks'); e.set(2, 'blocks'); e.set(1, 'walkable'); e.end();
  e.begin(); e.set(2, null); e.set(3, 'walkable'); e.end();
  e.begin(); e.set(3, 'walkable'); e.end();  // changes nothing: no step
  const after2 = JSON.stringify(e.entries());
  e.undo();
  const after1 = JSON.stringify(e.entries());
  e.undo();
  const none = JSON.stringify(e.entries()), cannot = e.undo();
  e.redo();
  e.redo();
  const again = JSON.stringify(e.entries());
  e.begin(); e.set(4, 'blocks'); e.cancel();
  e.undo();
  e.begin(); e.set(5, 'blocks'); e.end();
  expect(after2 === '[[1,"walkable"],[3,"walkable"]]' && after1 === '[[1,"walkable"],[2,"blocks"]]' && none === '[]' && cannot === null &&
    again === after2 && !e.canRedo() && JSON.stringify(e.entries()) === '[[1,"walkable"],[2,"blocks"],[5,"blocks"]]',
  'a stroke undoes and redoes as one, a stroke that changed nothing is no step, a cancelled one leaves nothing, a new one ends the redo',
  [after2, after1, none, cannot, again, JSON.stringify(e.entries())].join(' '));
}

console.log('maker modules: paint written into the map, both formats, imported on the desktop');
{
  // A blocks square, a walkable run beside it, a walkable column below: three rectangles.
  const entries = [];
  for (const r of [10, 11, 12]) for (const c of [5, 6, 7]) entries.push([r * 40 + c, 'blocks']);
  for (const c of [8, 9]) entries.push([10 * 40 + c, 'walkable']);
  for (const r of [15, 16, 17, 18]) entries.push([r * 40 + 20, 'walkable']);
  entries.sort((a, b) => a[0] - b[0]);
  const rects = paintRects(entries, 40);
  expect(JSON.stringify(rects) === JSON.stringify([{ x: 5, y: 10, w: 3, h: 3, paint: 'blocks' }, { x: 8, y: 10, w: 2, h: 1, paint: 'walkable' },
    { x: 20, y: 15, w: 1, h: 4, paint: 'walkable' }]), 'painted tiles become rectangles, each row\'s runs carried down', JSON.stringify(rects));
  const plainCells = importCells('island.tmx', null);
  for (const [map, tileset] of [['island.tmx', 'beach.tsx'], ['island.tmj', 'beach.tsj']]) {
    const text = readFileSync(join(Island, map), 'utf8');
    // The map lies in the world moved (1, 2) tiles: its pixels are the world's less that.
    const painted = mapWithPaint(map, text, entries, 40, { left: 1, top: 2, cellWidth: 16, cellHeight: 16 });
    const cells = importCells(map, painted, tileset);
    const expected = new Map(entries.map(([t, p]) => [t - 2 * 40 - 1, p === 'blocks' ? '2' : '1']));
    const wrong = cells ? plainCells.map((cell, i) => {
      const want = expected.has(i) ? cell.split(':')[0] + ':' + expected.get(i) : cell;
      return cells[i] === want ? null : `${i % 40},${Math.floor(i / 40)}: ${cell} -> ${cells[i]}`;
    }).filter(Boolean) : ['not imported'];
    // The new layer takes the map's next layer id, its three rectangles the next object ids.
    const layer = Number(/"?nextlayerid"?[=:] ?"?(\d+)/.exec(text)[1]), object = Number(/"?nextobjectid"?[=:] ?"?(\d+)/.exec(text)[1]);
    const ids = map.endsWith('.tmx')
      ? painted.includes(`nextlayerid="${layer + 1}" nextobjectid="${object + 3}"`) && painted.includes(`<objectgroup id="${layer}" name="wendrake paint"`)
      : JSON.parse(painted).nextlayerid === layer + 1 && JSON.parse(painted).nextobjectid === object + 3 && JSON.parse(painted).layers.at(-1).id === layer;
    expect(wrong.length === 0 && ids && painted.startsWith(text.slice(0, 40)),
      `${map}: the paint goes in as a layer of its own with the next ids, and the desktop importer gives exactly the painted kinds`,
      wrong.slice(0, 5).join('; ') + ' ids ' + ids);
  }
  expect(mapWithPaint('island.tmj', 'as given', [], 40, null) === 'as given', 'a map without paint is given back as it was', '');
}

// The island imported on the desktop (with `text` in place of the map where
// given): its cells, "index:kind", row by row.
function importCells(map, text, tileset = 'beach.tsx') {
  const folder = join(out, 'in-' + map + (text ? '-painted' : ''));
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  for (const f of [tileset, 'beach.png']) copyFileSync(join(Island, f), join(folder, f));
  writeFileSync(join(folder, map), text ?? readFileSync(join(Island, map)));
  const run = spawnSync(join(build, 'wendrake-import'), [map, '-o', 'world', '--no-sprite'], { cwd: folder, encoding: 'utf8' });
  if (run.status !== 0) { console.log(run.stderr); return null; }
  return readFileSync(join(folder, 'world/Maps/0-0.map'), 'utf8').split(/\s+/).filter(Boolean);
}

console.log(failures ? `maker modules: ${failures} failed` : 'maker modules: all passed');
process.exit(failures ? 1 : 0);
