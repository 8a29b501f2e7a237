// maker.js -- the maker page's wiring: files given to the worker to import and check, the findings and the picture shown, paint strokes turned into a re-import of the map with its paint and a fresh check, and the world, the map for Tiled and a site given back as zip files.
//
// The page's state is on document.body.dataset, as the game page's:
//   state     "empty" until files are given, "importing" while the worker
//             works, then "imported" (a world that starts) or "refused" (the
//             importer refused the map, or the checker found errors); once
//             it plays, the game page's own states (web/page.js).
//   errors, warnings  the counts of the last findings.
//   checks    how many times the findings were made: 1 after an import, one
//             more after each stroke, undo or redo has been checked.
//   edits     the world tiles whose kind differs from the import's, as the
//             last check found them.
//   picture   "drawn" once the world's picture is shown ("reach" with the
//             player's reach shaded); #picture's data-checks says which
//             check's world it shows, and its data-current is "1" once it
//             shows the view as it is now (no other on its way).
// window.wendrakeMaker holds what a test may want to look at: the last
// findings and the paint.
import { chosenFiles, droppedFiles, missingFile, readGiven, sortFiles, worldName } from './maker-files.js';
import { cannotMove, showFindings } from './maker-findings.js';
import { pictureGestures } from './maker-gestures.js';
import { hashOfFiles } from './maker-hash.js';
import { Edits } from './maker-history.js';
import { PaintButtons, TilePixels, paintAfter, paintable, tilesAlong } from './maker-paint.js';
import { Picture } from './maker-picture.js';
import { Player } from './maker-play.js';
import { siteZip } from './maker-site.js';
import { savePaint, savedPaint } from './maker-storage.js';
import { cropOf, mapForTiled, scaleOf, tiledZip, tilePixelsOf } from './maker-tiled.js';
import { View, viewControls } from './maker-view.js';
import { MakerWorker } from './maker-worker-client.js';
import { zip } from './maker-zip.js';

const body = document.body;
const $ = (id) => document.getElementById(id);
const ui = {
  status: $('status'), progress: $('progress'), log: $('log'), findings: $('findings'), reach: $('reach'),
  siteMaker: $('site-maker'), restore: $('restore'), restoreText: $('restore-text'), editsLine: $('edits-line'),
  frame: $('frame'), canvas: $('picture'), scale: $('scale'), crop: $('crop'),
  actions: Array.from(document.querySelectorAll('#actions [data-action]')),
  undo: document.querySelector('[data-action="undo"]'), redo: document.querySelector('[data-action="redo"]'),
};
const shared = window.wendrakeMaker = { findings: [], name: 'world', edits: null };

// What was given, what the import made of it, and the paint on it.
let given = null;     // { files, texts, map, sprite, hash, scale (0: as the map needs) }
let givenList = null; // the files as given, to import again at another scale
let imported = null;  // { side, kinds, map: where the Tiled map lies in the world }
let generation = 0;   // counts imports: answers to an older one are dropped
let importing = false, lines = [], checks = 0, unsaved = false, offer = null;
const edits = shared.edits = new Edits();

function setState(s) {
  body.dataset.state = s;
  document.dispatchEvent(new CustomEvent('wendrake-state', { detail: s }));
}
function say(text, busy) {
  ui.status.textContent = text;
  ui.progress.hidden = !busy;
}
function enable() {
  ui.actions.forEach((b) => { b.disabled = !imported || importing; });
  ui.undo.disabled = !imported || !edits.canUndo();
  ui.redo.disabled = !imported || !edits.canRedo();
  paints.enable(!!imported && !importing);
}

// ---- the view and the paint ------------------------------------------------

const view = new View(ui.canvas, () => redraw());
const picture = new Picture({ canvas: ui.canvas, marks: $('marks'), marker: $('marker'), view,
  ask: (params) => {
    ui.canvas.dataset.current = '0';
    worker.view({ ...params, generation, checks, reach: ui.reach.checked });
  } });
