// maker-state.js -- what the maker page holds between its steps (the files given, the import made of them, the paint on it) and what it shows of them: the state on document.body.dataset, the status line, the buttons it enables.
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
import { Edits } from './maker-history.js';

export const body = document.body;
export const $ = (id) => document.getElementById(id);
export const ui = {
  status: $('status'), progress: $('progress'), log: $('log'), findings: $('findings'), reach: $('reach'),
  siteMaker: $('site-maker'), restore: $('restore'), restoreText: $('restore-text'), editsLine: $('edits-line'),
  frame: $('frame'), canvas: $('picture'), scale: $('scale'), crop: $('crop'),
  actions: Array.from(document.querySelectorAll('#actions [data-action]')),
  undo: document.querySelector('[data-action="undo"]'), redo: document.querySelector('[data-action="redo"]'),
};
export const shared = window.wendrakeMaker = { findings: [], name: 'world', edits: null };
export const edits = shared.edits = new Edits();

// What was given, what the import made of it, and the paint on it.
export const session = {
  given: null,      // { files, texts, map, sprite, hash, scale (0: as the map needs), crop }
  givenList: null,  // the files as given, to import again at another scale
  imported: null,   // { side, kinds, map: where the Tiled map lies in the world }
  generation: 0,    // counts imports: answers to an older one are dropped
  importing: false,
  lines: [],        // what the tools printed since the last answer
  checks: 0,
  unsaved: false,   // paint not downloaded since it was made
  offer: null,      // paint kept from before on the same files, offered back
  kept: true,       // whether the browser keeps the paint
};
// The parts maker.js makes: the view, the picture, the paint buttons, the
// worker and the player.
export const parts = {};

export function setState(s) {
  body.dataset.state = s;
  document.dispatchEvent(new CustomEvent('wendrake-state', { detail: s }));
}
export function say(text, busy) {
  ui.status.textContent = text;
  ui.progress.hidden = !busy;
}
export function enable() {
  const { imported, importing } = session;
  ui.actions.forEach((b) => { b.disabled = !imported || importing; });
  ui.undo.disabled = !imported || !edits.canUndo();
  ui.redo.disabled = !imported || !edits.canRedo();
  parts.paints.enable(!!imported && !importing);
}

// The lines the tools printed since the last answer.
export function takeLines() {
  const taken = session.lines;
  session.lines = [];
  return taken;
}
export function logLine(text) {
  const li = document.createElement('li');
  li.textContent = text;
  ui.log.appendChild(li);
}
