// maker-worker.js -- the maker page's worker: runs the importer and the checker (wendrake-maker.js, WebAssembly) off the page's thread, on the files the page hands it, and draws the checked world for the view the page shows.
//
// Messages from the page:
//   { type: 'import', files: [{ path, bytes }], map, sprite, scale, crop }
//       writes the files under /in (paths as given: "island.tmx",
//       "tiles/beach.png"), imports `map` with wendrake-import in /in (with
//       `sprite` as its sprite sheet where given, at --scale `scale` where it
//       is 1 or more, with --crop-to-start where `crop`) into /world, checks
//       it, and keeps it as the import that edits are counted against
//   { type: 'edit', id, map, text, scale, crop }
//       the same map again with `text` in place of its file (the map with
//       the page's paint in it), imported and checked the same way
//   { type: 'view', id, left, top, step, width, height, reach }
//       the last checked world drawn for a view: width x height pixels, each
//       step world pixels a side, its top-left at world pixel (left, top);
//       the player's reach shaded where asked
//   { type: 'world' }                the last imported world's files
//   { type: 'render', reach }
//       the whole world at full size, as wendrake-render draws it, into a PNG
//       (what the page showed before it drew for the view; the benchmark's
//       baseline)
// Messages to the page:
//   { type: 'stage', text }         what it is doing now
//   { type: 'line', stream, text }  a line the tools printed, as it comes
//   { type: 'imported', status, check, world: [{ path, bytes }], kinds }
//       the importer's exit status (3: written, but the player cannot move
//       from its start); the checker's findings (JSON, see
//       web/maker/GMaker.h), the world's files and its kinds (a byte a world
//       tile, 0 empty, 1 ground, 2 blocking) when it wrote one
//   { type: 'checked', id, status, check, differing }
//       the same for an edit, with the number of world tiles whose kind
//       differs from the import's
//   { type: 'view', id, width, height, pixels }   RGBA, or null without a world
//   { type: 'world', files }
//   { type: 'picture', reach, status, png }
//   { type: 'failed', why }         the runtime itself failed (out of memory, ...)
'use strict';

importScripts('wendrake-maker.js');

var post = function (message, transfer) { self.postMessage(message, transfer || []); };
var module = WendrakeMaker({
  print: function (text) { post({ type: 'line', stream: 'out', text: text }); },
  printErr: function (text) { post({ type: 'line', stream: 'err', text: text }); },
  onAbort: function (what) { post({ type: 'failed', why: String(what) }); },
});

function removeTree(FS, path) {
  if (!FS.analyzePath(path).exists) return;
  FS.readdir(path).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var child = path + '/' + name;
    if (FS.isDir(FS.stat(child).mode)) removeTree(FS, child); else FS.unlink(child);
  });
  FS.rmdir(path);
}

// Every file under `root`, as paths relative to it, sorted.
function filesUnder(FS, root) {
  var found = [];
  (function walk(dir, prefix) {
    FS.readdir(dir).sort().forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path, prefix + name + '/');
      else found.push({ path: prefix + name, bytes: FS.readFile(path) });
    });
  })(root, '');
  return found;
}

function writeFile(FS, path, data) {
  FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
  FS.writeFile(path, data);
}

// wendrake-import of /in's `map` into a fresh /world, then the checker; the
// importer's status and the checker's findings (null where nothing was written).
var sprite = '';
function importAndCheck(M, message) {
  var FS = M.FS;
  removeTree(FS, '/world');
  // After a stroke, the importer tries no other scale for a fix: the
  // import's own verdict named it already, and the stroke is to be seen at once.
  var status = M.ccall('MakerImport', 'number', ['string', 'string', 'string', 'string', 'number', 'number', 'number'],
    ['/in', message.map, sprite, '/world', message.scale || 0, message.crop ? 1 : 0, message.type === 'edit' ? 1 : 0]);
  if (!FS.analyzePath('/world/Maps').exists) return { status: status || 1, check: null };
  return { status: status, check: M.ccall('MakerCheck', 'string', ['string'], ['/world']) };
}

function kindsOf(M) {
  var side = M.ccall('MakerSide', 'number', [], []);
  var at = M.ccall('MakerKinds', 'number', [], []);
  return side > 0 ? M.HEAPU8.slice(at, at + side * side) : new Uint8Array(0);
}

function importFiles(M, message) {
  var FS = M.FS;
  post({ type: 'stage', text: 'Reading the files…' });
  removeTree(FS, '/in');
  FS.mkdir('/in');
  message.files.forEach(function (file) { writeFile(FS, '/in/' + file.path, new Uint8Array(file.bytes)); });
  message.files = null;
  sprite = message.sprite || '';
  post({ type: 'stage', text: 'Importing ' + message.map + '…' });
  var result = importAndCheck(M, message);
  if (!result.check) {
    post({ type: 'imported', status: result.status, check: null, world: [], kinds: null });
    return;
  }
  M.ccall('MakerKeepAsImported', null, [], []);
  var world = filesUnder(FS, '/world'), kinds = kindsOf(M);
  post({ type: 'imported', status: result.status, check: result.check, world: world, kinds: kinds },
    world.map(function (f) { return f.bytes.buffer; }).concat([kinds.buffer]));
}

function edit(M, message) {
  writeFile(M.FS, '/in/' + message.map, message.text);
  var result = importAndCheck(M, message);
  var differing = result.check ? M.ccall('MakerDiffering', 'number', [], []) : -1;
  post({ type: 'checked', id: message.id, status: result.status, check: result.check, differing: differing });
}

function view(M, message) {
  var at = M.ccall('MakerDraw', 'number', ['number', 'number', 'number', 'number', 'number', 'number'],
    [message.left, message.top, message.step, message.width, message.height, message.reach ? 1 : 0]);
  var pixels = at ? M.HEAPU8.slice(at, at + message.width * message.height * 4) : null;
  post({ type: 'view', id: message.id, width: message.width, height: message.height, pixels: pixels },
    pixels ? [pixels.buffer] : []);
}

function world(M) {
  var FS = M.FS;
  var files = FS.analyzePath('/world/Maps').exists ? filesUnder(FS, '/world') : [];
  post({ type: 'world', files: files }, files.map(function (f) { return f.bytes.buffer; }));
}

function render(M, reach) {
  var FS = M.FS;
  post({ type: 'stage', text: 'Drawing the world…' });
  var image = '/picture.png';
  if (FS.analyzePath(image).exists) FS.unlink(image);
  var status = M.ccall('MakerRender', 'number', ['string', 'string', 'number'], ['/world', image, reach ? 1 : 0]);
  var png = status === 0 && FS.analyzePath(image).exists ? FS.readFile(image) : null;
  if (png) FS.unlink(image);
  post({ type: 'picture', reach: reach, status: status, png: png }, png ? [png.buffer] : []);
}

var handlers = {
  import: importFiles,
  edit: edit,
  view: view,
  world: world,
  render: function (M, message) { render(M, message.reach); },
};

self.onmessage = function (event) {
  var message = event.data;
  module.then(function (M) {
    try {
      if (handlers[message.type]) handlers[message.type](M, message);
    } catch (error) {
      post({ type: 'failed', why: String(error && error.message || error) });
    }
  }, function (error) {
    post({ type: 'failed', why: 'the maker did not load: ' + String(error && error.message || error) });
  });
};
