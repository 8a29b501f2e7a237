// frame-bench.mjs -- the browser's figures: first frame, transfer, and a frame's cost for the walking game against a page that only presents one picture a frame, in one browser.
//
// Usage: node bench/web/frame-bench.mjs GAME-URL PRESENT-URL [FLOOR-URL] [FRAMES] [REPETITIONS] [LOADS]
//   GAME-URL     the game's site
//   PRESENT-URL  bench/web/present.html: one 640 x 480 putImageData a frame, nothing else
//   FLOOR-URL    optional ("-" for none): the game's site with bench/web/FloorLoop.cpp in place of the game
//   FRAMES       frames measured per repetition (default 600, ten seconds at 60 a second)
//   REPETITIONS  of each page, taking turns in random order (default 5)
//   LOADS        first visits timed to the first frame (default 10)
// bench/web.sh builds, serves and runs it. Prints the figures and a JSON line
// ("json: {...}") with all of them.
import { existsSync, readFileSync } from 'node:fs';
import { launch, sleep } from '../../tests/web/browser.mjs';

const [gameUrl, presentUrl, floorArg] = process.argv.slice(2, 5);
const floorUrl = floorArg && floorArg !== '-' ? floorArg : null;
const Frames = Number(process.argv[5] || 600);
const Repetitions = Number(process.argv[6] || 5);
const Loads = Number(process.argv[7] || 10);
if (!presentUrl) {
  console.error('usage: node bench/web/frame-bench.mjs GAME-URL PRESENT-URL [FLOOR-URL] [FRAMES] [REPETITIONS] [LOADS]');
  process.exit(2);
}
const Wait = { timeout: 120000 };
const Throttle = 4;  // Chromium's CPU slow-down, the usual stand-in for a mid-range phone

const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(p * v.length))];

async function open(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'running') throw new Error(`${url} did not start: state "${state}"`);
  return page;
}

// The player walks all through the measurement: right and left in turn, a
// second each, with down or up held beside them, so that the view scrolls
// and the animation runs. Every page gets the same keys.
async function walkWhile(page, done) {
  const legs = [['ArrowRight', 'ArrowDown'], ['ArrowLeft', 'ArrowUp']];
  let leg = 0;
  let finished = false;
  done.then(() => { finished = true; }, () => { finished = true; });
  while (!finished) {
    for (const key of legs[leg % 2]) await page.keyboard.down(key);
    for (let t = 0; t < 10 && !finished; t++) await sleep(100);
    for (const key of legs[leg % 2]) await page.keyboard.up(key);
    leg++;
  }
}

// One repetition: FRAMES frames of the page at `url`, with the CPU slowed
// `throttle` times. Chromium's own accounting of the main thread's busy time
// over those frames (every task: scripts, the canvas and painting) gives the
// cost of a frame; the page's frame count over the wall-clock time the rate.
async function measure(browser, url, throttle) {
  const context = await browser.createBrowserContext();
  const page = await open(context, url);
  const cdp = await page.createCDPSession();
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await sleep(1000);  // past start-up
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metrics();
  const run = page.evaluate((frames) => new Promise((resolve) => {
    const first = window.wendrake.frames;
    const gaps = [];
    let last = performance.now();
    const t0 = last;
    window.wendrake.onFrame = () => {
      const now = performance.now();
      gaps.push(now - last);
      last = now;
      if (gaps.length >= frames) {
        window.wendrake.onFrame = null;
        resolve({ frames: window.wendrake.frames - first, ms: now - t0, gaps });
      }
    };
  }), Frames);
  await walkWhile(page, run);
  const result = await run;
  const after = await metrics();
  await context.close();
  return {
    task: 1000 * (after.TaskDuration - before.TaskDuration) / result.frames,
    fps: 1000 * result.frames / result.ms,
    p95: percentile(result.gaps, 0.95),
  };
}

// First visits, each in a fresh browser context with nothing cached: the time
// to the first frame, and the bytes the server sent for the visit, up to the
// offline copy being complete (serve.py counts them in $WENDRAKE_SERVE_COUNT:
// what a host that does not compress sends, the service worker's own fetches
// included).
const served = () => {
  const file = process.env.WENDRAKE_SERVE_COUNT;
  if (!file || !existsSync(file)) return 0;
  return readFileSync(file, 'utf8').split('\n').reduce((sum, line) => sum + (Number(line) || 0), 0);
};
async function firstVisits(browser) {
  const times = [];
  const bytes = [];
  for (let i = 0; i < Loads; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const before = served();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(gameUrl);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
    times.push(Number(await page.evaluate(() => document.body.dataset.firstFrameMs)));
    await page.waitForFunction(() => document.body.dataset.offline === 'ready', Wait);
    await sleep(500);  // the server writes its count as each connection closes
    bytes.push(served() - before);
    await context.close();
  }
  return { times, bytes };
}

