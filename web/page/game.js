// game.js -- one run of the game (WendrakeGame, from wendrake.js) on a canvas of this thread: the world written in, each frame put on the canvas, the keys fed in, its end told.

// Writes the world's files (a Map of "Maps/test.area"-style paths to bytes)
// into the game's file system under /, where the game starts: ./Maps/test.area
// resolves as on the desktop.
function writeWorld(FS, files) {
  files.forEach((data, name) => {
    const path = `/${name}`;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
    FS.writeFile(path, data);
  });
}

// Calls noted({ name, exists }) with each world file the game looks at
// (stat) or opens: when start-up fails, the last is the file it stopped at
// (it stops at the first failure, and a missing file is never opened, only
// looked at).
function watchOpens(FS, noted) {
  const noting = (call) => function (path) {
    if (typeof path === 'string' && !/^\/(dev|proc|tmp)\//.test(path)) {
      const name = path.replace(/^(\.?\/)+/, '');
      noted({ name, exists: FS.analyzePath(`/${name}`).exists });
    }
    return call.apply(this, arguments);
  };
  FS.open = noting(FS.open);
  FS.stat = noting(FS.stat);
}

// Starts the game on options.files, drawing on options.canvas (a canvas or an
// OffscreenCanvas), from options.wasm (a compiled WebAssembly.Module; without
// one, the game fetches wendrake.wasm itself). Told as it runs:
// options.onFrame(frames, context) after each frame is on the canvas,
// onExit(status, opened) with the status as the desktop's would be (0, or 255
// for -1) and the world file it opened last, onAbort(what) when its runtime
// stops it. Returns { key(sym, pressed), stop(), started }: key feeds an SDL
// key in (false while the game is not running), stop leaves the game where it
// is, waiting for a frame that never comes; started is settled once the game
// has run its first frames, or failed to start.
export function runGame(options) {
  const context = options.canvas.getContext('2d', { alpha: false });
  let opened = null, frames = 0;
  const settings = {
    noExitRuntime: false,
    // The game prints nothing; what its runtime says goes to the console's
    // detailed level.
    print: (text) => console.debug(text),
    printErr: (text) => console.debug(text),
    preRun: [(module) => {
      writeWorld(module.FS, options.files);
      // SDL's memory-only drivers (its others are not built in).
      module.ENV.SDL_VIDEODRIVER = 'dummy';
      module.ENV.SDL_AUDIODRIVER = 'dummy';
      watchOpens(module.FS, (file) => { opened = file; });
    }],
    // Called by the game right after each flip (platform/GBrowser) with the
    // display, already in the canvas's byte order, as an ImageData over the
    // game's memory: one copy onto the canvas.
    onFrameShown(image) {
      context.putImageData(image, 0, 0);
      frames++;
      if (options.onFrame) options.onFrame(frames, context);
    },
    onExit: (status) => { if (options.onExit) options.onExit(status & 255, opened); },
    onAbort: (what) => { if (options.onAbort) options.onAbort(String(what)); },
  };
  if (options.wasm) {
    settings.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(options.wasm, imports).then((instance) => receive(instance, options.wasm),
        (error) => settings.onAbort(`its WebAssembly would not start (${error.message})`));
      return {};
    };
  }
  const handle = {
    key: (sym, pressed) => typeof settings._GBrowserKey === 'function' && settings._GBrowserKey(sym, pressed ? 1 : 0) === 0,
    stop() { settings.stopped = true; },
  };
  // The settings object becomes the game's Module; the game runs its first
  // frames (or fails to start) before this promise is settled.
  handle.started = options.WendrakeGame(settings).then(() => handle);
  return handle;
}
