#!/usr/bin/python3
"""Finishes the web build's folder once the game is linked (cmake/Web.cmake runs it):

    package-web.py WEB_DIR SW_TEMPLATE

  - writes WEB_DIR/sw.js, the service worker, from SW_TEMPLATE (web/sw.js) with the build's version
    (a hash of every file it serves) and each file's SHA-256, so that a new build is a new worker;
  - writes FILE.br and FILE.gz beside every file worth compressing, for a host that sends them as
    they are (web/serve.py does; doc/web.md names the settings of common servers)."""
import gzip
import hashlib
import json
import os
import sys

try:
    import brotli
except ImportError:  # python3-brotli (scripts/install-deps.sh --web); without it, gzip only
    brotli = None

# The page's files, kept by the worker at install (paths below the page's folder).
FILES = ["index.html", "torello.js", "torello.wasm", "torello.data", "manifest.webmanifest",
         "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png", "favicon.ico"]
# Fetched only when the game asks for them (the CJK font for Korean, Japanese and Chinese).
ON_DEMAND_DIRS = ["fonts"]
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ttc", ".ttf", ".json")


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def compress(path):
    """FILE.gz and FILE.br beside FILE, made again only when FILE is newer."""
    with open(path, "rb") as f:
        data = None
        for suffix, pack in ((".gz", lambda d: gzip.compress(d, 9, mtime=0)),
                             (".br", (lambda d: brotli.compress(d, quality=11)) if brotli else None)):
            target = path + suffix
            if pack is None:
                continue
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
                continue
            if data is None:
                data = f.read()
            packed = pack(data)
            with open(target + ".part", "wb") as out:
                out.write(packed)
            os.replace(target + ".part", target)


def main():
    web_dir, template = sys.argv[1], sys.argv[2]
    missing = [name for name in FILES if not os.path.isfile(os.path.join(web_dir, name))]
    if missing:
        sys.exit(f"package-web: {web_dir} lacks {', '.join(missing)}")
    files = {name: sha256(os.path.join(web_dir, name)) for name in FILES}
    on_demand = {}
    for folder in ON_DEMAND_DIRS:
        for name in sorted(os.listdir(os.path.join(web_dir, folder))):
            if not name.endswith((".br", ".gz", ".part")):
                on_demand[f"{folder}/{name}"] = sha256(os.path.join(web_dir, folder, name))
    version = hashlib.sha256(json.dumps([files, on_demand], sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@TORELLO_WEB_VERSION@", version)
    worker = worker.replace("@TORELLO_WEB_FILES@", json.dumps(files, indent=2))
    worker = worker.replace("@TORELLO_WEB_ON_DEMAND@", json.dumps(on_demand, indent=2))
    write_if_changed(os.path.join(web_dir, "sw.js"), worker.encode())
    for name in [*files, *on_demand, "sw.js"]:
        if name.endswith(COMPRESSIBLE):
            compress(os.path.join(web_dir, name))
    print(f"package-web: build {version}, {len(files)} files kept offline, {len(on_demand)} on demand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
