// maker-import.js -- files given to the page handed to the worker to import: sorted into the map and its sprite sheet, read, their scale and crop taken from the map's properties, the paint of an earlier import given up only when the maker agrees.
import { readGiven, sortFiles, worldName } from './maker-files.js';
import { hashOfFiles } from './hash.js';
import { cropOf, scaleOf } from './maker-tiled.js';
import { refuse } from './maker-results.js';
import { edits, enable, parts, say, session, setState, shared, ui } from './maker-state.js';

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

// The files read and handed to the worker.
async function handOver(list, sorted, again) {
  const { files, texts } = await readGiven(list);
  // The map's own text, byte-order mark and all, to write its paint into.
  texts[sorted.map] = new TextDecoder('utf-8', { ignoreBOM: true }).decode(files.find((f) => f.path === sorted.map).bytes);
  if (!again) asked(sorted.map, texts[sorted.map]);
  session.givenList = list;
  session.given = { files, texts, map: sorted.map, sprite: sorted.sprite, scale: Number(ui.scale.value), crop: ui.crop.checked,
    hash: await hashOfFiles(files) };
  const copies = files.map((f) => ({ path: f.path, bytes: f.bytes.slice().buffer }));
  parts.worker.import({ files: copies, map: sorted.map, sprite: sorted.sprite, scale: session.given.scale,
    crop: session.given.crop }, copies.map((f) => f.bytes));
}

// `list` imported; at the scale chosen where `again` (the same files at
// another scale), else at the one the map asks for in its properties. False
// where the maker would keep the paint made.
export async function importGiven(list, again) {
  if (session.importing) return;
  if (session.unsaved && edits.size && !window.confirm((again ? 'Import the map again at another scale?' : 'Import other files?') +
    ' The paint on this map has not been downloaded (it stays kept in this browser, and comes back when the same files are ' +
    'given again at the same scale).')) return false;
  parts.player.stop();
  const sorted = sortFiles(list);
  ui.log.textContent = '';
  session.lines = [];
  if (sorted.refusal) { refuse([{ severity: 'error', text: sorted.refusal }]); return; }
  Object.assign(session, { importing: true, imported: null, checks: 0, unsaved: false });
  session.generation++;
  edits.clear();
  shared.name = worldName(sorted.map);
  enable();
  setState('importing');
  say('Reading ' + list.length + ' file' + (list.length === 1 ? '' : 's') + '…', true);
  try {
    await handOver(list, sorted, again);
  } catch (error) {
    session.importing = false;
    refuse([{ severity: 'error', text: 'the files could not be read: ' + (error && error.message || error) }]);
  }
}
