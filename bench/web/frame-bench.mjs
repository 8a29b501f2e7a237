// frame-bench.mjs -- the browser's figures: first visits on the loopback and on a slow link, transfer, and a frame's cost for the walking game against a page that only presents one picture a frame, in one browser.
//
// Usage: node bench/web/frame-bench.mjs SITES-URL [FRAMES] [REPETITIONS] [LOADS]
//   SITES-URL    the folder bench/web.sh serves, holding:
//                game/     the shipped world's site
//                plain/    the same without its .br and .gz files: a host that does not compress
//                present/  bench/web/present.html: one 640 x 480 putImageData a frame, nothing else
//                floor/    the game's site with bench/web/FloorLoop.cpp in place of the game
//                link/     the game's site with bench/web/fetch-all.html as its page: every fetch at once
//                before/   optional: the site as an earlier revision built it (WENDRAKE_BENCH_BEFORE)
//   FRAMES       frames measured per repetition (default 600, ten seconds at 60 a second)
//   REPETITIONS  of each page, taking turns in random order (default 5)
//   LOADS        first visits of each kind (default 10 on the loopback, half that on the slow link)
// bench/web.sh builds, serves and runs it. Prints the figures and a JSON line
// ("json: {...}") with all of them.
import { existsSync, readFileSync } from 'node:fs';
import { launch, sleep, withoutWorkerCanvas } from '../../tests/web/browser.mjs';

const [sitesUrl] = process.argv.slice(2, 3);
const Frames = Number(process.argv[3] || 600);
const Repetitions = Number(process.argv[4] || 5);
const Loads = Number(process.argv[5] || 10);
if (!sitesUrl) {
  console.error('usage: node bench/web/frame-bench.mjs SITES-URL [FRAMES] [REPETITIONS] [LOADS]');
  process.exit(2);
}
const Wait = { timeout: 120000 };
const Throttle = 4;  // Chromium's CPU slow-down, the usual stand-in for a mid-range phone
// The slow link: 150 ms round trip, 1.6 Mbit/s each way (Chromium's own
// network emulation, which the page's worker's fetches share).
const SlowLink = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 200000 };
const Viewports = {
  desktop: { width: 800, height: 600 },
  phone: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
};
const site = (name) => new URL(`${name}/`, sitesUrl).href;
const hasBefore = await fetch(site('before')).then((r) => r.ok, () => false);

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(p * v.length))];

// A page of `which` (a site's name; "game-main" is the game's site in a
// browser without a worker that can draw on a canvas) in a fresh context.
async function newTab(browser, which, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (which === 'game-main') await withoutWorkerCanvas(page);
  await page.setViewport(viewport);
  return { context, page, url: site(which === 'game-main' ? 'game' : which) };
}

// The CPU time all of the browser's renderer processes have used, seconds
// (the page's own, its worker's thread among them).
async function rendererSeconds(browserCdp) {
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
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

// One repetition: FRAMES frames of the page, with the CPU slowed `throttle`
// times. Chromium's own accounting of the main thread's busy time over those
// frames (every task: scripts, the canvas and painting) gives the main
// thread's cost of a frame; the renderer processes' CPU time over the same
// frames the whole cost (the worker's thread, the compositor and rasterizing
// too); the page's frame count over the wall-clock time the rate. Chromium
// throttles only a page's main thread, never its workers.
async function measure(browser, browserCdp, which, viewport, throttle) {
  console.error(`  measuring ${which}, ${viewport.width} x ${viewport.height}, CPU ${throttle} x`);
  const { context, page, url } = await newTab(browser, which, viewport);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'running') throw new Error(`${url} did not start: state "${state}"`);
  const cdp = await page.createCDPSession();
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await sleep(1000);  // past start-up
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metrics();
  const cpuBefore = await rendererSeconds(browserCdp);
  // The intervals between frames as the thread that draws them tells them
  // (the worker's clock for the game in a worker; a page that tells none is
  // timed as each frame reaches it).
  const run = page.evaluate((frames) => new Promise((resolve) => {
    const gaps = [];
    let last = null, t0 = null;
    // A page whose frames stop is measured on what it drew in a minute.
    const give = (now) => {
      window.wendrake.onFrame = null;
      resolve({ frames: gaps.length, ms: now - t0, gaps, stopped: gaps.length < frames });
    };
    const stall = setTimeout(() => give(last === null ? 0 : last), 60000);
    window.wendrake.onFrame = (count, at) => {
      const now = typeof at === 'number' ? at : performance.now();
      if (last === null) { t0 = last = now; return; }
      gaps.push(now - last);
      last = now;
      if (gaps.length >= frames) { clearTimeout(stall); give(now); }
    };
  }), Frames);
  await walkWhile(page, run);
  const result = await run;
  const after = await metrics();
  const cpuAfter = await rendererSeconds(browserCdp);
  const form = await page.evaluate(() => document.body.dataset.form || 'main');
  await context.close();
  if (result.stopped) console.log(`note: ${which} (${viewport.width} x ${viewport.height}, ${throttle} x) drew only ${result.frames} frames in a minute`);
  return {
    task: 1000 * (after.TaskDuration - before.TaskDuration) / result.frames,
    cpu: 1000 * (cpuAfter - cpuBefore) / result.frames,
    fps: 1000 * result.frames / result.ms,
    p95: percentile(result.gaps, 0.95),
    form,
  };
}

