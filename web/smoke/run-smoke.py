#!/usr/bin/python3
"""Runs the web build's smoke test (web/smoke/smoke.js) in headless Chromium and reports its log.

    run-smoke.py WEB_DIR [--size 360x640] [--shots DIR] [--steps all|first] [--lang en-US]
                 [--insets T,R,B,L] [--desktop] [--timeout S] [--log FILE]

Starts the page's server (web/serve.py) on a free port of 127.0.0.1 and Chromium with a profile
of its own (a fresh IndexedDB: the game's first start) emulating a phone (touch screen, an Android
browser's user agent; --desktop: neither; --insets: the screen's safe-area insets in CSS pixels),
waits for "SMOKE PASS" or "SMOKE FAIL" in the log the page posts, stops both and exits 0 on a
pass. It answers the page's asks ("ASK n what args"): a tap the browser trusts as a gesture, and
Chromium's installability check of the game's page."""
import argparse
import base64
import json
import os
import re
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


class Cdp:
    """The DevTools protocol over the pipe Chromium opens with --remote-debugging-pipe."""

    def __init__(self, write_fd, read_fd):
        self.out = os.fdopen(write_fd, "wb", buffering=0)
        self.inp = os.fdopen(read_fd, "rb", buffering=0)
        self.next_id = 1
        self.buffer = b""

    def call(self, method, params=None, session=None):
        ident = self.next_id
        self.next_id += 1
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = self.inp.read(1 << 16)
                if not chunk:
                    raise RuntimeError("chromium closed the DevTools pipe")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == ident:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def page_session(self):
        for target in self.call("Target.getTargets")["targetInfos"]:
            if target["type"] == "page":
                return self.call("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})["sessionId"]
        raise RuntimeError("no page of the smoke test")


ANDROID_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
                 "Chrome/126.0.0.0 Mobile Safari/537.36")


def emulate_phone(cdp, session, args, w, h):
    if args.desktop:
        return
    cdp.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session)
    cdp.call("Emulation.setUserAgentOverride", {"userAgent": ANDROID_AGENT, "platform": "Android"}, session)
    if args.insets:
        top, right, bottom, left = (int(v) for v in args.insets.split(","))
        cdp.call("Emulation.setSafeAreaInsetsOverride",
                 {"insets": {"top": top, "right": right, "bottom": bottom, "left": left}}, session)


def answer(cdp, session, line, base, downloads=None):
    """Does what the page asked for and hands it the result."""
    n, what, params = line.split("ASK ", 1)[1].split(" ", 2)
    params = json.loads(params)
    result = None
    if what == "tap":
        point = {"x": params["x"], "y": params["y"], "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}
        cdp.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]}, session)
        time.sleep(0.06)
        cdp.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}, session)
        result = True
    elif what == "downloads":
        result = {name: os.path.getsize(os.path.join(downloads, name)) for name in sorted(os.listdir(downloads))
                  if not name.endswith(".crdownload")}
    elif what == "installable":
        # The game's page on its own (the smoke page holds it in a frame): what Chromium says of it.
        target = cdp.call("Target.createTarget", {"url": base + "/index.html"})["targetId"]
        other = cdp.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        errors = None
        try:
            for _ in range(60):
                time.sleep(0.5)
                got = cdp.call("Page.getInstallabilityErrors", {}, other)["installabilityErrors"]
                errors = [e["errorId"] for e in got]
                if not errors:
                    break
            manifest = cdp.call("Page.getAppManifest", {}, other)
            result = {"errors": errors, "manifestErrors": [e["message"] for e in manifest.get("errors", [])]}
        finally:
            cdp.call("Target.closeTarget", {"targetId": target})
    expression = f"window.smokeAnswer({int(n)}, {json.dumps(result)})"
    cdp.call("Runtime.evaluate", {"expression": expression}, session)


