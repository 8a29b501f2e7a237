// browser-test.mjs -- the game in headless Chromium: first frame, start picture, walks, the camera at the world's edges, focus, the page's state, sites that cannot play.
//
// Usage: node tests/web/browser-test.mjs URL BAD-URL WORLD BUILD OUT
//   URL      the site of WORLD (served on the loopback)
//   BAD-URL  a folder of two sites: broken/, of a world whose sprite sheet is
//            not a bitmap, and no-world/, a site without its world.data
//   WORLD    the world folder URL's site was packed from (tests/web/testworld.mjs)
//   BUILD    the desktop build folder: wendrake-shotcheck, wendrake-firstframe
//   OUT      where the canvas shots go
// scripts/test-web.sh builds and serves the sites and runs this. The keys are
// real key events, sent through the DevTools protocol to the focused canvas.
// Exits 0 when every check passed, 1 when one failed, 77 when Chromium cannot
// start here (the reason on stderr).
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, launch, sleep, watchStates } from './browser.mjs';
import { canvasBmp, WorldPixels } from './testworld.mjs';

const [url, badUrl, world, build, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node tests/web/browser-test.mjs URL BAD-URL WORLD BUILD OUT');
  process.exit(2);
}
const Width = 640, Height = 480;              // the game's display, pixels
const CentreX = 320, CentreY = 240;           // where a centred sprite's top-left lands, screen pixels
const MaxX = WorldPixels - Width, MaxY = WorldPixels - Height;  // the view origin's limits, world pixels
const Wait = { timeout: 120000 };             // generous: the machine may be busy; nothing here is timed

let failures = 0;
function fail(what) {
  console.log(`  FAIL: ${what}`);
  failures++;
}
function pass(what) {
  console.log(`  ${what}`);
}
function expect(ok, what, why) {
  if (ok) pass(what); else fail(`${what}: ${why}`);
}

async function shot(page, name) {
  const file = join(out, `${name}.bmp`);
  writeFileSync(file, canvasBmp(await canvasPixels(page), Width, Height));
  return file;
}

// wendrake-shotcheck on a shot; its "origin X Y sprite SX SY row R frame F" as numbers, or null.
function shotcheck(name, file, ...args) {
  try {
    const said = execFileSync(join(build, 'wendrake-shotcheck'), [world, file, ...args.map(String)],
      { encoding: 'utf8' }).trim();
    pass(`${name}: ${said}`);
    const [, ox, oy, , sx, sy] = said.split(' ');
    return { ox: Number(ox), oy: Number(oy), sx: Number(sx), sy: Number(sy) };
  } catch (error) {
    fail(`${name}: ${(error.stdout || error.message).trim()} (shot: ${file})`);
    return null;
  }
}

// Holds the keys `ms` milliseconds, lets go, and waits for the ninja to stop.
async function walk(page, keys, ms, heldShot) {
  for (const key of keys) await page.keyboard.down(key);
  await sleep(ms);
  const held = heldShot ? await shot(page, heldShot) : null;
  await sleep(400);
  for (const key of keys) await page.keyboard.up(key);
  await sleep(800);  // braking stops a full-speed walk in about a quarter of a second
  return held;
}

async function notScrolled(page, when) {
  const at = await page.evaluate(() => [window.scrollX, window.scrollY]);
  if (at[0] !== 0 || at[1] !== 0) fail(`the page scrolled to (${at[0]}, ${at[1]}) ${when}`);
}

