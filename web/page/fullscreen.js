// fullscreen.js -- the full-screen button, where the browser has full screen at all.

const inFullScreen = () => document.fullscreenElement || document.webkitFullscreenElement;

// Shows `button` only where the browser can go full screen; a click puts
// `element` in full screen or takes it out, then calls after() (the page gives
// the game its keys back: the button took the focus).
export function attachFullscreen(button, element, after) {
  const can = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  button.hidden = !can;
  if (!can) return;
  button.addEventListener('click', () => {
    if (inFullScreen()) (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    else (element.requestFullscreen || element.webkitRequestFullscreen).call(element);
    if (after) after();
  });
  const label = () => { button.textContent = inFullScreen() ? 'Leave full screen' : 'Full screen'; };
  document.addEventListener('fullscreenchange', label);
  document.addEventListener('webkitfullscreenchange', label);
}
