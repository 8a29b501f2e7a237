#!/usr/bin/env python3
"""serve.py -- serve a static site (./web.sh builds one) on the loopback only, quietly.

Usage: scripts/serve.py SITE_FOLDER [PORT]
PORT defaults to 8000; 0 takes any free port. Prints one line with the address
once it listens, and nothing per request; Ctrl+C (or SIGTERM) stops it.
A connection that sends nothing for 5 seconds is closed, at most 16 are
served at once (the rest wait their turn), and a request the server cannot
take (a NUL byte in its path, say) gets a plain 400.
With WENDRAKE_SERVE_COUNT=FILE set, it adds a line to FILE for every
connection: the bytes it sent there (bench/web.sh counts a visit's transfer so).
"""
import functools
import http.server
import os
import signal
import sys
import threading
import urllib.parse

Workers = 16           # connections served at once
IdleSeconds = 5        # a connection silent this long is closed
Backlog = 128          # connections the system keeps waiting beyond those


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly compiles while it downloads only when served as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}
    timeout = IdleSeconds  # on every read and write of the connection
    count_file = os.environ.get("WENDRAKE_SERVE_COUNT")

    def setup(self):
        super().setup()
        if self.count_file:
            self.sent = 0
            write = self.wfile.write

            def counted(data):
                self.sent += len(data)
                return write(data)
            self.wfile.write = counted

    def finish(self):
        super().finish()
        if self.count_file:
            with open(self.count_file, "a") as f:
                f.write(f"{self.sent}\n")

    def end_headers(self):
        # A rebuilt site shows at the next reload, never a cached old game
        # (its offline copy, sw.js, checks the files' hashes itself).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # A path no file can have is the client's mistake, not the server's.
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            self.send_error(400, "Bad Request")
            return None
        return super().send_head()

    def log_message(self, format, *args):
        pass


class PoolServer(http.server.HTTPServer):
    """Serves each connection on one of a fixed number of threads; while all are busy, new connections wait."""
    daemon_threads = True
    request_queue_size = Backlog

    def __init__(self, *args, **kwargs):
        self.free = threading.BoundedSemaphore(Workers)
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        self.free.acquire()  # the accept loop waits here while every worker is busy
        thread = threading.Thread(target=self.serve_one, args=(request, client_address), daemon=True)
        thread.start()

    def serve_one(self, request, client_address):
        try:
            self.finish_request(request, client_address)
        except Exception:
            pass  # a connection that broke off or timed out: nothing to say about it
        finally:
            self.shutdown_request(request)
            self.free.release()

    def handle_error(self, request, client_address):
        pass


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
    handler = functools.partial(SiteHandler, directory=folder)
    try:
        server = PoolServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"serve.py: cannot listen on 127.0.0.1:{port}: {error.strerror}"
              " (WENDRAKE_PORT=N ./web.sh serves on another port)", file=sys.stderr)
        return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"Open http://127.0.0.1:{server.server_port}/ in a browser to play; Ctrl+C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
