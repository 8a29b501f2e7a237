// focus.js -- who has the keys: the canvas takes the focus as the game starts, but in a page embedded in another only once the player clicks or touches it; "Click to play" shows while a running game lacks it; losing it lets go of every held arrow.

// Whether the page is inside another page's frame (an embed), whose own
// arrow keys and focus are not the game's to take.
export function embedded() {
  try {
    return window.self !== window.top;
  } catch {
    return true;
  }
}

// Wires the focus rules: `playing()` says whether a game is running,
// `letGo()` lets go of every held arrow, `screen` shows "Click to play".
// Returns { focusGame() (give the canvas the focus), update() (show or hide
// "Click to play"), started() (what a game does as it starts) }.
export function attachFocus({ canvas, stage, screen, playing, letGo }) {
  function update() {
    screen.showClick(playing() && (document.activeElement !== canvas || !document.hasFocus()));
  }
  function focusGame() {
    canvas.focus({ preventScroll: true });
    update();
  }
  screen.click.addEventListener('click', focusGame);
  canvas.addEventListener('focus', update);
  window.addEventListener('focus', update);
  // Losing the focus lets go of every held arrow, as a desktop window does:
  // the ninja never walks on by itself.
  window.addEventListener('blur', () => { letGo(); update(); });
  canvas.addEventListener('blur', () => { letGo(); update(); });
  document.addEventListener('visibilitychange', () => { if (document.hidden) letGo(); });
  stage.addEventListener('touchstart', (event) => {
    // A tap on "Click to play" or on the full-screen button is a click.
    if (event.target === screen.click || (event.target.closest && event.target.closest('button'))) return;
    event.preventDefault();
    if (playing() && document.activeElement !== canvas) focusGame();
  }, { passive: false });
  return {
    focusGame,
    update,
    started() {
      if (embedded()) update(); else focusGame();
    },
  };
}
