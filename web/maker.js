// maker.js -- the maker page: takes a Tiled map and its files, imports and checks it in a worker, shows the findings and a picture of the world, plays it, and gives the world and a site as zip files.
//
// The page's state is on document.body.dataset, as the game page's:
//   state     "empty" until files are given, "importing" while the worker
//             works, then "imported" (a world that starts) or "refused" (the
//             importer refused the map, or the checker found errors); once
//             it plays, the game page's own states (web/page.js).
//   errors, warnings  the counts of the last import's findings.
//   picture   "drawn" once the world's picture is shown ("reach" with the
//             player's reach shaded).
// window.wendrakeMaker holds what a test may want to look at: the last
// import's findings and the world's files.
'use strict';

var WendrakeMaker = (function () {
  // The importer's own bound on one file (tools/import/GTiledFiles.h):
  // larger files are refused before they are read into the worker.
  var MaxFileBytes = 1024 * 1024 * 1024;
  // A worker that says nothing for this long is stopped: an import of the
  // largest map the game takes is done in seconds.
  var WorkerPatienceMs = 300 * 1000;
  var GameFiles = ['index.html', 'page.js', 'wendrake.js', 'wendrake.wasm', 'manifest.webmanifest', 'icon-192.png',
    'icon-512.png'];
  var MakerFiles = ['maker.html', 'maker.js', 'maker-worker.js', 'wendrake-maker.js', 'wendrake-maker.wasm'];
  var SwTemplate = 'sw.template.js';
  var MapExtensions = /\.(tmx|tmj|json)$/i;
  // The world folder's names are owned by world/GWorldLayout.h.
  var SpriteName = 'ninja.bmp';

  // ---- bytes: CRC-32, SHA-256, zip, the world's pack --------------------

  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  // SHA-256 in hex: the browser's own where the page is in a secure context,
  // else this one (a plain-http static host has no crypto.subtle).
  var K = [0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2];
  function sha256Here(bytes) {
    var h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
    var length = bytes.length, blocks = Math.ceil((length + 9) / 64);
    var padded = new Uint8Array(blocks * 64);
    padded.set(bytes);
    padded[length] = 0x80;
    var view = new DataView(padded.buffer);
    view.setUint32(padded.length - 8, Math.floor(length / 0x20000000), false);
    view.setUint32(padded.length - 4, (length * 8) >>> 0, false);
    var w = new Uint32Array(64);
    var rotr = function (x, n) { return (x >>> n) | (x << (32 - n)); };
    for (var b = 0; b < blocks; b++) {
      for (var t = 0; t < 16; t++) w[t] = view.getUint32(b * 64 + t * 4, false);
      for (t = 16; t < 64; t++) {
        var s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >>> 3);
        var s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >>> 10);
        w[t] = (w[t - 16] + s0 + w[t - 7] + s1) >>> 0;
      }
      var a = h[0], bb = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
      for (t = 0; t < 64; t++) {
        var t1 = (hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t]) >>> 0;
        var t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & bb) ^ (a & c) ^ (bb & c))) >>> 0;
        hh = g; g = f; f = e; e = (d + t1) >>> 0; d = c; c = bb; bb = a; a = (t1 + t2) >>> 0;
      }
      h = [h[0] + a, h[1] + bb, h[2] + c, h[3] + d, h[4] + e, h[5] + f, h[6] + g, h[7] + hh].map(function (x) { return x >>> 0; });
    }
    return h.map(function (x) { return x.toString(16).padStart(8, '0'); }).join('');
  }
  function sha256(bytes) {
    if (self.crypto && crypto.subtle && self.isSecureContext) {
      return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
        return Array.from(new Uint8Array(digest), function (x) { return x.toString(16).padStart(2, '0'); }).join('');
      });
    }
    return Promise.resolve(sha256Here(bytes));
  }

  function streamThrough(bytes, transform) {
    return new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer()
      .then(function (b) { return new Uint8Array(b); });
  }

  // A zip of `entries` ([{ path, bytes }]), each deflated by the browser
  // (CompressionStream "deflate-raw") where that is smaller, else stored.
  // Names are UTF-8; every entry is dated 1980-01-01, so that the same files
  // always zip to the same bytes.
  function zip(entries) {
    var canDeflate = typeof CompressionStream !== 'undefined';
    var utf8 = new TextEncoder();
    return Promise.all(entries.map(function (entry) {
      var plain = entry.bytes;
      var packed = canDeflate && plain.length > 0 ? streamThrough(plain, new CompressionStream('deflate-raw')).catch(function () { return null; })
        : Promise.resolve(null);
      return packed.then(function (deflated) {
        var useDeflate = deflated && deflated.length < plain.length;
        return { name: utf8.encode(entry.path), crc: crc32(plain), size: plain.length,
          method: useDeflate ? 8 : 0, data: useDeflate ? deflated : plain };
      });
    })).then(function (items) {
      var parts = [], central = [], offset = 0;
      var Dos1980 = 0x0021;  // 1980-01-01 as an MS-DOS date
      items.forEach(function (it) {
        if (it.size > 0xFFFFFFFE || offset > 0xFFFFFFFE) throw new Error('the zip would pass 4 GB');
        var local = new DataView(new ArrayBuffer(30));
        local.setUint32(0, 0x04034b50, true);
        local.setUint16(4, 20, true);
        local.setUint16(6, 0x0800, true);  // names in UTF-8
        local.setUint16(8, it.method, true);
        local.setUint16(10, 0, true);
        local.setUint16(12, Dos1980, true);
        local.setUint32(14, it.crc, true);
        local.setUint32(18, it.data.length, true);
        local.setUint32(22, it.size, true);
        local.setUint16(26, it.name.length, true);
        local.setUint16(28, 0, true);
        var dir = new DataView(new ArrayBuffer(46));
        dir.setUint32(0, 0x02014b50, true);
        dir.setUint16(4, 0x031E, true);  // made on Unix, version 3.0
        dir.setUint16(6, 20, true);
        dir.setUint16(8, 0x0800, true);
        dir.setUint16(10, it.method, true);
        dir.setUint16(12, 0, true);
        dir.setUint16(14, Dos1980, true);
        dir.setUint32(16, it.crc, true);
        dir.setUint32(20, it.data.length, true);
        dir.setUint32(24, it.size, true);
        dir.setUint16(28, it.name.length, true);
        dir.setUint32(38, (0o100644 << 16) >>> 0, true);  // a regular file, rw-r--r--
        dir.setUint32(42, offset, true);
        parts.push(new Uint8Array(local.buffer), it.name, it.data);
        central.push(new Uint8Array(dir.buffer), it.name);
        offset += 30 + it.name.length + it.data.length;
      });
      var centralSize = central.reduce(function (n, p) { return n + p.length; }, 0);
      var end = new DataView(new ArrayBuffer(22));
      end.setUint32(0, 0x06054b50, true);
      end.setUint16(8, items.length, true);
      end.setUint16(10, items.length, true);
      end.setUint32(12, centralSize, true);
      end.setUint32(16, offset, true);
      return new Blob(parts.concat(central, [new Uint8Array(end.buffer)]), { type: 'application/zip' });
    });
  }

  // The game page's pack (scripts/pack-site.py, web/page.js), gzipped.
  function packWorld(files) {
    var utf8 = new TextEncoder(), parts = [], head = new DataView(new ArrayBuffer(12));
    utf8.encodeInto('WDRKWLD1', new Uint8Array(head.buffer));
    head.setUint32(8, files.length, true);
    parts.push(new Uint8Array(head.buffer));
    files.forEach(function (f) {
      var name = utf8.encode(f.path), lengths = new DataView(new ArrayBuffer(2));
      lengths.setUint16(0, name.length, true);
      var size = new DataView(new ArrayBuffer(4));
      size.setUint32(0, f.bytes.length, true);
      parts.push(new Uint8Array(lengths.buffer), name, new Uint8Array(size.buffer), f.bytes);
    });
    return new Response(new Blob(parts)).arrayBuffer().then(function (b) {
      return streamThrough(new Uint8Array(b), new CompressionStream('gzip'));
    });
  }

  // The offline copy's worker for a site of `files` ({ name: bytes }), as
  // scripts/pack-site.py writes it: each file's SHA-256 and a version made
  // of them.
  function serviceWorker(template, files) {
    var names = Object.keys(files).sort();
    return Promise.all(names.map(function (n) { return sha256(files[n]); })).then(function (hashes) {
      var listed = names.map(function (n, i) { return JSON.stringify(n) + ': ' + JSON.stringify(hashes[i]); });
      return sha256(new TextEncoder().encode('{' + listed.join(', ') + '}')).then(function (version) {
        var indented = '{\n' + listed.map(function (l) { return '  ' + l; }).join(',\n') + '\n}';
        return template.replace('@VERSION@', version.slice(0, 16)).replace('@FILES@', indented);
      });
    });
  }

  // ---- the files given ----------------------------------------------------

  // Files from a drop: each dropped file, and every file in each dropped
  // folder with its path inside it ("island/tiles/beach.png").
  function droppedFiles(dataTransfer) {
    var items = Array.from(dataTransfer.items || []);
    var entries = items.map(function (item) { return item.webkitGetAsEntry ? item.webkitGetAsEntry() : null; });
    if (!entries.length || entries.some(function (e) { return !e; })) {
      return Promise.resolve(Array.from(dataTransfer.files).map(function (f) { return { path: f.name, file: f }; }));
    }
    var found = [];
    function walk(entry, prefix, depth) {
      if (entry.isFile) {
        return new Promise(function (resolve, reject) { entry.file(resolve, reject); }).then(function (file) {
          found.push({ path: prefix + entry.name, file: file });
        });
      }
      if (depth > 32) return Promise.reject(new Error(prefix + entry.name + ' lies more than 32 folders deep'));
      var reader = entry.createReader(), children = [];
      function more() {
        return new Promise(function (resolve, reject) { reader.readEntries(resolve, reject); }).then(function (batch) {
          if (!batch.length) return null;
          children = children.concat(batch);
          return more();
        });
      }
      return more().then(function () {
        return Promise.all(children.map(function (c) { return walk(c, prefix + entry.name + '/', depth + 1); }));
      });
    }
    return Promise.all(entries.map(function (e) { return walk(e, '', 0); })).then(function () { return found; });
  }

  // What the files are: the map, the sprite sheet, and the refusal of a set
  // the importer cannot take as it stands.
  function sortFiles(given) {
    var seen = new Map(), twice = [];
    given.forEach(function (g) {
      if (seen.has(g.path)) twice.push(g.path);
      seen.set(g.path, g);
    });
    if (twice.length) return { refusal: twice[0] + ' is given twice: give each file once' };
    var maps = given.filter(function (g) { return MapExtensions.test(g.path) && !/\.(tsj)$/i.test(g.path); });
    // A .json may be a tileset: the map is a .tmx or .tmj where there is one.
    var named = maps.filter(function (g) { return /\.(tmx|tmj)$/i.test(g.path); });
    if (named.length) maps = named;
    if (!maps.length) return { refusal: 'no Tiled map among the files: give a map saved as .tmx or .tmj, with its tilesets and images' };
    if (maps.length > 1) {
      return { refusal: 'give one map at a time: ' + maps.map(function (m) { return m.path; }).join(' and ') + ' are all maps' };
    }
    var big = given.find(function (g) { return g.file.size > MaxFileBytes; });
    if (big) return { refusal: big.path + ' is ' + big.file.size + ' bytes, more than the importer reads (1 GiB)' };
    var sprite = given.find(function (g) { return g.path.split('/').pop().toLowerCase() === SpriteName; });
    return { map: maps[0].path, sprite: sprite ? sprite.path : null, files: given };
  }

  // The importer's "X: cannot read...: No such file or directory", said as
  // which given file names X.
  function missingFile(line, texts) {
    var m = /^wendrake-import: (.+?): cannot read(?: the image of tileset .*| the map's tileset)?: (?:No such file or directory|not among the files given)$/.exec(line);
    if (!m) return null;
    var missing = m[1], base = missing.split('/').pop();
    var namer = Object.keys(texts).find(function (name) { return texts[name].indexOf(base) >= 0; });
    return (namer || 'the map') + ' names ' + missing + ': add it';
  }

  // ---- the page -------------------------------------------------------------

  function start() {
    var body = document.body;
    var $ = function (id) { return document.getElementById(id); };
    var status = $('status'), progress = $('progress'), log = $('log'), findingsList = $('findings');
    var picture = $('picture'), marker = $('marker'), reach = $('reach'), siteMaker = $('site-maker');
    var playView = $('play-view'), makerView = $('maker-view');
    var buttons = Array.from(document.querySelectorAll('[data-action]'));
    var state = window.wendrakeMaker = { findings: [], world: null, name: 'world' };
    var worker = null, patience = null, game = null, importing = false, imported = null, pictures = {};
    var summary = '';  // what the last import came to, said again once the picture is drawn

    function setState(s) {
      body.dataset.state = s;
      document.dispatchEvent(new CustomEvent('wendrake-state', { detail: s }));
    }
    function say(text, busy) {
      status.textContent = text;
      progress.hidden = !busy;
    }
    function enable() {
      buttons.forEach(function (b) { b.disabled = !imported || importing; });
    }

    function newWorker() {
      if (worker) worker.terminate();
      worker = new Worker('maker-worker.js');
      worker.onerror = function (event) { event.preventDefault(); workerFailed(event.message || 'the worker stopped'); };
      worker.onmessage = function (event) { heard(event.data); };
    }
    function waitForWorker() {
      clearTimeout(patience);
      patience = setTimeout(function () { workerFailed('it took longer than ' + WorkerPatienceMs / 1000 + ' s'); }, WorkerPatienceMs);
    }
    function workerFailed(why) {
      clearTimeout(patience);
      if (worker) worker.terminate();
      worker = null;  // a new one for the next import: this one's memory may be spoilt
      if (importing) {
        importing = false;
        refuse([{ severity: 'error', text: 'The import failed: ' + why }], 0);
      } else {
        say('The maker failed: ' + why, false);
      }
    }

    var lines = [], texts = {}, current = null;
    function heard(message) {
      if (message.type === 'stage') { waitForWorker(); say(message.text, true); return; }
      if (message.type === 'line') {
        waitForWorker();
        lines.push(message.text);
        var li = document.createElement('li');
        li.textContent = message.text;
        log.appendChild(li);
        // The renderer tells how far it has got on a large world.
        if (!importing) say('Drawing the world… ' + message.text, true);
        return;
      }
      if (message.type === 'failed') { workerFailed(message.why); return; }
      if (message.type === 'imported') { clearTimeout(patience); importing = false; done(message); return; }
      if (message.type === 'picture') { clearTimeout(patience); pictureDrawn(message); }
    }

    // The importer's warnings and skipped lines, and its refusal.
    function importerFindings(status) {
      var found = [];
      lines.forEach(function (line) {
        var w = /^wendrake-import: (.+?): warning: (.*)$/.exec(line);
        if (w) { found.push({ severity: 'warning', file: w[1], text: w[2], source: 'import' }); return; }
        if (status !== 0 && /^wendrake-import: /.test(line) && !/: skipped: /.test(line)) {
          found.push({ severity: 'error', text: missingFile(line, texts) || line.replace(/^wendrake-import: /, ''),
            said: line, source: 'import' });
        }
      });
      return found;
    }

    function done(message) {
      var found = importerFindings(message.status);
      if (message.status !== 0) {
        if (!found.some(function (f) { return f.severity === 'error'; })) {
          found.push({ severity: 'error', text: 'the importer refused the map (status ' + message.status + ')' });
        }
        refuse(found, 0);
        return;
      }
      var check = JSON.parse(message.check);
      if (check.failed) found.push({ severity: 'error', text: 'the checker could not run: ' + check.failed });
      found = found.concat(check.findings);
      var world = new Map();
      message.world.forEach(function (f) { world.set(f.path, f.bytes); });
      imported = { world: world, files: message.world };
      state.world = world;
      var errors = found.filter(function (f) { return f.severity === 'error'; }).length;
      show(found);
      body.dataset.errors = String(errors);
      body.dataset.warnings = String(found.length - errors);
      summary = errors ? 'The world was written, but the game would not start with it: see the errors below.'
        : 'Imported ' + current.map + ': ' + (found.length - errors) + ' warning' + (found.length - errors === 1 ? '' : 's') +
          '. Play it, or download it.';
      say(summary, false);
      enable();
      setState(errors ? 'refused' : 'imported');
      drawPicture(false);
    }

    function refuse(found, warningsCounted) {
      imported = null;
      state.world = null;
      show(found);
      var errors = found.filter(function (f) { return f.severity === 'error'; }).length;
      body.dataset.errors = String(errors);
      body.dataset.warnings = String(found.length - errors + warningsCounted);
      say('Refused: ' + (found[0] ? found[0].text : 'the map'), false);
      picture.hidden = true;
      marker.hidden = true;
      enable();
      setState('refused');
    }

    // The findings, errors first (each kind in the order found), each with
    // where it lies in the Tiled map and in the world.
    function show(found) {
      found = found.filter(function (f) { return f.severity === 'error'; })
        .concat(found.filter(function (f) { return f.severity !== 'error'; }));
      state.findings = found;
      findingsList.textContent = '';
      found.forEach(function (f) {
        var li = document.createElement('li');
        li.dataset.severity = f.severity;
        if (f.code) li.dataset.code = f.code;
        var head = document.createElement('b');
        head.textContent = f.severity + ': ';
        li.appendChild(head);
        li.appendChild(document.createTextNode(f.text));
        var where = [];
        if (f.tiled) {
          li.dataset.tiledX = f.tiled.x;
          li.dataset.tiledY = f.tiled.y;
          if (f.tiled.layer !== null) li.dataset.tiledLayer = f.tiled.layer;
          where.push('in Tiled: ' + (f.tiled.layer !== null ? 'layer "' + f.tiled.layer + '", ' : '') + 'tile ' + f.tiled.x + ', ' + f.tiled.y);
        }
        if (f.world) {
          li.dataset.worldX = f.world.x;
          li.dataset.worldY = f.world.y;
          where.push('in the world: tile ' + f.world.x + ', ' + f.world.y);
        }
        if (f.file && f.source !== 'import') where.push(f.file + ':' + f.line + ':' + f.column);
        if (where.length) {
          var small = document.createElement('small');
          small.textContent = ' (' + where.join('; ') + ')';
          li.appendChild(small);
        }
        if (f.said && f.said !== 'wendrake-import: ' + f.text) {
          var said = document.createElement('small');
          said.className = 'said';
          said.textContent = f.said;
          li.appendChild(said);
        }
        if (f.world) {
          li.tabIndex = 0;
          li.classList.add('placed');
          li.addEventListener('click', function () { pointAt(li, f.world); });
          li.addEventListener('keydown', function (e) { if (e.key === 'Enter') pointAt(li, f.world); });
        }
        findingsList.appendChild(li);
      });
    }

    // ---- the picture -------------------------------------------------------

    var pointed = null;
    function drawPicture(withReach) {
      var key = withReach ? 'reach' : 'plain';
      if (pictures[key]) { showPicture(key); return; }
      if (!worker) return;
      waitForWorker();
      worker.postMessage({ type: 'render', reach: withReach });
    }
    function pictureDrawn(message) {
      var key = message.reach ? 'reach' : 'plain';
      if (!message.png) { say('The world could not be drawn (wendrake-render said why, below).', false); return; }
      pictures[key] = URL.createObjectURL(new Blob([message.png], { type: 'image/png' }));
      if (reach.checked === message.reach) showPicture(key);
      say(summary, false);
    }
    function showPicture(key) {
      picture.onload = function () {
        body.dataset.picture = key === 'reach' ? 'reach' : 'drawn';
        if (pointed) placeMarker(pointed);
      };
      picture.src = pictures[key];
      picture.hidden = false;
    }
    reach.addEventListener('change', function () { if (imported) drawPicture(reach.checked); });
    // A finding's tile, framed on the picture and scrolled into view.
    var TilePixels = 16;
    function placeMarker(tile) {
      if (!picture.naturalWidth) return;
      var scale = picture.clientWidth / picture.naturalWidth;
      var side = Math.max(6, TilePixels * scale);
      marker.style.left = (tile.x * TilePixels * scale + TilePixels * scale / 2 - side / 2) + 'px';
      marker.style.top = (tile.y * TilePixels * scale + TilePixels * scale / 2 - side / 2) + 'px';
      marker.style.width = marker.style.height = side + 'px';
      marker.hidden = false;
      marker.dataset.tileX = tile.x;
      marker.dataset.tileY = tile.y;
    }
    function pointAt(li, tile) {
      Array.from(findingsList.children).forEach(function (c) { c.classList.toggle('pointed', c === li); });
      pointed = tile;
      placeMarker(tile);
      marker.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
    window.addEventListener('resize', function () { if (pointed) placeMarker(pointed); });

    // ---- importing ---------------------------------------------------------

    function importGiven(given) {
      if (importing) return;
      stopPlaying();
      var sorted = sortFiles(given);
      pictures = {};
      pointed = null;
      marker.hidden = true;
      log.textContent = '';
      lines = [];
      texts = {};
      if (sorted.refusal) { refuse([{ severity: 'error', text: sorted.refusal }], 0); return; }
      current = sorted;
      state.name = (sorted.map.split('/').pop().replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9._-]+/g, '_') || 'world');
      importing = true;
      imported = null;
      enable();
      setState('importing');
      say('Reading ' + given.length + ' file' + (given.length === 1 ? '' : 's') + '…', true);
      Promise.all(given.map(function (g) {
        return g.file.arrayBuffer().then(function (bytes) {
          // The texts of maps and tilesets, to say which names a missing file.
          if (/\.(tmx|tmj|tsx|tsj|json|xml)$/i.test(g.path) && bytes.byteLength < 64 * 1024 * 1024) {
            texts[g.path] = new TextDecoder().decode(bytes);
          }
          return { path: g.path, bytes: bytes };
        });
      })).then(function (files) {
        if (!worker) newWorker();
        waitForWorker();
        worker.postMessage({ type: 'import', files: files, map: sorted.map, sprite: sorted.sprite },
          files.map(function (f) { return f.bytes; }));
      }).catch(function (error) {
        importing = false;
        refuse([{ severity: 'error', text: 'the files could not be read: ' + (error && error.message || error) }], 0);
      });
    }

    $('files').addEventListener('change', function (event) {
      var list = Array.from(event.target.files).map(function (f) { return { path: f.webkitRelativePath || f.name, file: f }; });
      event.target.value = '';
      if (list.length) importGiven(list);
    });
    $('folder').addEventListener('change', function (event) {
      var list = Array.from(event.target.files).map(function (f) { return { path: f.webkitRelativePath || f.name, file: f }; });
      event.target.value = '';
      if (list.length) importGiven(list);
    });
    // Files or a folder dropped anywhere on the page, the game's view too.
    document.addEventListener('dragover', function (event) { event.preventDefault(); body.classList.add('dropping'); });
    document.addEventListener('dragleave', function (event) { if (!event.relatedTarget) body.classList.remove('dropping'); });
    document.addEventListener('drop', function (event) {
      event.preventDefault();
      body.classList.remove('dropping');
      droppedFiles(event.dataTransfer).then(function (list) {
        if (list.length) importGiven(list);
      }, function (error) {
        refuse([{ severity: 'error', text: String(error && error.message || error) }], 0);
      });
    });

    // ---- playing -----------------------------------------------------------

    function stopPlaying() {
      if (game) game.stop();
      playView.hidden = true;
      makerView.hidden = false;
    }
    // The game's own page: its style and its stage, pad and controls line,
    // taken from index.html once, so that the game plays here as it does there.
    var gamePage = null;
    function gameElements() {
      if (!gamePage) {
        gamePage = fetch('index.html').then(function (r) {
          if (!r.ok) throw new Error('index.html did not arrive (' + r.status + ')');
          return r.text();
        }).then(function (text) {
          var page = new DOMParser().parseFromString(text, 'text/html');
          page.querySelectorAll('style').forEach(function (style) { document.head.appendChild(document.importNode(style, true)); });
          ['stage', 'pad', 'bar'].forEach(function (id) {
            var element = page.getElementById(id);
            if (!element) throw new Error('index.html has no #' + id);
            playView.insertBefore(document.importNode(element, true), $('back'));
          });
          var link = document.getElementById('maker-link');
          if (link) link.remove();
          // index.html's rules are for a page that never scrolls: the maker's view does.
          makerView.style.overflow = 'auto';
        });
        gamePage.catch(function () { gamePage = null; });
      }
      return gamePage;
    }
    function play() {
      if (!imported) return;
      var world = imported.world;
      gameElements().then(function () {
        makerView.hidden = true;
        playView.hidden = false;
        game = WendrakePage.playOnPage({ files: world, offline: false });
      }, function (error) { say('The game could not be shown: ' + (error && error.message || error), false); });
    }
    $('back').addEventListener('click', function () {
      stopPlaying();
      var errors = Number(body.dataset.errors || 0);
      setState(imported ? (errors ? 'refused' : 'imported') : 'empty');
    });

    // ---- taking it away ----------------------------------------------------

    function download(blob, name) {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60 * 1000);
    }
    function downloadWorld() {
      var folder = state.name + '-world/';
      return zip(imported.files.map(function (f) { return { path: folder + f.path, bytes: f.bytes }; }))
        .then(function (blob) { download(blob, state.name + '-world.zip'); });
    }
    function fetchBytes(name) {
      return fetch(name, { cache: 'no-cache' }).then(function (r) {
        if (!r.ok) throw new Error(name + ' did not arrive (' + r.status + ')');
        return r.arrayBuffer();
      }).then(function (b) { return new Uint8Array(b); });
    }
    // The game's page and files with this world; the maker too where asked
    // (outside the offline copy, as ./web.sh build makes it).
    function downloadSite() {
      var withMaker = siteMaker.checked;
      var names = GameFiles.concat(withMaker ? MakerFiles.concat([SwTemplate]) : []);
      return Promise.all(names.map(fetchBytes).concat([fetchBytes(SwTemplate), packWorld(imported.files)]))
        .then(function (got) {
          var files = {};
          names.forEach(function (n, i) { files[n] = got[i]; });
          var template = new TextDecoder().decode(got[names.length]);
          if (!withMaker) {
            var page = new TextDecoder().decode(files['index.html']);
            files['index.html'] = new TextEncoder().encode(page.replace(/<!-- maker link -->[\s\S]*?<!-- \/maker link -->\n?/, ''));
          }
          var offline = { 'world.data': got[names.length + 1] };
          GameFiles.forEach(function (n) { offline[n] = files[n]; });
          return serviceWorker(template, offline).then(function (sw) {
            files['sw.js'] = new TextEncoder().encode(sw);
            files['world.data'] = offline['world.data'];
            var folder = state.name + '-site/';
            return zip(Object.keys(files).sort().map(function (n) { return { path: folder + n, bytes: files[n] }; }));
          });
        }).then(function (blob) { download(blob, state.name + '-site.zip'); });
    }
    function act(what, work) {
      say(what, true);
      work().then(function () { say('Done: ' + what.replace(/…$/, '') + '.', false); },
        function (error) { say('Could not finish: ' + (error && error.message || error), false); });
    }
    buttons.forEach(function (b) {
      b.addEventListener('click', function () {
        if (!imported) return;
        if (b.dataset.action === 'play') play();
        else if (b.dataset.action === 'download-world') act('Zipping the world…', downloadWorld);
        else if (b.dataset.action === 'download-site') act('Zipping the site…', downloadSite);
      });
    });

    enable();
    setState('empty');
  }

  return { start: start, zip: zip, crc32: crc32, sha256Here: sha256Here, packWorld: packWorld, sortFiles: sortFiles };
})();
