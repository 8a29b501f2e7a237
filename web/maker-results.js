// maker-results.js -- what an import or a check gave, shown: the findings (the checker's and the importer's), the counts and the status line, the world's place of the Tiled map, or the refusal.
import { cannotMove, showFindings } from './maker-findings.js';
import { importerFindings, verdictOf } from './maker-importer-said.js';
import { TilePixels } from './maker-paint.js';
import { tilePixelsOf } from './maker-tiled.js';
import { keptNote, offerKept, redraw } from './maker-edit.js';
import { body, enable, logLine, parts, say, session, setState, shared, takeLines, ui } from './maker-state.js';

const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');
const stuck = () => shared.findings.some(cannotMove);
function pointAt(f) {
  parts.view.frame(f.world.x, f.world.y, TilePixels);
  parts.picture.point(f.world);
}

// The findings shown, and their counts on the page.
function showFound(found, choose) {
  shared.findings = showFindings(ui.findings, found, pointAt, choose);
  const errors = found.filter((f) => f.severity === 'error').length;
  body.dataset.errors = String(errors);
  body.dataset.warnings = String(found.length - errors);
  return { errors, warnings: found.length - errors };
}

// The findings of a check, shown; whether the game would start.
function showChecked(said, status, checkText) {
  const check = JSON.parse(checkText);
  let found = verdictOf(said, status).concat(importerFindings(said, false, session.given.texts));
  if (check.failed) found.push({ severity: 'error', text: 'the checker could not run: ' + check.failed });
  found = found.concat(check.findings);
  const counts = showFound(found, (paint) => parts.paints.choose(paint));
  body.dataset.checks = String(++session.checks);
  return { check, ...counts };
}

// Where the Tiled map lies in the world, in world tiles, and the map's
// pixels to a world tile, from the importer's record (Maps/source.json): a
// map tile is "tile-cells" world tiles a side, and a map cropped to its start
// begins "crop-left" and "crop-top" tiles in.
function mapPlace(world) {
  const bytes = world.get('Maps/source.json');
  if (!bytes) return null;
  const { given } = session;
  const record = JSON.parse(new TextDecoder().decode(bytes));
  const tilePixels = tilePixelsOf(given.map, given.texts[given.map]), cells = record['tile-cells'] || 1;
  return { left: record.left, top: record.top, width: record.width, height: record.height, tilePixels,
    cellWidth: tilePixels / cells, cellHeight: tilePixels / cells,
    originX: (record['crop-left'] || 0) * tilePixels, originY: (record['crop-top'] || 0) * tilePixels };
}

// The worker's answer to an import.
export function imported(message) {
  const said = takeLines();
  if (!message.check) {
    const found = importerFindings(said, true, session.given.texts);
    if (!found.some((f) => f.severity === 'error')) {
      found.push({ severity: 'error', text: 'the importer refused the map (status ' + message.status + ')' });
    }
    refuse(found);
    return;
  }
  const world = new Map(message.world.map((f) => [f.path, f.bytes]));
  const { check, errors, warnings } = showChecked(said, message.status, message.check);
  const { given } = session;
  session.imported = { side: check.side, kinds: message.kinds, map: mapPlace(world) };
  body.dataset.edits = '0';
  ui.editsLine.textContent = '';
  say(errors ? 'The world was written, but the game would not start with it: see the errors below.'
    : stuck() ? 'Imported ' + given.map + ', but the player cannot move: see the first finding, and paint it walkable.'
      : 'Imported ' + given.map + ': ' + plural(warnings, 'warning') + '. Paint what blocks, play it, or download it.', false);
  enable();
  setState(errors ? 'refused' : 'imported');
  parts.picture.point(null);
  parts.picture.forget();
  parts.view.show(session.imported.side * TilePixels);
  offerKept();
}

// The worker's answer to a check of the map with its paint.
export function checked(message, asked) {
  if (!asked || asked.generation !== session.generation) return;
  const said = takeLines();
  ui.log.textContent = '';
  said.forEach(logLine);
  if (!message.check) {
    say('The map with its paint could not be imported: ' + (said[said.length - 1] || 'status ' + message.status), false);
    return;
  }
  const { errors, warnings } = showChecked(said, message.status, message.check);
  body.dataset.edits = String(message.differing);
  ui.editsLine.textContent = plural(message.differing, 'tile') + ' painted' + keptNote();
  say((errors ? plural(errors, 'error') + ', ' : '') + plural(warnings, 'warning') +
    ' with the paint' + (stuck() ? ': the player cannot move (the first finding).' : '.'), false);
  setState(errors ? 'refused' : 'imported');
  redraw();
}

// No world: the reasons shown.
export function refuse(found) {
  session.imported = null;
  parts.view.worldPixels = 0;
  showFound(found, () => {});
  say('Refused: ' + (found[0] ? found[0].text : 'the map'), false);
  parts.picture.forget();
  parts.picture.point(null);
  ui.restore.hidden = true;
  enable();
  setState('refused');
}
