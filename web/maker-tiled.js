// maker-tiled.js -- the paint given back to Tiled: painted tiles as rectangles on an object layer of their own, written into the map's own text (TMX or JSON) with the rest of it left as it was, and the zip of the map with its tilesets and images.
import { zip } from './zip.js';

// The layer's name, which the importer reads (tools/import), and its colour in Tiled.
export const PaintLayer = 'wendrake paint';
const LayerColour = '#ff4028';

// Rectangles of world tiles with one paint each, from `entries` ([[tile,
// paint], ...] in tile order, on a world `side` tiles a side): each row's
// runs, a run carried down while the rows below repeat it. Blocks first.
export function paintRects(entries, side) {
  const rects = [];
  let open = new Map(), row = -1, runs = [];
  const flush = () => {
    const next = new Map();
    for (const run of runs) {
      const key = run.x + ',' + run.w + ',' + run.paint, above = open.get(key);
      if (above && above.y + above.h === row) { above.h++; next.set(key, above); continue; }
      const rect = { x: run.x, y: row, w: run.w, h: 1, paint: run.paint };
      rects.push(rect);
      next.set(key, rect);
    }
    open = next;
    runs = [];
  };
  for (const [tile, paint] of entries) {
    const r = Math.floor(tile / side), c = tile % side;
    if (r !== row) { flush(); if (r !== row + 1) open = new Map(); row = r; }
    const last = runs[runs.length - 1];
    if (last && last.paint === paint && last.x + last.w === c) last.w++; else runs.push({ x: c, w: 1, paint });
  }
  flush();
  return rects.filter((r) => r.paint === 'blocks').concat(rects.filter((r) => r.paint !== 'blocks'));
}

// A number as Tiled writes one: no more digits than it needs.
const num = (v) => String(Number(v.toFixed(6)));

// The rectangles in the map's own pixels: `map` is where the map lies in the
// world ({ left, top }: the world tile of its first kept tile), how many map
// pixels a world tile is ({ cellWidth, cellHeight }), and the map pixel of
// that first tile ({ originX, originY }: beyond 0 where the map was cropped
// to its start).
function objects(rects, map, firstId) {
  return rects.map((r, i) => ({ id: firstId + i, name: r.paint, x: (r.x - map.left) * map.cellWidth + (map.originX || 0),
    y: (r.y - map.top) * map.cellHeight + (map.originY || 0), width: r.w * map.cellWidth, height: r.h * map.cellHeight }));
}

const escapeXml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

// The largest id="N" (of layers or of objects) a TMX text holds.
function largestTmxId(text, elements) {
  let most = 0;
  const re = new RegExp('<(?:' + elements + ')\\b[^>]*?\\sid="(\\d+)"', 'g');
  for (let m; (m = re.exec(text));) most = Math.max(most, Number(m[1]));
  return most;
}

// The TMX map `text` with the rectangles as a new object layer on top.
export function tmxWithPaint(text, rects, map) {
  const start = /<map\b[^>]*>/.exec(text), end = text.lastIndexOf('</map>');
  if (!start || end < 0) throw new Error('the map has no <map> element to add the paint to');
  let tag = start[0];
  const attribute = (name) => { const m = new RegExp('\\s' + name + '="(\\d+)"').exec(tag); return m ? Number(m[1]) : null; };
  const layerId = attribute('nextlayerid') ?? largestTmxId(text, 'layer|objectgroup|imagelayer|group') + 1;
  const firstObject = attribute('nextobjectid') ?? largestTmxId(text, 'object') + 1;
  const placed = objects(rects, map, firstObject);
  const setAttribute = (name, value) => {
    tag = new RegExp('\\s' + name + '="').test(tag) ? tag.replace(new RegExp('(\\s' + name + '=")\\d+"'), '$1' + value + '"')
      : tag.replace(/\s*(\/?)>$/, ' ' + name + '="' + value + '"$1>');
  };
  if (attribute('nextlayerid') !== null) setAttribute('nextlayerid', layerId + 1);
  if (attribute('nextobjectid') !== null) setAttribute('nextobjectid', firstObject + placed.length);
  const lines = placed.map((o) => `  <object id="${o.id}" name="${escapeXml(o.name)}" type="${escapeXml(o.name)}" x="${num(o.x)}" y="${num(o.y)}" width="${num(o.width)}" height="${num(o.height)}"/>\n`);
  const layer = ` <objectgroup id="${layerId}" name="${escapeXml(PaintLayer)}" color="${LayerColour}">\n${lines.join('')} </objectgroup>\n`;
  const head = text.slice(0, start.index) + tag + text.slice(start.index + start[0].length, end);
  return head + (/\n$/.test(head) ? '' : '\n') + layer + text.slice(end);
}

