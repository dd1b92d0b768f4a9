#!/usr/bin/python3
"""Runs the web build's smoke test (web/smoke/smoke.js) in headless Chromium and reports its log.

    run-smoke.py WEB_DIR [--size 360x640] [--shots DIR] [--steps all|first] [--lang en-US]
                 [--timeout S] [--log FILE]

Starts the page's server (web/serve.py) on a free port of 127.0.0.1 and Chromium with a profile
of its own (a fresh IndexedDB: the game's first start), waits for "SMOKE PASS" or "SMOKE FAIL" in
the log the page posts, stops both and exits 0 on a pass."""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("run-smoke: no chromium (scripts/install-deps.sh --web installs it)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_dir")
    parser.add_argument("--size", default="360x640")
    parser.add_argument("--shots")
    parser.add_argument("--steps", default="all")
    parser.add_argument("--lang", default="en-US")
    parser.add_argument("--timeout", type=float, default=240)
    parser.add_argument("--log")
    parser.add_argument("--keep-profile", action="store_true")
    args = parser.parse_args()
    w, h = args.size.split("x")
    work = tempfile.mkdtemp(prefix="torello-smoke-")
    log = args.log or os.path.join(work, "smoke.log")
    open(log, "w").close()
    port = free_port()
    server_cmd = [sys.executable, os.path.join(HERE, "..", "serve.py"), args.web_dir, "--port", str(port),
                  "--log", log, "--extra", HERE]
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
        server_cmd += ["--shots", args.shots]
    server = subprocess.Popen(server_cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    query = f"w={w}&h={h}&steps={args.steps}" + ("&shots=1" if args.shots else "")
    browser = None
    try:
        for _ in range(50):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.1)
        browser = subprocess.Popen(
            [chromium(), "--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--no-first-run", "--disable-gpu-sandbox", "--autoplay-policy=no-user-gesture-required",
             f"--user-data-dir={os.path.join(work, 'profile')}", f"--lang={args.lang}",
             f"--window-size={int(w) + 20},{int(h) + 20}", "--remote-debugging-port=0",
             f"http://127.0.0.1:{port}/test/smoke.html?{query}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "LANGUAGE": args.lang})
        end = time.time() + args.timeout
        seen = 0
        verdict = None
        while time.time() < end and verdict is None:
            time.sleep(0.25)
            with open(log, encoding="utf-8") as f:
                lines = f.read().splitlines()
            for line in lines[seen:]:
                print(line, flush=True)
                if "SMOKE PASS" in line:
                    verdict = True
                elif "SMOKE FAIL" in line:
                    verdict = False
            seen = len(lines)
            if browser.poll() is not None and verdict is None:
                print("run-smoke: chromium ended early", flush=True)
                verdict = False
        if verdict is None:
            print(f"run-smoke: no verdict within {args.timeout:.0f} s", flush=True)
            verdict = False
        return 0 if verdict else 1
    finally:
        for p in (browser, server):
            if p and p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
        if not args.keep_profile:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