def process_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def chromium_processes(root):
    """The renderer and GPU processes below Chromium's main process: {kind: [pid]}."""
    found = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().split(b"\0")
            with open(f"/proc/{pid}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        # Chromium rewrites its children's command lines into one string.
        kind = re.search(rb"--type=([a-z-]+)", b" ".join(cmd))
        if kind and (ppid == root or _ancestor(root, int(pid))):
            found.setdefault(kind.group(1).decode(), []).append(int(pid))
    return found


def _ancestor(root, pid):
    for _ in range(8):
        try:
            with open(f"/proc/{pid}/stat") as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
        if pid == root:
            return True
        if pid <= 1:
            return False
    return False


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
    parser.add_argument("--measure", action="store_true", help="CPU and frames per second while playing")
    parser.add_argument("--dpr", type=float, default=1.0, help="the device's pixel ratio")
    parser.add_argument("--insets", help="safe-area insets T,R,B,L in CSS pixels")
    parser.add_argument("--desktop", action="store_true", help="no touch screen, a desktop browser")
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
    query = f"w={w}&h={h}&steps={args.steps}" + ("&shots=1" if args.shots else "") + \
        ("&measure=1" if args.measure else "")
    browser = None
    try:
        for _ in range(50):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.1)
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()

        def pipe_fds():
            # Chromium reads the protocol on 3 and writes on 4, in this order (one may already be 4).
            read_end = os.dup(to_chrome_r)
            write_end = os.dup(from_chrome_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        browser = subprocess.Popen(
            [chromium(), "--headless", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--no-first-run", "--disable-gpu-sandbox",
             f"--user-data-dir={os.path.join(work, 'profile')}", f"--lang={args.lang}", f"--accept-lang={args.lang}",
             f"--window-size={int(w) + 40},{int(h) + 240}", "--remote-debugging-pipe",
             f"--force-device-scale-factor={args.dpr}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "LANGUAGE": args.lang},
            preexec_fn=pipe_fds, close_fds=False)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        cdp = Cdp(to_chrome_w, from_chrome_r)
        base = f"http://127.0.0.1:{port}"
        session = cdp.page_session()
        emulate_phone(cdp, session, args, w, h)
        # A share falls back to a download of the picture and the message on the clipboard.
        downloads = os.path.join(work, "downloads")
        os.makedirs(downloads)
        cdp.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        cdp.call("Browser.grantPermissions", {"origin": base, "permissions": ["clipboardReadWrite",
                                                                             "clipboardSanitizedWrite"]})
        cdp.call("Page.navigate", {"url": f"{base}/test/smoke.html?{query}"}, session)
        measure = None
        end = time.time() + args.timeout
        seen = 0
        verdict = None
        while time.time() < end and verdict is None:
            time.sleep(0.25)
            with open(log, encoding="utf-8") as f:
                lines = f.read().splitlines()
            for line in lines[seen:]:
                print(line, flush=True)
                if "SHOT " in line and args.shots:
                    # The page waits for the picture: what Chromium shows of the game's frame.
                    name = line.split("SHOT ", 1)[1].strip()
                    session = session or cdp.page_session()
                    picture = cdp.call("Page.captureScreenshot", {
                        "format": "png", "clip": {"x": 0, "y": 0, "width": int(w), "height": int(h), "scale": 1},
                        "captureBeyondViewport": False},
                        session)
                    target = os.path.join(args.shots, name + ".png")
                    with open(target + ".part", "wb") as f:
                        f.write(base64.b64decode(picture["data"]))
                    os.replace(target + ".part", target)
                if "ASK " in line:
                    answer(cdp, session, line, base, downloads)
                if "MEASURE start" in line:
                    procs = chromium_processes(browser.pid)
                    measure = (time.time(), {k: sum(process_cpu_seconds(p) for p in v) for k, v in procs.items()}, procs)
                if "MEASURE end" in line and measure:
                    started_at, before, procs = measure
                    spent = time.time() - started_at
                    for kind, pids in sorted(procs.items()):
                        used = sum(process_cpu_seconds(p) for p in pids) - before[kind]
                        print(f"run-smoke: CPU of the {kind} process: {100 * used / spent:.0f} % of one core "
                              f"over {spent:.1f} s", flush=True)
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
