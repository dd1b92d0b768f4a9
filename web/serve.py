#!/usr/bin/python3
"""Serves the web build on 127.0.0.1 (make run-web; the smoke test starts one too).

    serve.py FOLDER [--port N] [--log FILE] [--extra DIR] [--shots DIR]

Plain files, with the WebAssembly type the browser wants; no special headers are needed (the game
uses no threads). With --log, a page may POST lines of its log to /log: they are appended to FILE
(the smoke test reads them). --extra serves DIR's files under /test/; with --shots, a page may
POST a PNG to /shot?name=NAME, written as DIR/NAME.png."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}
    log_file = None
    extra = None
    shots = None

    def do_GET(self):
        if self.path.startswith("/shot-done/"):
            name = os.path.basename(self.path)
            done = bool(self.shots) and os.path.exists(os.path.join(self.shots, name))
            self.send_response(200 if done else 404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def translate_path(self, path):
        clean = path.split("?", 1)[0].split("#", 1)[0]
        if self.extra and clean.startswith("/test/"):
            return os.path.join(self.extra, os.path.basename(clean))
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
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
