// browser.mjs -- starting headless Chromium for the browser test and the browser benchmark, and reading the game's canvas back.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

// The browser: $WENDRAKE_CHROMIUM, or the first of these on PATH.
export function findChromium() {
  if (process.env.WENDRAKE_CHROMIUM) return process.env.WENDRAKE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// Headless, with a fresh profile (puppeteer's own, removed on close), and
// without the background connections a closed network refuses. Chromium will
// not start as root with its sandbox, so only then is the sandbox turned off.
export async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (set WENDRAKE_CHROMIUM to its path)');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, args, protocolTimeout: 120000 });
}

// Installs, before the page's own scripts run, a listener that keeps every
// state the page goes through, and the first frame's pixels as the page holds
// them at the moment it turns "running".
export async function watchStates(page) {
  await page.evaluateOnNewDocument(() => {
    window.seenStates = [];
    document.addEventListener('wendrake-state', (event) => {
      window.seenStates.push(event.detail);
      if (event.detail !== 'running') return;
      // A page whose game draws on the page's own thread may keep no copy.
      const canvas = document.getElementById('canvas');
      window.firstFrame = window.wendrake.firstFrame ||
        canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.slice();
    });
  });
}

// The page as a browser without a worker that can draw on a canvas shows it:
// the game on the page's own thread (run before the page's scripts).
export async function withoutWorkerCanvas(page) {
  await page.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
}

// The canvas's RGBA bytes now, or those kept at the first frame. A canvas a
// worker draws on cannot be read on the page: the page asks its game
// (window.wendrake.pixels()), whichever thread draws.
export async function canvasPixels(page, first = false) {
  const text = await page.evaluate(async (wantFirst) => {
    const canvas = document.getElementById('canvas');
    const data = wantFirst ? window.firstFrame : window.wendrake.pixels ? await window.wendrake.pixels()
      : canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  }, first);
  return Buffer.from(text, 'base64');
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
