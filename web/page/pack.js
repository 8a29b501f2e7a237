// pack.js -- the packed world (world.data, written by the site builder, web/site.js): downloaded, unpacked and checked as it streams in, within the bounds ./web.sh build packs a world in.

import { Magic, MaxDepth, MaxIndexBytes, MaxWorldBytes, WorldFolders } from '../world-pack.js';

// A pack beyond the bounds of world-pack.js is no world of a site's; nothing
// of it is unpacked further.
const MiB = 1024 * 1024;

// A world.data the page refuses; the message says what is wrong with it.
export class WorldError extends Error {}

// A name as it can be shown: control characters written as \xNN, and cut
// at 80 characters.
function shown(name) {
  const text = name.replace(/[\u0000-\u001f\u007f-\u009f]/g, (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`);
  return text.length > 80 ? `${text.slice(0, 80)}…` : text;
}

// Bytes from a stream of chunks (read() gives the next, or null at the end),
// taken in exact amounts.
function byteReader(read) {
  let chunk = new Uint8Array(0), at = 0;
  // Exactly n bytes, in an array of their own; null when the stream ends first.
  return async function take(n) {
    const out = new Uint8Array(n);
    let filled = 0;
    while (filled < n) {
      if (at === chunk.length) {
        chunk = await read();
        at = 0;
        if (!chunk) return null;
        continue;
      }
      const part = Math.min(n - filled, chunk.length - at);
      out.set(chunk.subarray(at, at + part), filled);
      filled += part;
      at += part;
    }
    return out;
  };
}

// The path of the file at `index` (0 the first), checked: UTF-8, inside Maps/
// or Resource/, no empty, "." or ".." part, no NUL, at most 32 folders deep
// there, and neither a file nor a folder of an earlier path.
function checkedPath(bytes, index, files, folders) {
  let name;
  try {
    name = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    throw new WorldError(`world.data is damaged: the name of its file ${index + 1} is not UTF-8`);
  }
  const parts = name.split('/');
  if (!WorldFolders.includes(parts[0]) || parts.length < 2 || parts.length > MaxDepth + 2 ||
      parts.some((p) => p === '' || p === '.' || p === '..' || p.includes('\0'))) {
    throw new WorldError(`world.data is damaged: its file ${index + 1} is named "${shown(name)}", ` +
      'which is no path inside Maps/ or Resource/');
  }
  const clash = files.has(name) || folders.has(name) ||
    parts.slice(1, -1).some((_, i) => files.has(parts.slice(0, i + 2).join('/')));
  if (clash) throw new WorldError(`world.data is damaged: it holds "${shown(name)}" twice, or as a file and a folder`);
  for (let i = 2; i < parts.length; i++) folders.add(parts.slice(0, i).join('/'));
  return name;
}

// Unpacks a pack from read() (a function giving its chunks, null at the end)
// into a Map of world paths ("Maps/test.area") to bytes. Each entry is checked
// before its bytes are taken: the pack may hold no more than a site may. What
// follows the last file is never read.
export async function unpackStream(read) {
  const take = byteReader(read);
  const cut = () => new WorldError('world.data is cut short: it ends inside its list of files');
  const head = await take(12);
  if (!head || String.fromCharCode(...head.subarray(0, 8)) !== Magic) throw new WorldError('world.data is not a packed world');
  const count = new DataView(head.buffer).getUint32(8, true);
  const files = new Map(), folders = new Set();
  let left = MaxWorldBytes, index = 12;
  for (let i = 0; i < count; i++) {
    const length = await take(2);
    if (!length) throw cut();
    const nameLength = new DataView(length.buffer).getUint16(0, true);
    index += 2 + nameLength + 4;
    if (index > MaxIndexBytes) {
      throw new WorldError(`world.data lists more files than a site may hold (their names over ${MaxIndexBytes / MiB} MiB)`);
    }
    const nameAndSize = await take(nameLength + 4);
    if (!nameAndSize) throw cut();
    const name = checkedPath(nameAndSize.subarray(0, nameLength), i, files, folders);
    const size = new DataView(nameAndSize.buffer).getUint32(nameLength, true);
    if (size > left) {
      throw new WorldError(`world.data unpacks to more than ${MaxWorldBytes / MiB} MiB of files (at ${shown(name)}), ` +
        'more than ./web.sh build puts in a site');
    }
    const data = await take(size);
    if (!data) throw cut();
    left -= size;
    files.set(name, data);
  }
  return files;
}

// The same, for a pack already in memory (not gzipped).
export function unpackWorld(bytes) {
  let given = false;
  return unpackStream(async () => {
    if (given) return null;
    given = true;
    return bytes;
  });
}

// The body of `response` as a stream that tells onProgress(loaded, total)
// bytes as they arrive, and marks a failure of the download itself as such.
function counted(response, onProgress) {
  const total = Number(response.headers.get('Content-Length')) || 0;
  const reader = response.body.getReader();
  let loaded = 0;
  return new ReadableStream({
    async pull(controller) {
      let part;
      try {
        part = await reader.read();
      } catch (error) {
        throw new WorldError(`world.data did not arrive whole (${error.message})`);
      }
      if (part.done) { controller.close(); return; }
      loaded += part.value.length;
      if (onProgress) onProgress(Math.min(loaded, total || loaded), total);
      controller.enqueue(part.value);
    },
    cancel: (why) => reader.cancel(why),
  });
}

// Downloads, unpacks and checks the world at `url`, telling
// onProgress(loaded, total) bytes as they arrive. The pack is gzip, unpacked
// by the browser itself as it streams in; one a host already unpacked is
// taken as it is. Rejects with a WorldError that says what is wrong.
export async function loadWorld(url, onProgress) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new WorldError(`${url} did not arrive (${error.message})`);
  }
  if (!response.ok) throw new WorldError(`${url} did not arrive (${response.status} ${response.statusText})`);
  if (typeof DecompressionStream === 'undefined') {
    throw new WorldError('this browser cannot unpack the world (it has no DecompressionStream); a newer one can');
  }
  // The first chunk tells a gzipped pack from one already unpacked.
  const source = counted(response, onProgress).getReader();
  const first = await source.read();
  const body = new ReadableStream({
    start(controller) {
      if (first.done) controller.close(); else controller.enqueue(first.value);
    },
    async pull(controller) {
      const part = await source.read();
      if (part.done) controller.close(); else controller.enqueue(part.value);
    },
    cancel: (why) => source.cancel(why),
  });
  const gzipped = !first.done && first.value[0] === 0x1f && first.value[1] === 0x8b;
  const reader = (gzipped ? body.pipeThrough(new DecompressionStream('gzip')) : body).getReader();
  const read = async () => {
    let part;
    try {
      part = await reader.read();
    } catch (error) {
      if (error instanceof WorldError) throw error;
      throw new WorldError(`world.data is damaged: its compressed data does not unpack (${error.message})`);
    }
    return part.done ? null : part.value;
  };
  try {
    return await unpackStream(read);
  } finally {
    reader.cancel().catch(() => {});
  }
}
