// maker-storage.js -- the paint kept in the browser's storage, under the map's name with a hash of the files it was made on, so that it comes back after a reload or when the same files are given again.

const Prefix = 'wendrake-maker-paint:';
const Codes = { blocks: 'b', walkable: 'w' };
const Paints = { b: 'blocks', w: 'walkable' };

// [[tile, paint], ...] in tile order, as runs: "start+length paint" words.
function encode(entries) {
  const words = [];
  let run = null;
  for (const [tile, paint] of entries) {
    if (run && run.paint === paint && run.start + run.length === tile) { run.length++; continue; }
    if (run) words.push(run.start + '+' + run.length + Codes[run.paint]);
    run = { start: tile, length: 1, paint };
  }
  if (run) words.push(run.start + '+' + run.length + Codes[run.paint]);
  return words.join(' ');
}
function decode(text) {
  const entries = [];
  for (const word of text ? text.split(' ') : []) {
    const m = /^(\d+)\+(\d+)([bw])$/.exec(word);
    if (!m) return null;
    for (let i = 0; i < Number(m[2]); i++) entries.push([Number(m[1]) + i, Paints[m[3]]]);
  }
  return entries;
}

// Saved: `entries` for the map `name`, made on files of hash `hash` imported
// `as` ("0" as the map needs, "2 crop" at --scale 2 cropped to its start), on
// a world `side` tiles a side; none kept where there are none.
// False where the browser would not keep them (no storage, or full).
export function savePaint(name, hash, as, side, entries) {
  try {
    if (!entries.length) { localStorage.removeItem(Prefix + name); return true; }
    localStorage.setItem(Prefix + name, JSON.stringify({ hash, as: String(as), side, savedAt: Date.now(), paint: encode(entries) }));
    return true;
  } catch {
    return false;
  }
}

// What was saved for the map `name` on the same files: { entries, as, side,
// savedAt }, or null.
export function savedPaint(name, hash) {
  try {
    const kept = JSON.parse(localStorage.getItem(Prefix + name) || 'null');
    if (!kept || kept.hash !== hash) return null;
    const entries = decode(kept.paint);
    return entries && entries.length ? { entries, as: kept.as || '0', side: kept.side, savedAt: kept.savedAt } : null;
  } catch {
    return null;
  }
}
