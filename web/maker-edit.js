// maker-edit.js -- the paint on the imported world as it is made: drawn on the picture, written into the map's own text and checked again after each stroke, undo and redo, kept in the browser's storage and offered back on the same files.
import { paintAfter, paintable } from './maker-paint.js';
import { savePaint, savedPaint } from './maker-storage.js';
import { mapForTiled } from './maker-tiled.js';
import { edits, enable, parts, say, session, shared, ui } from './maker-state.js';

// The picture drawn again for the view, with the paint's marks, once a frame at most.
let redrawing = false;
export function redraw() {
  if (redrawing || !session.imported) return;
  redrawing = true;
  requestAnimationFrame(() => {
    redrawing = false;
    if (!session.imported) return;
    parts.picture.want({});
    parts.picture.drawMarks(edits.paints, session.imported.side);
  });
}

// The map's own text with the paint in it.
export function mapText() {
  const { given, imported } = session;
  return mapForTiled(given.map, given.texts[given.map], edits.entries(), imported.side, imported.map, given);
}

// How the map was imported, as the storage keeps it with its paint ("2 crop").
const importedAs = () => session.given.scale + (session.given.crop ? ' crop' : '');
export const keptNote = () => (session.kept ? '' : ' (the browser would not keep it: download it before you leave)');

// The paint in the browser's storage; while an earlier one is offered, both
// are kept. False where the browser would not keep it.
function keep() {
  let entries = edits.entries();
  if (session.offer) entries = [...new Map([...session.offer.entries, ...entries])].sort((a, b) => a[0] - b[0]);
  return savePaint(shared.name, session.given.hash, importedAs(), session.imported.side, entries);
}

// After a stroke, an undo, a redo or a restore: kept, and checked again.
export function painted() {
  const { given, imported } = session;
  session.unsaved = true;
  session.kept = keep();
  parts.picture.drawMarks(edits.paints, imported.side);
  enable();
  let text;
  try {
    text = mapText();
  } catch (error) {
    say('The paint could not be written into ' + given.map + ': ' + (error && error.message || error), false);
    return;
  }
  ui.editsLine.textContent = edits.size + ' painted; checking…' + keptNote();
  parts.worker.edit({ map: given.map, text, scale: given.scale, crop: given.crop, generation: session.generation });
}

// A stroke with the paint chosen over `tiles` ([col, row] world tiles, in order).
export function strokeAlong(tiles) {
  if (!session.imported) return;
  const { side, kinds, map } = session.imported;
  let changed = false;
  for (const [col, row] of tiles) {
    if (!paintable(col, row, side, map)) continue;
    const tile = row * side + col;
    changed = edits.set(tile, paintAfter(parts.paints.chosen, kinds[tile])) || changed;
  }
  if (changed) parts.picture.drawMarks(edits.paints, side);
}

export function undoOrRedo(step) {
  if (!session.imported || session.importing || edits.stroke) return;
  if (step.call(edits)) painted();
}

// Paint kept from before on the same files, offered back.
export function offerKept() {
  const { given, imported } = session;
  let offer = savedPaint(shared.name, given.hash);
  if (offer && (offer.side !== imported.side || offer.as !== importedAs())) offer = null;
  session.offer = offer;
  ui.restore.hidden = !offer;
  if (offer) {
    ui.restoreText.textContent = 'This map was painted here before (' + offer.entries.length + ' tile' +
      (offer.entries.length === 1 ? '' : 's') + ', ' + new Date(offer.savedAt).toLocaleString() + ').';
  }
}

// The paint offered back, where it still applies to the import.
export function restoreOffered() {
  const { offer, imported } = session;
  if (!offer || !imported) return;
  const { side, map, kinds } = imported;
  const entries = offer.entries.filter(([t, p]) => t < side * side && paintable(t % side, Math.floor(t / side), side, map) &&
    paintAfter(p, kinds[t]) === p);
  session.offer = null;
  ui.restore.hidden = true;
  if (edits.paintAll(entries).length) painted();
}
