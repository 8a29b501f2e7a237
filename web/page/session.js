// session.js -- one game on the page at a time: its world and WebAssembly fetched at once, its frames counted, its end or failure said, and the keys taken from it when it stops.
import { fit } from './fit.js';
import { pollGamepads } from './gamepad.js';
import { keepOffline } from './offline.js';
import { loadWorld } from './pack.js';

// `c`, the page's parts (web/page.js): { body, canvas, parts, screen, page
// (window.wendrake), runner, session (the game started last, and whether it
// still takes keys), controls, compiled() (the WebAssembly, compiled once) }.

// What a start-up that failed says: the world's file the game stopped at,
// where the page can tell (the world folder's names are owned by
// world/GWorldLayout.h).
function whyNotStarted(file) {
  let what = 'Its world is missing a file or has one it cannot read: Maps/test.area, the tileset and maps it ' +
    'names, and Resource/ninja.bmp must all be there and be readable.';
  if (file) {
    what = file.exists ? `It could not read ${file.name}, a file of its world.`
      : `Its world has no ${file.name}, which the game needs.`;
  }
  return `${what} If you made this world, wendrake-check tells what is wrong with it.`;
}

// Each frame: the count, the gamepads (read on the page, where the Gamepad
// API is), and with the first one the page turns "running".
function frameShown(c, frames, first, at) {
  c.page.frames = frames;
  if (document.visibilityState !== 'hidden') c.gamepads = pollGamepads(c.controls.keys, c.gamepads || new Set());
  if (c.page.onFrame) c.page.onFrame(frames, at);
  if (frames > 1) return;
  c.page.firstFrame = first;
  c.body.dataset.firstFrameMs = performance.now().toFixed(1);
  c.screen.loaded();
  c.screen.setState('running');
  c.controls.focus.update();
  if (c.offline) keepOffline(() => { c.body.dataset.offline = 'ready'; });
}

function exited(c, code, opened) {
  c.session.ended = true;
  c.body.dataset.exitCode = String(code);
  if (code !== 0) {
    if (opened) c.body.dataset.failedFile = opened.name;
    c.screen.fail('The game could not start', whyNotStarted(opened));
  }
  c.controls.letGo();
  c.screen.setState('exited');
}

// Starts a game: the site's world.data (or options.files) and the compiled
// WebAssembly, fetched at once, then the game on them.
export function startGame(c, options) {
  const { session, screen, body } = c;
  if (session.game) session.game.stop();
  c.controls.letGo();
  Object.assign(session, { game: null, ended: false, active: true });
  c.offline = options.offline !== false;
  const run = ++session.run;
  c.page.frames = 0;
  delete body.dataset.exitCode;
  delete body.dataset.failedFile;
  screen.showClick(false);
  screen.loading('Loading…');
  fit(c.parts);  // the stage may have been out of view until now
  // index.html starts in "loading"; a page that plays again goes back to it.
  if (screen.state() !== 'loading') screen.setState('loading');
  // Only the game of this start is heard.
  const ours = (call) => (...args) => { if (run === session.run) call(...args); };
  // Opened from disk, the page may not fetch the game or its world.
  if (!options.files && location.protocol === 'file:') {
    screen.broken('A page opened from a file cannot fetch the game and its world. Serve this folder over http ' +
      '(./web.sh does, on this computer) or put it on a web host.');
    return;
  }
  c.controls.focus.started();
  const files = options.files ? Promise.resolve(options.files) : loadWorld('world.data', ours((loaded, total) => {
    if (total > 0) screen.loading(`Loading the world… ${Math.floor(100 * loaded / total)} %`, loaded, total);
  }));
  Promise.all([files, c.compiled()]).then(ours(([world, wasm]) => {
    screen.loading('Starting…');
    session.game = c.runner.start({
      files: world, owned: !options.files, wasm,
      onFrame: ours((frames, first, at) => frameShown(c, frames, first, at)),
      onExit: ours((code, opened) => exited(c, code, opened)),
      onAbort: ours((what) => screen.broken(`It stopped with: ${what}`)),
      onFailed: ours((why) => screen.broken(why)),
    });
  })).catch(ours((error) => screen.broken(String(error && error.message || error))));
}

// The game stays where it is, and the keys go to it no more.
export function stopGame(c) {
  if (c.session.game) c.session.game.stop();
  c.session.run++;
  c.session.active = false;
  c.controls.letGo();
  c.screen.showClick(false);
}
