#!/usr/bin/env python3
"""pack-site.py -- the steps of ./web.sh build that touch the world's and the site's files: copy a world safely, pack it, write a site.

Usage:
  scripts/pack-site.py stage WORLD_FOLDER COPY_FOLDER
      copy the regular files of WORLD_FOLDER/Maps/ and WORLD_FOLDER/Resource/
      into COPY_FOLDER (which must not exist); refuse, naming it, anything
      else there: a link, a FIFO, a device, a socket; leave out, with a
      note, the temporaries a tool killed while writing the world left
  scripts/pack-site.py pack COPY_FOLDER PACK_FILE
      pack COPY_FOLDER's files into PACK_FILE (gzip-compressed; the page
      unpacks it once, see web/page.js)
  scripts/pack-site.py bundle ENTRY OUT
      write the page's ES modules, ENTRY (web/page.js) and those it imports,
      as the one classic script OUT that the page and its worker load: one
      file to fetch instead of one per module, the modules kept apart inside
      (see bundle() for the forms of import and export it takes)
  scripts/pack-site.py site [--no-maker] SITE_FOLDER SW_TEMPLATE FILE... [--apart FILE...]
      put FILE... into SITE_FOLDER under their own names, with sw.js made
      from SW_TEMPLATE (the offline copy, versioned by the files' hashes).
      Files after --apart (the maker page's) go into the site but not into
      the offline copy its first visit makes, so that the game page's first
      visit never fetches them; the offline copy takes them once maker.html
      has been opened. --no-maker takes the link to the maker out of
      index.html. Beside each file a host may send compressed (HTML,
      JavaScript, WebAssembly, the manifest) go NAME.br (brotli, Debian's
      brotli command) and NAME.gz (gzip), which scripts/serve.py and most
      static hosts send to a browser that takes them.
      Each file is written beside its place and renamed over it: a link or
      file already there is replaced, never written through; nothing else in
      SITE_FOLDER is touched.
Exit status 0, or 1 with the reason on stderr.
"""
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import stat
import struct
import subprocess
import sys
import tempfile

# The page's pack format (little-endian): the magic, the file count (u32),
# then for each file its path's length (u16), the path (UTF-8, relative to
# the game's working folder, "/"-separated), its size (u32) and its bytes.
PackMagic = b"WDRKWLD1"
# A site is opened by browsers, phones among them: a world beyond this is a
# mistake (a disk image in Maps/?), not a world.
MaxWorldBytes = 256 * 1024 * 1024
MaxDepth = 32  # folders inside Maps/ or Resource/
# The pack's list of files (their paths and headers, 16 MiB) is bounded too,
# as the page bounds it (web/page/pack.js).
MaxIndexBytes = 16 * 1024 * 1024
WorldFolders = ("Maps", "Resource")
# The temporaries and backups the tools write beside a world's files until
# all are in place (".0-0.new-Ab12Cd.map"; the naming is owned by
# support/GStagedFolder): one a killed tool left is no part of the world.
ToolLeftover = re.compile(r"^\..+\.(new|old)-[A-Za-z0-9]{6}(\.[^.]*)?$")


class Refusal(Exception):
    pass


def printable(text):
    """`text` with every character a terminal would act on (escapes, controls) written as \\xNN or \\uNNNN."""
    out = []
    for c in text:
        if c.isprintable():
            out.append(c)
        elif 0xDC80 <= ord(c) <= 0xDCFF:  # a byte that was not UTF-8
            out.append(f"\\x{ord(c) - 0xDC00:02x}")
        else:
            out.append(f"\\x{ord(c):02x}" if ord(c) < 256 else f"\\u{ord(c):04x}")
    return "".join(out)


def kind_of(mode):
    if stat.S_ISLNK(mode):
        return "a link"
    if stat.S_ISFIFO(mode):
        return "a FIFO"
    if stat.S_ISSOCK(mode):
        return "a socket"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    return "not a regular file"