// The bytes serve.py sent, from the lines it adds to $WENDRAKE_SERVE_COUNT as
// each connection closes.
const served = () => {
  const file = process.env.WENDRAKE_SERVE_COUNT;
  if (!file || !existsSync(file)) return 0;
  return readFileSync(file, 'utf8').split('\n').reduce((sum, line) => sum + (Number(line) || 0), 0);
};

// First visits of `which`, each in a fresh browser context with nothing
// cached: the time to the first frame (the page's firstFrameMs, from the
// navigation's start); on the loopback also the bytes the server sent for the
// visit, up to the offline copy being complete (its own fetches included).
async function firstVisits(browser, which, { slow = false, loads = Loads } = {}) {
  console.error(`  first visits of ${which}${slow ? ' on the slow link' : ''}`);
  const times = [], bytes = [];
  for (let i = 0; i < loads; i++) {
    const { context, page, url } = await newTab(browser, which, Viewports.desktop);
    if (slow) await (await page.createCDPSession()).send('Network.emulateNetworkConditions', SlowLink);
    const before = served();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
    times.push(Number(await page.evaluate(() => document.body.dataset.firstFrameMs)));
    if (!slow && which !== 'link') {
      await page.waitForFunction(() => document.body.dataset.offline === 'ready', Wait);
      await sleep(200);  // the server writes its count as each answer is sent
      bytes.push(served() - before);
    }
    await context.close();
  }
  return { median: median(times), worst: Math.max(...times), all: times, ...(bytes.length ? { bytes } : {}) };
}

// A measurement that hangs (Chromium here sometimes stops answering for a
// tab) is given up after three minutes and made again, once.
async function measureOnce(browser, browserCdp, which, viewport, throttle) {
  for (let attempt = 1; ; attempt++) {
    let timer;
    const hung = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('no answer in 3 minutes')), 180000); });
    try {
      return await Promise.race([measure(browser, browserCdp, which, viewport, throttle), hung]);
    } catch (error) {
      console.log(`note: measuring ${which} (${viewport.width} x ${viewport.height}, ${throttle} x) failed: ${error.message.split('\n')[0]}`);
      if (attempt === 2) throw error;
    } finally {
      clearTimeout(timer);
    }
  }
}

async function frameCosts(browser, browserCdp) {
  const pages = ['game', 'game-main', 'present', ...(hasBefore ? ['before'] : [])];
  const runs = {};
  for (const view of Object.keys(Viewports)) {
    for (const throttle of [1, Throttle]) {
      const key = `${view}-${throttle}x`;
      runs[key] = {};
      for (const which of [...pages, ...(key === 'desktop-1x' ? ['floor'] : [])]) runs[key][which] = [];
      for (let r = 0; r < Repetitions; r++) {
        for (const which of Object.keys(runs[key]).sort(() => Math.random() - 0.5)) {
          runs[key][which].push(await measureOnce(browser, browserCdp, which, Viewports[view], throttle));
        }
      }
    }
  }
  const figures = {};
  for (const [key, of] of Object.entries(runs)) {
    figures[key] = {};
    for (const [which, list] of Object.entries(of)) {
      const m = (k) => median(list.map((x) => x[k]));
      figures[key][which] = { task_ms: m('task'), cpu_ms: m('cpu'), fps: m('fps'), p95_ms: m('p95'), form: list[0].form, runs: list };
    }
  }
  return figures;
}

const f = (x, d = 2) => x.toFixed(d);
const goal = (ok) => (ok ? 'ok' : 'MISSED');

