// page.js -- runs the game on its page: loading progress, sharp whole-number scaling, keyboard focus, and the page's state.
//
// The page's state, for tests and for pages that embed this one, is on
// document.body.dataset:
//   state     "loading" until the first frame is on the canvas, then "running";
//             "exited" once the game has ended, with exitCode holding its
//             status as the desktop game's would be (0, or 255 when start-up
//             failed); "error" when the page could not load the game at all,
//             or the game stopped by itself (its runtime aborted).
//   exitCode  see above.
//   firstFrameMs  milliseconds from opening the page to the first frame.
// Every change also fires a "wendrake-state" event on the document, at the
// moment it happens: a listener for "running" sees the canvas holding exactly
// the first frame. window.wendrake.frames counts the frames drawn, and a
// function set as window.wendrake.onFrame is called after each one.
'use strict';

(function () {
  var Width = 640, Height = 480;  // the game's display, pixels
  var body = document.body;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var loadingBar = document.getElementById('loading-bar');
  var click = document.getElementById('click');
  var failed = document.getElementById('failed');
  var failedTitle = document.getElementById('failed-title');
  var failedText = document.getElementById('failed-text');
  var controls = document.getElementById('controls');

  var page = window.wendrake = { frames: 0 };

  function setState(state) {
    body.dataset.state = state;
    document.dispatchEvent(new CustomEvent('wendrake-state', { detail: state }));
  }

  function show(overlay, shown) {
    overlay.classList.toggle('shown', shown);
  }

  function fail(title, text) {
    failedTitle.textContent = title;
    failedText.textContent = text;
    show(loading, false);
    show(click, false);
    show(failed, true);
  }

  // Whole-number scaling in device pixels, so that every game pixel becomes
  // the same square of screen pixels; never smaller than 640 x 480.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = window.innerHeight - controls.offsetHeight - 24;
    var factor = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / Width, room * ratio / Height)));
    stage.style.width = (Width * factor / ratio) + 'px';
    stage.style.height = (Height * factor / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // Keys reach the game only while the canvas has the focus. It takes it at
  // once where the browser allows; where it does not (a page that opened in
  // the background, a frame on another site's page), or once the player has
  // clicked elsewhere, "Click to play" says what to do.
  function focusGame() {
    canvas.focus({ preventScroll: true });
    updateClick();
  }
  function updateClick() {
    var playing = body.dataset.state === 'running';
    show(click, playing && (document.activeElement !== canvas || !document.hasFocus()));
  }
  click.addEventListener('click', focusGame);
  canvas.addEventListener('focus', updateClick);
  window.addEventListener('focus', updateClick);
  window.addEventListener('blur', updateClick);
  canvas.addEventListener('blur', function () {
    // SDL lets go of held keys when the window loses the focus, not when the
    // canvas alone does; without this the ninja would walk on by itself after
    // a click beside the canvas.
    window.dispatchEvent(new Event('blur'));
    updateClick();
  });

  // The arrow keys never scroll the page, whatever has the focus; one pressed
  // while the canvas has lost it gives it back.
  var Arrows = { ArrowLeft: 1, ArrowRight: 1, ArrowUp: 1, ArrowDown: 1, Left: 1, Right: 1, Up: 1, Down: 1 };
  window.addEventListener('keydown', function (event) {
    if (!Arrows[event.key]) return;
    event.preventDefault();
    if (document.activeElement !== canvas && body.dataset.state === 'running') focusGame();
  }, true);

  // The world's download reports "... (loaded/total)" in bytes.
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (!m) return;
    var loaded = Number(m[1]), total = Number(m[2]);
    if (total > 0) {
      loadingBar.max = total;
      loadingBar.value = loaded;
      loadingText.textContent = 'Loading the world… ' + Math.floor(100 * loaded / total) + ' %';
    }
  }

  // Called by the game right after each flip (platform/GBrowser).
  function frameShown() {
    page.frames++;
    if (page.onFrame) page.onFrame(page.frames);
    if (page.frames > 1) return;
    body.dataset.firstFrameMs = performance.now().toFixed(1);
    show(loading, false);
    setState('running');
    updateClick();
  }

  function exited(status) {
    var code = status & 255;  // main's -1 is the desktop's exit status 255
    body.dataset.exitCode = String(code);
    if (code !== 0) {
      // The world folder's names are owned by world/GWorldLayout.h.
      fail('The game could not start',
           'Its world is missing a file or has one it cannot read: Maps/test.area, the tileset and maps it ' +
           'names, and Resource/ninja.bmp must all be there and be readable. If you made this world, ' +
           'wendrake-check tells what is wrong with it.');
    }
    setState('exited');
  }

  function broken(why) {
    var state = body.dataset.state;
    if (state === 'exited' || state === 'error') return;
    fail(state === 'running' ? 'The game stopped' : 'The game could not be loaded', why);
    setState('error');
  }

  // Loading that fails before the game runs: the world's download (whose
  // loader throws from its request handler) or the game's code.
  window.addEventListener('error', function (event) {
    if (body.dataset.state === 'loading') broken('Part of the page did not arrive: ' + event.message);
  });

  window.Module = {
    canvas: canvas,
    keyboardListeningElement: canvas,
    // The game prints nothing; what its runtime says goes to the console's
    // detailed level.
    print: function (text) { console.debug(text); },
    printErr: function (text) { console.debug(text); },
    setStatus: setStatus,
    onFrameShown: frameShown,
    onExit: exited,
    onAbort: function (what) { broken('It stopped with: ' + what); },
  };

  // Opened from disk, the page may not fetch the game or its world.
  if (location.protocol === 'file:') {
    broken('A page opened from a file cannot fetch the game and its world. Serve this folder over http ' +
           '(./web.sh does, on this computer) or put it on a web host.');
  }
  focusGame();
})();