async function playTheGame(browser) {
  const page = await browser.newPage();
  // Smaller than the page, so that a key that scrolled would show.
  await page.setViewport({ width: 720, height: 420 });
  await watchStates(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);

  const state = await page.evaluate(() => ({
    seen: window.seenStates, now: document.body.dataset.state, firstFrameMs: document.body.dataset.firstFrameMs,
    focused: document.activeElement === document.getElementById('canvas'),
    click: document.getElementById('click').classList.contains('shown'),
    scrollable: document.documentElement.scrollHeight > window.innerHeight,
  }));
  expect(state.now === 'running' && state.seen.join() === 'running', 'state: loading, then running',
    `saw ${JSON.stringify(state.seen)}, now "${state.now}"`);
  if (state.now !== 'running') return;
  pass(`first frame ${state.firstFrameMs} ms after the page was opened`);
  expect(state.focused && !state.click, 'the canvas has the focus without a click', 'it has not');
  expect(state.scrollable, 'the page is taller than the window, so a key that scrolled it would show', 'it is not');

  // The first frame, pixel for pixel the desktop's.
  const first = join(out, 'first-frame.bmp');
  writeFileSync(first, canvasBmp(await canvasPixels(page, true), Width, Height));
  try {
    const said = execFileSync(join(build, 'wendrake-firstframe'), [join(out, 'desktop-first-frame.bmp'), first],
      { cwd: world, encoding: 'utf8' }).trim();
    pass(`first frame: ${said}`);
  } catch (error) {
    fail(`first frame: ${(error.stdout || error.message).trim()} (shots in ${out})`);
  }
  shotcheck('start', await shot(page, 'start'), 'start');

  // Walks right and down: the world scrolls under the centred ninja.
  let from = { ox: 0, oy: 0 };
  for (const [way, key] of [['right', 'ArrowRight'], ['down', 'ArrowDown']]) {
    const held = await walk(page, [key], 600, `${way}-held`);
    if (!shotcheck(`${way}, held`, held, way, from.ox, from.oy, 1)) return;
    const after = shotcheck(`${way}, let go`, await shot(page, way), way, from.ox, from.oy);
    if (!after) return;
    from = after;
  }
  await notScrolled(page, 'under the arrow keys');

  // The camera stops at the world's edges and the ninja walks on off-centre:
  // up and left into the top-left corner, then right and down to the far one.
  const corner = shotcheck('top-left edges', await (async () => {
    await walk(page, ['ArrowLeft', 'ArrowUp'], 3000);
    return shot(page, 'top-left');
  })(), 'at', 0, 0, 3);
  if (corner) expect(corner.sx < CentreX && corner.sy < CentreY, 'the ninja is left of and above the centre there',
    `it is at (${corner.sx}, ${corner.sy})`);
  await walk(page, ['ArrowRight', 'ArrowDown'], 6000);
  const far = shotcheck('bottom-right edges', await shot(page, 'bottom-right'), 'at', MaxX, MaxY, 0);
  if (far) expect(far.sx > CentreX && far.sy > CentreY, 'the ninja is right of and below the centre there',
    `it is at (${far.sx}, ${far.sy})`);
  await notScrolled(page, 'under the arrow keys');

  // The canvas loses the focus (a click beside it): "Click to play" shows,
  // a held key is let go of, and a click on the message gives the focus back.
  await page.keyboard.down('ArrowLeft');
  await sleep(300);
  await page.evaluate(() => document.getElementById('canvas').blur());
  await sleep(800);
  const still = await canvasPixels(page);
  await sleep(500);
  expect(still.equals(await canvasPixels(page)), 'a held key is let go of when the canvas loses the focus',
    'the picture still moves');
  await page.keyboard.up('ArrowLeft');
  const clickShown = await page.evaluate(() => document.getElementById('click').classList.contains('shown'));
  expect(clickShown, '"Click to play" shows once the canvas has lost the focus', 'it does not');
  await page.click('#click');
  const back = await page.evaluate(() => ({
    focused: document.activeElement === document.getElementById('canvas'),
    click: document.getElementById('click').classList.contains('shown'),
  }));
  expect(back.focused && !back.click, 'a click on it gives the canvas the focus back', JSON.stringify(back));
  await notScrolled(page, 'at the end');
  await page.close();
}

async function failedStart(browser) {
  const page = await browser.newPage();
  await watchStates(page);
  await page.goto(`${badUrl}broken/`);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => ({
    seen: window.seenStates, code: document.body.dataset.exitCode,
    shown: document.getElementById('failed').classList.contains('shown'),
    words: document.getElementById('failed').innerText,
  }));
  expect(state.seen.join() === 'exited' && state.code === '255', 'broken world: state exited, exit code 255',
    `saw ${JSON.stringify(state.seen)}, exit code ${state.code}`);
  expect(state.shown && /could not start/.test(state.words), 'broken world: the page says the game could not start',
    `it shows ${JSON.stringify(state.words)}`);
  await page.close();
}

// A site whose world did not arrive (world.data is missing) says so instead
// of loading for ever.
async function missingWorld(browser) {
  const page = await browser.newPage();
  await watchStates(page);
  await page.goto(`${badUrl}no-world/`);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => ({
    seen: window.seenStates, words: document.getElementById('failed').innerText,
  }));
  expect(state.seen.join() === 'error' && /could not be loaded/.test(state.words),
    'no world.data: state error, and the page says the game could not be loaded',
    `saw ${JSON.stringify(state.seen)}, it shows ${JSON.stringify(state.words)}`);
  await page.close();
}

let browser;
try {
  browser = await launch();
} catch (error) {
  console.error(`Chromium cannot start here: ${error.message.split('\n')[0]}`);
  process.exit(77);
}
try {
  console.log('the game:');
  await playTheGame(browser);
  console.log('sites that cannot play:');
  await failedStart(browser);
  await missingWorld(browser);
} catch (error) {
  fail(`the test itself stopped: ${error.stack}`);
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
