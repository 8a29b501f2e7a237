// maker-worker.js -- the maker page's worker: runs the importer, the checker and the renderer (wendrake-maker.js, WebAssembly) off the page's thread, on the files the page hands it.
//
// Messages from the page:
//   { type: 'import', files: [{ path, bytes }], map, sprite }
//       writes the files under /in (paths as given: "island.tmx",
//       "tiles/beach.png"), imports `map` with wendrake-import in /in (with
//       `sprite` as its sprite sheet where given) into /world, and checks it
//   { type: 'render', reach }
//       draws /world with wendrake-render (--reach where asked) into a PNG
// Messages to the page:
//   { type: 'stage', text }         what it is doing now
//   { type: 'line', stream, text }  a line the tools printed, as it comes
//   { type: 'imported', status, check, world: [{ path, bytes }] }
//       the importer's exit status; the checker's findings (JSON, see
//       web/maker/GMaker.h) and the world's files when it wrote one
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

function importFiles(M, message) {
  var FS = M.FS;
  post({ type: 'stage', text: 'Reading the files…' });
  removeTree(FS, '/in');
  removeTree(FS, '/world');
  FS.mkdir('/in');
  message.files.forEach(function (file) {
    var path = '/in/' + file.path;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(file.bytes));
  });
  message.files = null;
  post({ type: 'stage', text: 'Importing ' + message.map + '…' });
  var status = M.ccall('MakerImport', 'number', ['string', 'string', 'string', 'string'],
    ['/in', message.map, message.sprite || '', '/world']);
  if (status !== 0 || !FS.analyzePath('/world/Maps').exists) {
    post({ type: 'imported', status: status || 1, check: null, world: [] });
    return;
  }
  post({ type: 'stage', text: 'Checking the world…' });
  var check = M.ccall('MakerCheck', 'string', ['string'], ['/world']);
  var world = filesUnder(FS, '/world');
  post({ type: 'imported', status: 0, check: check, world: world }, world.map(function (f) { return f.bytes.buffer; }));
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

self.onmessage = function (event) {
  var message = event.data;
  module.then(function (M) {
    try {
      if (message.type === 'import') importFiles(M, message);
      else if (message.type === 'render') render(M, message.reach);
    } catch (error) {
      post({ type: 'failed', why: String(error && error.message || error) });
    }
  }, function (error) {
    post({ type: 'failed', why: 'the maker did not load: ' + String(error && error.message || error) });
  });
};
