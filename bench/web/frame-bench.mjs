// frame-bench.mjs -- the browser's figures: time to the first frame, and a frame's cost for the game and for the bare SDL loop, on the same page in one browser.
//
// Usage: node bench/web/frame-bench.mjs GAME-URL FLOOR-URL [FRAMES] [REPETITIONS] [LOADS]
//   GAME-URL   the game's site; FLOOR-URL the same site with bench/web/FloorLoop.cpp in place of the game
//   FRAMES     frames measured per repetition (default 600, ten seconds at 60 a second)
//   REPETITIONS of each, game and floor taking turns in random order (default 7)
//   LOADS      page loads timed to the first frame (default 15)
// bench/web.sh builds, serves and runs it. Prints the figures and a JSON line
// ("json: {...}") with all of them.
import { launch, sleep } from '../../tests/web/browser.mjs';

const [gameUrl, floorUrl] = process.argv.slice(2, 4);
const Frames = Number(process.argv[4] || 600);
const Repetitions = Number(process.argv[5] || 7);
const Loads = Number(process.argv[6] || 15);
if (!floorUrl) {
  console.error('usage: node bench/web/frame-bench.mjs GAME-URL FLOOR-URL [FRAMES] [REPETITIONS] [LOADS]');
  process.exit(2);
}
const Wait = { timeout: 120000 };

const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function open(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'running') throw new Error(`${url} did not start: state "${state}"`);
  return page;
}

// One repetition: FRAMES frames of the program on the page at `url`. A frame's
// cost is the time from the browser's animation-frame tick that wakes the
// program to the end of its next flip (the page hears of it at once): the
// page's own callback for that tick is asked for before the program's, so it
// runs first. Chromium's own accounting of the main thread's busy time over
// the same frames (every task: scripts, and the canvas drawing it defers to
// painting) is kept beside it.
async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await open(context, url);
  await sleep(1000);  // past start-up
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metrics();
  const result = await page.evaluate((frames) => new Promise((resolve) => {
    const costs = [];
    const first = window.wendrake.frames;
    const t0 = performance.now();
    let woke = null;
    window.wendrake.onFrame = () => {
      const now = performance.now();
      if (woke !== null) costs.push(now - woke);
      if (costs.length >= frames) {
        window.wendrake.onFrame = null;
        resolve({ costs, frames: window.wendrake.frames - first, ms: now - t0 });
        return;
      }
      requestAnimationFrame(() => { woke = performance.now(); });
    };
  }), Frames);
  const after = await metrics();
  await context.close();
  const perFrame = (name) => 1000 * (after[name] - before[name]) / result.frames;
  return {
    // The page's clock counts in steps of 0.1 ms: the mean of many frames
    // sees finer than that, the median only in those steps.
    cost: mean(result.costs), costMedian: median(result.costs), task: perFrame('TaskDuration'),
    fps: 1000 * result.frames / result.ms,
  };
}

async function firstFrames(browser) {
  const times = [];
  for (let i = 0; i < Loads; i++) {
    const context = await browser.createBrowserContext();  // a first visit: nothing cached
    const page = await open(context, gameUrl);
    times.push(Number(await page.evaluate(() => document.body.dataset.firstFrameMs)));
    await context.close();
  }
  return times;
}

const browser = await launch();
try {
  const version = await browser.version();
  const first = await firstFrames(browser);
  const runs = { game: [], floor: [] };
  for (let r = 0; r < Repetitions; r++) {
    const order = Math.random() < 0.5 ? ['game', 'floor'] : ['floor', 'game'];
    for (const which of order) runs[which].push(await measure(browser, which === 'game' ? gameUrl : floorUrl));
  }
  const of = (which, key) => median(runs[which].map((m) => m[key]));
  const figures = {
    browser: version, frames: Frames, repetitions: Repetitions, loads: Loads,
    first_frame_ms: { median: median(first), worst: Math.max(...first), all: first },
  };
  for (const which of ['game', 'floor']) {
    figures[which] = { cost_ms: of(which, 'cost'), cost_median_ms: of(which, 'costMedian'),
      task_ms: of(which, 'task'), fps: of(which, 'fps'), runs: runs[which] };
  }
  figures.cost_ratio = figures.game.cost_ms / figures.floor.cost_ms;
  figures.task_ratio = figures.game.task_ms / figures.floor.task_ms;

  const f = (x, d = 3) => x.toFixed(d);
  console.log(`browser: ${version}`);
  console.log(`first frame after opening the page: median ${f(figures.first_frame_ms.median, 1)} ms, worst ${f(figures.first_frame_ms.worst, 1)} ms over ${Loads} first visits (goal < 1000 ms: ${figures.first_frame_ms.median < 1000 ? 'ok' : 'MISSED'})`);
  console.log(`frame cost, tick to flip (median over ${Repetitions} repetitions of the mean of ${Frames} frames):`);
  console.log(`  game ${f(figures.game.cost_ms)} ms, floor ${f(figures.floor.cost_ms)} ms: ${f(figures.cost_ratio)} x the floor (goal <= 1.25: ${figures.cost_ratio <= 1.25 ? 'ok' : 'MISSED'})`);
  console.log(`  (median frame: game ${f(figures.game.cost_median_ms, 1)} ms, floor ${f(figures.floor.cost_median_ms, 1)} ms)`);
  console.log(`main thread busy per frame (Chromium's accounting): game ${f(figures.game.task_ms)} ms, floor ${f(figures.floor.task_ms)} ms: ${f(figures.task_ratio)} x`);
  console.log(`frames a second: game ${f(figures.game.fps, 1)}, floor ${f(figures.floor.fps, 1)}`);
  console.log(`json: ${JSON.stringify(figures)}`);
} finally {
  await browser.close();
}
