// maker-gestures.js -- what pointers do on the picture: with a paint chosen, one finger, the pen or the mouse's main button paints a stroke; a second finger turns it into a pinch that zooms and moves the view; without a paint, or with the mouse's other buttons or the space bar held, a drag moves the view.

// `view` a View (maker-view.js); `paint` tells the chosen paint (null for
// none); `stroke` is told { begin(), along(from, to), end(), cancel() } in
// world pixels.
export function pictureGestures(element, view, paint, stroke) {
  const down = new Map();  // pointer id -> its last client point
  let mode = null;         // 'paint', 'pan' or 'pinch'
  let pinch = null, last = null, space = false;

  const pair = () => [...down.values()];
  function startPinch() {
    const [a, b] = pair();
    pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, middle: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 },
      view: view.state() };
    pinch.at = view.toWorld(pinch.middle.x, pinch.middle.y);
  }
  // The world point that was under the fingers' middle stays under it, at the scale their spread gives.
  function movePinch() {
    const [a, b] = pair();
    const middle = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, box = element.getBoundingClientRect();
    const scale = pinch.view.scale * Math.hypot(a.x - b.x, a.y - b.y) / pinch.distance;
    view.set({ scale, originX: pinch.at.x - (middle.x - box.left) / scale, originY: pinch.at.y - (middle.y - box.top) / scale });
  }

  element.addEventListener('pointerdown', (event) => {
    if (!view.worldPixels) return;
    event.preventDefault();
    element.setPointerCapture(event.pointerId);
    down.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (down.size === 2 && event.pointerType === 'touch') {
      if (mode === 'paint') stroke.cancel();
      mode = 'pinch';
      startPinch();
      return;
    }
    if (down.size > 1) return;
    const painting = paint() && !space && (event.pointerType === 'touch' || event.button === 0);
    mode = painting ? 'paint' : 'pan';
    last = { x: event.clientX, y: event.clientY };
    if (painting) {
      stroke.begin();
      const at = view.toWorld(event.clientX, event.clientY);
      stroke.along(at, at);
    }
  });
  element.addEventListener('pointermove', (event) => {
    if (!down.has(event.pointerId)) return;
    down.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (mode === 'pinch' && down.size === 2) { movePinch(); return; }
    if (!last) return;
    // Every point the browser coalesced into this event, so that a quick stroke follows the pointer's own path.
    const points = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    for (const p of points.length ? points : [event]) {
      if (mode === 'paint') stroke.along(view.toWorld(last.x, last.y), view.toWorld(p.clientX, p.clientY));
      else if (mode === 'pan') view.panBy(p.clientX - last.x, p.clientY - last.y);
      last = { x: p.clientX, y: p.clientY };
    }
  });
  function up(event) {
    if (!down.delete(event.pointerId)) return;
    if (mode === 'paint') stroke.end();
    if (down.size === 0) mode = null;
    else if (mode === 'pinch') mode = 'done';  // the other finger lifts next: nothing more until then
    last = null;
  }
  element.addEventListener('pointerup', up);
  element.addEventListener('pointercancel', (event) => {
    if (mode === 'paint' && down.has(event.pointerId)) { stroke.cancel(); mode = null; }
    up(event);
  });
  element.addEventListener('contextmenu', (event) => event.preventDefault());
  // The space bar held: drags move the view whatever paint is chosen.
  document.addEventListener('keydown', (event) => { if (event.code === 'Space' && event.target === document.body) { space = true; event.preventDefault(); } });
  document.addEventListener('keyup', (event) => { if (event.code === 'Space') space = false; });
}