const paints = new PaintButtons(Array.from(document.querySelectorAll('[data-paint]')), (paint) => {
  ui.frame.classList.toggle('painting', !!paint);
});
let redrawing = false;
function redraw() {
  if (redrawing || !imported) return;
  redrawing = true;
  requestAnimationFrame(() => {
    redrawing = false;
    if (!imported) return;
    picture.want({});
    picture.drawMarks(edits.paints, imported.side);
  });
}
viewControls(view, ui.canvas, Array.from(document.querySelectorAll('[data-zoom]')));
window.addEventListener('resize', () => { if (imported) view.publish(); });
ui.reach.addEventListener('change', redraw);

pictureGestures(ui.canvas, view, () => (imported && !importing ? paints.chosen : null), {
  begin: () => edits.begin(),
  along(from, to) {
    if (!imported) return;
    const { side, kinds, map } = imported;
    let changed = false;
    for (const [col, row] of tilesAlong(from.x, from.y, to.x, to.y)) {
      if (!paintable(col, row, side, map)) continue;
      const tile = row * side + col;
      changed = edits.set(tile, paintAfter(paints.chosen, kinds[tile])) || changed;
    }
    if (changed) picture.drawMarks(edits.paints, side);
  },
  end: () => { if (edits.end().length) painted(); },
  cancel: () => { edits.cancel(); if (imported) picture.drawMarks(edits.paints, imported.side); },
});

// After a stroke, an undo, a redo or a restore: kept, and checked again.
function painted() {
  unsaved = true;
  kept = keep();
  picture.drawMarks(edits.paints, imported.side);
  enable();
  let text;
  try {
    text = mapText();
  } catch (error) {
    say('The paint could not be written into ' + given.map + ': ' + (error && error.message || error), false);
    return;
  }
  ui.editsLine.textContent = edits.size + ' painted; checking…' + keptNote();
  worker.edit({ map: given.map, text, scale: given.scale, crop: given.crop, generation });
}
function mapText() {
  return mapForTiled(given.map, given.texts[given.map], edits.entries(), imported.side, imported.map, given);
}
// The paint in the browser's storage; while an earlier one is offered, both
// are kept. False where the browser would not keep it.
let kept = true;
function keep() {
  let entries = edits.entries();
  if (offer) entries = [...new Map([...offer.entries, ...entries])].sort((a, b) => a[0] - b[0]);
  return savePaint(shared.name, given.hash, importedAs(), imported.side, entries);
}
// How the map was imported, as the storage keeps it with its paint ("2 crop").
const importedAs = () => given.scale + (given.crop ? ' crop' : '');
const keptNote = () => (kept ? '' : ' (the browser would not keep it: download it before you leave)');
function undoOrRedo(step) {
  if (!imported || importing || edits.stroke) return;
  if (step.call(edits)) painted();
}
ui.undo.addEventListener('click', () => undoOrRedo(edits.undo));
ui.redo.addEventListener('click', () => undoOrRedo(edits.redo));
// Where Ctrl+Z is the text's own undo, it is left to it.
const typedIn = (t) => t.isContentEditable || t.tagName === 'TEXTAREA' ||
  (t.tagName === 'INPUT' && !/^(checkbox|radio|button|file|submit|reset|range|color)$/.test(t.type));
