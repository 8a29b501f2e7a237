// maker-picture.js -- the picture of the world on the page: a canvas no larger than it shows, filled with what the worker draws for the view, the last picture moved and scaled at once while the next is drawn, the paint marked over it and a finding's tile framed.
import { TilePixels } from './maker-paint.js';

// Device pixels per CSS pixel at most: sharper is more than a screen shows.
const MaxRatio = 2;
// The marks of each paint: a hatch over the tile, unlike the reach's blue tint.
const Marks = { blocks: ['rgba(255, 70, 40, 0.75)', 'rgba(120, 0, 0, 0.35)'], walkable: ['rgba(90, 255, 120, 0.8)', 'rgba(0, 90, 30, 0.3)'] };

function hatch(paint) {
  const tile = document.createElement('canvas');
  tile.width = tile.height = 8;
  const g = tile.getContext('2d');
  const [line, ground] = Marks[paint];
  g.fillStyle = ground;
  g.fillRect(0, 0, 8, 8);
  g.strokeStyle = line;
  g.lineWidth = 2;
  g.beginPath();
  // Blocks slant one way, walkable the other.
  if (paint === 'blocks') { g.moveTo(-2, 10); g.lineTo(10, -2); g.moveTo(6, 10); g.lineTo(10, 6); g.moveTo(-2, 2); g.lineTo(2, -2); } else { g.moveTo(-2, -2); g.lineTo(10, 10); g.moveTo(-2, 6); g.lineTo(2, 10); g.moveTo(6, -2); g.lineTo(10, 2); }
  g.stroke();
  return tile;
}

export class Picture {
  // `ask(params)` has the worker draw params = { left, top, step, width, height }.
  constructor({ canvas, marks, marker, view, ask }) {
    Object.assign(this, { canvas, marks, marker, view, ask });
    this.context = canvas.getContext('2d');
    this.marksContext = marks.getContext('2d');
    this.last = null;     // { bitmap, params } of the picture shown
    this.pointed = null;  // the framed tile, { x, y }
    this.patterns = null;
  }

  ratio() { return Math.min(MaxRatio, window.devicePixelRatio || 1); }
  // The canvases as large as they are shown, in device pixels.
  layout() {
    const r = this.ratio(), w = Math.max(1, Math.round(this.canvas.clientWidth * r)), h = Math.max(1, Math.round(this.canvas.clientHeight * r));
    for (const c of [this.canvas, this.marks]) {
      if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    }
  }
  // What the view needs now; the picture shown is moved to fit it meanwhile.
  want(extra) {
    this.layout();
    const step = 1 / (this.view.scale * this.ratio());
    const params = { left: this.view.originX, top: this.view.originY, step, width: this.canvas.width, height: this.canvas.height, ...extra };
    this.stale();
    this.ask(params);
    return params;
  }
  // The last picture, moved and scaled to the view as it is now (nearest neighbour).
  stale() {
    const g = this.context;
    if (!this.last) return;
    const old = this.last.params, step = 1 / (this.view.scale * this.ratio());
    g.clearRect(0, 0, this.canvas.width, this.canvas.height);
    g.imageSmoothingEnabled = false;
    g.drawImage(this.last.bitmap, (old.left - this.view.originX) / step, (old.top - this.view.originY) / step,
      old.width * old.step / step, old.height * old.step / step);
  }
  // The worker's picture for `params` ({ width, height, pixels }).
  arrived(message, params) {
    if (!message.pixels) return false;
    const image = new ImageData(new Uint8ClampedArray(message.pixels.buffer), message.width, message.height);
    if (this.canvas.width === message.width && this.canvas.height === message.height) this.context.putImageData(image, 0, 0);
    createImageBitmap(image).then((bitmap) => {
      if (this.last) this.last.bitmap.close();
      this.last = { bitmap, params };
      if (this.canvas.width !== message.width || this.canvas.height !== message.height) this.stale();
    });
    return true;
  }
  forget() {
    if (this.last) this.last.bitmap.close();
    this.last = null;
    this.context.clearRect(0, 0, this.canvas.width, this.canvas.height);
  }

  // The paint over the picture: `paints` a Map of world tile -> paint, on a world `side` tiles a side.
  drawMarks(paints, side) {
    const g = this.marksContext, r = this.ratio(), s = this.view.scale * r, size = TilePixels * s;
    if (!this.patterns) this.patterns = { blocks: g.createPattern(hatch('blocks'), 'repeat'), walkable: g.createPattern(hatch('walkable'), 'repeat') };
    g.clearRect(0, 0, this.marks.width, this.marks.height);
    for (const [tile, paint] of paints) {
      const x = ((tile % side) * TilePixels - this.view.originX) * s, y = (Math.floor(tile / side) * TilePixels - this.view.originY) * s;
      if (x + size < 0 || y + size < 0 || x > this.marks.width || y > this.marks.height) continue;
      g.fillStyle = this.patterns[paint];
      g.fillRect(x, y, Math.max(size, 1), Math.max(size, 1));
    }
    this.placeMarker();
  }

  // A finding's tile, framed.
  point(tile) {
    this.pointed = tile;
    this.placeMarker();
  }
  placeMarker() {
    const m = this.marker, tile = this.pointed;
    if (!tile) { m.hidden = true; return; }
    const s = this.view.scale, side = Math.max(8, TilePixels * s);
    const cx = ((tile.x + 0.5) * TilePixels - this.view.originX) * s, cy = ((tile.y + 0.5) * TilePixels - this.view.originY) * s;
    m.style.left = (this.canvas.offsetLeft + cx - side / 2) + 'px';
    m.style.top = (this.canvas.offsetTop + cy - side / 2) + 'px';
    m.style.width = m.style.height = side + 'px';
    m.dataset.tileX = tile.x;
    m.dataset.tileY = tile.y;
    m.hidden = false;
  }
}
