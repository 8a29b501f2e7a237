// screenshot-page.mjs -- the game's page in headless Chromium, the ninja walked from the start onto the bridge, as a PNG (scripts/screenshot-page.sh runs it).
//
// Usage: node scripts/screenshot-page.mjs SITE-URL OUT.png
import { launch, sleep } from '../tests/web/browser.mjs';

const [url, out] = process.argv.slice(2);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 760, height: 560 });
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 120000 });
  // Held times as in the desktop screenshot: at full speed the ninja covers
  // about 288 pixels a second.
  await sleep(500);
  await page.keyboard.down('ArrowDown');
  await sleep(Number(process.env.WALK_SOUTH || 3800));
  await page.keyboard.up('ArrowDown');
  await sleep(500);
  await page.keyboard.down('ArrowRight');
  await sleep(Number(process.env.WALK_EAST || 2300));
  await page.screenshot({ path: out });
  await page.keyboard.up('ArrowRight');
} finally {
  await browser.close();
}