// Where each member of a JSON text's outermost object lies: { name: [from, to] } of its value.
function topMembers(text) {
  const members = {};
  let depth = 0, key = null, from = -1, lastString = null;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') {
      let j = i + 1;
      while (j < text.length && text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
      lastString = text.slice(i + 1, j);
      i = j;
    } else if (c === ':' && depth === 1 && key === null) {
      key = JSON.parse('"' + lastString + '"');
      from = i + 1;
    } else if (c === '{' || c === '[') {
      depth++;
    } else if ((c === ',' && depth === 1) || ((c === '}' || c === ']') && depth-- === 1)) {
      if (key !== null) members[key] = [from, i];
      key = null;
    }
  }
  return members;
}

// The largest "id" of the layers (or their objects) of a parsed map, groups included.
function largestJsonId(layers, ofObjects) {
  let most = 0;
  for (const layer of layers || []) {
    if (ofObjects) for (const o of layer.objects || []) most = Math.max(most, o.id || 0);
    else most = Math.max(most, layer.id || 0);
    most = Math.max(most, largestJsonId(layer.layers, ofObjects));
  }
  return most;
}

// The JSON map `text` with the rectangles as a new object layer on top.
export function tmjWithPaint(text, rects, map) {
  const parsed = JSON.parse(text.replace(/^\uFEFF/, '')), members = topMembers(text);
  if (!Array.isArray(parsed.layers) || !members.layers) throw new Error('the map has no "layers" to add the paint to');
  const layerId = Number.isInteger(parsed.nextlayerid) ? parsed.nextlayerid : largestJsonId(parsed.layers, false) + 1;
  const firstObject = Number.isInteger(parsed.nextobjectid) ? parsed.nextobjectid : largestJsonId(parsed.layers, true) + 1;
  const placed = objects(rects, map, firstObject).map((o) => ({ id: o.id, name: o.name, type: o.name,
    x: Number(num(o.x)), y: Number(num(o.y)), width: Number(num(o.width)), height: Number(num(o.height)), rotation: 0, visible: true }));
  const layer = { id: layerId, name: PaintLayer, type: 'objectgroup', color: LayerColour, draworder: 'topdown',
    opacity: 1, visible: true, x: 0, y: 0, objects: placed };
  // The changes, from the end of the text back, so that earlier places stay where they are.
  const edits = [];
  const [from, to] = members.layers, close = text.lastIndexOf(']', to);
  edits.push([close, close, (parsed.layers.length ? ',' : '') + JSON.stringify(layer)]);
  // A number member's digits, to write the next id over.
  const digits = (name, value) => {
    const [a, b] = members[name], m = /^(\s*)(\d+)/.exec(text.slice(a, b));
    if (m) edits.push([a + m[1].length, a + m[0].length, String(value)]);
  };
  if (members.nextlayerid && Number.isInteger(parsed.nextlayerid)) digits('nextlayerid', layerId + 1);
  if (members.nextobjectid && Number.isInteger(parsed.nextobjectid)) digits('nextobjectid', firstObject + placed.length);
  if (from > close) throw new Error('the map\'s "layers" could not be found');
  edits.sort((a, b) => b[0] - a[0]);
  let out = text;
  for (const [a, b, s] of edits) out = out.slice(0, a) + s + out.slice(b);
  return out;
}

// The map's text with the paint in it, in the format it came in; the text
// as given where nothing is painted.
export function mapWithPaint(path, text, entries, side, map) {
  if (!entries.length) return text;
  const rects = paintRects(entries, side);
  return /\.tmx$/i.test(path) ? tmxWithPaint(text, rects, map) : tmjWithPaint(text, rects, map);
}

// ---- the scale and the crop, as map properties the Tiled extension passes on

// The map properties that give the importer --scale and --crop-to-start (tiled/lib/source.mjs).
export const ScaleProperty = 'wendrake-import.scale';
export const CropProperty = 'wendrake-import.crop-to-start';

// Where a TMX map's own <properties> would go: after its start tag and any
// <editorsettings>; and the block, where there is one.
function tmxProperties(text) {
  const start = /<map\b[^>]*>/.exec(text);
  if (!start) throw new Error('the map has no <map> element');
  let at = start.index + start[0].length;
  const settings = /^\s*<editorsettings\b[\s\S]*?<\/editorsettings>/.exec(text.slice(at));
  if (settings) at += settings[0].length;
  const block = /^\s*<properties>([\s\S]*?)<\/properties>/.exec(text.slice(at));
  return { at, block: block ? { from: at, to: at + block[0].length, inner: block[1] } : null };
}
const tmxProperty = (name) => new RegExp('<property\\s[^>]*name="' + name.replace(/[.-]/g, '\\$&') + '"[^>]*/>');

