#!/usr/bin/python3
"""The web page as a user meets it, in headless Chromium driven through its DevTools protocol.

WebTest.py PAGE_DIR NATIVE_STREAM OUT FRAMES STEP... serves PAGE_DIR on 127.0.0.1, opens it in
Chromium (found on PATH, or named by CHROMIUM), answers the boxes, types keys and judges the
pictures (kept in OUT). Then, for each STEP, it runs the page with a clock that moves STEP ms at
every frame shown and sets its first FRAMES frames of calls beside those of the native program's
shell at the same clock (the program NATIVE_STREAM writes them). Exits 0 when every check holds;
prints the page's frame rate.
"""
import base64
import functools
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

import websocket

HELP_TEXT = ("S - toggle smooth shading,\r\nW - toggle wireframe mode\r\n"
             "Minus sign - // decrease grid size / resolution\r\nPlus sign - // increase grid size / resolution")
QUESTION = "Would You Like To Run In FullScreen Mode?"
failures = 0


def check(what, ok, detail=""):
    global failures
    print(("  ok: " if ok else "  FAIL: ") + what + ("" if ok else " " + detail), flush=True)
    if not ok:
        failures += 1
    return ok


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(Quiet, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless Chromium with one page, spoken to over its DevTools socket."""

    def __init__(self, out):
        self.profile = tempfile.mkdtemp(prefix="metaballs-chromium-")
        command = [os.environ.get("CHROMIUM") or shutil.which("chromium") or "chromium", "--headless",
                   "--remote-debugging-port=0", "--user-data-dir=" + self.profile, "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--disable-quic", "--window-size=1024,768", "about:blank"]
        # Chromium refuses to start as root inside its sandbox; a user's run keeps it.
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.log = open(os.path.join(out, "chromium.log"), "w+")
        self.process = subprocess.Popen(command, stderr=self.log, stdout=self.log)
        port = self._devtools_port()
        deadline = time.time() + 20
        while True:
            try:
                targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
                page = next(t for t in targets if t["type"] == "page")
                break
            except (OSError, StopIteration):
                if time.time() > deadline:
                    raise
                time.sleep(0.1)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                                  enable_multithread=True)
        self.next_id = 0
        self.events = []
        self.dialogs = []
        self.dialog_answers = []
        self.script = None
        self.send("Page.enable")
        self.send("Runtime.enable")

    def _devtools_port(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            self.log.seek(0)
            for line in self.log:
                if "DevTools listening on ws://" in line:
                    return int(line.split("ws://")[1].split("/")[0].split(":")[1])
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        self.log.seek(0)
        raise RuntimeError("Chromium did not start: " + self.log.read()[-2000:])

    def _handle(self, message):
        if message.get("method") == "Page.javascriptDialogOpening":
            params = message["params"]
            self.dialogs.append((params["type"], params["message"]))
            accept = self.dialog_answers.pop(0) if self.dialog_answers else True
            self.send_nowait("Page.handleJavaScriptDialog", {"accept": accept})
        elif "method" in message:
            self.events.append(message)

    def send_nowait(self, method, params=None):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        return self.next_id

    def send(self, method, params=None):
        wanted = self.send_nowait(method, params)
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._handle(message)

    def pump(self, seconds):
        """Takes the browser's events (and answers its boxes) for a while."""
        end = time.time() + seconds
        while time.time() < end:
            self.socket.settimeout(max(0.01, end - time.time()))
            try:
                self._handle(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.socket.settimeout(60)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.1)
            value = self.evaluate(expression)
            if value:
                return value
        return None

    def open(self, url, answers, before=None):
        self.dialogs = []
        self.dialog_answers = list(answers)
        # A script stays for every later page until it is removed.
        if self.script:
            self.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.script})
            self.script = None
        if before:
            self.script = self.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})["identifier"]
        self.send_nowait("Page.navigate", {"url": url})

    def key(self, key, code, key_code, text=None):
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
            if text and kind == "keyDown":
                params["text"] = text
            self.send("Input.dispatchKeyEvent", params)

    def shot(self, path):
        """The page's picture, saved; returned as the canvas's part of it."""
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(data)
        x, y, width, height = self.evaluate(
            "(r => [r.left, r.top, r.width, r.height].map(Math.round))(canvas.getBoundingClientRect())")
        return [row[x:x + width] for row in read_png(data)[y:y + height]]

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            self.process.wait(10)
            shutil.rmtree(self.profile, ignore_errors=True)


def read_png(data):
    """The pixels of Chromium's screenshot (8-bit RGB or RGBA, no interlace) as rows of (r, g, b)."""
    pos, chunks, width, height, kind = 8, [], 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    step = 4 if kind == 6 else 3
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + left) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + up) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        previous = line
    return rows


