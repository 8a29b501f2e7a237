#!/usr/bin/env python3
"""hostile-worlds.py -- world.data files a site should never hold, and what the page must say of each.

Usage: tests/web/hostile-worlds.py SITE OUT
Copies the site SITE (without its offline copy) to OUT/hostile-NAME/ once a
case, with that case's world.data in place of its own, and writes
OUT/hostile.json: [{"name": NAME, "words": WORDS}], WORDS being what the
page's error must say. Run by scripts/test-web.sh; the browser test opens
each site.
"""
import gzip
import json
import os
import shutil
import struct
import sys
import zlib

MiB = 1024 * 1024


def entry(name, data=b"", size=None):
    encoded = name if isinstance(name, bytes) else name.encode("utf-8")
    return struct.pack("<H", len(encoded)) + encoded + struct.pack("<I", len(data) if size is None else size) + data


def pack(*entries, count=None):
    return b"WDRKWLD1" + struct.pack("<I", len(entries) if count is None else count) + b"".join(entries)


def zeros_bomb(sizes):
    """A gzipped pack of files of zeros, `sizes` bytes each: a few hundred kB that unpack to their sum."""
    out = zlib.compressobj(9, zlib.DEFLATED, 31)
    parts = [out.compress(b"WDRKWLD1" + struct.pack("<I", len(sizes)))]
    block = bytes(MiB)
    for n, size in enumerate(sizes):
        parts.append(out.compress(entry(f"Maps/{n}.map", size=size)))
        for _ in range(size // MiB):
            parts.append(out.compress(block))
    parts.append(out.flush())
    return b"".join(parts)


def cases():
    area = entry("Maps/test.area", b"tiles.bmp\n")
    deep = "Maps/" + "d/" * 40 + "x.map"
    yield "outside", gzip.compress(pack(entry("Maps/../../etc/passwd", b"x"))), \
        'named "Maps/../../etc/passwd", which is no path inside Maps/ or Resource/'
    yield "absolute", gzip.compress(pack(entry("/etc/passwd", b"x"))), 'named "/etc/passwd"'
    yield "not-utf8", gzip.compress(pack(area, entry(b"Maps/\xff.map", b"x"))), "the name of its file 2 is not UTF-8"
    yield "too-deep", gzip.compress(pack(entry(deep, b"x"))), "which is no path inside Maps/ or Resource/"
    yield "twice", gzip.compress(pack(area, area)), 'holds "Maps/test.area" twice'
    yield "file-and-folder", gzip.compress(pack(entry("Maps/a", b"x"), entry("Maps/a/b.map", b"y"))), "as a file and a folder"
    # One file that says it is larger than a site may be: refused from its
    # header, before anything of it is unpacked.
    yield "one-huge-file", gzip.compress(pack(entry("Maps/test.area", b"x", size=300 * MiB))), "more than 256 MiB of files"
    # A bomb: 400 MiB of files from some 400 kB.
    yield "bomb", zeros_bomb([200 * MiB, 200 * MiB]), "more than 256 MiB of files (at Maps/1.map)"
    yield "cut-short", gzip.compress(pack(area, count=3)), "world.data is cut short"
    yield "not-a-pack", gzip.compress(b"<html>not found</html>\n"), "world.data is not a packed world"
    yield "damaged", b"\x1f\x8b\x08\x00" + b"\xff" * 64, "world.data is damaged: its compressed data does not unpack"


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    site, out = sys.argv[1:]
    listed = []
    for name, data, words in cases():
        folder = os.path.join(out, f"hostile-{name}")
        shutil.copytree(site, folder)
        os.remove(os.path.join(folder, "sw.js"))
        with open(os.path.join(folder, "world.data"), "wb") as f:
            f.write(data)
        listed.append({"name": f"hostile-{name}", "words": words})
    with open(os.path.join(out, "hostile.json"), "w") as f:
        json.dump(listed, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
