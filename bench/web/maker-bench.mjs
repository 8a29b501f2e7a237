// maker-bench.mjs -- the maker page's figures, each beside what the page did before in the same run: how soon a large map's picture follows its import and how much memory the tab takes meanwhile (the picture drawn for the view, against the whole world drawn at 16 pixels a tile and shown as an image), and how soon the findings follow a stroke (against importing and checking the map afresh).
//
// Usage: node bench/web/maker-bench.mjs MAKER-URL MAPS [REPETITIONS]
//   MAKER-URL    a site with the maker (maker.html), served on the loopback
//   MAPS         a folder to write the islands into (400, 1000 and 160 tiles a side)
//   REPETITIONS  of each measurement, each in a fresh browser (default 3)
// bench/maker.sh builds, serves and runs it. Prints the figures and a JSON
// line ("json: {...}") with all of them.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, sleep } from '../../tests/web/browser.mjs';
import { writeIsland } from '../../tests/web/makermaps.mjs';

const [url, maps] = process.argv.slice(2, 4);
const Repetitions = Number(process.argv[4] || 3);
if (!maps) {
  console.error('usage: node bench/web/maker-bench.mjs MAKER-URL MAPS [REPETITIONS]');
  process.exit(2);
}
const Wait = { timeout: 600000 };
const Files = ['island.tmx', 'beach.tsx', 'beach.png'];
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The tab's memory: the resident memory of the browser's busiest renderer
// process (the page's, where its worker runs too; the others are Chromium's
// spare and blank ones), in bytes, sampled every 50 ms until stopped: the peak.
function watchMemory(browserPid) {
  const peaks = new Map();
  let running = true;
  const sample = () => {
    for (const p of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
      try {
        if (!readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('--type=renderer') || !descends(p, browserPid)) continue;
        const rss = Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${p}/status`, 'utf8'))[1]) * 1024;
        peaks.set(p, Math.max(peaks.get(p) || 0, rss));
      } catch { /* gone */ }
    }
  };
  const loop = (async () => { while (running) { sample(); await sleep(50); } })();
  return async () => { running = false; await loop; sample(); return Math.max(0, ...peaks.values()); };
}
function descends(pid, ancestor) {
  for (let p = String(pid), n = 0; p && p !== '0' && n < 64; n++) {
    if (p === String(ancestor)) return true;
    p = /^\d+ \(.*\) \S (\d+)/s.exec(readFileSync(`/proc/${p}/stat`, 'utf8'))?.[1];
  }
  return false;
}

// Times, on the page's own clock, of the state turning "imported" and of the first picture shown.
async function timed(page) {
  await page.evaluateOnNewDocument(() => {
    window.benchTimes = {};
    document.addEventListener('wendrake-state', (e) => { if (e.detail === 'imported' || e.detail === 'refused') window.benchTimes.imported ??= performance.now(); });
    document.addEventListener('DOMContentLoaded', () => new MutationObserver(() => {
      if (document.body.dataset.picture) window.benchTimes.picture ??= performance.now();
      if (document.body.dataset.checks) window.benchTimes['checks' + document.body.dataset.checks] ??= performance.now();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-picture', 'data-checks'] }));
  });
}

async function fresh() {
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await timed(page);
  await page.goto(url + 'maker.html');
  await page.waitForFunction(() => document.body.dataset.state === 'empty', Wait);
  return { browser, page };
}

// The page as it is: the map given, imported and checked, then its picture for the view.
async function forTheView(folder) {
  const { browser, page } = await fresh();
  const stop = watchMemory(browser.process().pid);
  const started = await page.evaluate(() => performance.now());
  await (await page.$('#files')).uploadFile(...Files.map((f) => join(folder, f)));
  await page.waitForFunction(() => window.benchTimes.picture, Wait);
  await sleep(500);  // anything the picture still brings
  const memory = await stop();
  const t = await page.evaluate(() => window.benchTimes);
  const state = await page.evaluate(() => document.body.dataset.state);
  await browser.close();
  return { import_ms: t.imported - started, picture_ms: t.picture - t.imported, memory_bytes: memory, state };
}

// What the page did before, in the same page's worker code: the whole world
// drawn by wendrake-render at 16 pixels a tile into a PNG, shown as an image.
async function wholeWorld(folder) {
  const { browser, page } = await fresh();
  const stop = watchMemory(browser.process().pid);
  const files = Files.map((f) => ({ path: f, bytes: [...readFileSync(join(folder, f))] }));
  const t = await page.evaluate(async (given) => {
    const worker = new Worker('maker-worker.js');
    const heard = (type) => new Promise((resolve) => worker.addEventListener('message', function on(e) {
      if (e.data.type === type) { worker.removeEventListener('message', on); resolve(e.data); }
    }));
    const started = performance.now();
    worker.postMessage({ type: 'import', files: given.map((f) => ({ path: f.path, bytes: new Uint8Array(f.bytes).buffer })), map: 'island.tmx', sprite: null, words: [] });
    await heard('imported');
    const imported = performance.now();
    worker.postMessage({ type: 'render', reach: false });
    const { png } = await heard('picture');
    const img = document.createElement('img');
    img.style.width = '100%';
    img.src = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
    document.body.appendChild(img);
    await img.decode();
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return { import_ms: imported - started, picture_ms: performance.now() - imported };
  }, files);
  await sleep(500);
  t.memory_bytes = await stop();
  await browser.close();
  return t;
}

// Strokes on a 160 x 160 world: from the pointer's release to the findings
// refreshed, and to the picture of that check; beside, the map imported and
// checked afresh, as the map maker would without the paint.
async function strokes(folder, count) {
  const { browser, page } = await fresh();
  await (await page.$('#files')).uploadFile(...Files.map((f) => join(folder, f)));
  await page.waitForFunction(() => window.benchTimes.picture, Wait);
  const refresh = [], picture = [];
  for (let i = 0; i < count; i++) {
    if (i % 2 === 1) await page.click('[data-paint="as-imported"]'); else await page.click('[data-paint="blocks"]');
    const from = await page.evaluate((row) => {
      const p = document.getElementById('picture'), box = p.getBoundingClientRect(), s = Number(p.dataset.scale);
      const at = (c, r) => ({ x: box.left + ((c + 0.5) * 16 - Number(p.dataset.originX)) * s, y: box.top + ((r + 0.5) * 16 - Number(p.dataset.originY)) * s });
      return [at(20, row), at(60, row)];
    }, 40 + (i >> 1));
    const checks = Number(await page.evaluate(() => document.body.dataset.checks));
    await page.mouse.move(from[0].x, from[0].y);
    await page.mouse.down();
    await page.mouse.move(from[1].x, from[1].y, { steps: 10 });
    const released = await page.evaluate(() => performance.now());
    await page.mouse.up();
    await page.waitForFunction((n) => Number(document.body.dataset.checks) === n, Wait, checks + 1);
    await page.waitForFunction((n) => document.getElementById('picture').dataset.checks === String(n) && document.getElementById('picture').dataset.current === '1', Wait, checks + 1);
    const t = await page.evaluate((n) => ({ checked: window.benchTimes['checks' + n], now: performance.now() }), checks + 1);
    refresh.push(t.checked - released);
    picture.push(t.now - released);
  }
  await browser.close();
  return { refresh_ms: refresh, picture_ms: picture };
}

async function main() {
  for (const side of [400, 1000, 160]) writeIsland(join(maps, String(side)), side, side);
  const figures = { repetitions: Repetitions };
  for (const side of [400, 1000]) {
    const view = [], whole = [];
    for (let r = 0; r < Repetitions; r++) {
      view.push(await forTheView(join(maps, String(side))));
      whole.push(await wholeWorld(join(maps, String(side))));
    }
    const sum = (runs) => ({ import_ms: median(runs.map((x) => x.import_ms)), picture_ms: median(runs.map((x) => x.picture_ms)),
      worst_picture_ms: Math.max(...runs.map((x) => x.picture_ms)), memory_mb: Math.max(...runs.map((x) => x.memory_bytes)) / 1e6 });
    figures[side] = { for_the_view: sum(view), whole_world: sum(whole) };
  }
  // The 160 x 160 import and check, afresh, for the stroke's baseline.
  const again = [];
  for (let r = 0; r < Repetitions; r++) again.push((await forTheView(join(maps, '160'))).import_ms);
  const runs = await strokes(join(maps, '160'), 4 * Repetitions);
  figures[160] = { refresh_ms: median(runs.refresh_ms), worst_refresh_ms: Math.max(...runs.refresh_ms),
    picture_ms: median(runs.picture_ms), import_again_ms: median(again) };

  const f = (v, d = 0) => Number(v).toFixed(d);
  const goal = (ok) => (ok ? 'met' : 'NOT met');
  console.log(`maker page, median of ${Repetitions} fresh browsers each (worst where said):`);
  for (const [side, pictureGoal] of [[400, 300], [1000, 1500]]) {
    const v = figures[side].for_the_view, w = figures[side].whole_world;
    console.log(`${side} x ${side} map: imported and checked in ${f(v.import_ms)} ms;`);
    console.log(`  picture for the view ${f(v.picture_ms)} ms after (worst ${f(v.worst_picture_ms)}; goal < ${pictureGoal} ms: ${goal(v.worst_picture_ms < pictureGoal)}), tab ${f(v.memory_mb)} MB at most` +
      (side === 1000 ? ` (goal < 600 MB: ${goal(v.memory_mb < 600)})` : ''));
    console.log(`  the whole world at 16 pixels a tile, as before: ${f(w.picture_ms)} ms after, tab ${f(w.memory_mb)} MB at most`);
  }
  const s = figures[160];
  console.log(`160 x 160 map: findings ${f(s.refresh_ms)} ms after a stroke (worst ${f(s.worst_refresh_ms)}; goal < 1000 ms: ${goal(s.worst_refresh_ms < 1000)}), ` +
    `its picture ${f(s.picture_ms)} ms; importing and checking it afresh ${f(s.import_again_ms)} ms`);
  console.log(`json: ${JSON.stringify(figures)}`);
}

main().catch((error) => { console.error(error.stack || error, 'CAUSE', String(error.cause && (error.cause.stack || error.cause))); process.exit(1); });
