#!/usr/bin/env python3
# import-compare.py -- runs two builds of wendrake-import on the same maps and says where what they write or say differs.
#
# Usage: scripts/import-compare.py OLD NEW [MUTANTS] [SEED]
#   OLD, NEW  the two wendrake-import programs
#   MUTANTS   how many mutated maps to make from the seeds and examples (default 2000)
#   SEED      the mutations' random seed (default 31)
# The maps: every seed of the importer's fuzz target (fuzz/corpus/tiled, in
# the target's own folder: t.bmp, x.tsx, x.tsj, a folder d, and the seed's
# bytes after its first NUL as i.png), the examples, and MUTANTS maps made
# from them by changing cells, flips, layers, visibility, opacity, sizes and
# bytes; each is imported with no options and with one of --scale 2,
# --crop-to-start, --open-edges and --fill 2, the option picked by its
# number. A run compares the exit status, stdout, stderr and every file
# written, byte for byte. Prints one line a difference (the first 20) and the
# counts; exits 1 when any run differs.
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)

TSX = ('<?xml version="1.0"?>\n<tileset name="x" tilewidth="16" tileheight="16" tilecount="8" '
       'columns="4">\n <image source="t.bmp" trans="102030"/>\n <tile id="1"><properties><property '
       'name="kind" value="2"/></properties><animation><frame tileid="3" duration="9"/></animation></tile>\n'
       ' <tile id="2"><objectgroup><object id="1" x="0" y="0"><polygon points="0,0 16,0 0,16"/>'
       '</object></objectgroup></tile>\n</tileset>\n')
TSJ = ('{"type": "tileset", "name": "x", "tilewidth": 16, "tileheight": 16, "tilecount": 8, '
       '"columns": 4, "image": "t.bmp", "tiles": [{"id": 2, "properties": [{"name": "kind", '
       '"type": "int", "value": 0}]}, {"id": 3, "properties": [{"name": "solid", "type": "bool", '
       '"value": true}], "objectgroup": {"objects": [{"x": 0, "y": 0, "width": 16, "height": 16}]}}]}\n')
OPTIONS = [[], ["--scale", "2"], ["--crop-to-start"], ["--open-edges"], ["--fill", "2"]]


