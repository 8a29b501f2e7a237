// makermaps.mjs -- the Tiled maps the maker page's browser test gives the page: a layered base64 + zlib map with an external tileset and a PNG image, and the maps the importer refuses.
//
// Usage: node tests/web/makermaps.mjs FOLDER   writes FOLDER/good/, FOLDER/big/, FOLDER/bad/
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateSync } from 'node:zlib';

const TileSize = 16;  // pixels

// CRC-32 of PNG chunks.
const table = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = table[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
// An 8-bit RGBA PNG of w x h pixels, colour(x, y) -> [r, g, b, a].
export function png(w, h, colour) {
  const raw = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) raw.set(colour(x, y), y * (w * 4 + 1) + 1 + x * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// The tileset: 4 x 2 tiles of 16 pixels. Tile 0 grass, 1 a wall (kind 2),
// 2 sand, 3 a flower with see-through corners, the rest shades.
function tileColour(x, y) {
  const tile = Math.floor(x / TileSize) + 4 * Math.floor(y / TileSize), u = x % TileSize, v = y % TileSize;
  if (tile === 0) return [40 + (u * 3 + v * 5) % 20, 140, 50, 255];
  if (tile === 1) return [110 + (u % 8 < 1 || v % 8 < 1 ? 40 : 0), 100, 95, 255];
  if (tile === 2) return [200, 180, 120, 255];
  if (tile === 3) return (u - 8) ** 2 + (v - 8) ** 2 < 20 ? [230, 80, 160, 255] : [0, 0, 0, 0];
  return [30 * tile, 20 * tile, 60, 255];
}
export const Tileset = '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<tileset version="1.10" name="beach" tilewidth="16" tileheight="16" tilecount="8" columns="4">\n' +
  ' <image source="beach.png" width="64" height="32"/>\n' +
  ' <tile id="1"><properties><property name="kind" type="int" value="2"/></properties></tile>\n' +
  '</tileset>\n';

function base64Zlib(gids) {
  const bytes = Buffer.alloc(gids.length * 4);
  gids.forEach((g, i) => bytes.writeUInt32LE(g >>> 0, i * 4));
  return deflateSync(bytes).toString('base64');
}

// The layers of a w x h island: "ground" (grass, walled round, a wall
// across at x = 30 with a gap of two tiles, narrower than the player) and
// "deco" (flowers, some flipped) over it.
export function islandLayers(w, h) {
  const ground = [], deco = [];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const wall = x === 0 || y === 0 || x === w - 1 || y === h - 1 || (x === 30 && y !== 24 && y !== 25);
      ground.push(wall ? 2 : (x + y) % 9 === 0 ? 3 : 1);
      deco.push(!wall && x % 7 === 3 && y % 5 === 2 ? (4 | (x % 2 ? 0x80000000 : 0)) : 0);
    }
  }
  return { ground, deco };
}

export function islandTmx(w, h, options = {}) {
  const { ground, deco } = islandLayers(w, h);
  const tileSize = options.tileSize || TileSize;
  const data = options.data || base64Zlib(ground);
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
    `<map version="1.10" orientation="orthogonal" renderorder="right-down" width="${w}" height="${h}" ` +
    `tilewidth="${tileSize}" tileheight="${tileSize}" infinite="0">\n` +
    ' <tileset firstgid="1" source="beach.tsx"/>\n' +
    ` <layer id="1" name="ground" width="${w}" height="${h}">\n  <data encoding="base64" compression="zlib">${data}</data>\n </layer>\n` +
    ` <layer id="2" name="deco" width="${w}" height="${h}">\n  <data encoding="base64" compression="zlib">${base64Zlib(deco)}</data>\n </layer>\n` +
    ' <objectgroup id="3" name="things"><object id="1" name="start" x="320" y="240"><point/></object></objectgroup>\n' +
    '</map>\n';
}

export const Good = { w: 60, h: 50 };
export const Big = { w: 400, h: 400 };

// An island of w x h tiles with its tileset and image in `folder`: the maps
// the maker's benchmark gives the page.
export function writeIsland(folder, w, h) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'island.tmx'), islandTmx(w, h));
  writeFileSync(join(folder, 'beach.tsx'), Tileset);
  writeFileSync(join(folder, 'beach.png'), png(64, 32, tileColour));
}

export function writeMaps(folder) {
  const tiles = png(64, 32, tileColour);
  const write = (sub, name, data) => {
    mkdirSync(join(folder, sub), { recursive: true });
    writeFileSync(join(folder, sub, name), data);
  };
  for (const [sub, size] of [['good', Good], ['big', Big]]) {
    write(sub, 'island.tmx', islandTmx(size.w, size.h));
    write(sub, 'beach.tsx', Tileset);
    write(sub, 'beach.png', tiles);
  }
  // What the importer refuses: tiles of 32 pixels, a map cut short, a layer
  // whose zlib data unpacks to 64 MB (far more than its 3000 cells).
  write('bad', 'beach.tsx', Tileset);
  write('bad', 'beach.png', tiles);
  write('bad', 'wide.tmx', islandTmx(Good.w, Good.h, { tileSize: 32 }));
  const whole = islandTmx(Good.w, Good.h);
  write('bad', 'cut.tmx', whole.slice(0, Math.floor(whole.length / 2)));
  write('bad', 'bomb.tmx', islandTmx(Good.w, Good.h, { data: deflateSync(Buffer.alloc(64 << 20), { level: 9 }).toString('base64') }));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error('usage: node tests/web/makermaps.mjs FOLDER');
    process.exit(2);
  }
  writeMaps(process.argv[2]);
}