def read_regular(path, shown, budget):
    """The bytes of `path`, opened without following a link or blocking on a FIFO."""
    flags = os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | getattr(os, "O_CLOEXEC", 0)
    try:
        fd = os.open(path, flags)
    except OSError as error:
        raise Refusal(f"cannot read {shown}: {error.strerror}")
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise Refusal(f"{shown} is {kind_of(info.st_mode)}: a site packs only the world's own regular files")
        if info.st_size > budget:
            raise Refusal(f"the world is too large for a site (over {MaxWorldBytes // (1024 * 1024)} MiB at {shown})")
        chunks = []
        total = 0
        while True:
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                break
            total += len(chunk)
            if total > budget:  # a file that grew while it was read
                raise Refusal(f"the world is too large for a site (over {MaxWorldBytes // (1024 * 1024)} MiB at {shown})")
            chunks.append(chunk)
        return b"".join(chunks)
    finally:
        os.close(fd)


def stage(world, copy):
    if not os.path.isdir(world):
        raise Refusal(f"no world folder '{world}'")
    os.mkdir(copy)
    left = MaxWorldBytes

    def walk(src, dst, shown, depth):
        nonlocal left
        if depth > MaxDepth:
            raise Refusal(f"{shown} lies more than {MaxDepth} folders deep")
        os.mkdir(dst)
        with os.scandir(src) as entries:
            names = sorted(e.name for e in entries)
        for name in names:
            try:
                name.encode("utf-8")
            except UnicodeEncodeError:
                raise Refusal(f"{shown}/{name} has a name that is not UTF-8, which a browser cannot open")
            path = os.path.join(src, name)
            info = os.lstat(path)
            if ToolLeftover.match(name) and not stat.S_ISDIR(info.st_mode):
                print(f"web.sh: note: left out {printable(shown)}/{printable(name)}, a file a tool was writing when it stopped",
                      file=sys.stderr)
                continue
            if stat.S_ISDIR(info.st_mode):
                walk(path, os.path.join(dst, name), f"{shown}/{name}", depth + 1)
            elif stat.S_ISREG(info.st_mode):
                data = read_regular(path, f"{shown}/{name}", left)
                left -= len(data)
                with open(os.path.join(dst, name), "xb") as out:
                    out.write(data)
            else:
                raise Refusal(f"{shown}/{name} is {kind_of(info.st_mode)}: a site packs only the world's own regular files")

    for folder in WorldFolders:
        path = os.path.join(world, folder)
        shown = os.path.join(world, folder)
        try:
            info = os.lstat(path)
        except FileNotFoundError:
            raise Refusal(f"'{world}' has no {folder}/ folder: a world folder holds Maps/ (test.area, the tileset"
                          " and the maps) and Resource/ (ninja.bmp)")
        if stat.S_ISLNK(info.st_mode):
            raise Refusal(f"{shown} is a link: a site packs only the world's own folders")
        if not stat.S_ISDIR(info.st_mode):
            raise Refusal(f"{shown} is not a folder")
        walk(path, os.path.join(copy, folder), shown, 0)


def pack(copy, out):
    files = []
    for folder in WorldFolders:
        for here, dirs, names in os.walk(os.path.join(copy, folder)):
            dirs.sort()
            for name in sorted(names):
                path = os.path.join(here, name)
                files.append((os.path.relpath(path, copy).replace(os.sep, "/"), path))
    body = [PackMagic, struct.pack("<I", len(files))]
    index = len(PackMagic) + 4
    for name, path in files:
        encoded = name.encode("utf-8")
        if len(encoded) > 0xFFFF:
            raise Refusal(f"the path {name[:60]}... is too long for a site")
        index += 2 + len(encoded) + 4
        if index > MaxIndexBytes:
            raise Refusal(f"the world has too many files for a site (their names over {MaxIndexBytes // (1024 * 1024)} MiB)")
        with open(path, "rb") as f:
            data = f.read()
        body += [struct.pack("<H", len(encoded)), encoded, struct.pack("<I", len(data)), data]
    # mtime 0: the same world always packs to the same bytes.
    os.replace(write_new(out, gzip.compress(b"".join(body), compresslevel=9, mtime=0)), out)


def write_new(path, data):
    """Writes `data` into a new file beside `path` and returns its name; renamed over `path`, it replaces a link
    there instead of writing through it."""
    folder, name = os.path.split(path)
    if os.path.isdir(path) and not os.path.islink(path):
        raise Refusal(f"{path} is a folder")
    fd, temporary = tempfile.mkstemp(prefix=f".{name}.", suffix=".new", dir=folder or ".")
    try:
        with os.fdopen(fd, "wb") as out:
            out.write(data)
        os.chmod(temporary, 0o644)
        return temporary
    except BaseException:
        os.unlink(temporary)
        raise


