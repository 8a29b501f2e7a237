#!/usr/bin/env python3
"""serve.py -- serve a static site (./web.sh builds one) on the loopback only, quietly, compressed where the browser takes it.

Usage: scripts/serve.py SITE_FOLDER [PORT]
PORT defaults to 8000; 0 takes any free port. Prints one line with the address
once it listens, and nothing per request; Ctrl+C (or SIGTERM) stops it.
A file with a NAME.br or NAME.gz beside it (./web.sh build writes both) is
sent as that, with its Content-Encoding, to a browser whose Accept-Encoding
takes it (brotli first), and every answer about such a file says
"Vary: Accept-Encoding". GET and HEAD only; each answer carries an ETag and
"Cache-Control: no-cache", so a browser checks before it reuses a copy.
One thread serves every connection: a connection costs no thread while it
waits, so silent ones cannot hold real requests back. A connection has 5
seconds to send each request's head (however slowly it trickles in) and is
closed after 5 idle seconds between requests; at most 1024 are held at once,
and a new one beyond them closes the one that has waited longest without a
request. A request the server cannot take (a NUL byte in its path, say) gets
a plain 400.
With WENDRAKE_SERVE_COUNT=FILE set, it adds a line to FILE for every
answer, once it is sent: its bytes, headers included (bench/web.sh counts a
visit's transfer so).
"""
import asyncio
import email.utils
import mimetypes
import os
import signal
import stat
import sys
import urllib.parse

HeadSeconds = 5         # a request's head must be in this long after the connection is ready for it
MaxHeadBytes = 16384    # the request line and headers
MaxConnections = 1024   # held at once
WriteSeconds = 30       # a client that takes nothing of an answer this long is let go
ChunkBytes = 1 << 16
Types = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".json": "application/json", ".png": "image/png",
         ".bmp": "image/bmp", ".css": "text/css; charset=utf-8", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8",
         ".zip": "application/zip", ".br": "application/octet-stream", ".gz": "application/gzip"}
