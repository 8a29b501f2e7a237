#!/usr/bin/env python3
"""pack-site.py -- the safe copy of a world folder that ./web.sh build packs into a site (the site itself: scripts/site.mjs).

Usage:
  scripts/pack-site.py stage WORLD_FOLDER COPY_FOLDER
      copy the regular files of WORLD_FOLDER/Maps/ and WORLD_FOLDER/Resource/
      into COPY_FOLDER (which must not exist); refuse, naming it, anything
      else there: a link, a FIFO, a device, a socket, a name that is not
      UTF-8, folders more than 32 deep, more than 256 MiB of files; leave
      out, with a note, the temporaries a tool killed while writing the
      world left
Exit status 0, or 1 with the reason on stderr.
"""
import os
import re
import stat
import sys

# A site is opened by browsers, phones among them: a world beyond this is a
# mistake (a disk image in Maps/?), not a world. The same bounds as the
# pack's (web/world-pack.js), which the page keeps to.
MaxWorldBytes = 256 * 1024 * 1024
MaxDepth = 32  # folders inside Maps/ or Resource/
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


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "stage":
            stage(argv[2], argv[3])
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
