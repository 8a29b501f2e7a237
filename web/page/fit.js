// fit.js -- the game's picture, the pad and the controls line placed and sized to fit any window.

// The game's display, pixels: platform/GDisplay.h's (as is the canvas in
// index.html); tests/platform/GDisplayTest.cpp holds both to it.
export const Width = 640;
export const Height = 480;

// The largest picture of the game that fits w x h CSS pixels: a whole
// number of device pixels per game pixel where that fills at least 75 % of
// the limiting side, else exactly the fitting scale (still nearest-neighbour
// through image-rendering). Returns the CSS size.
export function scaleToFit(w, h, ratio) {
  const fitScale = Math.min(w * ratio / Width, h * ratio / Height);
  const whole = Math.floor(fitScale);
  const scale = whole >= 1 && whole / fitScale >= 0.75 ? whole : fitScale;
  return { w: Width * scale / ratio, h: Height * scale / ratio, scale };
}

// The controls line's height at the window's width, CSS pixels: in a narrow
// window its words wrap onto more lines rather than being cut.
function barHeight(bar, W) {
  bar.hidden = false;
  bar.style.width = `${W}px`;
  bar.style.height = '';
  return bar.offsetHeight || 28;
}

// The full-screen button goes over the picture's top-right corner where the
// controls line has no room, and back into the line where it has.
function placeFullscreen(parts, corner) {
  parts.fullscreen.classList.toggle('corner', corner);
  const home = corner ? parts.stage : parts.bar;
  if (parts.fullscreen.parentNode !== home) home.appendChild(parts.fullscreen);
}

// The pad, `side` CSS pixels square at most: below the picture in a tall
// window (from `below`, its top), else over its lower left corner with its
// right edge left of the picture's middle (the player's sprite starts there).
// Its arrows are sized to the pad, so that a small one shows them whole.
function placePad(pad, side, W, H, below, picture) {
  if (below !== null) {
    side = Math.min(side, H - below - 8);
    pad.style.left = `${(W - side) / 2}px`;
    pad.style.top = `${below}px`;
  } else {
    side = Math.max(60, Math.min(side, picture.left + picture.w / 2 - 16));
    side = Math.min(side, H - 16);
    pad.style.left = '8px';
    pad.style.top = `${H - side - 8}px`;
  }
  pad.style.width = `${side}px`;
  pad.style.height = `${side}px`;
  pad.style.fontSize = `${side / 12.5}px`;
}

// Places the stage (canvas), the pad and the controls line in the window.
// The canvas is always whole in view. The line goes below the picture
// where there is room for it without making the picture smaller; otherwise
// it is hidden and the full-screen button sits over the picture's corner.
// With the pad shown: in a tall window (portrait) the pad goes below the
// picture; in a wide one over its lower left corner.
export function fit(parts) {
  const ratio = window.devicePixelRatio || 1;
  // The layout viewport: what the page is laid out in (a phone's browser
  // may widen innerWidth to whatever content overflows it).
  const W = document.documentElement.clientWidth || window.innerWidth;
  const H = document.documentElement.clientHeight || window.innerHeight;
  const padShown = !parts.pad.hidden;
  const portrait = padShown && H > W;
  const barH = barHeight(parts.bar, W);
  const padSide = portrait ? Math.min(W * 0.62, 260) : Math.min(H * 0.42, 200);
  const below = portrait ? padSide + 16 : 0;  // CSS pixels kept for the pad under the picture

  const whole = scaleToFit(W, H - below, ratio);
  const withBar = scaleToFit(W, H - below - barH - 8, ratio);
  const barFits = withBar.scale >= whole.scale - 1e-9;
  const size = barFits ? withBar : whole;
  const used = size.h + (barFits ? barH + 8 : 0) + below;
  const left = (W - size.w) / 2, top = Math.max(0, (H - used) / 2);

  const stage = parts.stage.style;
  stage.width = `${size.w}px`;
  stage.height = `${size.h}px`;
  stage.left = `${left}px`;
  stage.top = `${top}px`;

  parts.bar.hidden = !barFits;
  parts.bar.style.top = `${top + size.h + 4}px`;
  parts.bar.style.height = `${barH}px`;
  placeFullscreen(parts, !barFits);
  if (padShown) {
    const padTop = portrait ? top + size.h + (barFits ? barH + 8 : 0) + 8 : null;
    placePad(parts.pad, padSide, W, H, padTop, { left, w: size.w });
  }
}
