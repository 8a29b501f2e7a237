// gamepad.js -- gamepads: the d-pad and the left stick of each, read once a frame, hold the arrows.

const StickDeadZone = 0.4;  // of the stick's full travel

// Through the Gamepad API's standard mapping: the d-pad (buttons 12 to 15)
// and the left stick (axes 0 and 1, past the dead zone) hold the arrows. Call
// once a frame with the sources the last call returned: a pad connected
// mid-game joins, one that goes away (or leaves both alone) lets go.
export function pollGamepads(keys, known) {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  const seen = new Set();
  for (let i = 0; i < (pads ? pads.length : 0); i++) {
    const pad = pads[i];
    if (!pad || pad.connected === false) continue;
    const source = `gamepad:${pad.index}`;
    seen.add(source);
    const b = pad.buttons || [], a = pad.axes || [];
    const down = (n) => !!(b[n] && (b[n].pressed || b[n].value > 0.5));
    const x = a.length > 1 ? a[0] : 0, y = a.length > 1 ? a[1] : 0;
    const arrows = [];
    if (down(12) || y < -StickDeadZone) arrows.push('ArrowUp');
    if (down(13) || y > StickDeadZone) arrows.push('ArrowDown');
    if (down(14) || x < -StickDeadZone) arrows.push('ArrowLeft');
    if (down(15) || x > StickDeadZone) arrows.push('ArrowRight');
    keys.set(source, arrows);
  }
  known.forEach((source) => { if (!seen.has(source)) keys.set(source, []); });
  return seen;
}
