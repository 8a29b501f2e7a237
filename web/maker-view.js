// maker-view.js -- which part of the world the picture shows and how large: the whole world at first, zoomed about a point (buttons, wheel, pinch), moved by dragging, framed on a tile; told on the picture's data-origin-x, data-origin-y and data-scale.

// CSS pixels per world pixel at most: a tile 128 CSS pixels a side.
const MaxScale = 8;
// How far out the view may zoom, against the scale that shows the whole world.
const MinOfFit = 0.5;
// A framed tile is shown with about this many tiles across the picture.
const FramedTiles = 24;

// World pixels throughout, but for the picture's own CSS pixels (client
// coordinates less its top-left corner) where said.
export class View {
  constructor(element, onChange) {
    this.element = element;
    this.onChange = onChange;
    this.worldPixels = 0;
    this.originX = 0;  // the world pixel at the picture's top-left corner
    this.originY = 0;
    this.scale = 1;    // CSS pixels per world pixel
  }

  // The picture's size in CSS pixels.
  size() { return { width: this.element.clientWidth || 1, height: this.element.clientHeight || 1 }; }
  fitScale() {
    const { width, height } = this.size();
    return this.worldPixels ? Math.min(width, height) / this.worldPixels : 1;
  }

  // A new world: shown whole, centred.
  show(worldPixels) {
    this.worldPixels = worldPixels;
    this.fit();
  }
  fit() {
    const { width, height } = this.size();
    this.scale = this.fitScale();
    this.originX = (this.worldPixels - width / this.scale) / 2;
    this.originY = (this.worldPixels - height / this.scale) / 2;
    this.publish();
  }

  // The world pixel under the client point (clientX, clientY).
  toWorld(clientX, clientY) {
    const box = this.element.getBoundingClientRect();
    return { x: this.originX + (clientX - box.left) / this.scale, y: this.originY + (clientY - box.top) / this.scale };
  }
  // `factor` times larger, keeping the world pixel under the client point where it is.
  zoomAt(factor, clientX, clientY) {
    const at = this.toWorld(clientX, clientY);
    const scale = Math.min(MaxScale, Math.max(this.fitScale() * MinOfFit, this.scale * factor));
    const box = this.element.getBoundingClientRect();
    this.scale = scale;
    this.originX = at.x - (clientX - box.left) / scale;
    this.originY = at.y - (clientY - box.top) / scale;
    this.publish();
  }
  zoomAtCentre(factor) {
    const box = this.element.getBoundingClientRect();
    this.zoomAt(factor, box.left + box.width / 2, box.top + box.height / 2);
  }
  // Moved with the pointer: the world follows a drag of (dx, dy) CSS pixels.
  panBy(dx, dy) {
    this.originX -= dx / this.scale;
    this.originY -= dy / this.scale;
    this.publish();
  }
  // World tile (col, row) in the middle, at least large enough to hit.
  frame(col, row, tilePixels) {
    const { width, height } = this.size();
    this.scale = Math.min(MaxScale, Math.max(this.scale, width / (FramedTiles * tilePixels)));
    this.originX = (col + 0.5) * tilePixels - width / 2 / this.scale;
    this.originY = (row + 0.5) * tilePixels - height / 2 / this.scale;
    this.publish();
  }
  // A state kept to set again (a pinch starts from one).
  state() { return { originX: this.originX, originY: this.originY, scale: this.scale }; }
  set(state) {
    this.scale = Math.min(MaxScale, Math.max(this.fitScale() * MinOfFit, state.scale));
    this.originX = state.originX;
    this.originY = state.originY;
    this.publish();
  }

  // Some of the world always stays in the picture.
  keepInSight() {
    const { width, height } = this.size(), margin = 32 / this.scale;
    this.originX = Math.min(this.worldPixels - margin, Math.max(margin - width / this.scale, this.originX));
    this.originY = Math.min(this.worldPixels - margin, Math.max(margin - height / this.scale, this.originY));
  }
  publish() {
    this.keepInSight();
    this.element.dataset.originX = String(this.originX);
    this.element.dataset.originY = String(this.originY);
    this.element.dataset.scale = String(this.scale);
    this.onChange();
  }
}

// The zoom buttons ([data-zoom="in"], "out", "whole") and the wheel.
export function viewControls(view, element, buttons) {
  buttons.forEach((b) => b.addEventListener('click', () => {
    if (b.dataset.zoom === 'whole') view.fit(); else view.zoomAtCentre(b.dataset.zoom === 'in' ? 2 : 0.5);
  }));
  element.addEventListener('wheel', (event) => {
    event.preventDefault();
    // A wheel's notch (about 100 pixels of deltaY) zooms by 1.25; a trackpad's small steps by as little.
    const lines = event.deltaMode === 1 ? event.deltaY * 33 : event.deltaMode === 2 ? event.deltaY * 400 : event.deltaY;
    view.zoomAt(Math.pow(1.25, -lines / 100), event.clientX, event.clientY);
  }, { passive: false });
}
