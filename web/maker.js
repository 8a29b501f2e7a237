// maker.js -- the maker page's wiring: the files given to the worker to import and check (maker-import.js), its answers shown (maker-results.js), paint strokes on the picture turned into a re-import of the map with its paint and a fresh check (maker-edit.js), and the world, the map for Tiled and a site given back as zip files. The page's state: maker-state.js.
import { chosenFiles, droppedFiles } from './maker-files.js';
import { cannotMove } from './maker-findings.js';
import { pictureGestures } from './maker-gestures.js';
import { PaintButtons, tilesAlong } from './maker-paint.js';
import { Picture } from './maker-picture.js';
import { Player } from './maker-play.js';
import { siteZip } from './maker-site.js';
import { tiledZip } from './maker-tiled.js';
import { View, viewControls } from './maker-view.js';
import { MakerWorker } from './maker-worker-client.js';
import { zip } from './zip.js';
import { mapText, painted, redraw, restoreOffered, strokeAlong, undoOrRedo } from './maker-edit.js';
import { importGiven } from './maker-import.js';
import { checked, imported, refuse } from './maker-results.js';
import { $, body, edits, enable, logLine, parts, say, session, setState, shared, ui } from './maker-state.js';

// ---- the view and the paint ------------------------------------------------

parts.view = new View(ui.canvas, () => redraw());
parts.picture = new Picture({ canvas: ui.canvas, marks: $('marks'), marker: $('marker'), view: parts.view,
  ask: (params) => {
    ui.canvas.dataset.current = '0';
    parts.worker.view({ ...params, generation: session.generation, checks: session.checks, reach: ui.reach.checked });
  } });
parts.paints = new PaintButtons(Array.from(document.querySelectorAll('[data-paint]')), (paint) => {
  ui.frame.classList.toggle('painting', !!paint);
});
viewControls(parts.view, ui.canvas, Array.from(document.querySelectorAll('[data-zoom]')));
window.addEventListener('resize', () => { if (session.imported) parts.view.publish(); });
ui.reach.addEventListener('change', redraw);

pictureGestures(ui.canvas, parts.view, () => (session.imported && !session.importing ? parts.paints.chosen : null), {
  begin: () => edits.begin(),
  along: (from, to) => strokeAlong(tilesAlong(from.x, from.y, to.x, to.y)),
  end: () => { if (edits.end().length) painted(); },
  cancel: () => { edits.cancel(); if (session.imported) parts.picture.drawMarks(edits.paints, session.imported.side); },
});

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
document.querySelector('[data-action="restore-edits"]').addEventListener('click', restoreOffered);
window.addEventListener('beforeunload', (event) => {
  if (!session.unsaved || !edits.size) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- what the worker says --------------------------------------------------

parts.worker = new MakerWorker({
  stage: (m) => say(m.text, true),
  line(m) {
    session.lines.push(m.text);
    if (session.importing) logLine(m.text);
  },
  failed(why) {
    if (session.importing) {
      session.importing = false;
      refuse([{ severity: 'error', text: 'The import failed: ' + why }]);
    } else {
      say('The maker failed: ' + why, false);
    }
  },
  imported: (m) => { session.importing = false; imported(m); },
  checked,
  view(m, asked) {
    if (!asked || asked.generation !== session.generation || !parts.picture.arrived(m, asked)) return;
    ui.canvas.dataset.checks = String(asked.checks);
    ui.canvas.dataset.current = parts.worker.viewing() ? '0' : '1';
    body.dataset.picture = asked.reach ? 'reach' : 'drawn';
  },
});

// ---- importing -------------------------------------------------------------

for (const choice of [ui.scale, ui.crop]) {
  choice.addEventListener('change', async () => {
    if (!session.givenList || session.importing) return;
    if ((await importGiven(session.givenList, true)) === false && session.given) {
      ui.scale.value = String(session.given.scale);
      ui.crop.checked = session.given.crop;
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

parts.player = new Player($('play-view'), $('maker-view'), $('back'));
$('back').addEventListener('click', () => {
  parts.player.stop();
  setState(session.imported ? (Number(body.dataset.errors || 0) ? 'refused' : 'imported') : 'empty');
});

async function play() {
  const verdict = shared.findings.find(cannotMove);
  const said = verdict && (verdict.code === 'cannot-move' ? verdict.text.charAt(0).toUpperCase() + verdict.text.slice(1)
    : 'The player cannot move in this world (' + verdict.text + ')');
  if (verdict && !window.confirm(said + '. Play it all the same?')) return;
  const files = await parts.worker.world();
  await parts.player.play(new Map(files.map((f) => [f.path, f.bytes])));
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
    const folder = shared.name + '-world/', files = await parts.worker.world();
    download(await zip(files.map((f) => ({ path: folder + f.path, bytes: f.bytes }))), shared.name + '-world.zip');
  },
  async 'download-tiled'() {
    const { given } = session, text = mapText();
    download(await tiledZip(shared.name, given.files, given.map, text === given.texts[given.map] ? null : text), shared.name + '-tiled.zip');
  },
  async 'download-site'() {
    download(await siteZip(shared.name, await parts.worker.world(), ui.siteMaker.checked), shared.name + '-site.zip');
  },
};
for (const b of ui.actions) {
  b.addEventListener('click', () => {
    if (!session.imported) return;
    const what = b.dataset.action;
    if (what === 'play') {
      play().catch((error) => say('The game could not be shown: ' + (error && error.message || error), false));
      return;
    }
    say('Zipping…', true);
    takeAway[what]().then(() => { session.unsaved = false; say('Done: ' + b.textContent + '.', false); },
      (error) => say('Could not finish: ' + (error && error.message || error), false));
  });
}

enable();
setState('empty');