def tileset_bmp(columns, rows):
    """columns x rows cells of 16 x 16 pixels, each its own colour, as a 24-bit BMP."""
    w, h = columns * 16, rows * 16
    row = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            n = (y // 16) * columns + x // 16
            line += bytes(((n * 53 + 40) & 255, (n * 97 + 80) & 255, (n * 31 + 120) & 255))
        data += line + bytes(row - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return head + info + bytes(data)


def fuzz_folder(where, data):
    """The fuzz target's folder, with `data` as its map m.tmj (and i.png)."""
    os.makedirs(os.path.join(where, "d"), exist_ok=True)
    with open(os.path.join(where, "t.bmp"), "wb") as f:
        f.write(tileset_bmp(4, 2))
    with open(os.path.join(where, "x.tsx"), "w") as f:
        f.write(TSX)
    with open(os.path.join(where, "x.tsj"), "w") as f:
        f.write(TSJ)
    nul = data.find(b"\0")
    with open(os.path.join(where, "m.tmj"), "wb") as f:
        f.write(data if nul < 0 else data[:nul])
    with open(os.path.join(where, "i.png"), "wb") as f:
        f.write(b"" if nul < 0 else data[nul + 1:])
    return "m.tmj"


def mutate_cells(cells, rng, gentle):
    """Some of a layer's cells changed: other tiles, flips, empties; far ids unless `gentle`."""
    out = list(cells)
    for _ in range(rng.choice([1, 3, 10, len(out) // 4 + 1])):
        i = rng.randrange(len(out)) if out else 0
        if not out:
            break
        r = rng.random() * (0.85 if gentle else 1)
        if gentle and 0.75 <= r < 0.85:
            r = 0.9
        if r < 0.35:
            out[i] = rng.randrange(0, 10)
        elif r < 0.6:
            out[i] = (rng.randrange(1, 9) | rng.choice([0x80000000, 0x40000000, 0x20000000, 0xE0000000, 0x10000000]))
        elif r < 0.75:
            out[i] = 0
        elif r < 0.85:
            out[i] = rng.choice([9, 40, 99, 4096, 0xFFFFFFF, -1, 2.5])
        else:
            j = rng.randrange(len(out))
            out[i] = out[j]
    return out


def mutate_json(text, rng):
    """A map's JSON changed as a map maker (or a damaged file) might: most of
    them into maps that still import, the rest into ones that may not."""
    try:
        doc = json.loads(text)
    except ValueError:
        return None
    if not isinstance(doc, dict) or not isinstance(doc.get("layers"), list):
        return None
    layers = doc["layers"]
    tile_layers = [l for l in layers if isinstance(l, dict) and l.get("type") == "tilelayer" and isinstance(l.get("data"), list)]
    gentle = rng.random() < 0.7
    for _ in range(rng.randrange(1, 4)):
        r = rng.random() * (0.74 if gentle else 1)
        if tile_layers and r < 0.4:
            l = rng.choice(tile_layers)
            l["data"] = mutate_cells(l["data"], rng, gentle)
        elif tile_layers and r < 0.55:
            l = json.loads(json.dumps(rng.choice(tile_layers)))
            l["name"] = rng.choice(["copy", "collision", "Collision", "collision2", "walls", "top"])
            l["data"] = mutate_cells(l["data"], rng, gentle)
            layers.insert(rng.randrange(len(layers) + 1), l)
            tile_layers.append(l)
        elif tile_layers and r < 0.63:
            l = rng.choice(tile_layers)
            l[rng.choice(["visible", "opacity"])] = rng.choice([False, True, 0, 0.5, 1, 0.25])
        elif tile_layers and r < 0.66:
            # Layers enough to pass the record's 62 marks, each a little different.
            for n in range(rng.choice([10, 64, 70])):
                l = json.loads(json.dumps(rng.choice(tile_layers)))
                l["name"] = "more%d" % n
                l["data"] = mutate_cells([0] * len(l["data"]), rng, gentle)
                layers.append(l)
        elif r < 0.74:
            layers.append({"type": "objectgroup", "name": rng.choice(["collision", "things", "start"]),
                           "offsetx": rng.choice([0, 5, -8]), "offsety": rng.choice([0, 3]),
                           "objects": [{"name": rng.choice(["start", "", "tree"]), "x": rng.randrange(-20, 700),
                                        "y": rng.randrange(-20, 700), "width": rng.choice([0, 16, 40]),
                                        "height": rng.choice([0, 16, 24]),
                                        "rotation": rng.choice([0, 0, 45]),
                                        rng.choice(["ellipse", "point", "x-other"]): True}]})
        elif tile_layers and r < 0.78:
            l = rng.choice(tile_layers)
            l["data"] = l["data"][:rng.randrange(len(l["data"]) + 1)] + ([1] * rng.randrange(3))
        elif r < 0.84 and layers:
            del layers[rng.randrange(len(layers))]
        elif r < 0.92:
            doc["width" if rng.random() < 0.5 else "height"] = rng.choice([1, 2, 39, 40, 41, 80])
        else:
            doc[rng.choice(["tilewidth", "tileheight"])] = rng.choice([8, 16, 24, 32])
    return json.dumps(doc)


def mutate_bytes(text, rng):
    b = bytearray(text.encode() if isinstance(text, str) else text)
    for _ in range(rng.randrange(1, 5)):
        if not b:
            break
        i = rng.randrange(len(b))
        r = rng.random()
        if r < 0.5 and chr(b[i]).isdigit():
            b[i] = ord(str(rng.randrange(10)))
        elif r < 0.7:
            del b[i:i + rng.randrange(1, 8)]
        else:
            b[i:i] = rng.choice([b"0", b"9", b",", b"1,", b"-", b"\"", b"<", b" "])
    return bytes(b)


def maps(mutants, seed):
    """(name, make) pairs: make(folder) writes the map's files and gives the map's name."""
    out = []
    corpus = os.path.join(root, "fuzz", "corpus", "tiled")
    seeds = []
    for name in sorted(os.listdir(corpus)):
        with open(os.path.join(corpus, name), "rb") as f:
            data = f.read()
        seeds.append((name, data))
        out.append(("seed " + name, lambda where, data=data: fuzz_folder(where, data)))

    def example(where, files, main):
        for src, dst in files:
            shutil.copy(os.path.join(root, "examples", src), os.path.join(where, dst))
        return main

    island = [("island/" + n, n) for n in os.listdir(os.path.join(root, "examples", "island"))]
    out.append(("example island.tmx", lambda where: example(where, island, "island.tmx")))
    out.append(("example island.tmj", lambda where: example(where, island, "island.tmj")))
    meadow = [("meadow.tmj", "meadow.tmj"), ("meadow-tiles.png", "meadow-tiles.png")]
    out.append(("example meadow.tmj", lambda where: example(where, meadow, "meadow.tmj")))

    rng = random.Random(seed)
    with open(os.path.join(root, "examples", "island", "island.tmj")) as f:
        island_json = f.read()
    with open(os.path.join(root, "examples", "meadow.tmj")) as f:
        meadow_json = f.read()
    # The examples, which import, weigh as much as all the seeds.
    bases = [("island", island_json, island), ("meadow", meadow_json, meadow)] * (len(seeds) // 2) + \
            [(n, d, None) for n, d in seeds]
    for m in range(mutants):
        name, base, files = rng.choice(bases)
        text = base if isinstance(base, str) else base.decode("utf-8", "replace")
        nul = text.find("\0")
        tail = b"" if nul < 0 else base[base.find(b"\0"):] if isinstance(base, bytes) else b""
        if nul >= 0:
            text = text[:nul]
        changed = mutate_json(text, rng) if rng.random() < 0.75 else None
        data = (changed.encode() if changed is not None else mutate_bytes(text, rng)) + tail
        label = "mutant %d of %s" % (m, name)
        if files is None:
            out.append((label, lambda where, data=data: fuzz_folder(where, data)))
        else:
            def make(where, data=data, files=files, main=name):
                example(where, files, "x")
                with open(os.path.join(where, main + ".tmj"), "wb") as f:
                    f.write(data)
                return main + ".tmj"
            out.append((label, make))
    return out


def run(importer, where, map_name, options):
    out_dir = os.path.join(where, "out")
    shutil.rmtree(out_dir, ignore_errors=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    p = subprocess.run([importer, map_name, "-o", "out", "--no-sprite"] + options, cwd=where, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    files = {}
    for base, _, names in os.walk(out_dir):
        for n in names:
            path = os.path.join(base, n)
            with open(path, "rb") as f:
                files[os.path.relpath(path, out_dir)] = f.read()
    return p.returncode, p.stdout, p.stderr, files


def main():
    if len(sys.argv) < 3:
        print(__doc__ if __doc__ else "usage: import-compare.py OLD NEW [MUTANTS] [SEED]", file=sys.stderr)
        return 2
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    mutants = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 31
    runs = same = wrote = 0
    differ = []
    with tempfile.TemporaryDirectory() as scratch:
        for i, (label, make) in enumerate(maps(mutants, seed)):
            for options in ([], OPTIONS[1 + i % (len(OPTIONS) - 1)]):
                where = os.path.join(scratch, "case")
                shutil.rmtree(where, ignore_errors=True)
                os.makedirs(where)
                map_name = make(where)
                a = run(old, where, map_name, options)
                b = run(new, where, map_name, options)
                runs += 1
                wrote += a[0] in (0, 3)
                if a == b:
                    same += 1
                else:
                    what = [k for k, x, y in zip(("status", "stdout", "stderr", "files"), a, b) if x != y]
                    differ.append("%s %s: %s differ" % (label, " ".join(options) or "(no options)", ", ".join(what)))
    for line in differ[:20]:
        print(line)
    print("%d runs (%d wrote a world), %d the same, %d differ" % (runs, wrote, same, len(differ)))
    return 1 if differ else 0


sys.exit(main())
