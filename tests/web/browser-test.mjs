// browser-test.mjs -- the game in headless Chromium: first frame, start picture, walks by keys, touch and gamepad, the camera at the world's edges, focus, any window size, the offline copy, installability, sites that cannot play.
//
// Usage: node tests/web/browser-test.mjs URL BAD-URL WORLD BUILD OUT [FORM]
//   URL      the site of WORLD (served on the loopback)
//   BAD-URL  a folder of sites that cannot play: broken/, of a world whose
//            sprite sheet is not a bitmap, no-tileset/, of a world without its
//            tileset, no-world/, a site without its world.data, and one site
//            for each hostile world.data of tests/web/hostile-worlds.py
//   WORLD    the world folder URL's site was packed from (tests/web/testworld.mjs)
//   BUILD    the desktop build folder: wendrake-shotcheck, wendrake-firstframe
//   OUT      where the canvas shots go
//   FORM     "worker" (the default): the browser as it is, which runs the game
//            in a worker drawing on the canvas; "main": a browser without a
//            worker that can draw on a canvas (the page's fallback, the game
//            on the page's own thread)
// scripts/test-web.sh builds and serves the sites and runs this, once in each
// form. The keys are real key events, sent through the DevTools protocol to
// the focused canvas.
// Exits 0 when every check passed, 1 when one failed, 77 when Chromium cannot
// start here (the reason on stderr).
import { execFileSync } from 'node:child_process';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, launch, sleep, watchStates, withoutWorkerCanvas } from './browser.mjs';
import { canvasBmp, WorldPixels } from './testworld.mjs';