// The value of the map's own property `name` as its text holds it, or null.
export function propertyOf(path, text, name) {
  if (/\.tmx$/i.test(path)) {
    const { block } = tmxProperties(text);
    const p = block && tmxProperty(name).exec(block.inner);
    const v = p && /\svalue="([^"]*)"/.exec(p[0]);
    return v ? v[1] : null;
  }
  const parsed = JSON.parse(text.replace(/^\uFEFF/, ''));
  const p = Array.isArray(parsed.properties) && parsed.properties.find((q) => q && q.name === name);
  return p ? String(p.value) : null;
}

// The scale a map's properties ask the importer for (1 to 4), 0 for none.
export function scaleOf(path, text) {
  const n = Number(propertyOf(path, text, ScaleProperty));
  return Number.isInteger(n) && n >= 1 && n <= 4 ? n : 0;
}
// Whether they ask it to crop the map to its start.
export function cropOf(path, text) { return propertyOf(path, text, CropProperty) === 'true'; }

// The map's text with its own property `name` set (type "int" or "bool").
export function withProperty(path, text, name, type, value) {
  if (/\.tmx$/i.test(path)) {
    const { at, block } = tmxProperties(text);
    const element = `<property name="${name}" type="${type}" value="${value}"/>`;
    if (!block) return text.slice(0, at) + `\n <properties>\n  ${element}\n </properties>` + text.slice(at);
    const inner = tmxProperty(name).test(block.inner) ? block.inner.replace(tmxProperty(name), element) : `\n  ${element}` + block.inner;
    return text.slice(0, block.from) + text.slice(block.from, block.to).replace(block.inner, inner) + text.slice(block.to);
  }
  const parsed = JSON.parse(text.replace(/^\uFEFF/, '')), members = topMembers(text);
  const property = { name, type, value };
  if (!members.properties || !Array.isArray(parsed.properties)) {
    const open = text.indexOf('{');
    return text.slice(0, open + 1) + '"properties":' + JSON.stringify([property]) + ',' + text.slice(open + 1);
  }
  const list = parsed.properties.filter((q) => !(q && q.name === name)).concat([property]);
  const [from, to] = members.properties;
  return text.slice(0, from) + JSON.stringify(list) + text.slice(to);
}

// The importer's own scale for tiles of `tilePixels`: the smallest that makes whole 16-pixel cells.
export function defaultScale(tilePixels) {
  for (let n = 1; n <= 4; n++) if ((tilePixels * n) % 16 === 0) return n;
  return 1;
}

// The map for Tiled: its paint in it, and the scale and crop it was imported
// at as its properties where they are not what it asks for already, so that
// the Tiled extension imports it alike. `chosen` is { scale (0: as the map
// needs), crop }.
export function mapForTiled(path, text, entries, side, map, chosen) {
  let out = text;
  const asked = scaleOf(path, text);
  // "As the map needs" with a property that asks otherwise: the property says the importer's own.
  const scale = chosen.scale || (asked ? defaultScale(map.tilePixels) : 0);
  if (scale && scale !== asked) out = withProperty(path, out, ScaleProperty, 'int', scale);
  if (chosen.crop !== cropOf(path, text) && (chosen.crop || propertyOf(path, text, CropProperty) !== null)) {
    out = withProperty(path, out, CropProperty, 'bool', chosen.crop);
  }
  return mapWithPaint(path, out, entries, side, map);
}

// The map's tiles, pixels a side (its tilewidth).
export function tilePixelsOf(path, text) {
  if (/\.tmx$/i.test(path)) {
    const m = /<map\b[^>]*\stilewidth="(\d+)"/.exec(text);
    return m ? Number(m[1]) : 16;
  }
  const w = JSON.parse(text.replace(/^\uFEFF/, '')).tilewidth;
  return Number.isInteger(w) && w > 0 ? w : 16;
}

// NAME-tiled.zip: every file given, as given, but the map with the paint in
// it (`mapText`; null where nothing is painted).
export function tiledZip(name, given, mapPath, mapText) {
  const folder = name + '-tiled/';
  return zip(given.map((f) => ({ path: folder + f.path,
    bytes: f.path === mapPath && mapText !== null ? new TextEncoder().encode(mapText) : f.bytes })));
}
