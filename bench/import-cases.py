#!/usr/bin/env python3
# import-cases.py -- writes the Tiled maps that once cost the importer the most memory or time, for bench/import.sh to measure.
#
# Usage: bench/import-cases.py FOLDER
# Writes into FOLDER:
#   layers.tmj     200 layers of 2560 x 2560 tiles, zlib-compressed (a few MB of file)
#   big-image.tmj  40 one-tile tilesets, all on one 8192 x 8192 PNG (big.png)
#   tilesets.tmj   4096 one-tile tilesets (small.bmp) under 4 layers of 2560 x 2560 tiles
# and the largest maps the importer takes:
#   layers20.tmj   20 layers of 2560 x 2560 tiles, zlib-compressed (the most cells it decodes)
#   csv6.tmj       6 layers of 2560 x 2560 tiles as JSON CSV (near the most memory a parsed file may take)
import base64
import os
import struct
import sys
import zlib

SIDE = 2560  # the largest map the game takes, in tiles


def csv_layer(name, gid):
    data = ",".join([str(gid)] * (SIDE * SIDE))
    return '{"type": "tilelayer", "name": "%s", "width": %d, "height": %d, "data": [%s]}' % (name, SIDE, SIDE, data)


def layer(name, gids_bytes):
    data = base64.b64encode(zlib.compress(gids_bytes, 9)).decode()
    return ('{"type": "tilelayer", "name": "%s", "width": %d, "height": %d, "encoding": "base64", '
            '"compression": "zlib", "data": "%s"}' % (name, SIDE, SIDE, data))


def tileset(first, image, w, h, count=1, columns=1):
    return ('{"firstgid": %d, "name": "t%d", "tilewidth": 16, "tileheight": 16, "tilecount": %d, "columns": %d, '
            '"image": "%s", "imagewidth": %d, "imageheight": %d}' % (first, first, count, columns, image, w, h))


def tiled_map(w, h, layers, tilesets):
    return ('{"type": "map", "orientation": "orthogonal", "width": %d, "height": %d, "tilewidth": 16, '
            '"tileheight": 16, "infinite": false, "layers": [%s], "tilesets": [%s]}\n'
            % (w, h, ",\n".join(layers), ",\n".join(tilesets)))


def png(path, w, h):
    """A w x h grey RGB PNG, written row by row through one compressor."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    squeeze = zlib.compressobj(6)
    row = b"\0" + b"\x60" * (w * 3)
    idat = b"".join(squeeze.compress(row) for _ in range(h)) + squeeze.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def bmp(path, w, h):
    row = ((w * 3 + 3) // 4) * 4
    pixels = b"\x40" * (row * h)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + pixels)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ones = struct.pack("<I", 1) * (SIDE * SIDE)

    with open(os.path.join(out, "layers.tmj"), "w") as f:
        f.write(tiled_map(SIDE, SIDE, [layer("l%d" % i, ones) for i in range(200)], [tileset(1, "small.bmp", 16, 16)]))

    with open(os.path.join(out, "layers20.tmj"), "w") as f:
        f.write(tiled_map(SIDE, SIDE, [layer("l%d" % i, ones) for i in range(20)], [tileset(1, "small.bmp", 16, 16)]))

    with open(os.path.join(out, "csv6.tmj"), "w") as f:
        f.write(tiled_map(SIDE, SIDE, [csv_layer("l%d" % i, 1) for i in range(6)], [tileset(1, "small.bmp", 16, 16)]))

    png(os.path.join(out, "big.png"), 8192, 8192)
    gids = b"".join(struct.pack("<I", 1 + i % 40) for i in range(40 * 40))
    with open(os.path.join(out, "big-image.tmj"), "w") as f:
        body = tiled_map(40, 40, [], [tileset(1 + i, "big.png", 8192, 8192) for i in range(40)])
        data = base64.b64encode(zlib.compress(gids)).decode()
        f.write(body.replace('"layers": []', '"layers": [{"type": "tilelayer", "name": "l", "width": 40, "height": 40, '
                             '"encoding": "base64", "compression": "zlib", "data": "%s"}]' % data))

    bmp(os.path.join(out, "small.bmp"), 16, 16)
    spread = b"".join(struct.pack("<I", 1 + i % 4096) for i in range(SIDE * SIDE))
    with open(os.path.join(out, "tilesets.tmj"), "w") as f:
        f.write(tiled_map(SIDE, SIDE, [layer("l%d" % i, spread) for i in range(4)],
                          [tileset(1 + i, "small.bmp", 16, 16) for i in range(4096)]))


main()