const [url, badUrl, world, build, out, form = 'worker'] = process.argv.slice(2);
if (!out || !['worker', 'main'].includes(form)) {
  console.error('usage: node tests/web/browser-test.mjs URL BAD-URL WORLD BUILD OUT [worker|main]');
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

// A new tab of the browser or of a context of it, as the form under test
// has it.
async function newPage(where) {
  const page = await where.newPage();
  if (form === 'main') await withoutWorkerCanvas(page);
  return page;
}

async function shot(page, name) {
  const file = join(out, `${form}-${name}.bmp`);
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
  const page = await newPage(browser);
  // Smaller than the picture at twice its size, and wider than tall.
  await page.setViewport({ width: 720, height: 420 });
  await watchStates(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);

  const state = await page.evaluate(() => ({
    seen: window.seenStates, now: document.body.dataset.state, firstFrameMs: document.body.dataset.firstFrameMs,
    focused: document.activeElement === document.getElementById('canvas'),
    click: document.getElementById('click').classList.contains('shown'),
    scrollable: document.documentElement.scrollHeight > window.innerHeight ||
      document.documentElement.scrollWidth > window.innerWidth,
    fullscreen: document.fullscreenEnabled === !document.getElementById('fullscreen').hidden,
    form: document.body.dataset.form,
  }));
  expect(state.now === 'running' && state.seen.join() === 'running', 'state: loading, then running',
    `saw ${JSON.stringify(state.seen)}, now "${state.now}"`);
  expect(state.form === form, `the game runs ${form === 'worker' ? 'in a worker, drawing on the canvas' : 'on the page\'s own thread'}`,
    `form "${state.form}"`);
  if (state.now !== 'running') return;
  pass(`first frame ${state.firstFrameMs} ms after the page was opened`);
  expect(state.focused && !state.click, 'the canvas has the focus without a click', 'it has not');
  expect(!state.scrollable, 'the page fits its window: nothing to scroll', 'it has scroll bars');
  expect(state.fullscreen, 'the full-screen button shows exactly where the browser has full screen', 'it does not');

  // The first frame, pixel for pixel the desktop's.
  const first = join(out, `${form}-first-frame.bmp`);
  writeFileSync(first, canvasBmp(await canvasPixels(page, true), Width, Height));
  try {
    const said = execFileSync(join(build, 'wendrake-firstframe'), [join(out, `${form}-desktop-first-frame.bmp`), first],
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

  // Played again (as the maker page does with each import), a new game
  // starts on the same canvas (in a worker, the one the canvas went to), and
  // the picture is the new game's: the stopped one, left in the far corner,
  // shows nothing of its own.
  await page.evaluate(() => WendrakePage.playOnPage());
  await page.waitForFunction(() => document.body.dataset.state === 'running' && window.wendrake.frames > 30, Wait);
  let again = 0;
  for (let i = 0; i < 5; i++) {
    await sleep(150);
    if (shotcheck(`played again, shot ${i + 1}`, await shot(page, `again-${i}`), 'start')) again++;
  }
  expect(again === 5, 'played again, the picture is the new game\'s', `${again} of 5 shots show the new game`);
  await page.close();
}

async function failedStart(browser) {
  const page = await newPage(browser);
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

// The page names the world's file the game stopped at: one it could not
// read, and one the world does not have.
async function failedFile(browser) {
  for (const [site, file, words] of [['broken', 'Resource/ninja.bmp', 'could not read Resource/ninja.bmp'],
    ['no-tileset', 'Maps/tiles.bmp', 'has no Maps/tiles.bmp']]) {
    const page = await newPage(browser);
    await page.goto(`${badUrl}${site}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
    const said = await page.evaluate(() => ({
      file: document.body.dataset.failedFile, words: document.getElementById('failed').innerText,
    }));
    expect(said.file === file && said.words.includes(words), `${site}: the page names ${file}`,
      `failedFile ${said.file}, it shows ${JSON.stringify(said.words)}`);
    await page.close();
  }
}

// A site whose world did not arrive (world.data is missing) says so instead
// of loading for ever.
async function missingWorld(browser) {
  const page = await newPage(browser);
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

// Sites whose world.data is hostile (tests/web/hostile-worlds.py): each ends
// in the error state, the page saying what is wrong with world.data, and
// none is unpacked past the bounds a site keeps to.
async function hostileWorlds(browser) {
  const cases = JSON.parse(readFileSync(join(out, 'sites', 'bad', 'hostile.json'), 'utf8'));
  for (const { name, words } of cases) {
    const page = await newPage(browser);
    await page.goto(`${badUrl}${name}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
    const said = await page.evaluate(() => ({
      state: document.body.dataset.state, words: document.getElementById('failed').innerText,
    }));
    expect(said.state === 'error' && said.words.includes(words) && said.words.includes('could not be loaded'),
      `${name}: the page says "${words}"`, JSON.stringify(said));
    await page.close();
  }
}

// ---- touch, gamepads, window sizes, offline --------------------------------

// Where things are on the page, CSS pixels.
async function layout(page) {
  const viewport = page.viewport();
  const at = await page.evaluate(() => {
    const box = (el) => { const r = el.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    const pad = document.getElementById('pad');
    return {
      canvas: box(document.getElementById('canvas')),
      pad: pad.hidden ? null : box(pad),
      keys: Object.fromEntries([...pad.querySelectorAll('[data-key]')].map((b) => [b.dataset.key, box(b)])),
      W: window.innerWidth, H: window.innerHeight, ratio: window.devicePixelRatio,
      scrolls: document.documentElement.scrollWidth > window.innerWidth ||
        document.documentElement.scrollHeight > window.innerHeight || window.scrollX !== 0 || window.scrollY !== 0,
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
      selected: String(window.getSelection()),
      // The controls line: shown or not, and whether its words are cut.
      help: (() => {
        const bar = document.getElementById('bar'), line = document.getElementById('controls');
        return { shown: !bar.hidden, bar: box(bar), cut: line.scrollWidth > line.clientWidth + 1 || line.scrollHeight > line.clientHeight + 1 };
      })(),
    };
  });
  // A page wider than its window would have the window's layout widened to
  // it: the window's own size is what counts.
  if (at.W !== viewport.width || at.H !== viewport.height) at.scrolls = true;
  return at;
}

const inside = (b, W, H) => b.x >= -0.01 && b.y >= -0.01 && b.x + b.w <= W + 0.01 && b.y + b.h <= H + 0.01;
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const centre = (b) => ({ x: b.x + b.w / 2, y: b.y + b.h / 2 });

// The player's sprite while the camera is centred: its 64 x 75 frame with
// the top-left at the display's (320, 240), in the page's CSS pixels.
function playerBox(canvas) {
  const sx = canvas.w / Width, sy = canvas.h / Height;
  return { x: canvas.x + CentreX * sx, y: canvas.y + CentreY * sy, w: 64 * sx, h: 75 * sy };
}

async function stillFor(page, ms) {
  const a = await canvasPixels(page);
  await sleep(ms);
  return a.equals(await canvasPixels(page));
}

async function openGame(context, viewport, setup) {
  const page = await newPage(context);
  await page.setViewport(viewport);
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'running') throw new Error(`the game did not start: state "${state}"`);
  return page;
}

// A phone in both orientations: the pad shows, lies in view and clear of the
// player, and walks the ninja with real touch events; lifting, sliding off
// and the page losing the focus let go; nothing scrolls, zooms or selects.
async function touchPlay(browser) {
  for (const [name, width, height] of [['portrait', 390, 844], ['landscape', 844, 390]]) {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    const cdp = await page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
    const at = await layout(page);
    if (!at.pad) {
      fail(`${name}: the pad is not shown on a touch screen`);
      await context.close();
      continue;
    }
    expect(Object.keys(at.keys).sort().join() === 'ArrowDown,ArrowLeft,ArrowRight,ArrowUp',
      `${name}: the pad's four controls carry data-key`, JSON.stringify(Object.keys(at.keys)));
    expect(inside(at.canvas, at.W, at.H) && inside(at.pad, at.W, at.H) && !at.scrolls,
      `${name}: the canvas and the pad are whole in view, nothing to scroll`, JSON.stringify(at));
    expect(!overlaps(at.pad, playerBox(at.canvas)), `${name}: the pad leaves the player at the centre uncovered`,
      `pad ${JSON.stringify(at.pad)}, player ${JSON.stringify(playerBox(at.canvas))}`);
    if (name === 'portrait') {
      expect(at.pad.y >= at.canvas.y + at.canvas.h - 0.01, 'portrait: the pad is below the picture', JSON.stringify(at));
      expect(at.help.shown && !at.help.cut && inside(at.help.bar, at.W, at.H),
        'portrait: the controls line shows its words whole', JSON.stringify(at.help));
    }

    // One finger on the right arrow, held, then lifted.
    const right = centre(at.keys.ArrowRight);
    await touch('touchStart', [right]);
    await sleep(600);
    const held = await shot(page, `touch-${name}-right-held`);
    await sleep(400);
    await touch('touchEnd', []);
    await sleep(800);
    shotcheck(`${name}: a finger on the right arrow walks right`, held, 'right', 0, 0, 1);
    let from = shotcheck(`${name}: lifted, the ninja stops`, await shot(page, `touch-${name}-right`), 'right', 0, 0);
    expect(await stillFor(page, 500), `${name}: nothing moves once the finger is lifted`, 'the picture still moves');

    if (name === 'landscape' && from) {
      // A finger put down in the pad's middle holds nothing; slid onto the
      // down arrow it walks down, slid back to the middle it lets go.
      const middle = centre(at.pad);
      await touch('touchStart', [middle]);
      await sleep(300);
      expect(await stillFor(page, 300), 'landscape: a finger in the pad\'s middle holds nothing', 'the picture moves');
      await touch('touchMove', [centre(at.keys.ArrowDown)]);
      await sleep(800);
      await touch('touchMove', [middle]);
      await sleep(800);
      expect(await stillFor(page, 400), 'landscape: slid back to the middle, it lets go', 'the picture still moves');
      await touch('touchEnd', []);
      shotcheck('landscape: sliding onto the down arrow walks down', await shot(page, 'touch-landscape-slide'),
        'down', from.ox, from.oy);
      // A finger that slides off the pad lets go while it stays down.
      await touch('touchStart', [centre(at.keys.ArrowUp)]);
      await sleep(300);
      await touch('touchMove', [{ x: at.W - 10, y: 10 }]);
      await sleep(600);
      expect(await stillFor(page, 500), 'landscape: a finger slid off the pad lets go', 'the picture still moves');
      await touch('touchEnd', []);
      // No room for the controls line: the full-screen button sits over the
      // picture, and a tap on it works.
      const button = await page.evaluate(() => {
        const b = document.getElementById('fullscreen'), r = b.getBoundingClientRect();
        return { shown: !b.hidden && r.width > 0, x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      if (button.shown) {
        await touch('touchStart', [button]);
        await touch('touchEnd', []);
        const full = await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 })
          .then(() => true, () => false);
        expect(full, 'landscape: a tap on the full-screen button over the picture goes full screen', 'it does not');
        await sleep(500);
        const covered = await page.evaluate(() => document.getElementById('click').classList.contains('shown'));
        expect(!covered, 'landscape: in full screen the picture is not covered by "Click to play"', 'it is');
        await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
        await sleep(500);
      } else {
        expect(!(await page.evaluate(() => document.fullscreenEnabled)), 'landscape: the full-screen button shows',
          'it is hidden though the browser has full screen');
      }
    }
    if (name === 'portrait' && from) {
      // Two fingers, right and down: a diagonal, into the far corner.
      await touch('touchStart', [{ ...centre(at.keys.ArrowRight), id: 1 }, { ...centre(at.keys.ArrowDown), id: 2 }]);
      await sleep(6000);
      await touch('touchEnd', []);
      await sleep(800);
      shotcheck('portrait: two fingers, right and down, walk the diagonal to the far corner',
        await shot(page, 'touch-portrait-corner'), 'at', MaxX, MaxY, 0);
      // The page losing the focus lets go of a held finger's arrow.
      await touch('touchStart', [centre(at.keys.ArrowUp)]);
      await sleep(300);
      await page.evaluate(() => document.getElementById('canvas').blur());
      await sleep(600);
      expect(await stillFor(page, 500), 'portrait: losing the focus lets go of the finger\'s arrow',
        'the picture still moves');
      await touch('touchEnd', []);
    }
    const menus = await page.evaluate(() => ['pad', 'canvas'].map((id) => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.getElementById(id).dispatchEvent(event);
      return event.defaultPrevented;
    }));
    expect(menus.every(Boolean), `${name}: a long press on the pad or the picture opens no menu`, JSON.stringify(menus));
    const after = await layout(page);
    expect(!after.scrolls && after.zoom === 1 && after.selected === '',
      `${name}: after all that touching, no scroll, no zoom, nothing selected`, JSON.stringify(after));
    await context.close();
  }
}

// Small touch screens and frames: every arrow of the pad whole in view and
// inside the pad, and the canvas whole in view.
async function smallTouch(browser) {
  const context = await browser.createBrowserContext();
  for (const [name, width, height] of [['a 320 x 240 touch frame', 320, 240], ['a 360 x 640 phone', 360, 640]]) {
    const page = await openGame(context, { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    const at = await layout(page);
    const arrows = Object.values(at.keys);
    const whole = at.pad && arrows.length === 4 &&
      arrows.every((b) => inside(b, at.W, at.H) && inside({ ...b, x: b.x - at.pad.x, y: b.y - at.pad.y }, at.pad.w, at.pad.h));
    expect(whole && inside(at.canvas, at.W, at.H) && !at.scrolls, `${name}: the picture and every arrow of the pad whole in view`,
      JSON.stringify(at));
    await page.close();
  }
  await context.close();
}

// A gamepad the page finds through navigator.getGamepads, replaced before
// the page loads: the d-pad and the left stick walk, the stick's dead zone
// does nothing, a pad unplugged while held lets go, and one plugged in
// mid-game is heard.
async function gamepadPlay(browser) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, { width: 800, height: 600 }, () => {
    window.fakePads = [];
    navigator.getGamepads = () => window.fakePads;
  });
  const setPad = (index, buttons, axes) => page.evaluate((i, held, stick) => {
    const pad = {
      index: i, id: 'test pad', connected: true, mapping: 'standard', timestamp: performance.now(),
      axes: stick, buttons: Array.from({ length: 17 }, (_, n) => ({ pressed: held.includes(n), value: held.includes(n) ? 1 : 0 })),
    };
    window.fakePads = [];
    window.fakePads[i] = pad;
  }, index, buttons, axes);
  const unplug = () => page.evaluate(() => { window.fakePads = []; });

  await setPad(0, [15], [0, 0, 0, 0]);  // d-pad right
  await sleep(600);
  const held = await shot(page, 'pad-right-held');
  await sleep(400);
  await setPad(0, [], [0, 0, 0, 0]);
  await sleep(800);
  shotcheck('the d-pad walks right', held, 'right', 0, 0, 1);
  const from = shotcheck('let go, the ninja stops', await shot(page, 'pad-right'), 'right', 0, 0);
  if (from) {
    await setPad(0, [], [0, 0.9, 0, 0]);  // left stick down
    await sleep(1000);
    await setPad(0, [], [0, 0, 0, 0]);
    await sleep(800);
    shotcheck('the left stick walks down', await shot(page, 'pad-down'), 'down', from.ox, from.oy);
  }
  await setPad(0, [], [0.2, -0.2, 0, 0]);
  await sleep(300);
  expect(await stillFor(page, 600), 'the stick inside its dead zone does nothing', 'the picture moves');
  await setPad(0, [14], [0, 0, 0, 0]);  // d-pad left, then unplugged while held
  await sleep(300);
  await unplug();
  await sleep(600);
  expect(await stillFor(page, 500), 'a pad unplugged while held lets go', 'the picture still moves');
  await setPad(1, [12], [0, 0, 0, 0]);  // another pad, plugged in now, holding up
  await sleep(300);
  expect(!(await stillFor(page, 400)), 'a pad plugged in mid-game walks', 'the picture does not move');
  await unplug();
  await context.close();
}

// The canvas is whole in view without scroll bars in any window: a whole
// number of device pixels per game pixel where that fills at least 75 % of
// the limiting side, else the largest scale that fits.
async function windowSizes(browser) {
  const cases = [
    { name: 'a 320 x 240 frame', width: 320, height: 240 },
    { name: 'a 640 x 480 frame, shown 1:1', width: 640, height: 480, exact: { x: 0, y: 0, w: 640, h: 480 } },
    { name: 'a 500 x 400 window', width: 500, height: 400 },
    { name: '1280 x 720 at a device pixel ratio of 1.25', width: 1280, height: 720, deviceScaleFactor: 1.25, atLeast: 0.85 },
    { name: '1400 x 1100, twice in whole pixels', width: 1400, height: 1100, whole: 2 },
    { name: 'a 3840 x 2160 screen', width: 3840, height: 2160, whole: 4 },
  ];
  const context = await browser.createBrowserContext();
  for (const c of cases) {
    const page = await openGame(context, { width: c.width, height: c.height, deviceScaleFactor: c.deviceScaleFactor || 1 });
    const at = await layout(page);
    const b = at.canvas;
    const fills = Math.max(b.w / at.W, b.h / at.H);
    let ok = inside(b, at.W, at.H) && !at.scrolls && fills >= (c.atLeast || 0.75);
    if (c.exact) ok = ok && ['x', 'y', 'w', 'h'].every((k) => Math.abs(b[k] - c.exact[k]) < 0.01);
    if (c.whole) ok = ok && Math.abs(b.w * at.ratio - Width * c.whole) < 0.01;
    expect(ok && !at.pad, `${c.name}: the canvas ${b.w.toFixed(1)} x ${b.h.toFixed(1)} at (${b.x.toFixed(1)}, ${b.y.toFixed(1)}), whole in view, no pad`,
      JSON.stringify({ ...at, fills }));
    await page.close();
  }

  // The page in a 640 x 480 frame of another page: 1:1, nothing cut.
  const host = await newPage(context);
  await host.setViewport({ width: 900, height: 700 });
  await host.setContent(`<iframe src="${url}" width="640" height="480" style="border: 0"></iframe>`);
  const frame = await (await host.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => document.body && document.body.dataset.state === 'running', Wait);
  const inFrame = await frame.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, scrolls: document.documentElement.scrollHeight > innerHeight };
  });
  expect(inFrame.x === 0 && inFrame.y === 0 && inFrame.w === 640 && inFrame.h === 480 && !inFrame.scrolls,
    'in a 640 x 480 iframe: the canvas 1:1 at (0, 0), nothing cut', JSON.stringify(inFrame));
  await host.close();
  await embedFocus(context);
  await context.close();
}

// An embedded game leaves the host page its focus and its arrow keys until
// the player clicks into it: "Click to play" shows, the host page scrolls
// under the arrows, and a click on the game gives the game the keys.
async function embedFocus(context) {
  const host = await newPage(context);
  await host.setViewport({ width: 900, height: 700 });
  await host.setContent(`<iframe src="${url}" width="640" height="480" style="border: 0"></iframe><div style="height: 3000px"></div>`);
  const frame = await (await host.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => document.body && document.body.dataset.state === 'running', Wait);
  await sleep(500);
  const before = await frame.evaluate(() => ({
    focused: document.hasFocus(), click: document.getElementById('click').classList.contains('shown'),
  }));
  const hostHas = await host.evaluate(() => document.activeElement === document.body && document.hasFocus());
  expect(!before.focused && hostHas && before.click, 'embedded: the game leaves the host page its focus and shows "Click to play"',
    JSON.stringify({ ...before, hostHas }));
  await host.keyboard.press('ArrowDown');
  await sleep(300);
  const scrolled = await host.evaluate(() => window.scrollY);
  expect(scrolled > 0, 'embedded: the host page\'s arrow keys scroll the host page', `scrollY ${scrolled}`);
  await host.evaluate(() => window.scrollTo(0, 0));
  await sleep(200);
  await frame.click(before.click ? '#click' : '#canvas');
  const after = await frame.evaluate(() => ({
    focused: document.activeElement === document.getElementById('canvas') && document.hasFocus(),
    click: document.getElementById('click').classList.contains('shown'),
  }));
  const still = await canvasPixels(frame);
  await host.keyboard.down('ArrowRight');
  await sleep(600);
  await host.keyboard.up('ArrowRight');
  const moved = !still.equals(await canvasPixels(frame));
  const hostStill = await host.evaluate(() => window.scrollX === 0 && window.scrollY === 0);
  expect(after.focused && !after.click && moved && hostStill, 'embedded: a click on it gives the game the keys',
    JSON.stringify({ ...after, moved, hostStill }));
  await host.close();
}

// A second visit with the network gone plays from the offline copy, and
// Chromium has nothing against installing the page as an app. The maker
// page is no part of the first visit's copy; once opened, it is, and opens
// with the network gone too. "Gone" is the site's folder moved away from the
// server, as well as the browser offline: whatever shows came from the copy.
async function offlineAndInstallable(browser, sitesDir) {
  // The browser's own profile: Chromium installs nothing from an incognito one.
  const context = browser.defaultBrowserContext();
  const folder = `offline-${form}`, siteUrl = new URL(`../${folder}/`, url).href;
  const listed = /const Apart = (\{[^}]*\});/.exec(readFileSync(join(sitesDir, folder, 'sw.js'), 'utf8'));
  const apart = Object.keys(JSON.parse(listed ? listed[1] : '{}'));
  const kept = (page) => page.evaluate(async (names) => {
    const held = await Promise.all(names.map(async (n) => !!(await caches.match(n))));
    return names.filter((_, i) => held[i]);
  }, apart);
  const page = await newPage(context);
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(siteUrl);
  await page.waitForFunction(() => document.body.dataset.offline === 'ready', Wait);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expect(installabilityErrors.length === 0, 'Chromium reports no installability errors', JSON.stringify(installabilityErrors));
  expect(apart.includes('maker.html') && (await kept(page)).length === 0, 'the first visit keeps none of the maker\'s files',
    `kept ${JSON.stringify(await kept(page))} of ${JSON.stringify(apart)}`);
  await page.goto(`${siteUrl}maker.html`);
  await page.waitForFunction(() => document.body.dataset.state === 'empty', Wait);
  await page.waitForFunction(async (n) => (await Promise.all(n.map((x) => caches.match(x)))).every(Boolean), Wait,
    [...apart, 'sw.js']).catch(() => null);
  const keptAll = await kept(page);
  expect(keptAll.length === apart.length, 'once opened, the maker\'s files are in the offline copy', `kept ${JSON.stringify(keptAll)}`);
  const siteWorker = readFileSync(join(sitesDir, folder, 'sw.js'), 'utf8');
  renameSync(join(sitesDir, folder), join(sitesDir, `${folder}-gone`));
  try {
    await page.setOfflineMode(true);
    await page.goto(siteUrl);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
    const state = await page.evaluate(() => document.body.dataset.state);
    expect(state === 'running', 'a visit with the network off plays', `state "${state}"`);
    await Promise.all([page.waitForNavigation(), page.click('#maker-link')]);
    const maker = await page.waitForFunction(() => document.body.dataset.state === 'empty', Wait).then(() => true, () => false);
    expect(maker, 'with the network off, "Make your own world" opens the maker', 'it did not open');
    // The maker makes its sites from the site's own sw.js, kept with its files.
    const worker = await page.evaluate(async () => {
      try {
        const r = await fetch('sw.js', { cache: 'no-cache' });
        return r.ok ? await r.text() : `status ${r.status}`;
      } catch (error) {
        return String(error);
      }
    });
    expect(worker === siteWorker, 'with the network off, the maker has the site\'s own sw.js to make sites with',
      worker.slice(0, 200));
  } finally {
    await page.setOfflineMode(false);
    renameSync(join(sitesDir, `${folder}-gone`), join(sitesDir, folder));
  }
  await page.close();
}

// visit that finds it changed the cache is the new one's alone, and plays.
async function rebuiltSite(browser, sitesDir) {
  const context = browser.defaultBrowserContext();
  const folder = `rebuilt-${form}`, rebuiltUrl = new URL(`../${folder}/`, url).href;
  const version = (f) => /const Version = '([0-9a-f]+)'/.exec(readFileSync(join(sitesDir, f, 'sw.js'), 'utf8'))[1];
  // This site's copies: a cache name holds the site's folder and its version.
  const prefix = `wendrake:${new URL(rebuiltUrl).pathname}:`;
  const caches = (page) => page.evaluate(async (p) => (await caches.keys()).filter((n) => n.startsWith(p)), prefix);
  const page = await newPage(context);
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(rebuiltUrl);
  await page.waitForFunction(() => document.body.dataset.offline === 'ready', Wait);
  const old = version(folder), next = version(`${folder}-next`);
  expect(old !== next, 'a changed world gives the site a new version', `both ${old}`);
  expect((await caches(page)).includes(prefix + old), 'the first visit keeps the site in its cache', JSON.stringify(await caches(page)));
  const others = await page.evaluate(async (p) => (await caches.keys()).filter((n) => !n.startsWith(p)), prefix);
  renameSync(join(sitesDir, folder), join(sitesDir, `${folder}-old`));
  renameSync(join(sitesDir, `${folder}-next`), join(sitesDir, folder));
  await page.reload();
  await page.waitForFunction(async (p, want) => JSON.stringify((await caches.keys()).filter((n) => n.startsWith(p))) ===
    JSON.stringify([want]), Wait, prefix, prefix + next).catch(() => null);
  const now = await caches(page);
  expect(now.length === 1 && now[0] === prefix + next, 'after the visit that finds it rebuilt, only the new copy is cached',
    JSON.stringify(now));
  const othersNow = await page.evaluate(async (p) => (await caches.keys()).filter((n) => !n.startsWith(p)), prefix);
  expect(others.length > 0 && JSON.stringify(othersNow) === JSON.stringify(others),
    'the offline copies of the other sites on the same host are left alone', `${JSON.stringify(others)} then ${JSON.stringify(othersNow)}`);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  expect(await page.evaluate(() => document.body.dataset.state) === 'running', 'the rebuilt site plays', 'it does not');
  await page.close();
}

// Opened from disk the page says it must be served, as before.
async function fromFile(browser, sitesDir) {
  const page = await newPage(browser);
  await page.goto(`file://${join(sitesDir, 'game', 'index.html')}`);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', Wait);
  const words = await page.evaluate(() => document.getElementById('failed').innerText);
  expect(/opened from a file/.test(words), 'opened from a file: the page says to serve it', JSON.stringify(words));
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
  console.log('touch:');
  await touchPlay(browser);
  await smallTouch(browser);
  console.log('gamepads:');
  await gamepadPlay(browser);
  console.log('window sizes:');
  await windowSizes(browser);
  console.log('offline and installable:');
  await offlineAndInstallable(browser, join(out, 'sites'));
  await rebuiltSite(browser, join(out, 'sites'));
  await fromFile(browser, join(out, 'sites'));
  console.log('sites that cannot play:');
  await failedStart(browser);
  await failedFile(browser);
  await missingWorld(browser);
  await hostileWorlds(browser);
} catch (error) {
  fail(`the test itself stopped: ${error.stack}`);
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
