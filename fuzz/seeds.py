#!/usr/bin/env python3
# seeds.py -- writes the hand-made edge cases of the fuzz seed corpus (fuzz/corpus/<target>/); run once, commit the files.
import os
import random
import struct

here = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(1234)


def put(target, name, data):
    d = os.path.join(here, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def map_text(cell_of, cells=1600, per_line=40):
    out = []
    for i in range(cells):
        out.append(cell_of(i))
        out.append("\n" if i % per_line == per_line - 1 else " ")
    return "".join(out)


def bmp(w, h, bpp, palette=None, pixels=None, compression=0, masks=None, top_down=False):
    """A Windows BMP (BITMAPINFOHEADER) with rows padded to 4 bytes."""
    row = ((w * bpp + 31) // 32) * 4
    if pixels is None:
        pixels = bytes(rng.randrange(256) for _ in range(row * h))
    pal = b""
    if palette is not None:
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    offset = 14 + 40 + len(extra) + len(pal)
    info = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bpp, compression,
                       len(pixels), 2835, 2835, len(palette or []), 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + extra + pal + pixels


# ---- map files ----
put("map", "empty.map", "")
put("map", "uniform.map", map_text(lambda i: "1:1"))
put("map", "walls.map", map_text(lambda i: "%d:%d" % (i % 8, 2 if i % 40 in (0, 39) or i < 40 else 1)))
put("map", "space-before-colon.map", "3 :2 " + map_text(lambda i: "1:2", 1599))
put("map", "space-after-colon.map", map_text(lambda i: "3: 2"))
put("map", "negative-and-huge.map",
    "-5:2 2147483647:1 2147483648:2 -2147483649:3 99999999999999999999:2 -1:-1 0:-2147483648 7:4294967296\n")
put("map", "5000-cells.map", map_text(lambda i: "%d:%d" % (i % 9, i % 3), 5000))
put("map", "truncated.map", map_text(lambda i: "2:2")[:3001] + "12:")
put("map", "binary.map", bytes(rng.randrange(256) for _ in range(700)))
put("map", "crlf-tabs.map", map_text(lambda i: "4:\t1").replace("\n", "\r\n"))
put("map", "one-line.map", map_text(lambda i: "5:2", per_line=1600))

# ---- area files: area text, NUL, bytes of f.map, NUL, bytes of f.bmp ----
small_bmp = bmp(32, 16, 24)
put("area", "one-map.area", "t.bmp\n1\nm.map\n")
put("area", "reuse-last-path.area", "t.bmp\n3\nm.map e.map\n")
put("area", "two-by-two.area", "t.bmp\n2\nm.map f.map\ne.map m.map\n\0" + map_text(lambda i: "%d:2" % (i % 5)))
put("area", "narrow-tileset.area", "w.bmp\n1\nm.map\n")
put("area", "fuzzed-tileset.area", b"f.bmp\n1\nf.map\n\0" + b"1:1 3:2 9:0\n" + b"\0" + small_bmp)
put("area", "size-zero.area", "t.bmp\n0\n")
put("area", "size-negative.area", "t.bmp\n-3\nm.map\n")
put("area", "size-huge.area", "t.bmp\n2147483647\nm.map\n")
put("area", "size-65.area", "t.bmp\n65\nm.map\n")
put("area", "size-missing.area", "t.bmp\n")
put("area", "size-not-a-number.area", "t.bmp\nfour\nm.map\n")
put("area", "missing-map.area", "t.bmp\n2\nm.map nope.map\n")
put("area", "map-is-folder.area", "t.bmp\n1\nd\n")
put("area", "tileset-is-folder.area", "d\n1\nm.map\n")
put("area", "tileset-missing.area", "nope.bmp\n1\nm.map\n")
put("area", "long-path.area", "t.bmp\n1\n" + "m" * 300 + "\n")
put("area", "path-254.area", "t.bmp\n1\n" + "./" * 125 + "m.map\n")
put("area", "empty.area", "")
put("area", "binary.area", bytes(rng.randrange(1, 256) for _ in range(200)))
# "p" is a FIFO in the target's folder: naming it must fail the open at once.
put("area", "tileset-is-fifo.area", "p\n1\nm.map\n")
put("area", "map-is-fifo.area", "t.bmp\n2\nm.map p\n")
put("area", "area-names-devices.area", "t.bmp\n2\n/dev/zero /dev/null\n")
put("area", "tileset-pixels-cut-short.area", b"f.bmp\n1\nm.map\n\0\0" + small_bmp[:len(small_bmp) // 2])

# ---- sprite sheets ----
grey = [(i, i, i) for i in range(256)]
put("sprite", "1x1-24bit.bmp", bmp(1, 1, 24))
put("sprite", "frame-24bit.bmp", bmp(64, 75, 24))
put("sprite", "8bit-palette.bmp", bmp(20, 9, 8, palette=grey))
put("sprite", "4bit-palette.bmp", bmp(13, 7, 4, palette=grey[:16]))
put("sprite", "1bit-palette.bmp", bmp(33, 5, 1, palette=[(0, 0, 0), (255, 255, 255)]))
put("sprite", "16bit-565.bmp", bmp(10, 10, 16, compression=3, masks=[0xF800, 0x07E0, 0x001F]))
put("sprite", "32bit-bitfields.bmp", bmp(9, 4, 32, compression=3, masks=[0xFF0000, 0xFF00, 0xFF]))
# Plain 32 bits, every fourth byte set (black pixels among them): the game's own reader's.
put("sprite", "32bit-fourth-byte.bmp", bmp(9, 4, 32, pixels=bytes(0 if i % 8 < 3 else (i * 37) & 255 for i in range(9 * 4 * 4))))
put("sprite", "top-down.bmp", bmp(16, 16, 24, top_down=True))
put("sprite", "rle8.bmp", bmp(8, 8, 8, palette=grey, compression=1, pixels=b"\x04\x01\x00\x01"))
put("sprite", "truncated.bmp", bmp(64, 75, 24)[:600])
put("sprite", "8bit-pixels-cut-short.bmp", bmp(20, 9, 8, palette=grey, pixels=bytes(range(180)))[:14 + 40 + 1024 + 90])
put("sprite", "header-only.bmp", bmp(4, 4, 24)[:14])
put("sprite", "huge-dimensions.bmp", bmp(1, 1, 24)[:18] + struct.pack("<ii", 100000, 100000) + bmp(1, 1, 24)[26:])
put("sprite", "not-a-bitmap.bmp", "this is not a bitmap\n")
put("sprite", "empty.bmp", "")

# ---- Tiled maps for the importer (t.bmp, x.tsx and x.tsj lie beside them) ----
import base64
import gzip
import shutil
import subprocess
import zlib


def ids_bytes(gids):
    return b"".join(struct.pack("<I", g) for g in gids)


def compress(data, compression):
    if compression == "zlib":
        return zlib.compress(data)
    if compression == "gzip":
        return gzip.compress(data, mtime=0)
    if compression == "zstd":
        return subprocess.run(["zstd", "-q", "-c"], input=data, stdout=subprocess.PIPE, check=True).stdout
    return data


def json_layer(name, w, h, gids, encoding="csv", compression="", extra=""):
    head = '{"type": "tilelayer", "name": "%s", "width": %d, "height": %d%s, ' % (name, w, h, extra)
    if encoding == "csv":
        return head + '"data": [' + ",".join(map(str, gids)) + "]}"
    comp = ', "compression": "%s"' % compression if compression else ""
    data = base64.b64encode(compress(ids_bytes(gids), compression)).decode()
    return head + '"encoding": "base64"%s, "data": "%s"}' % (comp, data)


def tmx_layer(name, w, h, gids, encoding="csv", compression="", extra=""):
    head = ' <layer name="%s" width="%d" height="%d"%s>\n' % (name, w, h, extra)
    if encoding == "xml":
        return head + "  <data>" + "".join('<tile gid="%d"/>' % g for g in gids) + "</data>\n </layer>\n"
    if encoding == "csv":
        return head + '  <data encoding="csv">' + ",".join(map(str, gids)) + "</data>\n </layer>\n"
    comp = ' compression="%s"' % compression if compression else ""
    data = base64.b64encode(compress(ids_bytes(gids), compression)).decode()
    return head + '  <data encoding="base64"%s>%s</data>\n </layer>\n' % (comp, data)


JSON_TILESET = ('{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "columns": 4, "tilecount": 8, '
                '"image": "t.bmp", "tiles": [{"id": 1, "properties": [{"name": "kind", "type": "int", "value": 2}]}, '
                '{"id": 5, "animation": [{"tileid": 6, "duration": 100}]}]}')
TMX_TILESET = (' <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="8" columns="4">\n'
               '  <image source="t.bmp"/>\n  <tile id="1"><properties><property name="kind" type="int" value="2"/>'
               '</properties></tile>\n </tileset>\n')


def json_map(w, h, layers, tilesets=JSON_TILESET, head=""):
    return ('{"type": "map", "orientation": "orthogonal", "width": %d, "height": %d, "tilewidth": 16, '
            '"tileheight": 16, "infinite": false, %s"layers": [%s], "tilesets": [%s]}\n' % (w, h, head, ", ".join(layers), tilesets))


def tmx_map(w, h, layers, tilesets=TMX_TILESET, attributes=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.10" orientation="orthogonal" width="%d" height="%d" '
            'tilewidth="16" tileheight="16" infinite="0"%s>\n%s%s</map>\n' % (w, h, attributes, tilesets, "".join(layers)))


small = [(i * 7) % 9 | (0x80000000 if i % 11 == 0 else 0) | (0x20000000 if i % 13 == 0 else 0) for i in range(12 * 10)]
coll = [2 if i % 5 == 0 else 0 for i in range(12 * 10)]
put("tiled", "csv.tmj", json_map(12, 10, [json_layer("ground", 12, 10, small), json_layer("collision", 12, 10, coll)]))
put("tiled", "csv.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, small), tmx_layer("collision", 12, 10, coll)]))
put("tiled", "xml.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, small, "xml")]))
for c in ["", "zlib", "gzip"] + (["zstd"] if shutil.which("zstd") else []):
    put("tiled", "base64-%s.tmj" % (c or "plain"), json_map(12, 10, [json_layer("ground", 12, 10, small, "base64", c)]))
    put("tiled", "base64-%s.tmx" % (c or "plain"), tmx_map(12, 10, [tmx_layer("ground", 12, 10, small, "base64", c)]))
put("tiled", "layers.tmj", json_map(12, 10, [
    json_layer("ground", 12, 10, [1] * 120),
    '{"type": "group", "name": "g", "opacity": 0.5, "layers": [' +
    json_layer("deco", 12, 10, [0, 3, 6, 0x80000002] * 30, extra=', "opacity": 0.75') + "]}",
    json_layer("hidden", 12, 10, [4] * 120, extra=', "visible": false, "offsetx": 3'),
    '{"type": "objectgroup", "name": "o", "objects": [{"name": "start", "point": true, "x": 40, "y": 24}, '
    '{"name": "chest", "x": 1, "y": 2}]}',
    '{"type": "imagelayer", "name": "sky", "image": "sky.png"}'],
    JSON_TILESET + ', {"firstgid": 9, "source": "x.tsj"}', '"properties": [{"name": "music", "value": "a"}], '))
put("tiled", "layers.tmx", tmx_map(12, 10, [
    tmx_layer("ground", 12, 10, [1] * 120),
    ' <group name="g" opacity="0.5">\n' + tmx_layer("deco", 12, 10, [0, 3, 6, 10] * 30, extra=' opacity="0.75"') + " </group>\n",
    ' <objectgroup name="o"><object name="start" x="400" y="30"><point/></object></objectgroup>\n',
    ' <imagelayer name="sky"><image source="sky.png"/></imagelayer>\n'],
    TMX_TILESET + ' <tileset firstgid="9" source="x.tsx"/>\n'))
# The one layer walk of both formats: groups in groups with properties, a
# tinted layer, a layer of a type the game does not know, a start by its
# class, a tile layer with one cell more than the map.
put("tiled", "groups.tmj", json_map(12, 10, [
    '{"type": "group", "name": "outer", "visible": true, "properties": [{"name": "p", "value": 1}], "layers": ['
    '{"type": "group", "name": "inner", "opacity": 0.5, "layers": [' +
    json_layer("deco", 12, 10, [1, 2] * 60, extra=', "tintcolor": "#ff000080"') + "]}, " +
    '{"type": "objectgroup", "name": "o", "objects": [{"name": "", "class": "Start", "x": 30, "y": 20}]}]}',
    '{"type": "sprites", "name": "odd"}',
    json_layer("ground", 12, 10, [3] * 121)]))
put("tiled", "groups.tmx", tmx_map(12, 10, [
    ' <group name="outer"><properties><property name="p" value="1"/></properties>\n'
    '  <group name="inner" opacity="0.5">\n' + tmx_layer("deco", 12, 10, [1, 2] * 60, extra=' tintcolor="#ff000080"') +
    '  </group>\n  <objectgroup name="o"><object type="start" x="30" y="20"/></objectgroup>\n </group>\n',
    tmx_layer("ground", 12, 10, [3] * 121)]))
put("tiled", "odd-size.tmj", json_map(23, 7, [json_layer("ground", 23, 7, [2] * 161)]))
put("tiled", "infinite.tmx", tmx_map(40, 40, [], attributes=' infinite="1"').replace(' infinite="0"', "", 1))
put("tiled", "isometric.tmj", json_map(4, 4, [json_layer("ground", 4, 4, [1] * 16)]).replace("orthogonal", "isometric"))
put("tiled", "truncated.tmj", json_map(12, 10, [json_layer("ground", 12, 10, small)])[:300])
put("tiled", "not-tiled.tmx", "<tileset/>\n")

# ---- the shipped world and sprite sheet ----
root = os.path.dirname(here)


def shipped(path):
    with open(os.path.join(root, path), "rb") as f:
        return f.read()


for name in sorted(os.listdir(os.path.join(root, "Maps"))):
    if name.endswith(".map"):
        put("map", "shipped-" + name, shipped(os.path.join("Maps", name)))
# The shipped world's file names are owned by world/GWorldLayout.h.
put("area", "shipped-test.area", shipped("Maps/test.area"))
# The shipped area's layout at a size the area target tries, drawing the
# shipped map from the shipped tileset (as f.map and f.bmp).
put("area", "shipped-layout.area",
    b"f.bmp\n3\n" + b"f.map f.map f.map\n" * 3 + b"\0" + shipped("Maps/0-0.map") + b"\0" + shipped("Maps/tileset.bmp"))
put("sprite", "shipped-ninja.bmp", shipped("Resource/ninja.bmp"))
put("sprite", "shipped-tileset.bmp", shipped("Maps/tileset.bmp"))

# Added later, after every seed above, so that the random bytes above stay as
# they were: depth 15 (read as 16 with 5-5-5 masks).
put("sprite", "15bit.bmp", bmp(10, 10, 15))

# Added after that, again without drawing on the random bytes: the kinds the
# game reads itself (run-length codes, palettes after longer info headers,
# colour masks), sound and broken.


def bmp_info(info_size, w, h, bpp, palette=(), pixels=b"", compression=0, masks=(), count=None):
    """A BMP whose info header is info_size bytes (40, 108 or 124); masks go inside a longer one."""
    info = struct.pack("<IiiHHIIiiII", info_size, w, h, 1, bpp, compression, len(pixels), 2835, 2835,
                       len(palette) if count is None else count, 0)
    extra = b"".join(struct.pack("<I", m) for m in masks)
    if info_size > 40:
        info += (extra + bytes(16))[:16] + b"BGRs"
        info += bytes(info_size - len(info))
        extra = b""
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + len(info) + len(extra) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + extra + pal + pixels


def index_rows(w, h, bpp, colours):
    row = ((w * bpp + 31) // 32) * 4
    out = bytearray(row * h)
    for y in range(h):
        for x in range(w):
            bit = x * bpp
            out[y * row + bit // 8] |= ((x * 7 + y * 3) % colours) << (8 - bpp - bit % 8)
    return bytes(out)


four = [(0x10, 0x20, 0x30), (0xC0, 0x40, 0x80), (0x20, 0xE0, 0x60), (0xF0, 0xF0, 0xA0)]
# 16 x 4: a run, a literal stretch of 3 (padded), a jump, the ends of rows and of the bitmap.
rle8 = bytes([16, 1, 0, 0, 0, 3, 1, 2, 3, 0, 13, 2, 0, 0, 0, 2, 4, 1, 2, 3, 8, 1, 2, 2, 0, 1])
rle4 = bytes([16, 0x12, 0, 0, 0, 5, 0x12, 0x30, 0x10, 0, 11, 0x33, 0, 0, 0, 2, 2, 1, 4, 0x21, 0, 1])
put("sprite", "rle8-rows.bmp", bmp_info(40, 16, 4, 8, four, rle8, compression=1))
put("sprite", "rle8-v5.bmp", bmp_info(124, 16, 4, 8, four, rle8, compression=1))
put("sprite", "rle8-cut-short.bmp", bmp_info(40, 16, 4, 8, four, rle8[:9], compression=1))
put("sprite", "rle8-no-end.bmp", bmp_info(40, 16, 4, 8, four, rle8[:-2], compression=1))
put("sprite", "rle8-past-row-end.bmp", bmp_info(40, 16, 4, 8, four, bytes([20, 1, 0, 1]), compression=1))
put("sprite", "rle8-past-top.bmp", bmp_info(40, 16, 2, 8, four, bytes([16, 1, 0, 0, 16, 2, 0, 0, 16, 3, 0, 1]), compression=1))
put("sprite", "rle8-index-past-palette.bmp", bmp_info(40, 16, 4, 8, four, bytes([16, 9, 0, 1]), compression=1))
put("sprite", "rle4-rows.bmp", bmp_info(40, 16, 4, 4, four, rle4, compression=2))
put("sprite", "rle4-cut-short.bmp", bmp_info(40, 16, 4, 4, four, rle4[:8], compression=2))
put("sprite", "v4-8bit-palette.bmp", bmp_info(108, 20, 9, 8, four, index_rows(20, 9, 8, 4)))
put("sprite", "v5-8bit-palette.bmp", bmp_info(124, 20, 9, 8, four, index_rows(20, 9, 8, 4)))
put("sprite", "v5-4bit-palette.bmp", bmp_info(124, 13, 7, 4, four, index_rows(13, 7, 4, 4)))
put("sprite", "v4-1bit-palette.bmp", bmp_info(108, 33, 5, 1, four[:2], index_rows(33, 5, 1, 2)))
put("sprite", "v5-palette-past-end.bmp", bmp_info(124, 4, 2, 8, four, index_rows(4, 2, 8, 4), count=256))
put("sprite", "v5-index-past-palette.bmp", bmp_info(124, 4, 2, 8, four[:3], index_rows(4, 2, 8, 4)))
put("sprite", "16bit-444.bmp", bmp_info(40, 6, 3, 16, (), bytes(range(48)), compression=3, masks=(0xF00, 0xF0, 0xF)))
put("sprite", "16bit-colour-table.bmp", bmp_info(40, 6, 3, 16, four, bytes(range(48))))
put("sprite", "32bit-alpha-bitfields.bmp",
    bmp_info(40, 4, 3, 32, (), bytes(range(48)), compression=6, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
# Tiled's collision as Tiled saves it, added after every seed above: tiles'
# collision shapes (the Tile Collision Editor's objectgroup), true or false
# blocking properties, and object layers named for collision with every
# kind of shape, turned, offset and hidden.
TMX_COLLIDING_TILESET = (
    ' <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="8" columns="4">\n'
    '  <image source="t.bmp"/>\n'
    '  <tile id="1"><objectgroup draworder="index" id="2"><object id="1" x="0" y="0" width="16" height="16"/></objectgroup></tile>\n'
    '  <tile id="2"><objectgroup><object id="1" x="2" y="3" width="8" height="5" rotation="30"/>'
    '<object id="2" x="1" y="1"><polygon points="0,0 12,0 6,9"/></object><object id="3" x="0" y="0" width="9" height="9"><ellipse/></object>'
    '<object id="4" x="4" y="4"><point/></object><object id="5" x="0" y="8"><polyline points="0,0 16,0"/></object></objectgroup></tile>\n'
    '  <tile id="3"><properties><property name="collides" type="bool" value="false"/><property name="Solid" type="bool" value="true"/>'
    '</properties></tile>\n'
    '  <tile id="4"><properties><property name="BLOCKED" value="maybe"/><property name="kind" type="int" value="1"/></properties>'
    '<objectgroup><object id="1" x="0" y="0" width="16" height="16"/></objectgroup></tile>\n'
    ' </tileset>\n')
JSON_COLLIDING_TILESET = (
    '{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "columns": 4, "tilecount": 8, "image": "t.bmp", "tiles": ['
    '{"id": 1, "objectgroup": {"type": "objectgroup", "draworder": "index", "objects": [{"id": 1, "x": 0, "y": 0, "width": 16, "height": 16}]}}, '
    '{"id": 2, "objectgroup": {"objects": [{"x": 2, "y": 3, "width": 8, "height": 5, "rotation": 30}, '
    '{"x": 1, "y": 1, "polygon": [{"x": 0, "y": 0}, {"x": 12, "y": 0}, {"x": 6, "y": 9}]}, {"x": 0, "y": 0, "width": 9, "height": 9, "ellipse": true}, '
    '{"x": 4, "y": 4, "point": true}, {"x": 0, "y": 8, "polyline": [{"x": 0, "y": 0}, {"x": 16, "y": 0}]}]}}, '
    '{"id": 3, "properties": [{"name": "collides", "type": "bool", "value": false}, {"name": "Solid", "type": "bool", "value": true}]}, '
    '{"id": 4, "properties": [{"name": "BLOCKED", "type": "string", "value": "maybe"}, {"name": "kind", "type": "int", "value": 1}], '
    '"objectgroup": {"objects": [{"x": 0, "y": 0, "width": 16, "height": 16}]}}]}')
stacked = [(i * 5) % 6 for i in range(12 * 10)]
piers = [4 if i % 4 == 1 else 0 for i in range(12 * 10)]
put("tiled", "collision-shapes.tmx", tmx_map(12, 10, [
    tmx_layer("sea", 12, 10, stacked), tmx_layer("piers", 12, 10, piers),
    ' <objectgroup name="Collision" offsetx="4" offsety="-2" visible="0">\n'
    '  <object id="1" x="16" y="16" width="40" height="24"/>\n'
    '  <object id="2" x="100" y="20" width="30" height="30" rotation="45"/>\n'
    '  <object id="3" x="60" y="90"><polygon points="0,0 40,10 10,40 30,-20"/></object>\n'
    '  <object id="4" x="120" y="100" width="50" height="20"><ellipse/></object>\n'
    '  <object id="5" x="10" y="150"><polyline points="0,0 100,0"/></object>\n'
    '  <object id="6" x="80" y="80"><point/></object>\n'
    '  <object id="7" gid="2" x="32" y="160" width="16" height="16"/>\n'
    '  <object id="8" name="start" x="40" y="40"><point/></object>\n'
    ' </objectgroup>\n',
    ' <group name="g" offsetx="8"><objectgroup name="walls"><object id="9" x="0" y="0" width="16" height="160"/></objectgroup></group>\n'],
    TMX_COLLIDING_TILESET))
put("tiled", "collision-shapes.tmj", json_map(12, 10, [
    json_layer("sea", 12, 10, stacked), json_layer("piers", 12, 10, piers),
    '{"type": "objectgroup", "name": "collisions", "offsetx": 4, "offsety": -2, "visible": false, "objects": ['
    '{"x": 16, "y": 16, "width": 40, "height": 24}, {"x": 100, "y": 20, "width": 30, "height": 30, "rotation": 45}, '
    '{"x": 60, "y": 90, "polygon": [{"x": 0, "y": 0}, {"x": 40, "y": 10}, {"x": 10, "y": 40}, {"x": 30, "y": -20}]}, '
    '{"x": 120, "y": 100, "width": 50, "height": 20, "ellipse": true}, {"x": 10, "y": 150, "polyline": [{"x": 0, "y": 0}, {"x": 100, "y": 0}]}, '
    '{"x": 80, "y": 80, "point": true}, {"gid": 2, "x": 32, "y": 160, "width": 16, "height": 16}, {"name": "start", "x": 40, "y": 40}]}',
    '{"type": "group", "name": "g", "offsetx": 8, "layers": [{"type": "objectgroup", "name": "WALLS", "objects": ['
    '{"x": 0, "y": 0, "width": 16, "height": 160}]}]}'],
    JSON_COLLIDING_TILESET))
# Shapes that are not what they should be: points that are no numbers, a
# polygon of one point, sizes beyond any map, a rotation that is no number.
put("tiled", "collision-odd-shapes.tmx", tmx_map(4, 4, [
    tmx_layer("g", 4, 4, [1] * 16),
    ' <objectgroup name="collision"><object id="1" x="0" y="0"><polygon points="1,2 x,3"/></object>'
    '<object id="2" x="1e300" y="-1e300" width="1e308" height="1e308" rotation="1e308"/>'
    '<object id="3" x="3" y="3"><polygon points="5,5"/></object><object id="4" x="0" y="0"><polygon/></object></objectgroup>\n'],
    TMX_COLLIDING_TILESET))
put("tiled", "collision-odd-shapes.tmj", json_map(4, 4, [
    json_layer("g", 4, 4, [1] * 16),
    '{"type": "objectgroup", "name": "collision", "objects": [{"x": 0, "y": 0, "polygon": [{"x": "a", "y": 1}]}, '
    '{"x": 1e300, "y": -1e300, "width": 1e308, "height": 1e308, "rotation": 1e308}, {"x": 3, "y": 3, "polygon": [{"x": 5, "y": 5}]}, '
    '{"x": 0, "y": 0, "polygon": 7}, {"x": 0, "y": 0, "ellipse": "yes"}]}'],
    JSON_COLLIDING_TILESET.replace('"objectgroup": {"objects": [{"x": 0, "y": 0, "width": 16, "height": 16}]}', '"objectgroup": []')))
# A layer name that is no UTF-8 goes into the importer's record as JSON all the same.
put("tiled", "layer-name-not-utf8.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, small), tmx_layer("collisio\x9c", 12, 10, coll)]).encode("latin-1"))

# ---- the importer's bounds, and tileset images by format ----
# A seed whose map is followed by a NUL byte gives the bytes after it to the
# fuzz target as "i.png", which the map names as its tileset's image.


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(w, h, depth, colour, rows, before=b""):
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0)) + before +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def png_head(w, h):
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))


IMAGE_TILESET = '{"firstgid": 1, "name": "i", "tilewidth": 16, "tileheight": 16, "image": "i.png"}'
image_map = json_map(4, 2, [json_layer("ground", 4, 2, [1, 2, 1, 2, 2, 1, 2, 1])], IMAGE_TILESET).encode() + b"\0"
rgba = [b"".join(bytes((x * 7 % 256, y * 5 % 256, 90, 255 if (x + y) % 3 else 0)) for x in range(32)) for y in range(32)]
put("tiled", "image-png-rgba.tmj", image_map + png(32, 32, 8, 6, rgba))
put("tiled", "image-png-palette.tmj", image_map + png(32, 16, 8, 3, [bytes(range(32))] * 16,
                                                      png_chunk(b"PLTE", bytes(range(96))) + png_chunk(b"tRNS", b"\0\x80")))
put("tiled", "image-png-16bit.tmj", image_map + png(32, 16, 16, 0, [bytes(64)] * 16))
put("tiled", "image-png-too-wide.tmj", image_map + png_head(20000, 16))
put("tiled", "image-png-too-many-pixels.tmj", image_map + png_head(8192, 8193))
put("tiled", "image-png-cut-short.tmj", image_map + png(32, 32, 8, 6, rgba)[:60])
put("tiled", "image-png-damaged.tmj", image_map + png_head(16, 16) + png_chunk(b"IDAT", b"not deflated") + png_chunk(b"IEND", b""))
put("tiled", "image-bmp-24bit.tmj", image_map + bmp(32, 16, 24))
put("tiled", "image-bmp-8bit.tmj", image_map + bmp(32, 16, 8, palette=grey))
put("tiled", "image-bmp-depth-7.tmj", image_map + bmp(32, 16, 7, pixels=bytes(512)))
put("tiled", "image-bmp-palette-too-large.tmj", image_map + bmp(32, 16, 1, palette=grey[:5], pixels=bytes(64)))
put("tiled", "image-bmp-cut-short.tmj", image_map + bmp(32, 16, 24)[:100])
gif = b"GIF89a" + struct.pack("<HH", 40000, 16) + b"\x80\0\0"
put("tiled", "image-gif.tmj", image_map + gif + bytes(35 - len(gif)))
put("tiled", "image-xpm.tmj", image_map + b'/* XPM */\nstatic char *x[] = {\n"30000 30000 1 1",\n"a c #000000",\n')
put("tiled", "image-xcf.tmj", image_map + (b"gimp xcf v011\0" + struct.pack(">II", 30000, 30000)).ljust(83, b"\x7f"))
put("tiled", "image-jpeg.tmj", image_map + b"\xFF\xD8\xFF\xE0\0\x10JFIF\0" + bytes(40))
put("tiled", "image-tiff.tmj", image_map + b"II*\0\x08\0\0\0" + bytes(40))
put("tiled", "image-empty.tmj", image_map)

# Groups one deeper than the importer reads, in both formats, and lists
# nested past what any parser here is given.
deep = json_layer("ground", 12, 10, [1] * 120)
for i in range(33):
    deep = '{"type": "group", "name": "g%d", "layers": [%s]}' % (i, deep)
put("tiled", "groups-33.tmj", json_map(12, 10, [deep]))
deep = tmx_layer("ground", 12, 10, [1] * 120)
for i in range(33):
    deep = '<group name="g%d">%s</group>' % (i, deep)
put("tiled", "groups-33.tmx", tmx_map(12, 10, [deep]))
put("tiled", "nested-lists.tmj", json_map(12, 10, [json_layer("ground", 12, 10, [1] * 120)],
                                          head='"properties": [{"name": "p", "value": %s}], ' % ("[" * 150 + "]" * 150)))
put("tiled", "nested-elements.tmx", tmx_map(12, 10, ["<group>" * 120 + "</group>" * 120]))
put("tiled", "attributes-65.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, [1] * 120)],
                                          attributes="".join(' a%d="1"' % i for i in range(65))))

# Numbers at and past the bounds every sum and product is safe within.
big = "9223372036854775807"
put("tiled", "width-2-63.tmj", json_map(12, 10, [json_layer("ground", 12, 10, [1] * 120)]).replace('"width": 12', '"width": ' + big, 1))
put("tiled", "width-2-63.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, [1] * 120)]).replace('width="12"', 'width="%s"' % big, 1))
put("tiled", "margin-2-63.tmj", json_map(12, 10, [json_layer("ground", 12, 10, [1] * 120)],
                                         JSON_TILESET.replace('"columns": 4', '"columns": 4, "margin": %s, "spacing": %s' % (big, big))))
put("tiled", "spacing-2-40.tmj", json_map(12, 10, [json_layer("ground", 12, 10, [1] * 120)],
                                          JSON_TILESET.replace('"columns": 4', '"columns": 1099511627776, "spacing": 1099511627776')))
put("tiled", "firstgid-2-64.tmj", json_map(12, 10, [json_layer("ground", 12, 10, [1] * 120)],
                                           JSON_TILESET + ', {"firstgid": 18446744073709551615, "source": "x.tsj"}'))
put("tiled", "tilecount-2-63.tmx", tmx_map(12, 10, [tmx_layer("ground", 12, 10, [1] * 120)],
                                           TMX_TILESET.replace('tilecount="8"', 'tilecount="%s"' % big)))

# More cells than the importer decodes, in layers that would decode to none.
put("tiled", "cells-beyond-budget.tmj", json_map(2560, 2560, [
    '{"type": "tilelayer", "name": "l%d", "width": 2560, "height": 2560, "encoding": "base64", "data": ""}' % i
    for i in range(21)]))
# A gzip layer of two members, as concatenated .gz files are.
two = ids_bytes(small)
put("tiled", "gzip-two-members.tmj", json_map(12, 10, [
    '{"type": "tilelayer", "name": "ground", "width": 12, "height": 10, "encoding": "base64", "compression": "gzip", '
    '"data": "%s"}' % base64.b64encode(gzip.compress(two[:200], mtime=0) + gzip.compress(two[200:], mtime=0)).decode()]))
# Names with bytes a terminal acts on, and bytes that are no UTF-8.
put("tiled", "unprintable-names.tmx", tmx_map(12, 10, [tmx_layer("\x1b[2J\x1b]0;x\x07", 12, 10, [1] * 120)]).encode()
    .replace(b'name="t"', b'name="\xff\xfe\xc2\x9b"'))

# Tiles larger than the game's cells, and smaller ones drawn at a scale: a
# map of 32-pixel tiles and one of 24 on i.png (4 x 2 tiles of their size),
# flipped tiles, a tile blocking by a shape over its left half.
def sized_tileset(side, fmt):
    shape = ('"objectgroup": {"objects": [{"x": 0, "y": 0, "width": %d, "height": %d}]}' % (side // 2, side))
    if fmt == "json":
        return ('{"firstgid": 1, "name": "s", "tilewidth": %d, "tileheight": %d, "columns": 4, "tilecount": 8, '
                '"image": "i.png", "tiles": [{"id": 2, %s}]}' % (side, side, shape))
    return (' <tileset firstgid="1" name="s" tilewidth="%d" tileheight="%d" tilecount="8" columns="4">\n'
            '  <image source="i.png"/>\n  <tile id="2"><objectgroup><object id="1" x="0" y="0" width="%d" height="%d"/>'
            '</objectgroup></tile>\n </tileset>\n' % (side, side, side // 2, side))


def sized_image(side):
    return png(4 * side, 2 * side, 8, 6, [b"".join(bytes((x * 3 % 256, y * 5 % 256, 70, 255)) for x in range(4 * side))
                                          for y in range(2 * side)])


put("tiled", "tiles-32.tmj", json_map(6, 5, [json_layer("ground", 6, 5, small[:30])], sized_tileset(32, "json"))
    .replace('"tilewidth": 16, "tileheight": 16, "infinite"', '"tilewidth": 32, "tileheight": 32, "infinite"').encode() + b"\0" + sized_image(32))
put("tiled", "tiles-24.tmx", tmx_map(6, 5, [tmx_layer("ground", 6, 5, small[:30])], sized_tileset(24, "tmx"))
    .replace('tilewidth="16" tileheight="16" infinite', 'tilewidth="24" tileheight="24" infinite').encode() + b"\0" + sized_image(24))

# Tile objects: off the grid, stretched, flipped, turned, hidden, anchored by
# the tileset's object alignment, over and under tile layers; and a start by
# one of its other names, far in.
tile_objects = [
    '{"id": 1, "gid": 2, "x": 9.5, "y": 30, "width": 16, "height": 16}',
    '{"id": 2, "gid": %d, "x": 40, "y": 60, "width": 32, "height": 8}' % (0x80000000 | 3),
    '{"id": 3, "gid": %d, "x": 70, "y": 70, "width": 16, "height": 16, "rotation": 45}' % (0x40000000 | 0x20000000 | 4),
    '{"id": 4, "gid": 6, "x": 100, "y": 20, "width": 16, "height": 16, "visible": false}',
    '{"id": 5, "gid": 1, "x": -30, "y": -30, "width": 1e9, "height": 16}',
    '{"id": 6, "name": "Player Start", "point": true, "x": 150, "y": 140}',
]
put("tiled", "tile-objects.tmj", json_map(12, 10, [
    json_layer("ground", 12, 10, [1] * 120),
    '{"type": "objectgroup", "name": "things", "opacity": 0.6, "objects": [%s]}' % ", ".join(tile_objects),
    json_layer("over", 12, 10, [0] * 50 + [3] + [0] * 69)],
    JSON_TILESET.replace('"columns": 4', '"objectalignment": "center", "columns": 4')))
put("tiled", "tile-objects.tmx", tmx_map(12, 10, [
    tmx_layer("ground", 12, 10, [1] * 120),
    ' <objectgroup name="things" draworder="index" offsetx="3">\n'
    '  <object id="1" gid="2" x="9.5" y="30" width="16" height="16"/>\n'
    '  <object id="2" gid="%d" x="40" y="60" width="32" height="8"/>\n'
    '  <object id="3" class="spawn_point" x="200" y="150"><point/></object>\n'
    '  <object id="4" gid="5" x="0" y="0"/>\n </objectgroup>\n' % (0x80000000 | 3)]))
# Paint, as the maker page and the exporter write it: "blocks" and
# "walkable" shapes on an object layer "wendrake paint", overlapping, in a
# group with an offset, with shapes and names that paint nothing, and a
# later layer over an earlier one; then runs of one paint after the other.
put("tiled", "paint.tmx", tmx_map(12, 10, [
    tmx_layer("sea", 12, 10, stacked), tmx_layer("collision", 12, 10, coll),
    ' <group name="g" offsetx="4" offsety="-8"><objectgroup id="5" name="wendrake paint" color="#ff4028">\n'
    '  <object id="1" name="blocks" type="blocks" x="16" y="16" width="48" height="32"/>\n'
    '  <object id="2" name="walkable" type="walkable" x="32" y="16" width="16" height="96"/>\n'
    '  <object id="3" type="BLOCKS" x="100" y="20" width="30" height="30" rotation="45"/>\n'
    '  <object id="4" name="walkable" x="60" y="90"><polygon points="0,0 40,10 10,40 30,-20"/></object>\n'
    '  <object id="5" name="blocks" x="120" y="100" width="50" height="20"><ellipse/></object>\n'
    '  <object id="6" name="blocks" x="10" y="150"><polyline points="0,0 100,0"/></object>\n'
    '  <object id="7" name="walkable" x="80" y="80"><point/></object>\n'
    '  <object id="8" name="tree" x="0" y="0" width="16" height="16"/>\n'
    '  <object id="9" name="start" x="40" y="40"><point/></object>\n'
    ' </objectgroup></group>\n',
    ' <objectgroup name="Wendrake Paint"><object id="10" name="walkable" x="0" y="0" width="192" height="160"/></objectgroup>\n'],
    TMX_COLLIDING_TILESET))
put("tiled", "paint.tmj", json_map(12, 10, [
    json_layer("sea", 12, 10, stacked), json_layer("collision", 12, 10, coll),
    '{"type": "group", "name": "g", "offsetx": 4, "offsety": -8, "layers": [{"type": "objectgroup", "name": "wendrake paint", "objects": ['
    '{"name": "blocks", "x": 16, "y": 16, "width": 48, "height": 32}, {"name": "walkable", "x": 32, "y": 16, "width": 16, "height": 96}, '
    '{"class": "Blocks", "x": 100, "y": 20, "width": 30, "height": 30, "rotation": 45}, '
    '{"name": "walkable", "x": 60, "y": 90, "polygon": [{"x": 0, "y": 0}, {"x": 40, "y": 10}, {"x": 10, "y": 40}, {"x": 30, "y": -20}]}, '
    '{"name": "blocks", "x": 120, "y": 100, "width": 50, "height": 20, "ellipse": true}, '
    '{"name": "blocks", "x": 10, "y": 150, "polyline": [{"x": 0, "y": 0}, {"x": 100, "y": 0}]}, '
    '{"name": "walkable", "x": 80, "y": 80, "point": true}, {"name": 7, "x": 0, "y": 0, "width": 16, "height": 16}, '
    '{"name": "start", "x": 40, "y": 40}]}]}',
    '{"type": "objectgroup", "name": "WENDRAKE PAINT", "objects": [{"name": "walkable", "x": 0, "y": 0, "width": 192, "height": 160}]}'],
    JSON_COLLIDING_TILESET))
put("tiled", "paint-runs.tmj", json_map(12, 10, [
    json_layer("ground", 12, 10, small),
    '{"type": "objectgroup", "name": "wendrake paint", "objects": [' + ", ".join(
        '{"name": "%s", "x": %d, "y": %d, "width": 16, "height": 16}' % ("blocks" if i % 2 else "walkable", (i % 12) * 16, (i // 12 % 10) * 16)
        for i in range(400)) + ']}']))
