// keys.js -- the arrow keys: which are held and by whom (the keyboard, each finger, each gamepad), and the keyboard's own.

// SDL 1.2's numbers for the arrow keys (SDLKey in SDL_keysym.h): what the
// game's key handlers read.
export const SdlKeys = { ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276 };
export const KeyNames = Object.keys(SdlKeys);
// Older browsers name the arrow keys without "Arrow".
const KeyAliases = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown' };

// An arrow is held while any source holds it: the keyboard, a finger, a
// gamepad. send(name, pressed) is told when the whole changes.
export function Keys(send) {
  const holders = {};
  KeyNames.forEach((k) => { holders[k] = new Set(); });
  // Exactly `wanted` (an array of names) held by `source`.
  function set(source, wanted) {
    KeyNames.forEach((k) => {
      const h = holders[k], had = h.size > 0;
      if (wanted.indexOf(k) >= 0) h.add(source); else h.delete(source);
      if ((h.size > 0) !== had) send(k, h.size > 0);
    });
  }
  return {
    hold(source, key) {
      const h = holders[key];
      if (h.has(source)) return;
      h.add(source);
      if (h.size === 1) send(key, true);
    },
    release(source, key) {
      const h = holders[key];
      if (!h.delete(source)) return;
      if (h.size === 0) send(key, false);
    },
    set,
    releaseAll() {
      KeyNames.forEach((k) => {
        if (holders[k].size) { holders[k].clear(); send(k, false); }
      });
    },
    held: (key) => holders[key].size > 0,
  };
}

// The arrow keys, anywhere on the page; they never scroll it. With
// isActive, only while it says so (a page that shows the game at times).
export function attachKeyboard(keys, onArrow, isActive) {
  window.addEventListener('keydown', (event) => {
    const key = KeyAliases[event.key] || event.key;
    if (SdlKeys[key] === undefined || (isActive && !isActive())) return;
    event.preventDefault();
    if (onArrow) onArrow();
    keys.hold('keyboard', key);
  }, true);
  window.addEventListener('keyup', (event) => {
    const key = KeyAliases[event.key] || event.key;
    if (SdlKeys[key] === undefined || (isActive && !isActive())) return;
    event.preventDefault();
    keys.release('keyboard', key);
  }, true);
}
