// maker-files.js -- the files a map maker gives the page: those chosen or dropped (folders too), which of them is the map and which the sprite sheet, and the sets the importer cannot take as they stand.

// The importer's own bound on one file (tools/import/GTiledFiles.h): larger
// files are refused before they are read into the worker.
const MaxFileBytes = 1024 * 1024 * 1024;
const MapExtensions = /\.(tmx|tmj|json)$/i;
// The world folder's names are owned by world/GWorldLayout.h.
const SpriteName = 'ninja.bmp';

async function entryFiles(entry, prefix, depth, found) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    found.push({ path: prefix + entry.name, file });
    return;
  }
  if (depth > 32) throw new Error(prefix + entry.name + ' lies more than 32 folders deep');
  const reader = entry.createReader();
  let children = [];
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (!batch.length) break;
    children = children.concat(batch);
  }
  await Promise.all(children.map((c) => entryFiles(c, prefix + entry.name + '/', depth + 1, found)));
}

// Files from a drop: each dropped file, and every file in each dropped
// folder with its path inside it ("island/tiles/beach.png").
export async function droppedFiles(dataTransfer) {
  const items = Array.from(dataTransfer.items || []);
  const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  if (!entries.length || entries.some((e) => !e)) {
    return Array.from(dataTransfer.files).map((f) => ({ path: f.name, file: f }));
  }
  const found = [];
  await Promise.all(entries.map((e) => entryFiles(e, '', 0, found)));
  return found;
}

// Files from an <input type="file">, with their paths inside a chosen folder.
export function chosenFiles(input) {
  return Array.from(input.files).map((f) => ({ path: f.webkitRelativePath || f.name, file: f }));
}

// What the files are: the map, the sprite sheet, and the refusal of a set
// the importer cannot take as it stands.
export function sortFiles(given) {
  const seen = new Map(), twice = [];
  for (const g of given) {
    if (seen.has(g.path)) twice.push(g.path);
    seen.set(g.path, g);
  }
  if (twice.length) return { refusal: twice[0] + ' is given twice: give each file once' };
  let maps = given.filter((g) => MapExtensions.test(g.path) && !/\.(tsj)$/i.test(g.path));
  // A .json may be a tileset: the map is a .tmx or .tmj where there is one.
  const named = maps.filter((g) => /\.(tmx|tmj)$/i.test(g.path));
  if (named.length) maps = named;
  if (!maps.length) return { refusal: 'no Tiled map among the files: give a map saved as .tmx or .tmj, with its tilesets and images' };
  if (maps.length > 1) {
    return { refusal: 'give one map at a time: ' + maps.map((m) => m.path).join(' and ') + ' are all maps' };
  }
  const big = given.find((g) => g.file.size > MaxFileBytes);
  if (big) return { refusal: big.path + ' is ' + big.file.size + ' bytes, more than the importer reads (1 GiB)' };
  const sprite = given.find((g) => g.path.split('/').pop().toLowerCase() === SpriteName);
  return { map: maps[0].path, sprite: sprite ? sprite.path : null, files: given };
}

// The files' bytes ([{ path, bytes }]), and the texts of the maps and
// tilesets among them ({ path: text }), to say which names a missing file.
export async function readGiven(given) {
  const texts = {};
  const files = await Promise.all(given.map(async (g) => {
    const bytes = new Uint8Array(await g.file.arrayBuffer());
    if (/\.(tmx|tmj|tsx|tsj|json|xml)$/i.test(g.path) && bytes.length < 64 * 1024 * 1024) {
      texts[g.path] = new TextDecoder().decode(bytes);
    }
    return { path: g.path, bytes };
  }));
  return { files, texts };
}

// The name downloads are given: the map's, without its folder and extension.
export function worldName(mapPath) {
  return mapPath.split('/').pop().replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9._-]+/g, '_') || 'world';
}
