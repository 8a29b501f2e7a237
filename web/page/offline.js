// offline.js -- the site's offline copy: the service worker (sw.js) that keeps the site for the next visit.

// Registers sw.js where there can be one (served over http or https, in a
// browser with service workers; never from a file: page); onReady() once the
// copy is complete.
export function keepOffline(onReady) {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => onReady())
    .catch((error) => console.debug(`no offline copy: ${error}`));
}
