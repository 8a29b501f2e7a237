// pad.js -- the direction pad of touch screens: when it is wanted, and the arrows each finger on it holds.
import { KeyNames } from './keys.js';

// Whether the pad is wanted: on a touch screen (the main pointer coarse and
// unable to hover), or as soon as a finger touches the page. onChange(wanted)
// hears the answer at once and again at each change.
export function watchTouch(onChange) {
  const query = window.matchMedia ? window.matchMedia('(hover: none) and (pointer: coarse)') : null;
  if (query && query.addEventListener) query.addEventListener('change', () => onChange(query.matches));
  window.addEventListener('touchstart', () => onChange(true), { passive: true, capture: true });
  onChange(!!(query && query.matches));
}

// The arrows a pointer at (clientX, clientY) holds on a pad with bounding
// box r: those of the eighth of the circle it is in, seen from the pad's
// middle; none in the middle; null off the pad.
function arrowsAt(r, clientX, clientY) {
  const x = (clientX - r.left) / r.width * 2 - 1, y = (clientY - r.top) / r.height * 2 - 1;
  if (x < -1 || x > 1 || y < -1 || y > 1) return null;
  if (x * x + y * y < 0.22 * 0.22) return [];
  const eighth = Math.round(Math.atan2(y, x) / (Math.PI / 4));  // 0 right, 2 down, -2 up, +-4 left
  return [['ArrowRight'], ['ArrowRight', 'ArrowDown'], ['ArrowDown'], ['ArrowLeft', 'ArrowDown'],
    ['ArrowLeft'], ['ArrowLeft', 'ArrowUp'], ['ArrowUp'], ['ArrowRight', 'ArrowUp']][(eighth + 8) % 8];
}

// The direction pad: each finger (or the mouse) on it holds the arrows of
// the eighth of the circle it is in: straight up, down, left, right, or the
// two of a diagonal between them. A finger that slides to another eighth
// changes its arrows; one that lifts, slides off the pad or is cancelled lets
// go of them. Returns { releaseAll() }.
export function attachPad(pad, keys) {
  const fingers = new Map();  // pointerId -> the arrows it holds
  function show() {
    KeyNames.forEach((k) => {
      const b = pad.querySelector(`[data-key="${k}"]`);
      let mine = false;
      fingers.forEach((arrows) => { if (arrows.indexOf(k) >= 0) mine = true; });
      if (b) b.classList.toggle('held', mine);
    });
  }
  function update(event) {
    const arrows = arrowsAt(pad.getBoundingClientRect(), event.clientX, event.clientY) || [];
    fingers.set(event.pointerId, arrows);
    keys.set(`pointer:${event.pointerId}`, arrows);
    show();
  }
  function lift(event) {
    if (!fingers.has(event.pointerId)) return;
    fingers.delete(event.pointerId);
    keys.set(`pointer:${event.pointerId}`, []);
    show();
  }
  pad.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (pad.setPointerCapture) pad.setPointerCapture(event.pointerId);
    update(event);
  });
  pad.addEventListener('pointermove', (event) => {
    if (fingers.has(event.pointerId)) { event.preventDefault(); update(event); }
  });
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach((name) => pad.addEventListener(name, lift));
  // No scrolling, zooming, selecting or menu from the pad.
  ['touchstart', 'touchmove', 'touchend', 'contextmenu', 'selectstart', 'dblclick'].forEach((name) => {
    pad.addEventListener(name, (event) => event.preventDefault(), { passive: false });
  });
  return {
    releaseAll() {
      fingers.forEach((_, id) => keys.set(`pointer:${id}`, []));
      fingers.clear();
      show();
    },
  };
}
