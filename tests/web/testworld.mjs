// testworld.mjs -- the browser test's small generated world, and the 24-bit BMP writer its pictures and canvas shots go through.
//
// As a program: node tests/web/testworld.mjs FOLDER writes the world into FOLDER
// (FOLDER/Maps/test.area, its tileset and maps, FOLDER/Resource/ninja.bmp;
// the world folder's names are owned by world/GWorldLayout.h).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

export const Size = 2;           // maps per side
export const MapTiles = 40;      // tiles per map side
export const TileSize = 16;      // pixels
export const WorldPixels = Size * MapTiles * TileSize;
const WorldTiles = Size * MapTiles;
const Columns = 8, Rows = 8;     // tileset cells
const Cells = 61;                // cells the maps use: a prime, so the layout never repeats within a view
const FrameW = 64, FrameH = 75, SheetColumns = 8, SheetRows = 4;

// A bottom-up BMP of w x h pixels, rgb(x, y) giving 0xRRGGBB: 24 bits a
// pixel, or with `alpha` 32, every pixel's fourth byte that value.
export function bmp(w, h, rgb, alpha) {
  const depth = alpha === undefined ? 24 : 32;
  const rowBytes = (w * depth / 8 + 3) & ~3;
  const out = Buffer.alloc(54 + rowBytes * h);
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);          // pixel data offset
  out.writeUInt32LE(40, 14);          // info header size
  out.writeInt32LE(w, 18);
  out.writeInt32LE(h, 22);
  out.writeUInt16LE(1, 26);           // planes
  out.writeUInt16LE(depth, 28);       // bits per pixel
  out.writeUInt32LE(rowBytes * h, 34);
  for (let y = 0; y < h; y++) {
    let at = 54 + (h - 1 - y) * rowBytes;
    for (let x = 0; x < w; x++) {
      const c = rgb(x, y);
      out[at++] = c & 255;
      out[at++] = (c >> 8) & 255;
      out[at++] = (c >> 16) & 255;
      if (depth === 32) out[at++] = alpha;
    }
  }
  return out;
}

// A BMP of a canvas read back as RGBA bytes, as it shows on the page's black
// (where nothing was drawn the canvas is transparent).
export function canvasBmp(rgba, w, h) {
  return bmp(w, h, (x, y) => {
    const i = (y * w + x) * 4;
    const on = (c) => Math.round(c * rgba[i + 3] / 255);
    return (on(rgba[i]) << 16) | (on(rgba[i + 1]) << 8) | on(rgba[i + 2]);
  });
}

// Tileset cell n: its own red, and green and blue that change with every
// pixel across and down, so that a view shifted by one pixel looks different.
function tilesetColour(x, y) {
  const n = Math.floor(y / TileSize) * Columns + Math.floor(x / TileSize);
  const r = 40 + n * 3, g = 60 + (x % TileSize) * 11, b = 80 + (y % TileSize) * 9;
  return (r << 16) | (g << 8) | b;
}

// Each frame a block in its own colour, with a bar whose height tells the
// frame and a notch whose side tells the row, on black (transparent).
function sheetColour(x, y) {
  const c = Math.floor(x / FrameW), r = Math.floor(y / FrameH), fx = x % FrameW, fy = y % FrameH;
  if (fx < 12 || fx >= 52 || fy < 6 || fy >= 70) return 0;
  if (fy >= 12 && fy < 18 + c * 6 && fx >= 18 && fx < 24) return 0xf0f0f0;
  if (fy >= 50 && fy < 60 && (r % 2 ? fx >= 40 && fx < 48 : fx >= 16 && fx < 24)) return 0x101010 + r * 0x202020;
  return ((200 - r * 30) << 16) | ((40 + c * 25) << 8) | 150;
}

// The tiles: walls of blocking tiles round the world's edge and open ground
// inside. The top-left corner is a walled-off pocket of open ground, where the
// game's very first movement test looks (before the camera follows the
// player); in it, a 2 x 2 patch of empty tiles, which the game never draws, so
// that the display's black start shows there.
function cell(tx, ty) {
  const index = (tx * 7 + ty * 13) % Cells;
  if (tx <= 4 && ty <= 5) return (tx >= 2 && tx < 4 && ty >= 2 && ty < 4) ? `${index}:0` : `${index}:1`;
  if ((tx === 5 && ty <= 6) || (ty === 6 && tx <= 5)) return `${index}:2`;
  if (tx === 0 || ty === 0 || tx === WorldTiles - 1 || ty === WorldTiles - 1) return `${index}:2`;
  return `${index}:1`;
}

export function writeWorld(folder) {
  mkdirSync(join(folder, 'Maps'), { recursive: true });
  mkdirSync(join(folder, 'Resource'), { recursive: true });
  // 32 bits a pixel with a fourth byte that is not 0 or 255, as some image
  // editors save them: the game shows such a tileset opaque, and such a
  // sprite sheet's black see-through, as on the desktop.
  writeFileSync(join(folder, 'Maps', 'tiles.bmp'), bmp(Columns * TileSize, Rows * TileSize, tilesetColour, 0x40));
  writeFileSync(join(folder, 'Resource', 'ninja.bmp'), bmp(SheetColumns * FrameW, SheetRows * FrameH, sheetColour, 0x40));
  const names = [];
  for (let my = 0; my < Size; my++) {
    for (let mx = 0; mx < Size; mx++) {
      const lines = [];
      for (let y = 0; y < MapTiles; y++) {
        const row = [];
        for (let x = 0; x < MapTiles; x++) row.push(cell(mx * MapTiles + x, my * MapTiles + y));
        lines.push(row.join(' '));
      }
      const name = `./Maps/m${my}${mx}.map`;
      writeFileSync(join(folder, name), lines.join('\n') + '\n');
      names.push(name);
    }
  }
  const grid = [];
  for (let my = 0; my < Size; my++) grid.push(names.slice(my * Size, (my + 1) * Size).join(' '));
  writeFileSync(join(folder, 'Maps', 'test.area'), `./Maps/tiles.bmp\n${Size}\n${grid.join('\n')}\n`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error('usage: node tests/web/testworld.mjs FOLDER');
    process.exit(2);
  }
  writeWorld(process.argv[2]);
}
