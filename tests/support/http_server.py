#!/usr/bin/env python3
"""A small HTTP(S) server for the web client's tests, on 127.0.0.1 only.

Prints the port it listens on as the first line of standard output, then serves until its
standard input closes (so it never outlives the test that started it).

Routes:
  /fixtures/<name>   a file of --root, with Content-Length
  /status/<n>        an answer with that status and a short body
  /slow              2600 bytes in three pieces with pauses
  /stall             2048 bytes, then silence (up to 60 s)
  /stall-headers     reads the request, then silence (up to 60 s)
  /cut               announces 5000 bytes, sends 2000 and closes
  /reset             announces 5000 bytes, sends 2000 and resets the connection
  /redirect          302 to /fixtures/DxSpots.aspx
  /redirect-to/<port>/<path>   302 to the same path on another port of 127.0.0.1
  /redirect-file     302 to file:///etc/passwd
  /big-header        an answer with a 1 MB header line
  /gzip/<name>       a file of --root, gzip-compressed whatever the request accepts
  /auth              Basic login "ham" / "radio73"; 401 otherwise
  /headers           the request line and headers as the body
  [/<name>]/api/v1/spots   the JSON spot list <name>.json of --root (spots.json without a name)
  /big?mb=N          N megabytes of listing text, sent as it is made
  /lines?count=N     an HTML listing of N spot lines
  /forms/<name>      GET: the form page <name> of --root; POST: the body is recorded (see
                     --record) and the answer is <name>.answer of --root, else DxSpots.aspx;
                     ?delay=MS answers either only after that many milliseconds
  POST any path      the request body as the body (the bytes as they came)
  an absolute URI    (a request through a proxy) "PROXIED <uri>"

With --record DIR every body posted to /forms/ is written to DIR/post-<n> (n from 1), byte
for byte.
"""
import argparse
import base64
import gzip
import os
import socket
import ssl
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = "."
RECORD = None
STALL_SECONDS = 60
POSTS = 0
POSTS_LOCK = threading.Lock()


def form_delay(path):
    """The pause a /forms/ request asks for with ?delay=MS, in seconds."""
    query = path.split("?", 1)[1] if "?" in path else ""
    for part in query.split("&"):
        if part.startswith("delay="):
            return int(part[len("delay="):]) / 1000.0
    return 0.0


def spot_line(i):
    calls = ["JA1XYZ", "VK9DX", "ZL2ABC", "PY2AA", "K1ABC"]
    freqs = ["14025.0", "7005.5", "21074.0", "3799.0", "28495.1"]
    line = "OH2BH".ljust(13) + freqs[i % 5].rjust(9) + " " + calls[i % 5].ljust(13) + "CW 599"
    line = line.ljust(66) + "1234Z"
    return (line.ljust(83) + "EU").encode("latin-1")