# The encodings the server looks for beside a file, the one it prefers first.
Encodings = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header takes (q > 0); "*" stands for any not named."""
    named, star = {}, False
    for item in (header or "").split(","):
        parts = [p.strip() for p in item.split(";")]
        coding = parts[0].lower()
        if not coding:
            continue
        q = 1.0
        for p in parts[1:]:
            if p.lower().startswith("q="):
                try:
                    q = float(p[2:])
                except ValueError:
                    q = 0.0
        if coding == "*":
            star = q > 0
        else:
            named[coding] = q > 0
    return {c for c, _ in Encodings if named.get(c, star and c not in named)}


class Answer:
    """What one request gets: a status, its headers, and the file (or short text) to send."""

    def __init__(self, status, reason, headers=(), body=b"", path=None, size=0):
        self.status, self.reason, self.headers = status, reason, list(headers)
        self.body, self.path, self.size = body, path, size if path else len(body)


def plain(status, reason):
    text = f"{status} {reason}\n".encode()
    return Answer(status, reason, [("Content-Type", "text/plain; charset=utf-8")], text)


def regular(path):
    """os.stat of `path` when it is a regular file (a link to one counts), else None."""
    try:
        info = os.stat(path)
    except (OSError, ValueError):
        return None
    return info if stat.S_ISREG(info.st_mode) else None


def answer(site, method, target, headers):
    """The answer to METHOD TARGET from the files under `site`."""
    if method not in ("GET", "HEAD"):
        return plain(405, "Method Not Allowed")
    path = urllib.parse.unquote(urllib.parse.urlsplit(target).path)
    parts = path.split("/")
    if "\0" in path or not path.startswith("/") or ".." in parts:
        return plain(400, "Bad Request")
    local = os.path.join(site, *[p for p in parts if p not in ("", ".")])
    if os.path.isdir(local):
        if not path.endswith("/"):
            return Answer(301, "Moved Permanently", [("Location", urllib.parse.quote(path) + "/")])
        local = os.path.join(local, "index.html")
    info = regular(local)
    if info is None:
        return plain(404, "Not Found")
    served, encoding, vary = local, None, []
    for coding, suffix in Encodings:
        variant = regular(local + suffix)
        # One older than its file is left over from before the file changed.
        if variant is None or variant.st_mtime_ns < info.st_mtime_ns:
            continue
        vary = [("Vary", "Accept-Encoding")]
        if encoding is None and coding in accepted(headers.get("accept-encoding")):
            served, encoding, info = local + suffix, coding, variant
    tag = f'"{info.st_size:x}-{info.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
    fields = [("Content-Type", Types.get(os.path.splitext(local)[1].lower())
               or mimetypes.guess_type(local)[0] or "application/octet-stream"),
              ("ETag", tag), ("Last-Modified", email.utils.formatdate(info.st_mtime, usegmt=True))] + vary
    if encoding:
        fields.append(("Content-Encoding", encoding))
    if tag in [t.strip() for t in headers.get("if-none-match", "").split(",")]:
        return Answer(304, "Not Modified", [f for f in fields if f[0] != "Content-Type"])
    return Answer(200, "OK", fields, path=served, size=info.st_size)


class Server:
    def __init__(self, site, count_file):
        self.site, self.count_file = site, count_file
        self.waiting = {}  # connection -> its writer, for those waiting for a request head, oldest first

    async def serve(self, reader, writer):
        me = object()
        if len(self.waiting) >= MaxConnections:
            oldest = next(iter(self.waiting))
            self.waiting.pop(oldest).transport.abort()
        try:
            while True:
                self.waiting[me] = writer
                try:
                    head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), HeadSeconds)
                except (asyncio.TimeoutError, asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError):
                    return
                finally:
                    self.waiting.pop(me, None)
                keep, sent = await self.respond(head, writer)
                if self.count_file:
                    with open(self.count_file, "a") as f:
                        f.write(f"{sent}\n")
                if not keep:
                    return
        except (ConnectionError, asyncio.TimeoutError, OSError):
            pass
        finally:
            self.waiting.pop(me, None)
            writer.close()

    async def respond(self, head, writer):
        """Answers one request; (whether the connection stays open, bytes sent)."""
        lines = head.decode("latin-1").split("\r\n")
        request = lines[0].split(" ")
        headers = {}
        for line in lines[1:]:
            name, colon, value = line.partition(":")
            if colon:
                headers[name.strip().lower()] = value.strip()
        body = True
        if len(request) != 3 or not request[2].startswith("HTTP/1."):
            result, keep = plain(400, "Bad Request"), False
        else:
            method, target, version = request
            result = answer(self.site, method, target, headers)
            connection = headers.get("connection", "").lower()
            keep = connection != "close" if version == "HTTP/1.1" else connection == "keep-alive"
            body = method != "HEAD"
        fields = result.headers + [("Cache-Control", "no-cache"), ("Connection", "keep-alive" if keep else "close")]
        if result.status != 304:
            fields.append(("Content-Length", str(result.size)))
        text = f"HTTP/1.1 {result.status} {result.reason}\r\n" + "".join(f"{k}: {v}\r\n" for k, v in fields) + "\r\n"
        data = text.encode("latin-1") + (result.body if body else b"")
        writer.write(data)
        sent = len(data)
        if result.path and body:
            with open(result.path, "rb") as f:
                while True:
                    chunk = f.read(ChunkBytes)
                    if not chunk:
                        break
                    writer.write(chunk)
                    sent += len(chunk)
                    await asyncio.wait_for(writer.drain(), WriteSeconds)
        await asyncio.wait_for(writer.drain(), WriteSeconds)
        return keep, sent


async def run(folder, port):
    server = Server(folder, os.environ.get("WENDRAKE_SERVE_COUNT"))
    try:
        listening = await asyncio.start_server(server.serve, "127.0.0.1", port, limit=MaxHeadBytes, backlog=128)
    except OSError as error:
        print(f"serve.py: cannot listen on 127.0.0.1:{port}: {error.strerror}"
              " (WENDRAKE_PORT=N ./web.sh serves on another port)", file=sys.stderr)
        return 1
    port = listening.sockets[0].getsockname()[1]
    print(f"Open http://127.0.0.1:{port}/ in a browser to play; Ctrl+C stops the server.", flush=True)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, stop.set)
    async with listening:
        await stop.wait()
    return 0


async def finish(tasks):
    """Waits for cancelled tasks to end, then one more turn for the sockets they closed."""
    await asyncio.gather(*tasks, return_exceptions=True)
    await asyncio.sleep(0)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    folder = sys.argv[1]
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    except ValueError:
        print(f"serve.py: '{sys.argv[2]}' is not a port number", file=sys.stderr)
        return 2
    # Errors of a connection that broke off are nobody's business here.
    loop = asyncio.new_event_loop()
    loop.set_exception_handler(lambda *_: None)
    try:
        return loop.run_until_complete(run(folder, port))
    finally:
        # Connections still open when the server stops (silent clients, a
        # browser's kept-alive ones) have tasks of their own: cancel them and
        # let them close their sockets while the loop still runs, since a
        # socket closed after the loop is gone raises "Event loop is closed".
        pending = asyncio.all_tasks(loop)
        for task in pending:
            task.cancel()
        loop.run_until_complete(finish(pending))
        loop.run_until_complete(loop.shutdown_asyncgens())
        loop.close()


if __name__ == "__main__":
    sys.exit(main())
