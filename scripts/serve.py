#!/usr/bin/env python3
"""serve.py -- serve a static site (./web.sh builds one) on the loopback only, quietly.

Usage: scripts/serve.py SITE_FOLDER [PORT]
PORT defaults to 8000; 0 takes any free port. Prints one line with the address
once it listens, and nothing per request; Ctrl+C (or SIGTERM) stops it.
"""
import functools
import http.server
import signal
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly compiles while it downloads only when served as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt site shows at the next reload, never a cached old game.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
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
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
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