def picture(rows):
    """What the checks read of a picture: lit pixels, bluish ones, and its roughness: the mean
    change of brightness between lit neighbours in a row, which flat colours raise at every edge
    between two triangles."""
    lit = bluish = steps = pairs = 0
    for row in rows[::2]:
        for x, (r, g, b) in enumerate(row):
            if r + g + b > 30:
                lit += 1
                if b > r and b > g:
                    bluish += 1
                if x + 1 < len(row) and sum(row[x + 1]) > 30:
                    steps += abs(sum(row[x + 1]) - (r + g + b))
                    pairs += 1
    return {"lit": lit // 2, "bluish": bluish // 2, "roughness": round(steps / max(pairs, 1), 2)}


def differing(a, b):
    """Pixels of two pictures of one size whose brightness differs visibly."""
    return sum(abs(sum(p) - sum(q)) > 6 for ra, rb in zip(a[::2], b[::2]) for p, q in zip(ra, rb)) // 2


def record_of(browser, frames):
    """The page's recorded calls up to the glClear that begins frame `frames`, as bytes."""
    script = """(() => {
      const base = Module._PageRecord(), count = Module._PageRecordCount();
      const bytes = new Uint8Array(Module.HEAPU8.buffer, base, Math.min(count, 1 << 18) * 56);
      let clears = 0, end = 0;
      for (; end < count; end++) {
        const at = end * 56;
        if (bytes[at] == 103 && String.fromCharCode(...bytes.subarray(at, at + 8)) == 'glClear\\0' &&
            ++clears > %d) break;
      }
      if (clears <= %d) return null;
      let text = '';
      for (let at = 0; at < end * 56; at += 32768)
        text += String.fromCharCode(...bytes.subarray(at, Math.min(end * 56, at + 32768)));
      return btoa(text);
    })()""" % (frames, frames)
    encoded = browser.wait_for(script, 60)
    return base64.b64decode(encoded) if encoded else None


def calls_of(data):
    calls = []
    for at in range(0, len(data), 56):
        name = data[at:at + 24].split(b"\0")[0].decode()
        calls.append((name, struct.unpack("<4d", data[at + 24:at + 56])))
    return calls


def frames_of(calls):
    frames, current = [], []
    for call in calls:
        if call[0] == "glClear" and any(c[0] == "glClear" for c in current):
            frames.append(current)
            current = []
        current.append(call)
    frames.append(current)
    return frames


def compare_streams(page_calls, native_calls, frames):
    """Frame by frame (the first with the view's set-up); where one differs, how and by how much."""
    page, native = frames_of(page_calls), frames_of(native_calls)
    check("the page recorded %d frames" % frames, len(page) >= frames and len(native) >= frames,
          "(%d, the native program %d)" % (len(page), len(native)))
    identical = 0
    for f in range(min(len(page), len(native), frames)):
        a, b = page[f], native[f]
        if a == b:
            identical += 1
            continue
        names_same = [c[0] for c in a] == [c[0] for c in b]
        largest = 0.0
        if names_same:
            largest = max(abs(x - y) for ca, cb in zip(a, b) for x, y in zip(ca[1], cb[1]))
        first = next(i for i, (ca, cb) in enumerate(zip(a + [None], b + [None])) if ca != cb)
        print("  frame %d: %d page calls, %d native; first difference at call %d (%s against %s); "
              "largest difference in an argument %s" % (f, len(a), len(b), first, a[first] if first < len(a) else None,
                                                         b[first] if first < len(b) else None,
                                                         "%.3g" % largest if names_same else "(other calls)"))
    check("the first %d frames' calls are the native program's, call for call, to the bit" % frames,
          identical == frames, "(%d of %d identical)" % (identical, frames))


def main():
    page_dir, native_stream, out, frames = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    steps = [int(step) for step in sys.argv[5:]]
    os.makedirs(out, exist_ok=True)
    server = serve(page_dir)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = Browser(out)
    try:
        print("[web] No: a 640 x 480 canvas, the picture, Escape", flush=True)
        # The clock stands still, and with it the balls and the camera: pictures differ by the keys.
        browser.open(url, [False, True], "Date.now = () => 1700000000000;")
        running = browser.wait_for("document.getElementById('status').textContent.startsWith('Running')")
        check("the page starts the program", bool(running), "(%s)" % browser.evaluate(
            "document.getElementById('status').textContent"))
        browser.pump(1.5)
        check("the question comes first, with the desktop's text",
              browser.dialogs[:1] == [("confirm", QUESTION)], repr(browser.dialogs[:1]))
        shown = browser.dialogs[1] if len(browser.dialogs) > 1 else (None, "")
        check("then the help box, with the desktop's text", shown[0] == "alert" and
              shown[1].replace("\r\n", "\n") == HELP_TEXT.replace("\r\n", "\n"), repr(shown))
        check("Cancel answers No: a 640 x 480 canvas",
              browser.evaluate("[canvas.width, canvas.height].join('x')") == "640x480",
              browser.evaluate("[canvas.width, canvas.height].join('x')"))
        check("the caption is the program's",
              browser.evaluate("document.title").startswith("Metaballs demo by"), browser.evaluate("document.title"))
        smooth = browser.shot(os.path.join(out, "window-filled.png"))
        filled = picture(smooth)
        check("a bluish surface", filled["bluish"] > 0.6 * filled["lit"] and filled["lit"] > 2000, repr(filled))
        shown = browser.evaluate("Module.framesShown")
        browser.pump(2)
        print("  the page draws %.0f frames a second at 640 x 480" %
              ((browser.evaluate("Module.framesShown") - shown) / 2), flush=True)
        browser.key("w", "KeyW", 87, "w")
        browser.pump(0.5)
        lines = picture(browser.shot(os.path.join(out, "window-lines.png")))
        check("W: lines, far fewer pixels lit", 0.05 * filled["lit"] < lines["lit"] < 0.7 * filled["lit"],
              "(%d lit, filled %d)" % (lines["lit"], filled["lit"]))
        for _ in range(26):
            browser.key("-", "Minus", 189, "-")
        browser.pump(0.5)
        coarse = picture(browser.shot(os.path.join(out, "window-coarse.png")))
        check("minus: a coarser surface, its lines fewer", coarse["lit"] < 0.6 * lines["lit"],
              "(%d lit at the smallest size, %d at the start)" % (coarse["lit"], lines["lit"]))
        for _ in range(26):
            browser.key("+", "Equal", 187, "+")
        browser.key("w", "KeyW", 87, "w")
        browser.pump(0.5)
        browser.key("s", "KeyS", 83, "s")
        browser.pump(0.5)
        flat_shot = browser.shot(os.path.join(out, "window-flat.png"))
        flat, changed = picture(flat_shot), differing(flat_shot, smooth)
        check("S: other colours, flat ones in steps", changed > 0.3 * filled["lit"] and
              flat["roughness"] > 1.2 * filled["roughness"] and flat["bluish"] > 0.6 * flat["lit"],
              "(%d pixels changed; %r against %r)" % (changed, flat, filled))
        browser.key("Escape", "Escape", 27)
        ended = browser.wait_for("document.getElementById('status').textContent.includes('has ended')", 10)
        check("Escape ends the program, and the page says so", bool(ended))

        print("[web] Yes: the page filled, full screen at the first key", flush=True)
        browser.open(url, [True, True])
        browser.wait_for("document.getElementById('status').textContent.startsWith('Running')")
        size = browser.wait_for("canvas.width == innerWidth && canvas.height == innerHeight && "
                                "[canvas.width, canvas.height].join('x')", 10)
        check("OK answers Yes: the canvas fills the page", bool(size), browser.evaluate(
            "[canvas.width, canvas.height, innerWidth, innerHeight].join(' ')"))
        browser.pump(0.5)
        page = picture(browser.shot(os.path.join(out, "page-filled.png")))
        check("the surface drawn across the page", page["bluish"] > 0.6 * page["lit"] and page["lit"] > 2000,
              repr(page))
        browser.key("s", "KeyS", 83, "s")
        full = browser.wait_for("document.fullscreenElement === canvas", 5)
        check("the first key makes it full screen", bool(full))
        browser.send("Page.navigate", {"url": "about:blank"})

        for step in steps:
            print("[web] the page's calls against the native program's, the clock %d ms on at each frame" % step,
                  flush=True)
            browser.open(url + "?record", [False, True],
                         "Date.now = () => 1700000000000 + %d * ((window.Module && Module.framesShown) || 0);" % step)
            page_record = record_of(browser, frames)
            native = os.path.join(out, "native-%d.bin" % step)
            subprocess.run([native_stream, native, str(frames), str(step)], check=True, stdout=subprocess.DEVNULL)
            if check("the page's record", page_record is not None):
                with open(native, "rb") as f:
                    compare_streams(calls_of(page_record), calls_of(f.read()), frames)
    finally:
        browser.close()
        server.shutdown()
    print("%s" % ("all checks hold" if failures == 0 else "%d checks failed" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