function report(figures) {
  const { visits, slow, frames } = figures;
  const seconds = (v) => `median ${f(v.median / 1000, 2)} s, worst ${f(v.worst / 1000, 2)} s`;
  console.log(`browser: ${figures.browser}`);
  console.log(`first frame after opening the page, loopback: median ${f(visits.median, 1)} ms, worst ${f(visits.worst, 1)} ms over ${visits.all.length} first visits (goal < 1000 ms: ${goal(visits.worst < 1000)}); on the page's thread median ${f(figures.main_visits.median, 1)} ms${figures.before_visits ? `; the page before median ${f(figures.before_visits.median, 1)} ms` : ''}`);
  console.log(`transfer of a first visit, offline copy included: ${f(median(visits.bytes) / 1000, 1)} kB from serve.py (it compresses), ${f(median(figures.plain_visits.bytes) / 1000, 1)} kB from a host that does not (goal <= 400 kB: ${goal(Math.max(...figures.plain_visits.bytes) <= 400000)})`);
  console.log(`first frame on a slow link (${SlowLink.latency} ms round trip, ${SlowLink.downloadThroughput * 8 / 1e6} Mbit/s), ${slow.game.all.length} first visits each:`);
  console.log(`  game, serve.py: ${seconds(slow.game)} (goal <= 1.3 s: ${goal(slow.game.median <= 1300)}); the game on the page's thread ${seconds(slow['game-main'])}`);
  console.log(`  game, a host that does not compress: ${seconds(slow.plain)}`);
  if (slow.before) console.log(`  the page before (${process.env.WENDRAKE_BENCH_BEFORE || 'before'}), serve.py: ${seconds(slow.before)}`);
  console.log(`  every fetch at once (the link's floor): ${seconds(slow.link)}`);
  for (const [key, of] of Object.entries(frames)) {
    const [view, throttle] = key.split('-');
    const g = of.game, m = of['game-main'], p = of.present;
    console.log(`${view}, CPU ${throttle === '1x' ? 'not throttled' : `throttled ${throttle}`}: main thread per frame, walking (median of ${Repetitions} x ${Frames} frames):`);
    console.log(`  game in a worker ${f(g.task_ms, 3)} ms, one picture a frame ${f(p.task_ms, 3)} ms: ${f(g.task_ms / p.task_ms)} x (goal <= 0.7: ${goal(g.task_ms / p.task_ms <= 0.7)}); the game on the page's thread ${f(m.task_ms, 3)} ms (${f(m.task_ms / p.task_ms)} x)${of.before ? `, the page before ${f(of.before.task_ms, 3)} ms (${f(of.before.task_ms / p.task_ms)} x)` : ''}`);
    console.log(`  frames a second: ${f(g.fps, 1)}, on the page's thread ${f(m.fps, 1)}, one picture ${f(p.fps, 1)}; p95 interval ${f(g.p95_ms, 1)} / ${f(m.p95_ms, 1)} / ${f(p.p95_ms, 1)} ms${throttle === '1x' ? '' : ` (goal within 1 ms of one picture's: ${goal(g.p95_ms - p.p95_ms <= 1)})`}`);
    // Chromium's CPU throttling keeps the throttled thread's CPU busy: the
    // renderer's CPU time says something only unthrottled.
    if (throttle !== '1x') continue;
    const base = of.before || m;
    console.log(`  renderer CPU per frame (every thread): game in a worker ${f(g.cpu_ms, 3)} ms, on the page's thread ${f(m.cpu_ms, 3)} ms, one picture ${f(p.cpu_ms, 3)} ms${of.before ? `, the page before ${f(of.before.cpu_ms, 3)} ms` : ''} (goal: no more than ${of.before ? 'before' : 'on the page\'s thread'}: ${goal(g.cpu_ms <= base.cpu_ms)})`);
    if (of.floor) console.log(`  bare SDL loop blitting the start-up view's tiles: main thread ${f(of.floor.task_ms, 3)} ms, renderer ${f(of.floor.cpu_ms, 3)} ms`);
  }
}

const browser = await launch();
try {
  const browserCdp = await browser.target().createCDPSession();
  const figures = { browser: await browser.version(), frames: Frames, repetitions: Repetitions, loads: Loads, throttle: Throttle };
  figures.visits = await firstVisits(browser, 'game');
  figures.main_visits = await firstVisits(browser, 'game-main', { loads: Math.ceil(Loads / 2) });
  if (hasBefore) figures.before_visits = await firstVisits(browser, 'before', { loads: Math.ceil(Loads / 2) });
  figures.plain_visits = await firstVisits(browser, 'plain', { loads: 3 });
  // The slow link's kinds take turns, in random order, one visit each a round.
  const kinds = ['game', 'game-main', 'plain', 'link', ...(hasBefore ? ['before'] : [])];
  const slowVisits = Object.fromEntries(kinds.map((k) => [k, []]));
  for (let i = 0; i < Math.max(1, Math.ceil(Loads / 2)); i++) {
    for (const which of [...kinds].sort(() => Math.random() - 0.5)) {
      slowVisits[which].push(...(await firstVisits(browser, which, { slow: true, loads: 1 })).all);
    }
  }
  figures.slow = Object.fromEntries(kinds.map((k) => [k, { median: median(slowVisits[k]), worst: Math.max(...slowVisits[k]), all: slowVisits[k] }]));
  figures.frames = await frameCosts(browser, browserCdp);
  report(figures);
  console.log(`json: ${JSON.stringify(figures)}`);
} finally {
  await browser.close();
}
