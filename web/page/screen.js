// screen.js -- what the page shows over the game and says of it: the loading line, "Click to play", why it failed, and its state on document.body.dataset.

// The overlays of index.html (`get` finds an element by its id). Every change
// of state fires a "wendrake-state" event on the document at the moment it
// happens.
export function makeScreen(get) {
  const body = document.body;
  const loading = get('loading'), loadingText = get('loading-text'), loadingBar = get('loading-bar');
  const click = get('click'), failed = get('failed'), failedTitle = get('failed-title'), failedText = get('failed-text');
  const show = (overlay, shown) => overlay.classList.toggle('shown', shown);
  function setState(state) {
    body.dataset.state = state;
    document.dispatchEvent(new CustomEvent('wendrake-state', { detail: state }));
  }
  function fail(title, text) {
    failedTitle.textContent = title;
    failedText.textContent = text;
    show(loading, false);
    show(click, false);
    show(failed, true);
  }
  return {
    state: () => body.dataset.state,
    setState,
    fail,
    click,
    // "Loading…" and, once the size is known, how much of it is in.
    loading(text, loaded, total) {
      loadingText.textContent = text;
      if (total > 0) {
        loadingBar.max = total;
        loadingBar.value = loaded;
      }
      show(failed, false);
      show(loading, true);
    },
    loaded: () => show(loading, false),
    showClick: (shown) => show(click, shown),
    // The page could not load the game, or the game stopped by itself; a
    // game that already ended or failed keeps what it said.
    broken(why) {
      const state = body.dataset.state;
      if (state === 'exited' || state === 'error') return;
      fail(state === 'running' ? 'The game stopped' : 'The game could not be loaded', why);
      setState('error');
    },
  };
}