# The game page's link to the maker lies between these marks (web/index.html).
MakerLink = re.compile(rb"<!-- maker link -->.*?<!-- /maker link -->\n?", re.S)


# What a host may send compressed: text and WebAssembly. Images and the
# world's pack are compressed already.
Compressible = (".html", ".js", ".wasm", ".webmanifest", ".json", ".css", ".svg", ".txt")


def compressed(name, data):
    """NAME.br and NAME.gz of `data`, both made the same way each time (no name, no time inside)."""
    try:
        brotli = subprocess.run(["brotli", "--quality=11", "--stdout", "-"], input=data, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, check=True).stdout
    except FileNotFoundError:
        raise Refusal("brotli is not installed (Debian's brotli package; scripts/setup.sh web installs it)")
    except subprocess.CalledProcessError as error:
        raise Refusal(f"brotli could not compress {name}: {error.stderr.decode(errors='replace').strip()}")
    return {f"{name}.br": brotli, f"{name}.gz": gzip.compress(data, compresslevel=9, mtime=0)}


def site(folder, template, files, apart=(), no_maker=False):
    if os.path.islink(folder) and not os.path.isdir(folder):
        raise Refusal(f"{folder} is a link to nothing")
    os.makedirs(folder, exist_ok=True)
    contents = {}
    for path in files:
        name = os.path.basename(path)
        with open(path, "rb") as f:
            contents[name] = f.read()
    if no_maker and "index.html" in contents:
        contents["index.html"] = MakerLink.sub(b"", contents["index.html"])
    hashes = {name: hashlib.sha256(data).hexdigest() for name, data in contents.items()}
    kept_apart = {}
    for path in apart:
        with open(path, "rb") as f:
            kept_apart[os.path.basename(path)] = f.read()
    apart_hashes = {name: hashlib.sha256(data).hexdigest() for name, data in kept_apart.items()}
    version = hashlib.sha256(json.dumps([hashes, apart_hashes], sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    if "@VERSION@" not in worker or "@FILES@" not in worker or "/*@APART@*/ {}" not in worker:
        raise Refusal(f"{template} lacks @VERSION@, @FILES@ or /*@APART@*/ {{}}")
    worker = (worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(hashes, indent=2, sort_keys=True))
              .replace("/*@APART@*/ {}", json.dumps(apart_hashes, indent=2, sort_keys=True)))
    contents["sw.js"] = worker.encode("utf-8")
    contents.update(kept_apart)
    # brotli at its best takes seconds on the maker's WebAssembly: the files
    # are compressed side by side.
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for variants in pool.map(lambda item: compressed(*item),
                                 [(n, d) for n, d in contents.items() if n.endswith(Compressible)]):
            contents.update(variants)
    # Every file is written in full before the first takes its place.
    staged = []
    try:
        for name, data in contents.items():
            staged.append((write_new(os.path.join(folder, name), data), os.path.join(folder, name)))
        for temporary, final in staged:
            os.replace(temporary, final)
        staged = []
    finally:
        for temporary, _ in staged:
            try:
                os.unlink(temporary)
            except OSError:
                pass
    return version


# The forms of import and export the page's modules use, and all the bundler
# takes: `import { a, b as c } from './x.js';` (at a line's start, a relative
# path, the braces over one line or several) and `export` before a top-level
# `function`, `async function`, `class`, `const` or `let`. Anything else that
# looks like an import or an export is refused, naming the line, rather than
# bundled wrong.
ImportLine = re.compile(r"^import\s*\{([^}]*)\}\s*from\s*'(\.{1,2}/[^']+)';[ \t]*$", re.M)
ExportDecl = re.compile(r"^export\s+((?:async\s+)?function\*?|class|const|let)\s+([A-Za-z_$][\w$]*)", re.M)
Leftover = re.compile(r"^\s*(import|export)\b|\bimport\s*\(|\bimport\.meta\b", re.M)
Identifier = re.compile(r"^[A-Za-z_$][\w$]*$")


def bundle(entry, out):
    """Writes the ES module `entry` and the modules it imports, each exactly once and after those it imports, as
    one classic script: each module a function of its own (so its names stay its own, in strict mode, as in a
    module), handing its exports to those that import them."""
    order, seen, visiting = [], {}, []
    root = os.path.dirname(os.path.abspath(entry))

    def load(path, shown):
        path = os.path.normpath(path)
        if path in seen:
            return seen[path]
        if path in visiting:
            raise Refusal(f"bundle: {shown} imports itself through {', '.join(visiting)}")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as error:
            raise Refusal(f"bundle: cannot read {shown}: {error.strerror}")
        visiting.append(path)
        name = os.path.relpath(path, root).replace(os.sep, "/")
        imports = []

        def take_import(match):
            names = []
            for item in (n.strip() for n in match.group(1).split(",")):
                if not item:
                    continue
                parts = item.split()
                if len(parts) == 3 and parts[1] == "as" and Identifier.match(parts[0]) and Identifier.match(parts[2]):
                    names.append(f"{parts[0]}: {parts[2]}")
                elif len(parts) == 1 and Identifier.match(parts[0]):
                    names.append(parts[0])
                else:
                    raise Refusal(f"bundle: {name}: cannot bundle the import of '{item}'")
            target = os.path.join(os.path.dirname(path), match.group(2))
            source = load(target, os.path.relpath(target, root))
            for wanted in (n.split(":")[0] for n in names):
                if wanted not in order[source][3]:
                    raise Refusal(f"bundle: {name} imports {wanted}, which {order[source][0]} does not export")
            imports.append((names, source))
            return ""

        for line in text.split("\n"):
            if line.count("`") % 2:
                raise Refusal(f"bundle: {name}: a template string spans lines, which the bundle's layout would change: "
                              f"{line.strip()}")
        body = ImportLine.sub(take_import, text)
        # The sources' comments and layout are for those who read them there:
        # the site's copy goes without whole-line comments, blank lines and
        # indentation (no string of the page's spans lines).
        body = "\n".join(line.strip() for line in body.split("\n") if line.strip() and not line.lstrip().startswith("//"))
        exports = [m.group(2) for m in ExportDecl.finditer(body)]
        body = ExportDecl.sub(lambda m: m.group(0)[len("export"):].lstrip(), body)
        for line in body.split("\n"):
            if Leftover.search(line):
                raise Refusal(f"bundle: {name}: an import or export of a form it cannot bundle: {line.strip()}")
        visiting.pop()
        index = len(order)
        order.append((name, imports, body, exports))
        seen[path] = index
        return index

    load(entry, os.path.basename(entry))
    parts = [f"// {os.path.basename(out)} -- the game's page and its worker in one script, written by ./web.sh build "
             f"(scripts/pack-site.py bundle) from web/{os.path.basename(entry)} and the modules it imports: "
             "edit those, not this.\n",
             "(function () {\n'use strict';\nvar modules = [];\n"]
    for index, (name, imports, body, exports) in enumerate(order):
        parts.append(f"// ---- {name}\nmodules[{index}] = (function () {{\n'use strict';\n")
        for names, source in imports:
            parts.append(f"const {{ {', '.join(names)} }} = modules[{source}];\n")
        parts.append(body.rstrip("\n") + "\n")
        parts.append(f"return {{ {', '.join(exports)} }};\n}})();\n")
    parts.append("})();\n")
    os.replace(write_new(out, "".join(parts).encode("utf-8")), out)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "stage":
            stage(argv[2], argv[3])
        elif len(argv) == 4 and argv[1] == "pack":
            pack(argv[2], argv[3])
        elif len(argv) == 4 and argv[1] == "bundle":
            bundle(argv[2], argv[3])
        elif len(argv) >= 5 and argv[1] == "site":
            args = argv[2:]
            no_maker = args[:1] == ["--no-maker"]
            if no_maker:
                args = args[1:]
            apart = []
            if "--apart" in args:
                at = args.index("--apart")
                args, apart = args[:at], args[at + 1:]
            if len(args) < 3:
                print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
                return 2
            print(site(args[0], args[1], args[2:], apart, no_maker))
        else:
            print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
            return 2
    except Refusal as refusal:
        print(f"web.sh: {printable(str(refusal))}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"web.sh: {printable(str(error.filename or ''))}: {error.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