document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey) || typedIn(event.target)) return;
  const key = event.key.toLowerCase();
  if (key === 'z' || key === 'y') {
    event.preventDefault();
    undoOrRedo(key === 'y' || event.shiftKey ? edits.redo : edits.undo);
  }
});
document.querySelector('[data-action="restore-edits"]').addEventListener('click', () => {
  if (!offer || !imported) return;
  const { side, map, kinds } = imported;
  const entries = offer.entries.filter(([t, p]) => t < side * side && paintable(t % side, Math.floor(t / side), side, map) &&
    paintAfter(p, kinds[t]) === p);
  offer = null;
  ui.restore.hidden = true;
  if (edits.paintAll(entries).length) painted();
});
window.addEventListener('beforeunload', (event) => {
  if (!unsaved || !edits.size) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- what the worker says --------------------------------------------------

const worker = new MakerWorker({
  stage: (m) => say(m.text, true),
  line(m) {
    lines.push(m.text);
    if (importing) logLine(m.text);
  },
  failed(why) {
    if (importing) {
      importing = false;
      refuse([{ severity: 'error', text: 'The import failed: ' + why }]);
    } else {
      say('The maker failed: ' + why, false);
    }
  },
  imported: (m) => { importing = false; done(m); },
  checked,
  view(m, asked) {
    if (!asked || asked.generation !== generation || !picture.arrived(m, asked)) return;
    ui.canvas.dataset.checks = String(asked.checks);
    ui.canvas.dataset.current = worker.viewing() ? '0' : '1';
    body.dataset.picture = asked.reach ? 'reach' : 'drawn';
  },
});
function logLine(text) {
  const li = document.createElement('li');
  li.textContent = text;
  ui.log.appendChild(li);
}
// The lines the tools printed since the last answer.
function takeLines() {
  const taken = lines;
  lines = [];
  return taken;
}

// The importer's warnings, and its refusal where it wrote no world.
function importerFindings(said, refused) {
  const found = [];
  for (const line of said) {
    const w = /^wendrake-import: (.+?): warning: (.*)$/.exec(line);
    if (w) { found.push({ severity: 'warning', file: w[1], text: w[2], source: 'import' }); continue; }
    if (refused && /^wendrake-import: /.test(line) && !/: skipped: /.test(line)) {
      found.push({ severity: 'error', text: missingFile(line, given.texts) || line.replace(/^wendrake-import: /, ''),
        said: line, source: 'import' });
    }
  }
  return found;
}

// The importer's verdict, the sentence it ends with after its own check of
// the world where the world plays badly: "the player cannot move" (status 3)
// or reaches too little of its ground, and what would help most.
const CheckedLine = /^wendrake-import: checked the world as wendrake-check does: /;
function verdictOf(said, status) {
  const checked = said.findIndex((line) => CheckedLine.test(line));
  const sentence = checked >= 0 ? said.slice(checked + 1).find((line) => /^wendrake-import: /.test(line)) : null;
  if (!sentence) return [];
  return [{ severity: 'warning', code: status === 3 ? 'cannot-move' : 'plays-badly', verdict: true, source: 'import',
    text: sentence.replace(/^wendrake-import: /, '') }];
}

// The findings of a check, shown; whether the game would start.
function showChecked(said, status, checkText) {
  const check = JSON.parse(checkText);
  let found = verdictOf(said, status).concat(importerFindings(said, false));
  if (check.failed) found.push({ severity: 'error', text: 'the checker could not run: ' + check.failed });
  found = found.concat(check.findings);
  shared.findings = showFindings(ui.findings, found, pointAt, (paint) => paints.choose(paint));
  const errors = found.filter((f) => f.severity === 'error').length;
  body.dataset.errors = String(errors);
  body.dataset.warnings = String(found.length - errors);
  body.dataset.checks = String(++checks);
  return { check, errors, warnings: found.length - errors };
}
const stuck = () => shared.findings.some(cannotMove);
function pointAt(f) {
  view.frame(f.world.x, f.world.y, TilePixels);
  picture.point(f.world);
}

// Where the Tiled map lies in the world, in world tiles, and the map's
// pixels to a world tile, from the importer's record (Maps/source.json): a
// map tile is "tile-cells" world tiles a side, and a map cropped to its start
// begins "crop-left" and "crop-top" tiles in.
function mapPlace(world) {
  const bytes = world.get('Maps/source.json');
  if (!bytes) return null;
  const record = JSON.parse(new TextDecoder().decode(bytes));
  const tilePixels = tilePixelsOf(given.map, given.texts[given.map]), cells = record['tile-cells'] || 1;
  return { left: record.left, top: record.top, width: record.width, height: record.height, tilePixels,
    cellWidth: tilePixels / cells, cellHeight: tilePixels / cells,
    originX: (record['crop-left'] || 0) * tilePixels, originY: (record['crop-top'] || 0) * tilePixels };
}

function done(message) {
  const said = takeLines();
  if (!message.check) {
    const found = importerFindings(said, true);
    if (!found.some((f) => f.severity === 'error')) {
      found.push({ severity: 'error', text: 'the importer refused the map (status ' + message.status + ')' });
    }
    refuse(found);
    return;
  }
  const world = new Map(message.world.map((f) => [f.path, f.bytes]));
  const { check, errors, warnings } = showChecked(said, message.status, message.check);
  imported = { side: check.side, kinds: message.kinds, map: mapPlace(world) };
  body.dataset.edits = '0';
  ui.editsLine.textContent = '';
  say(errors ? 'The world was written, but the game would not start with it: see the errors below.'
    : stuck() ? 'Imported ' + given.map + ', but the player cannot move: see the first finding, and paint it walkable.'
      : 'Imported ' + given.map + ': ' + warnings + ' warning' + (warnings === 1 ? '' : 's') + '. Paint what blocks, play it, or download it.', false);
  enable();
  setState(errors ? 'refused' : 'imported');
  picture.point(null);
  picture.forget();
  view.show(imported.side * TilePixels);
  offerKept();
}

function checked(message, asked) {
  if (!asked || asked.generation !== generation) return;
  const said = takeLines();
  ui.log.textContent = '';
  said.forEach(logLine);
  if (!message.check) {
    say('The map with its paint could not be imported: ' + (said[said.length - 1] || 'status ' + message.status), false);
    return;
  }
  const { errors, warnings } = showChecked(said, message.status, message.check);
  body.dataset.edits = String(message.differing);
  ui.editsLine.textContent = message.differing + ' tile' + (message.differing === 1 ? '' : 's') + ' painted' + keptNote();
  say((errors ? errors + ' error' + (errors === 1 ? '' : 's') + ', ' : '') + warnings + ' warning' + (warnings === 1 ? '' : 's') +
    ' with the paint' + (stuck() ? ': the player cannot move (the first finding).' : '.'), false);
  setState(errors ? 'refused' : 'imported');
  redraw();
}

// Paint kept from before on the same files, offered back.
function offerKept() {
  offer = savedPaint(shared.name, given.hash);
  if (offer && (offer.side !== imported.side || offer.as !== importedAs())) offer = null;
  ui.restore.hidden = !offer;
  if (offer) {
    ui.restoreText.textContent = 'This map was painted here before (' + offer.entries.length + ' tile' +
      (offer.entries.length === 1 ? '' : 's') + ', ' + new Date(offer.savedAt).toLocaleString() + ').';
  }
}

function refuse(found) {
  imported = null;
  view.worldPixels = 0;
  shared.findings = showFindings(ui.findings, found, pointAt, () => {});
  const errors = found.filter((f) => f.severity === 'error').length;
  body.dataset.errors = String(errors);
  body.dataset.warnings = String(found.length - errors);
  say('Refused: ' + (found[0] ? found[0].text : 'the map'), false);
  picture.forget();
  picture.point(null);
  ui.restore.hidden = true;
  enable();
  setState('refused');
}

// ---- importing -------------------------------------------------------------

// `list` imported; at the scale chosen where `again` (the same files at
// another scale), else at the one the map asks for in its properties.
async function importGiven(list, again) {
  if (importing) return;
  if (unsaved && edits.size && !window.confirm((again ? 'Import the map again at another scale?' : 'Import other files?') +
    ' The paint on this map has not been downloaded (it stays kept in this browser, and comes back when the same files are ' +
    'given again at the same scale).')) return false;
  player.stop();
  const sorted = sortFiles(list);
  ui.log.textContent = '';
  lines = [];
  if (sorted.refusal) { refuse([{ severity: 'error', text: sorted.refusal }]); return; }
  importing = true;
  imported = null;
  generation++;
  checks = 0;
  edits.clear();
  unsaved = false;
  shared.name = worldName(sorted.map);
  enable();
  setState('importing');
  say('Reading ' + list.length + ' file' + (list.length === 1 ? '' : 's') + '…', true);
  try {
    const { files, texts } = await readGiven(list);
    // The map's own text, byte-order mark and all, to write its paint into.
    texts[sorted.map] = new TextDecoder('utf-8', { ignoreBOM: true }).decode(files.find((f) => f.path === sorted.map).bytes);
    if (!again) asked(sorted.map, texts[sorted.map]);
    givenList = list;
    given = { files, texts, map: sorted.map, sprite: sorted.sprite, scale: Number(ui.scale.value), crop: ui.crop.checked,
      hash: await hashOfFiles(files) };
    const copies = files.map((f) => ({ path: f.path, bytes: f.bytes.slice().buffer }));
    worker.import({ files: copies, map: sorted.map, sprite: sorted.sprite, scale: given.scale, crop: given.crop },
      copies.map((f) => f.bytes));
  } catch (error) {
    importing = false;
    refuse([{ severity: 'error', text: 'the files could not be read: ' + (error && error.message || error) }]);
  }
}

// The scale and crop a map's properties ask for (as the Tiled extension
// reads them) chosen for it, "as the map needs" and no crop where they ask
// for none.
function asked(path, text) {
  let scale = 0, crop = false;
  try {
    scale = scaleOf(path, text);
    crop = cropOf(path, text);
  } catch {
    // the importer says what is wrong with the map
  }
  ui.scale.value = String(scale);
  ui.crop.checked = crop;
}
for (const choice of [ui.scale, ui.crop]) {
  choice.addEventListener('change', async () => {
    if (!givenList || importing) return;
    if ((await importGiven(givenList, true)) === false && given) {
      ui.scale.value = String(given.scale);
      ui.crop.checked = given.crop;
    }
  });
}

for (const id of ['files', 'folder']) {
  $(id).addEventListener('change', (event) => {
    const list = chosenFiles(event.target);
    event.target.value = '';
    if (list.length) importGiven(list);
  });
}
// Files or a folder dropped anywhere on the page, the game's view too.
document.addEventListener('dragover', (event) => { event.preventDefault(); body.classList.add('dropping'); });
document.addEventListener('dragleave', (event) => { if (!event.relatedTarget) body.classList.remove('dropping'); });
document.addEventListener('drop', (event) => {
  event.preventDefault();
  body.classList.remove('dropping');
  droppedFiles(event.dataTransfer).then((list) => { if (list.length) importGiven(list); },
    (error) => refuse([{ severity: 'error', text: String(error && error.message || error) }]));
});

// ---- playing and taking it away ----------------------------------------------

const player = new Player($('play-view'), $('maker-view'), $('back'));
$('back').addEventListener('click', () => {
  player.stop();
  setState(imported ? (Number(body.dataset.errors || 0) ? 'refused' : 'imported') : 'empty');
});

async function play() {
  const verdict = shared.findings.find(cannotMove);
  const said = verdict && (verdict.code === 'cannot-move' ? verdict.text.charAt(0).toUpperCase() + verdict.text.slice(1)
    : 'The player cannot move in this world (' + verdict.text + ')');
  if (verdict && !window.confirm(said + '. Play it all the same?')) return;
  const files = await worker.world();
  await player.play(new Map(files.map((f) => [f.path, f.bytes])));
}
function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60 * 1000);
}
const takeAway = {
  async 'download-world'() {
    const folder = shared.name + '-world/', files = await worker.world();
    download(await zip(files.map((f) => ({ path: folder + f.path, bytes: f.bytes }))), shared.name + '-world.zip');
  },
  async 'download-tiled'() {
    const text = mapText();
    download(await tiledZip(shared.name, given.files, given.map, text === given.texts[given.map] ? null : text), shared.name + '-tiled.zip');
  },
  async 'download-site'() {
    download(await siteZip(shared.name, await worker.world(), ui.siteMaker.checked), shared.name + '-site.zip');
  },
};
for (const b of ui.actions) {
  b.addEventListener('click', () => {
    if (!imported) return;
    const what = b.dataset.action;
    if (what === 'play') {
      play().catch((error) => say('The game could not be shown: ' + (error && error.message || error), false));
      return;
    }
    say('Zipping…', true);
    takeAway[what]().then(() => { unsaved = false; say('Done: ' + b.textContent + '.', false); },
      (error) => say('Could not finish: ' + (error && error.message || error), false));
  });
}

enable();
setState('empty');