const browser = await launch();
try {
  const version = await browser.version();
  const visits = await firstVisits(browser);
  const pages = { game: gameUrl, present: presentUrl };
  if (floorUrl) pages.floor = floorUrl;
  const runs = {};
  for (const which of Object.keys(pages)) runs[which] = { normal: [], throttled: [] };
  for (let r = 0; r < Repetitions; r++) {
    for (const throttle of [1, Throttle]) {
      const order = Object.keys(pages).sort(() => Math.random() - 0.5);
      for (const which of order) {
        if (throttle > 1 && which === 'floor') continue;
        runs[which][throttle > 1 ? 'throttled' : 'normal'].push(await measure(browser, pages[which], throttle));
      }
    }
  }
  const of = (which, kind, key) => median(runs[which][kind].map((m) => m[key]));
  const figures = {
    browser: version, frames: Frames, repetitions: Repetitions, loads: Loads, throttle: Throttle,
    first_frame_ms: { median: median(visits.times), worst: Math.max(...visits.times), all: visits.times },
    transfer_bytes: { median: median(visits.bytes), all: visits.bytes },
  };
  for (const which of Object.keys(pages)) {
    figures[which] = { task_ms: of(which, 'normal', 'task'), fps: of(which, 'normal', 'fps'), runs: runs[which] };
    if (runs[which].throttled.length) {
      figures[which].throttled_fps = of(which, 'throttled', 'fps');
      figures[which].throttled_p95_ms = of(which, 'throttled', 'p95');
      figures[which].throttled_task_ms = of(which, 'throttled', 'task');
    }
  }
  figures.task_ratio = figures.game.task_ms / figures.present.task_ms;
  figures.throttled_fps_ratio = figures.game.throttled_fps / figures.present.throttled_fps;

  const f = (x, d = 2) => x.toFixed(d);
  const goal = (ok) => (ok ? 'ok' : 'MISSED');
  console.log(`browser: ${version}`);
  console.log(`first frame after opening the page: median ${f(figures.first_frame_ms.median, 1)} ms, worst ${f(figures.first_frame_ms.worst, 1)} ms over ${Loads} first visits (goal < 1000 ms: ${goal(figures.first_frame_ms.worst < 1000)})`);
  console.log(`transfer of a first visit, offline copy included: ${f(figures.transfer_bytes.median / 1000, 1)} kB, the most ${f(Math.max(...figures.transfer_bytes.all) / 1000, 1)} kB (goal <= 400 kB: ${goal(Math.max(...figures.transfer_bytes.all) <= 400000)})`);
  console.log(`main thread busy per frame, walking (median of ${Repetitions} repetitions of ${Frames} frames):`);
  console.log(`  game ${f(figures.game.task_ms, 3)} ms, one picture a frame ${f(figures.present.task_ms, 3)} ms: ${f(figures.task_ratio)} x (goal <= 2.5: ${goal(figures.task_ratio <= 2.5)})`);
  if (floorUrl) console.log(`  bare SDL loop blitting the start-up view's tiles: ${f(figures.floor.task_ms, 3)} ms`);
  console.log(`frames a second: game ${f(figures.game.fps, 1)}, one picture ${f(figures.present.fps, 1)}`);
  console.log(`under ${Throttle} x CPU throttling: game ${f(figures.game.throttled_fps, 1)} (p95 interval ${f(figures.game.throttled_p95_ms, 1)} ms, busy ${f(figures.game.throttled_task_ms, 2)} ms), one picture ${f(figures.present.throttled_fps, 1)} (p95 ${f(figures.present.throttled_p95_ms, 1)} ms): ${f(100 * figures.throttled_fps_ratio, 1)} % (goal >= 90 %: ${goal(figures.throttled_fps_ratio >= 0.9)})`);
  console.log(`json: ${JSON.stringify(figures)}`);
} finally {
  await browser.close();
}
