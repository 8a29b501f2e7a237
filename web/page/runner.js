// runner.js -- where the game runs: in a worker on the page's canvas where the browser can (worker.js), else on the page's own thread as before; the same handle either way.
import { Height, Width } from './fit.js';
import { SdlKeys } from './keys.js';
import { runGame } from './game.js';

// A worker can draw on the canvas where the browser hands a canvas to one as
// an OffscreenCanvas with a 2D context of its own.
function workerCan(canvas) {
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function' ||
      typeof canvas.transferControlToOffscreen !== 'function') return false;
  try {
    return !!new OffscreenCanvas(1, 1).getContext('2d');
  } catch {
    return false;
  }
}

// The world's files for the worker as [path, ArrayBuffer] pairs, and the
// buffers it may take over: the page's own (owned, each array its own
// buffer) move without a copy, a caller's stay its own.
function filesForWorker(files, owned) {
  const transfer = [];
  const pairs = [...files].map(([name, bytes]) => {
    const whole = owned && bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength;
    const buffer = whole ? bytes.buffer : bytes.slice().buffer;
    transfer.push(buffer);
    return [name, buffer];
  });
  return { pairs, transfer };
}

// The game in a worker (scriptUrl: this script, which serves as the
// worker's too), drawing on `canvas`, handed over to it once.
function inWorker(canvas, scriptUrl) {
  const worker = new Worker(scriptUrl);
  let offscreen;
  try {
    offscreen = canvas.transferControlToOffscreen();
  } catch (error) {
    worker.terminate();
    throw error;
  }
  let runs = 0, current = null, asks = 0;
  const asked = new Map();
  worker.onmessage = (event) => {
    const m = event.data;
    if (m.type === 'pixels') {
      const answer = asked.get(m.id);
      asked.delete(m.id);
      if (answer) answer(m.data);
    } else if (current && m.run === current.run) {
      if (m.type === 'frame') current.onFrame(m.frames, m.first, m.at);
      else if (m.type === 'exit') current.onExit(m.status, m.opened);
      else if (m.type === 'abort') current.onAbort(m.what);
      else if (m.type === 'failed') current.onFailed(m.why);
    }
  };
  worker.onerror = (event) => {
    if (current) current.onFailed(`the game's worker did not start (${event.message || 'no reason given'})`);
  };
  function start(options) {
    const me = { ...options, run: ++runs };
    current = me;
    const { pairs, transfer } = filesForWorker(options.files, options.owned);
    const message = { type: 'start', run: me.run, files: pairs, wasm: options.wasm, canvas: offscreen };
    if (offscreen) transfer.push(offscreen);
    try {
      worker.postMessage(message, transfer);
    } catch {
      // A browser that cannot hand a compiled module to a worker: the worker
      // fetches the WebAssembly itself.
      worker.postMessage({ ...message, wasm: null }, transfer);
    }
    offscreen = null;
    return {
      key: (name, pressed) => { worker.postMessage({ type: 'key', sym: SdlKeys[name], pressed }); return true; },
      stop() {
        worker.postMessage({ type: 'stop' });
        if (current === me) current = null;
      },
    };
  }
  const pixels = () => new Promise((resolve) => {
    const id = ++asks;
    asked.set(id, resolve);
    worker.postMessage({ type: 'pixels', id });
  });
  return { form: 'worker', start, pixels };
}

// wendrake.js on the page itself, loaded once (a page may have loaded it
// already).
let gameScript = null;
function loadGameScript() {
  if (typeof self.WendrakeGame === 'function') return Promise.resolve();
  if (!gameScript) {
    gameScript = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'wendrake.js';
      script.onload = () => resolve();
      script.onerror = () => { gameScript = null; reject(new Error('wendrake.js did not arrive')); };
      document.head.appendChild(script);
    });
  }
  return gameScript;
}

// The game on the page's own thread, as where no worker can draw.
function here(canvas) {
  const pixels = () => Promise.resolve(canvas.getContext('2d', { alpha: false }).getImageData(0, 0, Width, Height).data);
  function start(options) {
    let game = null, stopped = false;
    loadGameScript().then(() => {
      if (stopped) return;
      game = runGame({
        WendrakeGame: self.WendrakeGame, wasm: options.wasm, files: options.files, canvas,
        onFrame: (frames, drawn) => options.onFrame(frames, frames === 1 ? drawn.getImageData(0, 0, Width, Height).data : undefined,
          performance.now()),
        onExit: options.onExit, onAbort: options.onAbort,
      });
      game.started.catch((error) => options.onAbort(String(error && error.message || error)));
    }, (error) => options.onFailed(error.message));
    return {
      key: (name, pressed) => !!game && game.key(SdlKeys[name], pressed),
      stop() {
        stopped = true;
        if (game) game.stop();
      },
    };
  }
  return { form: 'main', start, pixels };
}

// The runner for `canvas`: { form ("worker" or "main"), start(options),
// pixels() }. start takes { files (a Map of world paths to bytes), owned (the
// page's own files: they may move to the worker), wasm (a compiled module, or
// null), onFrame(frames, first: the first frame's RGBA bytes, at: when it was
// drawn, milliseconds on the drawing thread's clock), onExit(status,
// opened), onAbort(what), onFailed(why) } and returns { key(name, pressed),
// stop() }; pixels() gives a promise of the canvas's RGBA bytes now.
export function gameRunner(canvas, scriptUrl) {
  if (scriptUrl && workerCan(canvas)) {
    try {
      return inWorker(canvas, scriptUrl);
    } catch (error) {
      console.debug(`the game runs on the page's thread: ${error}`);
    }
  }
  return here(canvas);
}
