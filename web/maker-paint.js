// maker-paint.js -- the three paints (blocks, walkable, as imported): the buttons that choose one, what each does to a world tile, which tiles may be painted, and the tiles a stroke passes over.

export const TilePixels = 16;  // world pixels per world tile side
export const Kind = { Empty: 0, Ground: 1, Blocking: 2 };  // the game's kinds, as the worker gives them

// The paint a tile is left with when `paint` goes over it, given the kind
// the import gave it: null where the tile is then as imported (painting
// blocks on a blocking tile, or walkable on one that does not block, changes
// nothing, and so is no edit).
export function paintAfter(paint, importedKind) {
  if (paint === 'blocks') return importedKind === Kind.Blocking ? null : 'blocks';
  if (paint === 'walkable') return importedKind === Kind.Blocking ? 'walkable' : null;
  return null;
}

// Where paint may go, in world tiles: the Tiled map's own cells (`map`, {
// left, top, width, height } from the importer's record), but not the
// world's outermost ring, which always blocks, whatever is painted there.
export function paintable(col, row, side, map) {
  if (col <= 0 || row <= 0 || col >= side - 1 || row >= side - 1) return false;
  return !map || (col >= map.left && row >= map.top && col < map.left + map.width && row < map.top + map.height);
}

// Every world tile the segment from world pixel (x0, y0) to (x1, y1) passes
// over, in order, as [column, row]: a fast stroke skips no tile.
export function tilesAlong(x0, y0, x1, y1) {
  let col = Math.floor(x0 / TilePixels), row = Math.floor(y0 / TilePixels);
  const endCol = Math.floor(x1 / TilePixels), endRow = Math.floor(y1 / TilePixels);
  const tiles = [[col, row]];
  const dx = x1 - x0, dy = y1 - y0, stepX = Math.sign(dx), stepY = Math.sign(dy);
  // How far along the segment (0 to 1) the next column and row edge lie, and the step between edges.
  let nextX = dx ? (stepX > 0 ? (col + 1) * TilePixels - x0 : x0 - col * TilePixels) / Math.abs(dx) : Infinity;
  let nextY = dy ? (stepY > 0 ? (row + 1) * TilePixels - y0 : y0 - row * TilePixels) / Math.abs(dy) : Infinity;
  const stepAlongX = dx ? TilePixels / Math.abs(dx) : Infinity, stepAlongY = dy ? TilePixels / Math.abs(dy) : Infinity;
  for (let n = Math.abs(endCol - col) + Math.abs(endRow - row); n > 0; n--) {
    if (nextX < nextY) { col += stepX; nextX += stepAlongX; } else { row += stepY; nextY += stepAlongY; }
    tiles.push([col, row]);
  }
  return tiles;
}

// The buttons [data-paint]: one chosen at a time (aria-pressed), or none; a
// second press on the chosen one puts it down again.
export class PaintButtons {
  constructor(buttons, onChange) {
    this.buttons = buttons;
    this.chosen = null;
    this.onChange = onChange;
    buttons.forEach((b) => b.addEventListener('click', () => this.choose(this.chosen === b.dataset.paint ? null : b.dataset.paint)));
    this.choose(null);
  }
  choose(paint) {
    this.chosen = paint;
    this.buttons.forEach((b) => b.setAttribute('aria-pressed', String(b.dataset.paint === paint)));
    this.onChange(paint);
  }
  enable(on) { this.buttons.forEach((b) => { b.disabled = !on; }); }
}
