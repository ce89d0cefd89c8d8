"""The browser build under headless Chromium: a loopback server for build-web/, the
browser, and a small DevTools-protocol client that touches the page as a finger does
and reads the game's events from the console."""
import base64
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

SKIP = 77  # ctest's skip code


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Server:
    """build-web/ on 127.0.0.1, on a free port, in a thread."""

    def __init__(self, root):
        here = os.path.dirname(os.path.abspath(__file__))
        sys.path.insert(0, os.path.join(here, "..", "..", "scripts", "web"))
        import serve  # the same handler as make web-serve

        os.environ["RL_SERVE_QUIET"] = "1"
        handler = lambda *a, **k: serve.Handler(*a, directory=root, **k)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()


class Browser:
    """Headless Chromium with WebGL on SwiftShader and a fresh profile."""

    def __init__(self, width, height):
        import websocket

        exe = find_chromium()
        self.profile = tempfile.mkdtemp(prefix="rl-chromium-")
        args = [exe, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--mute-audio",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []  # every console line, in order
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def close(self):
        try:
            self.ws.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            shutil.rmtree(self.profile, ignore_errors=True)

    def _take(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            parts = [str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]]
            self.console.append(" ".join(parts))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.settimeout(60)
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._take(message)

    def pump(self, seconds):
        """Reads what the page says for a while."""
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return
            self.ws.settimeout(left)
            try:
                self._take(json.loads(self.ws.recv()))
            except Exception as e:  # the timeout
                if type(e).__name__ != "WebSocketTimeoutException":
                    raise
                return

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def phone(self, width, height, ratio):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})

    def goto(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.call("Page.reload", ignoreCache=True)

    # --- the game's events (one JSON object a console line) ---
    def events(self):
        out = []
        for line in self.console:
            if line.startswith("{") and '"event"' in line:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
        return out

    def wait_event(self, pred, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            for e in self.events():
                if pred(e):
                    return e
            errors = [l for l in self.console if l.startswith("exception:") or "Aborted" in l]
            if errors:
                raise AssertionError(f"the page failed while waiting for {what}: {errors[:3]}")
            self.pump(0.2)
        tail = "\n".join(self.console[-25:])
        raise AssertionError(f"no {what} within {timeout} s; the console's last lines:\n{tail}")

    def wait_scene(self, name, timeout=60):
        return self.wait_event(lambda e: e.get("event") == "scene" and e.get("name") == name, timeout,
                               f"scene {name}")

    # --- touching the page ---
    def css_point(self, path):
        """The CSS-pixel point of the UI object at a scene path (the game works in canvas pixels)."""
        text = self.eval(f"Module.ccall('rl_ui_centre', 'string', ['string'], [{json.dumps(path)}])")
        if not text:
            return None
        x, y = (float(v) for v in text.split())
        scale = self.eval("Module.canvas.width / Module.canvas.getBoundingClientRect().width")
        return x / scale, y / scale

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for i, (x, y) in enumerate(points)])

    def tap_at(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.pump(0.08)
        self.touch("touchEnd", [])
        self.pump(0.1)

    def tap(self, path, timeout=20):
        end = time.time() + timeout
        while (at := self.css_point(path)) is None:
            if time.time() > end:
                raise AssertionError(f"no UI object at {path}")
            self.pump(0.2)
        self.tap_at(*at)
        return at

    def drag(self, start, end, seconds, hold):
        steps = max(2, int(seconds / 0.05))
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            f = i / steps
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f)])
            self.pump(seconds / steps)
        self.pump(hold)
        self.touch("touchEnd", [])
        self.pump(0.1)

    def colour_count(self):
        """Distinct colours over the page, from a small capture (a blank page has one)."""
        metrics = self.call("Page.getLayoutMetrics")["cssVisualViewport"]
        clip = {"x": 0, "y": 0, "width": metrics["clientWidth"], "height": metrics["clientHeight"], "scale": 0.2}
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png", clip=clip)["data"])
        return png_colours(data)[0]

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return data


def png_colours(data, grid=24):
    """How many distinct colours a grid of samples of an RGB(A) PNG holds, and its size."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    colours = set()
    for gy in range(grid):
        row = rows[int((gy + 0.5) * height / grid)]
        for gx in range(grid):
            x = int((gx + 0.5) * width / grid) * channels
            colours.add(bytes(row[x:x + 3]))
    return len(colours), width, height
