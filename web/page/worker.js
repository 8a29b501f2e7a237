// worker.js -- the game's own thread, where the browser has one for it: a worker that runs the game on the page's canvas (handed over as an OffscreenCanvas), told the world, the keys and when to stop by the page (runner.js), telling it of each frame and of the end.
import { runGame } from './game.js';
import { Height, Width } from './fit.js';

// The messages, each { type, ... }. From the page: "start" (run: a number
// the worker's answers about this game carry; files: [path, ArrayBuffer]
// pairs; wasm: the compiled module, or null; canvas: the OffscreenCanvas, in
// the first start only), "key" (sym, pressed), "stop", "pixels" (id). To the
// page: "frame" (run, frames, at: when it was drawn, milliseconds on the
// worker's clock; with the first frame, first: its RGBA bytes),
// "exit" (run, status, opened), "abort" (run, what: its runtime stopped it),
// "failed" (run, why: the game could not be loaded), "pixels" (id, data: the
// canvas's RGBA bytes now).
export function serveAsWorker(scope) {
  let canvas = null, game = null;
  // The game's script, fetched at once: it arrives while the page is still
  // fetching the world and the WebAssembly.
  let missing = null;
  try {
    scope.importScripts('wendrake.js');
  } catch (error) {
    missing = `wendrake.js did not arrive (${error.message})`;
  }
  const tell = (message, transfer) => scope.postMessage(message, transfer || []);
  const pixels = () => canvas.getContext('2d', { alpha: false }).getImageData(0, 0, Width, Height).data;
  function start(m) {
    if (m.canvas) canvas = m.canvas;
    if (game) game.stop();
    game = null;
    const run = m.run;
    if (missing || typeof scope.WendrakeGame !== 'function') {
      tell({ type: 'failed', run, why: missing || 'wendrake.js is not the game' });
      return;
    }
    game = runGame({
      WendrakeGame: scope.WendrakeGame, wasm: m.wasm, canvas, files: new Map(m.files.map(([n, b]) => [n, new Uint8Array(b)])),
      onFrame(frames) {
        const at = performance.now();
        if (frames > 1) { tell({ type: 'frame', run, frames, at }); return; }
        const first = pixels();
        tell({ type: 'frame', run, frames, at, first }, [first.buffer]);
      },
      onExit: (status, opened) => tell({ type: 'exit', run, status, opened }),
      onAbort: (what) => tell({ type: 'abort', run, what }),
    });
    game.started.catch((error) => tell({ type: 'abort', run, what: String(error && error.message || error) }));
  }
  const handlers = {
    start,
    key(m) { if (game) game.key(m.sym, m.pressed); },
    stop() {
      if (game) game.stop();
      game = null;
    },
    pixels(m) {
      const data = canvas ? pixels() : new Uint8ClampedArray(Width * Height * 4);
      tell({ type: 'pixels', id: m.id, data }, [data.buffer]);
    },
  };
  scope.onmessage = (event) => {
    const handler = handlers[event.data && event.data.type];
    if (handler) handler(event.data);
  };
}
