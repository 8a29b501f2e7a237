#!/usr/bin/env python3
"""serve-test.py -- scripts/serve.py under connections that never speak or trickle, requests it cannot take, and the encodings it sends.

Usage: tests/web/serve-test.py
Starts the server on a free port of 127.0.0.1 over a small site in a
temporary folder, runs each case against it, prints one line a case and exits
1 when any failed. Every wait is bounded; nothing is timed as a figure.
"""
import gzip
import os
import re
import resource
import select
import socket
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
serve = os.path.join(here, "..", "..", "scripts", "serve.py")
failures = []
Silent = 500  # connections that never say a word


def check(ok, what, why=""):
    print(f"  {what}" if ok else f"  FAIL: {what}: {why}")
    if not ok:
        failures.append(what)


def exchange(sock, request, wait):
    """Sends `request` on `sock` and reads one whole answer: (status line, headers as a dict, body)."""
    sock.settimeout(wait)
    sock.sendall(request.encode())
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
    length = int(headers.get("content-length", "0")) if not request.startswith("HEAD") else 0
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    return lines[0], headers, body


def get(port, path, headers="", method="GET", wait=30):
    with socket.create_connection(("127.0.0.1", port), timeout=wait) as s:
        return exchange(s, f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n{headers}\r\n", wait)


def closed_by_server(sock, wait):
    """Whether the server closes `sock` (which says nothing more) within `wait` seconds."""
    sock.settimeout(wait)
    try:
        return sock.recv(1) == b""
    except (socket.timeout, ConnectionResetError):
        return False


def encodings(port):
    """The file sent as br, gzip or itself, by what the browser takes, and always with "Vary: Accept-Encoding"."""
    for name, accept, want in [("brotli where taken", "gzip, deflate, br", "br"),
                               ("gzip where brotli is not taken", "gzip, deflate", "gzip"),
                               ("gzip where brotli is refused (q=0)", "br;q=0, gzip", "gzip"),
                               ("brotli for *", "*", "br"),
                               ("the file itself where nothing is taken", "", None),
                               ("the file itself for identity only", "identity", None)]:
        status, headers, body = get(port, "/page.js", f"Accept-Encoding: {accept}\r\n" if accept else "")
        ok = status.endswith("200 OK") and headers.get("content-encoding") == want and \
            headers.get("vary") == "Accept-Encoding" and headers.get("content-type", "").startswith("text/javascript") and \
            body == {"br": b"BROTLI", "gzip": gzip.compress(Page, mtime=0), None: Page}[want]
        check(ok, f"encodings: {name}", f"{status} {headers}")
    status, headers, body = get(port, "/stale.js", "Accept-Encoding: br, gzip\r\n")
    check(headers.get("content-encoding") is None and body == b"new\n", "encodings: one older than its file is not sent",
          f"{headers} {body[:20]}")
    status, headers, _ = get(port, "/icon.png", "Accept-Encoding: br, gzip\r\n")
    check(status.endswith("200 OK") and "vary" not in headers and "content-encoding" not in headers,
          "encodings: a file with none beside it is sent as it is, without Vary", f"{headers}")
    status, headers, body = get(port, "/page.js", "Accept-Encoding: br\r\n", method="HEAD")
    check(status.endswith("200 OK") and headers.get("content-length") == "6" and body == b"",
          "a HEAD says what a GET would send, and sends nothing", f"{status} {headers} {body[:20]}")
    _, headers, _ = get(port, "/page.js", "Accept-Encoding: br\r\n")
    status, _, body = get(port, "/page.js", f"Accept-Encoding: br\r\nIf-None-Match: {headers.get('etag')}\r\n")
    check(" 304 " in status and body == b"", "a copy the browser holds is not sent again (304)", status)
    status, _, _ = get(port, "/page.js", f"If-None-Match: {headers.get('etag')}\r\n")
    check(status.endswith("200 OK"), "the brotli copy's tag does not stand for the file itself", status)


def paths(port):
    for path, want in [("/index.html%00.js", " 400 "), ("/../../etc/passwd", " 400 "), ("/%2e%2e/etc/passwd", " 400 "),
                       ("/nothing-here", " 404 "), ("/", " 200 "), ("/sub", " 301 "), ("/sub/", " 200 ")]:
        status, _, _ = get(port, path)
        check(want in status, f"{path} gets{want.rstrip()}", status)
    status, _, _ = get(port, "/index.html", method="POST")
    check(" 405 " in status, "a POST gets 405", status)


def keep_alive(port):
    statuses = []
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            for _ in range(3):
                statuses.append(exchange(s, "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 30)[0])
    except OSError as error:
        statuses.append(str(error))
    check(len(statuses) == 3 and all(st.endswith("200 OK") for st in statuses), "three requests on one connection",
          str(statuses))


def silent_clients(port, server):
    """Many connections that never speak, and one that trickles its request: a real request is answered while
    they are all still held (it waits for none of them), the server stays one thread, closes the silent ones
    by itself, and serves again once they are gone."""
    idle = [socket.create_connection(("127.0.0.1", port), timeout=30) for _ in range(Silent)]
    trickle = socket.create_connection(("127.0.0.1", port), timeout=30)
    trickle.sendall(b"GET /index.html HT")
    time.sleep(0.5)
    try:
        status, _, body = get(port, "/index.html", wait=30)
    except OSError as error:
        status, body = f"no answer ({error})", b""
    # A silent connection the server let go of turns readable (its end).
    held = not select.select(idle, [], [], 0)[0]
    check(status.endswith("200 OK") and b"<title>" in body and held,
          f"with {Silent} silent connections held, a request is answered before any of them is let go",
          f"{status}, all still held: {held}")
    with open(f"/proc/{server.pid}/status") as f:
        threads = int(re.search(r"^Threads:\s+(\d+)", f.read(), re.M).group(1))
    check(threads <= 2, f"{Silent} silent connections take no thread of their own", f"{threads} threads")
    slow = True
    for _ in range(20):  # a byte a second: the head's deadline is not renewed by each byte
        try:
            trickle.sendall(b"T")
        except OSError:
            break
        if closed_by_server(trickle, 1):
            break
    else:
        slow = False
    check(slow, "a request that trickles in is closed when its head is late", "it stayed open 20 s")
    check(closed_by_server(idle[0], 30), "a silent connection is closed by the server", "it stayed open 30 s")
    for s in idle + [trickle]:
        s.close()
    status, _, _ = get(port, "/index.html", wait=60)
    check(status.endswith("200 OK"), "once they are gone, a request is served at once", status)


Page = b"page();\n"

soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
if soft < Silent + 64:
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, Silent + 256), hard))
with tempfile.TemporaryDirectory() as site:
    def write(name, data):
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    write("index.html", b"<!doctype html><title>t</title>\n")
    write("page.js", Page)
    write("page.js.br", b"BROTLI")  # what it holds does not matter to the server
    write("page.js.gz", gzip.compress(Page, mtime=0))
    write("stale.js.br", b"OLD")
    write("stale.js.gz", b"OLD")
    time.sleep(0.05)
    write("stale.js", b"new\n")  # changed after its compressed copies were made
    write("icon.png", b"\x89PNG\r\n\x1a\n")
    os.mkdir(os.path.join(site, "sub"))
    write(os.path.join("sub", "index.html"), b"<!doctype html><title>sub</title>\n")
    server = subprocess.Popen([sys.executable, serve, site, "0"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE,
                                                                               resource.getrlimit(resource.RLIMIT_NOFILE)))
    try:
        line = server.stdout.readline()
        port = int(re.search(r"127\.0\.0\.1:(\d+)/", line).group(1))
        status, _, body = get(port, "/index.html")
        check(status.endswith("200 OK") and b"<title>" in body, "a file is served", status)
        paths(port)
        encodings(port)
        keep_alive(port)
        silent_clients(port, server)
        server.terminate()
        _, err = server.communicate(timeout=30)
        check(server.returncode == 0, "SIGTERM stops it with status 0", str(server.returncode))
        check("Traceback" not in err, "the server printed no traceback", err[-500:])
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()

if failures:
    sys.exit(1)
