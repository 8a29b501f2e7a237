// maker-history.js -- the paint on an imported world: which world tiles are painted blocking or walkable, made in whole strokes that undo and redo as one.

// Strokes kept for undo; older ones can no longer be undone.
const KeptStrokes = 500;

// Tiles are world tile numbers (row * side + column); a paint is 'blocks' or
// 'walkable', and a tile without one is as imported.
export class Edits {
  constructor() {
    this.paints = new Map();
    this.done = [];    // strokes, each a Map tile -> [paint before, paint after]
    this.undone = [];
    this.stroke = null;
  }

  get size() { return this.paints.size; }
  paintOf(tile) { return this.paints.get(tile) || null; }
  canUndo() { return this.done.length > 0; }
  canRedo() { return this.undone.length > 0; }

  begin() { this.stroke = new Map(); }
  // `paint` on `tile` within the stroke begun (null: as imported); whether it changed.
  set(tile, paint) {
    const before = this.paintOf(tile);
    if (!this.stroke) return false;
    if (before === paint) return false;
    const was = this.stroke.get(tile);
    this.stroke.set(tile, [was ? was[0] : before, paint]);
    this.apply(tile, paint);
    return true;
  }
  // The stroke's changed tiles; a stroke that changed nothing leaves no step to undo.
  end() {
    const stroke = this.stroke;
    this.stroke = null;
    if (!stroke) return [];  // cleared meanwhile: another import
    for (const [tile, [before, after]] of stroke) if (before === after) stroke.delete(tile);
    if (!stroke.size) return [];
    this.done.push(stroke);
    if (this.done.length > KeptStrokes) this.done.shift();
    this.undone = [];
    return [...stroke.keys()];
  }
  // The stroke begun, taken back (a second finger came down: a pinch, not paint).
  cancel() {
    const stroke = this.stroke;
    this.stroke = null;
    if (!stroke) return [];
    for (const [tile, [before]] of stroke) this.apply(tile, before);
    return [...stroke.keys()];
  }
  undo() { return this.step(this.done, this.undone, 0); }
  redo() { return this.step(this.undone, this.done, 1); }

  // Every painted tile, in tile order: [[tile, paint], ...].
  entries() { return [...this.paints].sort((a, b) => a[0] - b[0]); }
  // `entries` painted over what there is, as one stroke (edits kept from before).
  paintAll(entries) {
    this.begin();
    for (const [tile, paint] of entries) this.set(tile, paint);
    return this.end();
  }
  // Everything forgotten: a new import.
  clear() {
    this.paints.clear();
    this.done = [];
    this.undone = [];
    this.stroke = null;
  }

  apply(tile, paint) {
    if (paint) this.paints.set(tile, paint); else this.paints.delete(tile);
  }
  step(from, to, side) {
    const stroke = from.pop();
    if (!stroke) return null;
    for (const [tile, pair] of stroke) this.apply(tile, pair[side]);
    to.push(stroke);
    return [...stroke.keys()];
  }
}