class Handler(BaseHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stall(self):
        end = time.time() + STALL_SECONDS
        while time.time() < end:
            time.sleep(0.05)
            try:
                self.connection.settimeout(0.0)
                if self.connection.recv(1) == b"":
                    return
            except BlockingIOError:
                pass
            except OSError:
                return

    def request_text(self):
        return (self.requestline + "\r\n" + str(self.headers)).encode("latin-1")

    def fixture(self, name):
        full = os.path.join(ROOT, os.path.basename(name))
        if not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def do_GET(self):
        path = self.path
        if path.startswith("http://") or path.startswith("https://"):
            return self.answer(200, b"PROXIED " + path.encode("latin-1"))
        bare = path.split("?", 1)[0]
        query = path.split("?", 1)[1] if "?" in path else ""
        if bare.rstrip("/").endswith("/api/v1/spots"):
            name = bare.rstrip("/")[: -len("/api/v1/spots")].strip("/") or "spots"
            body = self.fixture(name + ".json")
            if body is None:
                return self.answer(404, b"<html>not found</html>")
            return self.answer(200, body, [("Content-Type", "application/json")])
        if bare == "/big":
            megabytes = int(dict(p.split("=") for p in query.split("&") if "=" in p).get("mb", "1"))
            self.send_response(200)
            self.send_header("Content-Length", str(megabytes * 1024 * 1024))
            self.end_headers()
            chunk = (b"<pre>\r\n" + b"x" * 1017 + b"\r\n") * 64  # 64 KB
            try:
                for _ in range(megabytes * 16):
                    self.wfile.write(chunk)
            except OSError:
                pass  # the client had enough
            return
        if bare == "/lines":
            count = int(dict(p.split("=") for p in query.split("&") if "=" in p).get("count", "1"))
            body = b"<html><body><pre>\r\n" + b"\r\n".join(spot_line(i) for i in range(count))
            return self.answer(200, body + b"\r\n</pre></body></html>\r\n")
        if bare.startswith("/forms/"):
            time.sleep(form_delay(path))
            body = self.fixture(bare[len("/forms/"):])
            if body is None:
                return self.answer(404, b"<html>not found</html>")
            return self.answer(200, body, [("Content-Type", "text/html")])
        if path.startswith("/fixtures/"):
            name = os.path.basename(path.split("?", 1)[0])
            full = os.path.join(ROOT, name)
            if not os.path.isfile(full):
                return self.answer(404, b"<html>not found</html>")
            with open(full, "rb") as f:
                return self.answer(200, f.read(), [("Content-Type", "text/html")])
        if path.startswith("/status/"):
            code = int(path.split("/")[2].split("?")[0])
            return self.answer(code, b"<html>status %d</html>" % code)
        if path.startswith("/slow"):
            self.send_response(200)
            self.send_header("Content-Length", "2600")
            self.end_headers()
            for size in (1000, 1000, 600):
                self.wfile.write(b"s" * size)
                self.wfile.flush()
                time.sleep(0.2)
            return
        if path.startswith("/stall-headers"):
            return self.stall()
        if path.startswith("/stall"):
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 2048)
            self.wfile.flush()
            return self.stall()
        if path.startswith("/cut"):
            self.send_response(200)
            self.send_header("Content-Length", "5000")
            self.end_headers()
            self.wfile.write(b"c" * 2000)
            self.wfile.flush()
            self.close_connection = True
            return
        if path.startswith("/reset"):
            self.send_response(200)
            self.send_header("Content-Length", "5000")
            self.end_headers()
            self.wfile.write(b"r" * 2000)
            self.wfile.flush()
            time.sleep(0.1)
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        if path.startswith("/redirect-to/"):
            port, rest = path[len("/redirect-to/"):].split("/", 1)
            return self.answer(302, b"moved", [("Location", "http://127.0.0.1:%s/%s" % (port, rest))])
        if path.startswith("/redirect-file"):
            return self.answer(302, b"moved", [("Location", "file:///etc/passwd")])
        if path.startswith("/redirect"):
            return self.answer(302, b"moved", [("Location", "/fixtures/DxSpots.aspx")])
        if path.startswith("/big-header"):
            return self.answer(200, b"ok", [("X-Filler", "f" * (1024 * 1024))])
        if bare.startswith("/gzip/"):
            body = self.fixture(bare[len("/gzip/"):])
            if body is None:
                return self.answer(404, b"<html>not found</html>")
            return self.answer(200, gzip.compress(body),
                               [("Content-Type", "text/html"), ("Content-Encoding", "gzip")])
        if path.startswith("/auth"):
            expected = "Basic " + base64.b64encode(b"ham:radio73").decode()
            if self.headers.get("Authorization") == expected:
                return self.answer(200, b"welcome ham")
            return self.answer(401, b"<html>login please</html>",
                               [("WWW-Authenticate", 'Basic realm="summit"')])
        if path.startswith("/headers"):
            return self.answer(200, self.request_text())
        return self.answer(404, b"<html>not found</html>")

    def do_POST(self):
        global POSTS
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path.startswith("/headers"):
            return self.answer(200, self.request_text())
        if self.path.startswith("/stall-headers"):
            return self.stall()
        if self.path.startswith("/forms/"):
            name = self.path[len("/forms/"):].split("?", 1)[0]
            if RECORD:
                with POSTS_LOCK:
                    POSTS += 1
                    number = POSTS
                with open(os.path.join(RECORD, "post-%d" % number), "wb") as f:
                    f.write(body)
            time.sleep(form_delay(self.path))
            answer = self.fixture(name + ".answer") or self.fixture("DxSpots.aspx")
            return self.answer(200, answer, [("Content-Type", "text/html")])
        return self.answer(200, body)


def main():
    global ROOT, RECORD
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--record")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    ROOT = args.root
    RECORD = args.record
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # the test closed our input: time to go
    server.shutdown()


if __name__ == "__main__":
    main()
