// page.js -- runs the game on a page: the world's download, the game's start on a canvas, keys, the touch pad, gamepads, sizing, full screen, the offline copy and the page's state.
//
// WendrakePage is what another page of the site can reuse:
//   loadWorld(url, onProgress)  the packed world (world.data) as a Map of
//                               "Maps/test.area"-style paths to bytes
//   startGame({ canvas, files, onFrame, onExit, onAbort })
//                               the game (wendrake.js, loaded by the page) on
//                               those files, drawing on `canvas`; resolves to
//                               { key(name, pressed), stop(), openedLast() }
//   Keys(send)                  which arrow keys are held, by whom (keyboard,
//                               each finger, each gamepad); `send(name, pressed)`
//                               hears each change of the whole
//   attachKeyboard, attachPad, pollGamepads, fit, attachFullscreen
//                               the controls and the sizing of the game page
//   playOnPage()                all of it wired to index.html's elements
//
// The page's state, for tests and for pages that embed this one, is on
// document.body.dataset:
//   state     "loading" until the first frame is on the canvas, then "running";
//             "exited" once the game has ended, with exitCode holding its
//             status as the desktop game's would be (0, or 255 when start-up
//             failed); "error" when the page could not load the game at all,
//             or the game stopped by itself (its runtime aborted).
//   exitCode  see above.
//   failedFile  once exited with 255: the world's file the game stopped at,
//             where the page can tell.
//   firstFrameMs  milliseconds from opening the page to the first frame.
//   offline   "ready" once the site's offline copy is complete.
// Every change of state also fires a "wendrake-state" event on the document,
// at the moment it happens: a listener for "running" sees the canvas holding
// exactly the first frame. window.wendrake.frames counts the frames drawn,
// and a function set as window.wendrake.onFrame is called after each one.
'use strict';

