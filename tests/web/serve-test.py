#!/usr/bin/env python3
"""serve-test.py -- scripts/serve.py under connections that never speak, and requests it cannot take.

Usage: tests/web/serve-test.py
Starts the server on a free port of 127.0.0.1 over a small site in a
temporary folder, runs each case against it, prints one line a case and exits
1 when any failed. Every wait is bounded; nothing is timed as a figure.
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
serve = os.path.join(here, "..", "..", "scripts", "serve.py")
failures = []


def check(ok, what, why=""):
    print(f"  {what}" if ok else f"  FAIL: {what}: {why}")
    if not ok:
        failures.append(what)


def get(port, path, wait=30):
    """Status line and body of GET path, or raises after `wait` seconds."""
    with socket.create_connection(("127.0.0.1", port), timeout=wait) as s:
        s.sendall(f"GET {path} HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n".encode())
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    return head.split(b"\r\n")[0].decode(), body


def threads(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"^Threads:\s+(\d+)", f.read(), re.M).group(1))


with tempfile.TemporaryDirectory() as site:
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<!doctype html><title>t</title>\n")
    server = subprocess.Popen([sys.executable, serve, site, "0"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)
    try:
        line = server.stdout.readline()
        port = int(re.search(r"127\.0\.0\.1:(\d+)/", line).group(1))

        status, body = get(port, "/index.html")
        check(status.endswith("200 OK") and b"<title>" in body, "a file is served", status)

        status, _ = get(port, "/index.html%00.js")
        check(" 400 " in status, "a NUL byte in the path gets a 400", status)

        # Many connections that say nothing: the server keeps to its pool of
        # threads, closes the silent ones by itself, and serves again.
        idle = [socket.create_connection(("127.0.0.1", port), timeout=30) for _ in range(200)]
        time.sleep(1)
        count = threads(server.pid)
        check(count <= 16 + 4, "200 silent connections hold at most the pool's threads", f"{count} threads")
        first = idle[0]
        first.settimeout(30)
        try:
            closed = first.recv(1) == b""
        except (socket.timeout, ConnectionResetError):
            closed = False
        check(closed, "a silent connection is closed by the server", "it stayed open 30 s")
        for s in idle:
            s.close()
        status, _ = get(port, "/index.html", wait=60)
        check(status.endswith("200 OK"), "once they are gone, a request is served at once", status)

        server.terminate()
        _, err = server.communicate(timeout=30)
        check("Traceback" not in err, "the server printed no traceback", err[-500:])
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()

if failures:
    sys.exit(1)
