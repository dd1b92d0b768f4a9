#!/usr/bin/python3
"""Serves the web build on 127.0.0.1 (make run-web; the smoke test starts one too).

    serve.py FOLDER [--port N] [--log FILE] [--extra DIR] [--shots DIR]

The files as a web host should send them (doc/web.md, "Hosting"):
  - compressed: a FILE.br or FILE.gz beside FILE (made by web/package-web.py) is sent instead of it
    when the browser accepts that encoding, with Content-Encoding and Vary: Accept-Encoding;
  - revalidated: the game's files keep their names from build to build, so every answer says
    Cache-Control: no-cache with an ETag, and a browser that has the file gets a 304 (the service
    worker keeps the game offline; it is checked for a new build at every start);
  - with the types the browser wants (WebAssembly, the manifest).
No special headers are needed otherwise (the game uses no threads).

For the smoke test: with --log, a page may POST lines of its log to /log (appended to FILE).
--extra serves DIR's files under /test/; with --shots, a page may POST a PNG to /shot?name=NAME,
written as DIR/NAME.png. POST /test/network?off makes every game file's request fail as a cut
network would (the connection closed unanswered), ?on brings it back; GET /test/bytes answers the
bytes of game files sent since the last such question."""
import argparse
import functools
import http.server
import os
import sys
import threading

# The types the browser wants, by the file's extension.
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".ico": "image/x-icon", ".ttc": "font/collection",
         ".html": "text/html; charset=utf-8", ".png": "image/png", ".json": "application/json"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1: Chromium keeps no copy of an HTTP/1.0 answer to revalidate later.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    log_file = None
    extra = None
    shots = None
    network_cut = False
    sent_bytes = 0
    lock = threading.Lock()

    def game_file(self):
        clean = self.path.split("?", 1)[0]
        return not (clean.startswith("/test/") or clean.startswith("/shot") or clean == "/log")

    def do_GET(self):
        if self.path.startswith("/shot-done/"):
            name = os.path.basename(self.path)
            done = bool(self.shots) and os.path.exists(os.path.join(self.shots, name))
            self.send_response(200 if done else 404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.extra and self.path.startswith("/test/bytes"):
            with Handler.lock:
                sent, Handler.sent_bytes = Handler.sent_bytes, 0
            body = str(sent).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)
            return
        if Handler.network_cut and self.game_file():
            self.close_connection = True
            return
        f = self.send_head()
        if f:
            try:
                sent = 0
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    sent += len(chunk)
                if self.game_file():
                    with Handler.lock:
                        Handler.sent_bytes += sent
            finally:
                f.close()

    def translate_path(self, path):
        clean = path.split("?", 1)[0].split("#", 1)[0]
        if self.extra and clean.startswith("/test/"):
            return os.path.join(self.extra, os.path.basename(clean))
        return super().translate_path(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                self.send_response(301)
                self.send_header("Location", self.path.split("?", 1)[0] + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepted = {part.split(";", 1)[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        chosen, encoding = path, None
        for name, suffix in ENCODINGS:
            packed = path + suffix
            if name in accepted and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                chosen, encoding = packed, name
                break
        stat = os.stat(chosen)
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        f = open(chosen, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def do_POST(self):
        if self.extra and self.path.startswith("/test/network?"):
            Handler.network_cut = self.path.endswith("?off")
            self.send_response(204)
            self.end_headers()
            return
        if self.path.startswith("/shot?name=") and self.shots:
            name = os.path.basename(self.path.split("=", 1)[1]).replace("%20", "-")
            length = int(self.headers.get("Content-Length", "0"))
            with open(os.path.join(self.shots, name + ".png"), "wb") as f:
                f.write(self.rfile.read(length))
            self.send_response(204)
            self.end_headers()
            return
        if self.path != "/log" or not self.log_file:
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(min(length, 1 << 20)).decode("utf-8", "replace")
        with open(self.log_file, "a", encoding="utf-8") as f:
            f.write(body.rstrip("\n") + "\n")
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--log")
    parser.add_argument("--extra")
    parser.add_argument("--shots")
    args = parser.parse_args()
    Handler.log_file = args.log
    Handler.extra = args.extra
    Handler.shots = args.shots
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"Torello for the browser: http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
