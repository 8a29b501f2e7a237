// page.js -- the game's page: wires the world's download, the game's run (in a worker where the browser can), the keys, the touch pad, gamepads, the sizing, full screen, the focus and the offline copy to index.html's elements.
//
// ./web.sh build writes this module and those it imports (web/page/) as the
// site's one page.js, a classic script that serves both the page and the
// game's worker. On a page it defines WendrakePage, what another page of the
// site can reuse:
//   playOnPage(options)         the game on index.html's elements (the maker
//                               page borrows them): the site's world.data, or
//                               options.files (a Map as loadWorld gives);
//                               options.offline false keeps the page from
//                               making the site's offline copy. Called again,
//                               it stops the game it started and starts one on
//                               the new files. Returns { stop() }.
//   loadWorld(url, onProgress)  the packed world (world.data) as a Map of
//                               "Maps/test.area"-style paths to bytes, checked
//   unpackWorld(bytes)          the same for a pack in memory (a promise)
//   Keys(send)                  which arrow keys are held, by whom (keyboard,
//                               each finger, each gamepad); `send(name, pressed)`
//                               hears each change of the whole
//   attachKeyboard, attachPad, pollGamepads, scaleToFit, fit, attachFullscreen
//                               the controls and the sizing of the game page
//
// The page's state, for tests and for pages that embed this one, is on
// document.body.dataset:
//   state     "loading" until the first frame is on the canvas, then "running";
//             "exited" once the game has ended, with exitCode holding its
//             status as the desktop game's would be (0, or 255 when start-up
//             failed); "error" when the page could not load the game at all,
//             or the game stopped by itself (its runtime aborted).
//   exitCode  see above.
//   failedFile  once exited with 255: the world's file the game stopped at,
//             where the page can tell.
//   firstFrameMs  milliseconds from opening the page to the first frame.
//   offline   "ready" once the site's offline copy is complete.
//   form      "worker" where the game runs in a worker drawing on the canvas,
//             "main" where it runs on the page's own thread.
// Every change of state also fires a "wendrake-state" event on the document,
// at the moment it happens. window.wendrake.frames counts the frames drawn, a
// function set as window.wendrake.onFrame is called after each one with the
// count and when it was drawn (milliseconds on the drawing thread's clock),
// window.wendrake.firstFrame holds the first frame's RGBA bytes once the state
// is "running", and window.wendrake.pixels() gives a promise of the canvas's
// RGBA bytes now (a canvas handed to a worker cannot be read on the page).
import { attachFocus } from './page/focus.js';
import { attachFullscreen } from './page/fullscreen.js';
import { fit, scaleToFit } from './page/fit.js';
import { gameRunner } from './page/runner.js';
import { Keys, attachKeyboard } from './page/keys.js';
import { loadWorld, unpackWorld } from './page/pack.js';
import { makeScreen } from './page/screen.js';
import { attachPad, watchTouch } from './page/pad.js';
import { pollGamepads } from './page/gamepad.js';
import { startGame, stopGame } from './page/session.js';
import { compileWasm } from './page/wasm.js';
import { serveAsWorker } from './page/worker.js';

// This script's own address: the worker runs it too.
const ScriptUrl = typeof document !== 'undefined' && document.currentScript ? document.currentScript.src : null;

// The controls and the sizing, wired once: the keyboard, the touch pad (shown
// on touch screens), full screen and the focus. `session` says whether a game
// is playing and takes the keys.
function wireControls(canvas, parts, screen, session) {
  const keys = Keys((name, pressed) => session.key(name, pressed));
  const pad = attachPad(parts.pad, keys);
  const letGo = () => { keys.releaseAll(); pad.releaseAll(); };
  const focus = attachFocus({
    canvas, stage: parts.stage, screen, letGo,
    playing: () => session.active && screen.state() === 'running',
  });
  parts.pad.hidden = true;
  watchTouch((wanted) => {
    if (parts.pad.hidden === !wanted) return;
    parts.pad.hidden = !wanted;
    document.getElementById('keys-help').hidden = wanted;
    document.getElementById('pad-help').hidden = !wanted;
    fit(parts);
  });
  attachFullscreen(parts.fullscreen, document.documentElement, focus.focusGame);
  window.addEventListener('resize', () => fit(parts));
  fit(parts);
  // Keys act while the page has the focus; they go to the game whatever
  // element has it, and one pressed while the canvas has lost it gives it back.
  attachKeyboard(keys, () => {
    if (document.activeElement !== canvas && screen.state() === 'running') focus.focusGame();
  }, () => session.active);
  // The picture opens no menu and selects nothing.
  ['contextmenu', 'selectstart', 'dblclick'].forEach((name) => {
    parts.stage.addEventListener(name, (event) => event.preventDefault());
  });
  return { keys, letGo, focus };
}

function wirePage() {
  const $ = (id) => document.getElementById(id);
  const body = document.body, canvas = $('canvas');
  const parts = { stage: $('stage'), pad: $('pad'), bar: $('bar'), controls: $('controls'), fullscreen: $('fullscreen') };
  const screen = makeScreen($);
  const page = window.wendrake = { frames: 0 };
  // The runner first: a worker starts fetching the game's script at once.
  const runner = gameRunner(canvas, ScriptUrl);
  body.dataset.form = runner.form;
  page.pixels = runner.pixels;
  // The game started last, and whether it still takes keys.
  const session = {
    game: null, active: false, ended: false, run: 0,
    key(name, pressed) { if (this.game && !this.ended && this.active) this.game.key(name, pressed); },
  };
  const controls = wireControls(canvas, parts, screen, session);
  let wasm = null;  // compiled once, for every game the page starts
  const compiled = () => {
    if (!wasm) wasm = compileWasm('wendrake.wasm').catch((error) => { wasm = null; throw error; });
    return wasm;
  };
  // Loading that fails before the game runs: a script of the page that did
  // not arrive.
  window.addEventListener('error', (event) => {
    if (screen.state() === 'loading') screen.broken(`Part of the page did not arrive: ${event.message}`);
  });
  const context = { body, canvas, parts, screen, page, runner, session, controls, compiled };
  return { start: (options) => startGame(context, options), stop: () => stopGame(context) };
}

let onPage = null;
function playOnPage(options) {
  if (!onPage) onPage = wirePage();
  onPage.start(options || {});
  return onPage;
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  serveAsWorker(self);
} else {
  window.WendrakePage = {
    playOnPage, loadWorld, unpackWorld, Keys, attachKeyboard, attachPad, pollGamepads, scaleToFit, fit, attachFullscreen,
  };
}