var WendrakePage = (function () {
  var Width = 640, Height = 480;  // the game's display, pixels

  // SDL 1.2's numbers for the arrow keys (SDLKey in SDL_keysym.h): what the
  // game's key handlers read.
  var SdlKeys = { ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276 };
  var KeyNames = Object.keys(SdlKeys);
  // Older browsers name the arrow keys without "Arrow".
  var KeyAliases = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown' };

  // ---- the world ---------------------------------------------------------

  // The pack web.sh writes (scripts/pack-site.py): gzip around "WDRKWLD1", a
  // u32 file count, then per file a u16 path length, the UTF-8 path, a u32
  // size and the bytes, little-endian.
  function unpackWorld(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var magic = String.fromCharCode.apply(null, bytes.subarray(0, 8));
    if (bytes.length < 12 || magic !== 'WDRKWLD1') throw new Error('world.data is not a packed world');
    var count = view.getUint32(8, true), at = 12, files = new Map(), utf8 = new TextDecoder();
    for (var i = 0; i < count; i++) {
      if (at + 2 > bytes.length) throw new Error('world.data is cut short');
      var nameLength = view.getUint16(at, true);
      if (at + 2 + nameLength + 4 > bytes.length) throw new Error('world.data is cut short');
      var name = utf8.decode(bytes.subarray(at + 2, at + 2 + nameLength));
      var size = view.getUint32(at + 2 + nameLength, true);
      at += 2 + nameLength + 4;
      if (at + size > bytes.length) throw new Error('world.data is cut short');
      files.set(name, bytes.subarray(at, at + size));
      at += size;
    }
    return files;
  }

  // Downloads and unpacks the world, telling onProgress(loaded, total) bytes
  // as they arrive. The pack is gzip, unpacked by the browser itself; a host
  // that already undid the compression (it should not, for .data) is fine.
  function loadWorld(url, onProgress) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' did not arrive (' + response.status + ' ' + response.statusText + ')');
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], loaded = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(loaded), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(part.value);
          loaded += part.value.length;
          if (onProgress) onProgress(loaded, total);
          return next();
        });
      }
      return next();
    }).then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return unpackWorld(bytes);
      if (typeof DecompressionStream === 'undefined') {
        throw new Error('this browser cannot unpack the world (it has no DecompressionStream); a newer one can');
      }
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(stream).arrayBuffer().then(function (b) { return unpackWorld(new Uint8Array(b)); });
    });
  }

  // ---- the game ----------------------------------------------------------

  // Starts the game (WendrakeGame, from wendrake.js) on `files`, a Map of
  // world paths ("Maps/test.area") to bytes, written into its file system
  // under / before main runs; the game starts in /, so ./Maps/test.area
  // resolves as on the desktop. Each frame is put on options.canvas as one
  // picture. options.onFrame(frames), onExit(status) and onAbort(what) are
  // told as it runs.
  function startGame(options) {
    if (typeof WendrakeGame !== 'function') throw new Error('wendrake.js did not arrive');
    var context = options.canvas.getContext('2d', { alpha: false });
    var opened = null;  // the last world file the game opened, or tried to
    var frames = 0;
    var instance = null;
    var settings = {
      noExitRuntime: false,
      // The game prints nothing; what its runtime says goes to the console's
      // detailed level.
      print: function (text) { console.debug(text); },
      printErr: function (text) { console.debug(text); },
      preRun: [function (module) {
        var FS = module.FS;
        options.files.forEach(function (data, name) {
          var path = '/' + name;
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
          FS.writeFile(path, data);
        });
        // SDL's memory-only drivers (its others are not built in).
        module.ENV.SDL_VIDEODRIVER = 'dummy';
        module.ENV.SDL_AUDIODRIVER = 'dummy';
        // Which file the game opened last: when start-up fails, that is
        // the file it stopped at (it stops at the first failure). The game
        // looks at a file (stat) before it opens it, and a missing one is
        // never opened, so both count.
        function noting(call) {
          return function (path) {
            if (typeof path === 'string' && !/^\/(dev|proc|tmp)\//.test(path)) {
              var name = path.replace(/^(\.?\/)+/, '');
              opened = { name: name, exists: FS.analyzePath('/' + name).exists };
            }
            return call.apply(this, arguments);
          };
        }
        FS.open = noting(FS.open);
        FS.stat = noting(FS.stat);
      }],
      // Called by the game right after each flip (platform/GBrowser) with
      // the display as an ImageData over the game's memory.
      onFrameShown: function (image) {
        context.putImageData(image, 0, 0);
        frames++;
        if (options.onFrame) options.onFrame(frames);
      },
      onExit: function (status) { if (options.onExit) options.onExit(status & 255); },  // -1 is the desktop's 255
      onAbort: function (what) { if (options.onAbort) options.onAbort(String(what)); },
    };
    var handle = {
      // Feeds an arrow key in ("ArrowLeft", ...); false when the game is not running.
      key: function (name, pressed) {
        return SdlKeys[name] !== undefined && typeof settings._GBrowserKey === 'function' &&
          settings._GBrowserKey(SdlKeys[name], pressed ? 1 : 0) === 0;
      },
      // The game stays where it is, waiting for a frame that never comes.
      stop: function () { settings.stopped = true; },
      openedLast: function () { return opened; },
    };
    // The settings object becomes the game's Module; the game runs its first
    // frames (or fails to start) before this promise is settled.
    handle.started = WendrakeGame(settings).then(function () { return handle; });
    return handle;
  }

  // ---- who holds which key -----------------------------------------------

  // An arrow is held while any source holds it: the keyboard, a finger, a
  // gamepad. send(name, pressed) is told when the whole changes.
  function Keys(send) {
    var holders = {};
    KeyNames.forEach(function (k) { holders[k] = new Set(); });
    function set(source, wanted) {  // exactly `wanted` (an array of names) held by `source`
      KeyNames.forEach(function (k) {
        var h = holders[k], had = h.size > 0;
        if (wanted.indexOf(k) >= 0) h.add(source); else h.delete(source);
        if ((h.size > 0) !== had) send(k, h.size > 0);
      });
    }
    return {
      hold: function (source, key) {
        var h = holders[key];
        if (h.has(source)) return;
        h.add(source);
        if (h.size === 1) send(key, true);
      },
      release: function (source, key) {
        var h = holders[key];
        if (!h.delete(source)) return;
        if (h.size === 0) send(key, false);
      },
      set: set,
      releaseAll: function () {
        KeyNames.forEach(function (k) {
          if (holders[k].size) { holders[k].clear(); send(k, false); }
        });
      },
      held: function (key) { return holders[key].size > 0; },
    };
  }

  // The arrow keys, anywhere on the page; they never scroll it. With
  // isActive, only while it says so (a page that shows the game at times).
  function attachKeyboard(keys, onArrow, isActive) {
    window.addEventListener('keydown', function (event) {
      var key = KeyAliases[event.key] || event.key;
      if (SdlKeys[key] === undefined || (isActive && !isActive())) return;
      event.preventDefault();
      if (onArrow) onArrow();
      keys.hold('keyboard', key);
    }, true);
    window.addEventListener('keyup', function (event) {
      var key = KeyAliases[event.key] || event.key;
      if (SdlKeys[key] === undefined || (isActive && !isActive())) return;
      event.preventDefault();
      keys.release('keyboard', key);
    }, true);
  }

  // The direction pad: each finger (or the mouse) on it holds the arrows of
  // the eighth of the circle it is in, seen from the pad's middle: straight
  // up, down, left, right, or the two of a diagonal between them. A finger
  // that slides to another eighth changes its arrows; one that lifts, slides
  // off the pad or is cancelled lets go of them. The middle holds nothing.
  function attachPad(pad, keys) {
    var fingers = new Map();  // pointerId -> true while it is on the pad
    function arrowsAt(event) {
      var r = pad.getBoundingClientRect();
      var x = (event.clientX - r.left) / r.width * 2 - 1, y = (event.clientY - r.top) / r.height * 2 - 1;
      if (x < -1 || x > 1 || y < -1 || y > 1) return null;  // off the pad
      if (x * x + y * y < 0.22 * 0.22) return [];
      var eighth = Math.round(Math.atan2(y, x) / (Math.PI / 4));  // 0 right, 2 down, -2 up, +-4 left
      return [['ArrowRight'], ['ArrowRight', 'ArrowDown'], ['ArrowDown'], ['ArrowLeft', 'ArrowDown'],
        ['ArrowLeft'], ['ArrowLeft', 'ArrowUp'], ['ArrowUp'], ['ArrowRight', 'ArrowUp']][(eighth + 8) % 8];
    }
    function show() {
      KeyNames.forEach(function (k) {
        var b = pad.querySelector('[data-key="' + k + '"]');
        var mine = false;
        fingers.forEach(function (arrows) { if (arrows.indexOf(k) >= 0) mine = true; });
        if (b) b.classList.toggle('held', mine);
      });
    }
    function update(event) {
      var arrows = arrowsAt(event) || [];
      fingers.set(event.pointerId, arrows);
      keys.set('pointer:' + event.pointerId, arrows);
      show();
    }
    function lift(event) {
      if (!fingers.has(event.pointerId)) return;
      fingers.delete(event.pointerId);
      keys.set('pointer:' + event.pointerId, []);
      show();
    }
    pad.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (pad.setPointerCapture) pad.setPointerCapture(event.pointerId);
      update(event);
    });
    pad.addEventListener('pointermove', function (event) {
      if (fingers.has(event.pointerId)) { event.preventDefault(); update(event); }
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (name) { pad.addEventListener(name, lift); });
    // No scrolling, zooming, selecting or menu from the pad.
    ['touchstart', 'touchmove', 'touchend', 'contextmenu', 'selectstart', 'dblclick'].forEach(function (name) {
      pad.addEventListener(name, function (event) { event.preventDefault(); }, { passive: false });
    });
    return {
      releaseAll: function () {
        fingers.forEach(function (_, id) { keys.set('pointer:' + id, []); });
        fingers.clear();
        show();
      },
    };
  }

  // Gamepads, through the Gamepad API's standard mapping: the d-pad (buttons
  // 12 to 15) and the left stick (axes 0 and 1, past a dead zone) hold the
  // arrows. Read once a frame: a pad that is connected mid-game joins, one
  // that goes away (or leaves both alone) lets go.
  var StickDeadZone = 0.4;  // of the stick's full travel
  function pollGamepads(keys, known) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var seen = new Set();
    for (var i = 0; i < (pads ? pads.length : 0); i++) {
      var pad = pads[i];
      if (!pad || pad.connected === false) continue;
      var source = 'gamepad:' + pad.index;
      seen.add(source);
      var b = pad.buttons || [], a = pad.axes || [];
      var down = function (n) { return !!(b[n] && (b[n].pressed || b[n].value > 0.5)); };
      var x = a.length > 1 ? a[0] : 0, y = a.length > 1 ? a[1] : 0;
      var arrows = [];
      if (down(12) || y < -StickDeadZone) arrows.push('ArrowUp');
      if (down(13) || y > StickDeadZone) arrows.push('ArrowDown');
      if (down(14) || x < -StickDeadZone) arrows.push('ArrowLeft');
      if (down(15) || x > StickDeadZone) arrows.push('ArrowRight');
      keys.set(source, arrows);
    }
    known.forEach(function (source) { if (!seen.has(source)) keys.set(source, []); });
    return seen;
  }

  // ---- sizing ------------------------------------------------------------

  // The largest picture of the game that fits w x h CSS pixels: a whole
  // number of device pixels per game pixel where that fills at least 75 % of
  // the limiting side, else exactly the fitting scale (still nearest-neighbour
  // through image-rendering). Returns the CSS size.
  function scaleToFit(w, h, ratio) {
    var fitScale = Math.min(w * ratio / Width, h * ratio / Height);
    var whole = Math.floor(fitScale);
    var scale = whole >= 1 && whole / fitScale >= 0.75 ? whole : fitScale;
    return { w: Width * scale / ratio, h: Height * scale / ratio, scale: scale };
  }

  // Places the stage (canvas), the pad and the controls line in the window.
  // The canvas is always whole in view. The line goes below the picture
  // where there is room for it without making the picture smaller; otherwise
  // it is hidden and the full-screen button sits over the picture's corner.
  // With the pad shown: in a tall window (portrait) the pad goes below the
  // picture; in a wide one over its lower left corner, kept left of the
  // picture's middle, where the player stands.
  function fit(parts) {
    var ratio = window.devicePixelRatio || 1;
    // The layout viewport: what the page is laid out in (a phone's browser
    // may widen innerWidth to whatever content overflows it).
    var W = document.documentElement.clientWidth || window.innerWidth;
    var H = document.documentElement.clientHeight || window.innerHeight;
    var padShown = !parts.pad.hidden;
    var portrait = padShown && H > W;
    var barH = parts.bar.offsetHeight || 28;
    var padSide = portrait ? Math.min(W * 0.62, 260) : Math.min(H * 0.42, 200);
    var below = portrait ? padSide + 16 : 0;  // CSS pixels kept for the pad under the picture

    var whole = scaleToFit(W, H - below, ratio);
    var withBar = scaleToFit(W, H - below - barH - 8, ratio);
    var barFits = withBar.scale >= whole.scale - 1e-9;
    var size = barFits ? withBar : whole;
    var used = size.h + (barFits ? barH + 8 : 0) + below;
    var left = (W - size.w) / 2, top = Math.max(0, (H - used) / 2);

    var stage = parts.stage.style;
    stage.width = size.w + 'px';
    stage.height = size.h + 'px';
    stage.left = left + 'px';
    stage.top = top + 'px';

    parts.bar.hidden = !barFits;
    parts.bar.style.width = W + 'px';
    parts.bar.style.top = (top + size.h + 4) + 'px';
    parts.bar.style.height = barH + 'px';
    var corner = !barFits;
    parts.fullscreen.classList.toggle('corner', corner);
    if (corner && parts.fullscreen.parentNode !== parts.stage) parts.stage.appendChild(parts.fullscreen);
    if (!corner && parts.fullscreen.parentNode !== parts.bar) parts.bar.appendChild(parts.fullscreen);

    if (padShown) {
      var pad = parts.pad.style, side = padSide;
      if (portrait) {
        var padTop = top + size.h + (barFits ? barH + 8 : 0) + 8;
        side = Math.min(padSide, H - padTop - 8);
        pad.left = (W - side) / 2 + 'px';
        pad.top = padTop + 'px';
      } else {
        // Right edge left of the picture's middle (the player's sprite
        // starts there), whatever the window.
        side = Math.max(60, Math.min(side, left + size.w / 2 - 16));
        pad.left = '8px';
        pad.top = (H - side - 8) + 'px';
      }
      pad.width = side + 'px';
      pad.height = side + 'px';
    }
  }

  // A full-screen button, where the browser has full screen at all.
  function attachFullscreen(button, element) {
    var can = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    button.hidden = !can;
    if (!can) return;
    button.addEventListener('click', function () {
      var inFull = document.fullscreenElement || document.webkitFullscreenElement;
      if (inFull) (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      else (element.requestFullscreen || element.webkitRequestFullscreen).call(element);
    });
    function label() {
      button.textContent = (document.fullscreenElement || document.webkitFullscreenElement) ? 'Leave full screen' : 'Full screen';
    }
    document.addEventListener('fullscreenchange', label);
    document.addEventListener('webkitfullscreenchange', label);
  }

  // ---- the game page -----------------------------------------------------

  // Plays the game on index.html's elements (the maker page has the same):
  // the site's world.data, or options.files (a Map as loadWorld gives) where
  // given; options.offline false keeps the page from making the site's
  // offline copy. Called again, it stops the game it started and starts one
  // on the new files; the page's controls are wired once. Returns
  // { stop() }: the game stays where it is, the keys go to it no more.
  var onPage = null;
  function playOnPage(options) {
    if (!onPage) onPage = wirePage();
    onPage.start(options || {});
    return onPage;
  }

  function wirePage() {
    var body = document.body;
    var $ = function (id) { return document.getElementById(id); };
    var canvas = $('canvas'), loading = $('loading'), loadingText = $('loading-text'), loadingBar = $('loading-bar');
    var click = $('click'), failed = $('failed'), failedTitle = $('failed-title'), failedText = $('failed-text');
    var parts = { stage: $('stage'), pad: $('pad'), bar: $('bar'), controls: $('controls'), fullscreen: $('fullscreen') };
    var page = window.wendrake = { frames: 0 };
    var game = null;

    function setState(state) {
      body.dataset.state = state;
      document.dispatchEvent(new CustomEvent('wendrake-state', { detail: state }));
    }
    function show(overlay, shown) { overlay.classList.toggle('shown', shown); }
    function fail(title, text) {
      failedTitle.textContent = title;
      failedText.textContent = text;
      show(loading, false);
      show(click, false);
      show(failed, true);
    }
    function broken(why) {
      var state = body.dataset.state;
      if (state === 'exited' || state === 'error') return;
      fail(state === 'running' ? 'The game stopped' : 'The game could not be loaded', why);
      setState('error');
    }

    var ended = false;  // the game has exited: nothing more goes to it
    var active = false;  // a game was started and not stopped since
    var run = 0;         // which start the game's callbacks belong to
    var offline = true;  // make the offline copy once the game runs
    var keys = Keys(function (name, pressed) { if (game && !ended && active) game.key(name, pressed); });
    var pad = null;

    // The direction pad shows on touch screens: where the main pointer is
    // coarse and cannot hover, or as soon as a finger touches the page.
    var touchQuery = window.matchMedia ? window.matchMedia('(hover: none) and (pointer: coarse)') : null;
    function showPad(shown) {
      if (parts.pad.hidden === !shown) return;
      parts.pad.hidden = !shown;
      $('keys-help').hidden = shown;
      $('pad-help').hidden = !shown;
      fit(parts);
    }
    if (touchQuery) touchQuery.addEventListener && touchQuery.addEventListener('change', function () { showPad(touchQuery.matches); });
    window.addEventListener('touchstart', function () { showPad(true); }, { passive: true, capture: true });
    pad = attachPad(parts.pad, keys);
    parts.pad.hidden = true;
    showPad(!!(touchQuery && touchQuery.matches));

    attachFullscreen(parts.fullscreen, document.documentElement);
    window.addEventListener('resize', function () { fit(parts); });
    fit(parts);

    // Keys act while the page has the focus; they go to the game whatever
    // element has it, and one pressed while the canvas has lost it gives it
    // back. Where the browser does not give the page the focus by itself (a
    // page that opened in the background, a frame on another site's page),
    // or once the player has clicked elsewhere, "Click to play" says what to do.
    function focusGame() {
      canvas.focus({ preventScroll: true });
      updateClick();
    }
    function updateClick() {
      var playing = active && body.dataset.state === 'running';
      show(click, playing && (document.activeElement !== canvas || !document.hasFocus()));
    }
    function letGo() {
      keys.releaseAll();
      if (pad) pad.releaseAll();
    }
    attachKeyboard(keys, function () {
      if (document.activeElement !== canvas && body.dataset.state === 'running') focusGame();
    }, function () { return active; });
    click.addEventListener('click', focusGame);
    canvas.addEventListener('focus', updateClick);
    window.addEventListener('focus', updateClick);
    // Losing the focus lets go of every held arrow, as a desktop window does:
    // the ninja never walks on by itself.
    window.addEventListener('blur', function () { letGo(); updateClick(); });
    canvas.addEventListener('blur', function () { letGo(); updateClick(); });
    document.addEventListener('visibilitychange', function () { if (document.hidden) letGo(); });
    ['contextmenu', 'selectstart', 'dblclick'].forEach(function (name) {
      parts.stage.addEventListener(name, function (event) { event.preventDefault(); });
    });
    parts.stage.addEventListener('touchstart', function (event) {
      // A tap on "Click to play" or on the full-screen button is a click.
      if (event.target === click || (event.target.closest && event.target.closest('button'))) return;
      event.preventDefault();
      if (body.dataset.state === 'running' && document.activeElement !== canvas) focusGame();
    }, { passive: false });

    var gamepads = new Set();
    function frameShown(frames) {
      page.frames = frames;
      if (document.visibilityState !== 'hidden') gamepads = pollGamepads(keys, gamepads);
      if (page.onFrame) page.onFrame(page.frames);
      if (frames > 1) return;
      body.dataset.firstFrameMs = performance.now().toFixed(1);
      show(loading, false);
      setState('running');
      updateClick();
      if (offline) offlineCopy();
    }

    function exited(code) {
      ended = true;
      body.dataset.exitCode = String(code);
      if (code !== 0) {
        var file = game && game.openedLast();
        // The world folder's names are owned by world/GWorldLayout.h.
        var what = 'Its world is missing a file or has one it cannot read: Maps/test.area, the tileset and maps it ' +
          'names, and Resource/ninja.bmp must all be there and be readable.';
        if (file) {
          body.dataset.failedFile = file.name;
          what = file.exists ? 'It could not read ' + file.name + ', a file of its world.'
            : 'Its world has no ' + file.name + ', which the game needs.';
        }
        fail('The game could not start', what + ' If you made this world, wendrake-check tells what is wrong with it.');
      }
      letGo();
      setState('exited');
    }

    // Loading that fails before the game runs: a script of the page that did
    // not arrive.
    window.addEventListener('error', function (event) {
      if (body.dataset.state === 'loading') broken('Part of the page did not arrive: ' + event.message);
    });

    // The offline copy: once the game runs, a service worker keeps the site
    // for the next visit (not from a file: page, where there is none).
    function offlineCopy() {
      if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () {
        body.dataset.offline = 'ready';
      }).catch(function (error) {
        console.debug('no offline copy: ' + error);
      });
    }

    function start(options) {
      if (game) game.stop();
      letGo();
      game = null;
      ended = false;
      active = true;
      offline = options.offline !== false;
      var mine = ++run;
      page.frames = 0;
      delete body.dataset.exitCode;
      delete body.dataset.failedFile;
      show(failed, false);
      show(click, false);
      loadingText.textContent = 'Loading…';
      show(loading, true);
      fit(parts);  // the stage may have been out of view until now
      // index.html starts in "loading"; a page that plays again goes back to it.
      if (body.dataset.state !== 'loading') setState('loading');
      // Only the game of this start is heard.
      function ours(call) { return function (value) { if (mine === run) call(value); }; }
      // Opened from disk, the page may not fetch the game or its world.
      if (!options.files && location.protocol === 'file:') {
        broken('A page opened from a file cannot fetch the game and its world. Serve this folder over http ' +
               '(./web.sh does, on this computer) or put it on a web host.');
        return;
      }
      focusGame();
      var files = options.files ? Promise.resolve(options.files) : loadWorld('world.data', function (loaded, total) {
        if (mine !== run || !(total > 0)) return;
        loadingBar.max = total;
        loadingBar.value = loaded;
        loadingText.textContent = 'Loading the world… ' + Math.floor(100 * loaded / total) + ' %';
      });
      files.then(function (world) {
        if (mine !== run) return null;
        loadingText.textContent = 'Starting…';
        game = startGame({
          canvas: canvas, files: world, onFrame: ours(frameShown), onExit: ours(exited),
          onAbort: ours(function (what) { broken('It stopped with: ' + what); }),
        });
        return game.started;
      }).catch(ours(function (error) {
        broken(String(error && error.message || error));
      }));
    }

    return {
      start: start,
      stop: function () {
        if (game) game.stop();
        run++;
        active = false;
        letGo();
        show(click, false);
      },
    };
  }

  return {
    loadWorld: loadWorld, unpackWorld: unpackWorld, startGame: startGame, Keys: Keys,
    attachKeyboard: attachKeyboard, attachPad: attachPad, pollGamepads: pollGamepads,
    scaleToFit: scaleToFit, fit: fit, attachFullscreen: attachFullscreen, playOnPage: playOnPage,
  };
})();
