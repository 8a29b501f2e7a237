// zip.js -- the zip files the maker page gives: each entry deflated by the browser where that is smaller, names in UTF-8, dated 1980-01-01 so that the same files always zip to the same bytes.
import { crc32 } from './hash.js';

const Dos1980 = 0x0021;  // 1980-01-01 as an MS-DOS date

export function streamThrough(bytes, transform) {
  return new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer().then((b) => new Uint8Array(b));
}

// An entry's bytes, deflated (CompressionStream "deflate-raw") where that is smaller, else stored.
async function packEntry(entry, canDeflate) {
  const plain = entry.bytes instanceof Uint8Array ? entry.bytes : new Uint8Array(entry.bytes);
  const deflated = canDeflate && plain.length > 0
    ? await streamThrough(plain, new CompressionStream('deflate-raw')).catch(() => null) : null;
  const useDeflate = deflated && deflated.length < plain.length;
  return { name: new TextEncoder().encode(entry.path), crc: crc32(plain), size: plain.length,
    method: useDeflate ? 8 : 0, data: useDeflate ? deflated : plain };
}

// The local header (30 bytes) and the central directory's record (46 bytes) of an entry at `offset`.
function headers(it, offset) {
  const local = new DataView(new ArrayBuffer(30));
  local.setUint32(0, 0x04034b50, true);
  local.setUint16(4, 20, true);
  local.setUint16(6, 0x0800, true);  // names in UTF-8
  local.setUint16(8, it.method, true);
  local.setUint16(12, Dos1980, true);
  local.setUint32(14, it.crc, true);
  local.setUint32(18, it.data.length, true);
  local.setUint32(22, it.size, true);
  local.setUint16(26, it.name.length, true);
  const dir = new DataView(new ArrayBuffer(46));
  dir.setUint32(0, 0x02014b50, true);
  dir.setUint16(4, 0x031E, true);  // made on Unix, version 3.0
  dir.setUint16(6, 20, true);
  dir.setUint16(8, 0x0800, true);
  dir.setUint16(10, it.method, true);
  dir.setUint16(14, Dos1980, true);
  dir.setUint32(16, it.crc, true);
  dir.setUint32(20, it.data.length, true);
  dir.setUint32(24, it.size, true);
  dir.setUint16(28, it.name.length, true);
  dir.setUint32(38, (0o100644 << 16) >>> 0, true);  // a regular file, rw-r--r--
  dir.setUint32(42, offset, true);
  return { local: new Uint8Array(local.buffer), dir: new Uint8Array(dir.buffer) };
}

// A zip of `entries` ([{ path, bytes }]) as a Blob.
export async function zip(entries) {
  const canDeflate = typeof CompressionStream !== 'undefined';
  const items = await Promise.all(entries.map((e) => packEntry(e, canDeflate)));
  const parts = [], central = [];
  let offset = 0;
  for (const it of items) {
    if (it.size > 0xFFFFFFFE || offset > 0xFFFFFFFE) throw new Error('the zip would pass 4 GB');
    const { local, dir } = headers(it, offset);
    parts.push(local, it.name, it.data);
    central.push(dir, it.name);
    offset += 30 + it.name.length + it.data.length;
  }
  const centralSize = central.reduce((n, p) => n + p.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, items.length, true);
  end.setUint16(10, items.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob(parts.concat(central, [new Uint8Array(end.buffer)]), { type: 'application/zip' });
}
