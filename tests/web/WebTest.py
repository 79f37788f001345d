#!/usr/bin/python3
"""The web page as visitors meet it, in headless Chromium driven through its DevTools protocol,
and in Firefox ESR through WebDriver BiDi.

WebTest.py PAGE_DIR OUT SCENARIO [ARGUMENT...] serves PAGE_DIR on 127.0.0.1, opens it in the
browser (Chromium found on PATH or named by CHROMIUM; Firefox ESR as firefox-esr or FIREFOX),
answers the boxes, presses keys and taps, and judges the pictures (kept in OUT). The scenarios
are the functions named in SCENARIOS. The stream scenario's arguments are the native program's
stream writer (tests/web/NativeStream.cpp), the frames and the clock's step: it sets the page's
first frames of calls beside the native program's at the same clock. Exits 0 when every check
holds, 1 when one fails, 77 when the page or the browser is not there to test.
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
NO_SCREEN = "Unable to create OpenGL screen : "
STATUS = "document.getElementById('status').textContent"
ENDED = STATUS + ".includes('has ended')"
FULL_SCREEN = "document.fullscreenElement === document.getElementById('stage')"
# The program's keys as a US keyboard gives them: key, code, key code and the text typed.
KEYS = {"w": ("w", "KeyW", 87, "w"), "s": ("s", "KeyS", 83, "s"), "-": ("-", "Minus", 189, "-"),
        "+": ("+", "Equal", 187, "+"), "Escape": ("Escape", "Escape", 27, None)}
# The clock stands still, and with it the balls and the camera: pictures differ by the keys.
STILL_CLOCK = "Date.now = () => 1700000000000;"
SKIP = 77
passed = failures = 0


def check(what, ok, detail=""):
    global passed, failures
    print(("  ok: " if ok else "  FAIL: ") + what + ("" if ok else " " + detail), flush=True)
    if ok:
        passed += 1
    else:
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


def chromium_program():
    return os.environ.get("CHROMIUM") or shutil.which("chromium")


def firefox_program():
    return os.environ.get("FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")


def listening_port(log, process, marker, seconds=30):
    """The port a browser says, on its standard error, that it listens on."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        log.seek(0)
        for line in log:
            if marker in line:
                return int(line.split(marker)[1].split("/")[0].split(":")[1])
        if process.poll() is not None:
            break
        time.sleep(0.1)
    log.seek(0)
    raise RuntimeError("the browser did not start: " + log.read()[-2000:])


class Session:
    """A browser spoken to over a socket: its answers by request, its events meanwhile."""

    def send(self, method, params=None):
        wanted = self.send_nowait(method, params)
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                error = self.error_of(message)
                if error:
                    raise RuntimeError("%s: %s" % (method, error))
                return message.get("result", {})
            self._handle(message)

    def send_nowait(self, method, params=None):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        return self.next_id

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

    def wait_for(self, expression, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.1)
            value = self.evaluate(expression)
            if value:
                return value
        return None

    def shot(self, path):
        """The page's picture, saved; returned as the canvas's part of it."""
        data = self.screenshot()
        with open(path, "wb") as f:
            f.write(data)
        rows = read_png(data)
        # A phone's picture has more pixels than the page has CSS pixels.
        scale = len(rows[0]) / self.evaluate("innerWidth")
        x, y, width, height = [round(v * scale) for v in self.evaluate(
            "(r => [r.left, r.top, r.width, r.height])(canvas.getBoundingClientRect())")]
        return [row[x:x + width] for row in rows[y:y + height]]

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            self.process.wait(10)
            shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(Session):
    """One headless Chromium with one page, spoken to over its DevTools socket."""

    def __init__(self, out, flags=()):
        self.profile = tempfile.mkdtemp(prefix="metaballs-chromium-")
        command = [chromium_program(), "--headless",
                   "--remote-debugging-port=0", "--user-data-dir=" + self.profile, "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--disable-quic", "--window-size=1024,768"] + list(flags) + ["about:blank"]
        # Chromium refuses to start as root inside its sandbox; a user's run keeps it.
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.log = open(os.path.join(out, "chromium.log"), "w+")
        self.process = subprocess.Popen(command, stderr=self.log, stdout=self.log)
        port = listening_port(self.log, self.process, "DevTools listening on ws://")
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
        self.port, self.target = port, page["id"]
        self._attach(page["webSocketDebuggerUrl"])

    def _attach(self, address):
        self.socket = websocket.create_connection(address, timeout=60, enable_multithread=True)
        self.next_id = 0
        self.events = []
        self.dialogs = []
        self.dialog_answers = []
        self.script = None
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")

    def to_front(self):
        """This tab in front, the others hidden behind it."""
        self.send("Target.activateTarget", {"targetId": self.target})

    def _handle(self, message):
        if message.get("method") == "Page.javascriptDialogOpening":
            params = message["params"]
            self.dialogs.append((params["type"], params["message"]))
            accept = self.dialog_answers.pop(0) if self.dialog_answers else True
            self.send_nowait("Page.handleJavaScriptDialog", {"accept": accept})
        elif "method" in message:
            self.events.append(message)

    @staticmethod
    def error_of(message):
        return message.get("error")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True, "userGesture": False})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url, answers, before=None):
        self.dialogs = []
        self.dialog_answers = list(answers)
        self.events = []
        # A script stays for every later page until it is removed.
        if self.script:
            self.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.script})
            self.script = None
        if before:
            self.script = self.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})["identifier"]
        self.send_nowait("Page.navigate", {"url": url})

    def key(self, name, modifiers=0):
        """Presses and releases one of KEYS, as a keyboard does."""
        key, code, key_code, text = KEYS[name]
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                      "modifiers": modifiers}
            if text and kind == "keyDown":
                params["text"] = text
            self.send("Input.dispatchKeyEvent", params)

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def centre_of(self, selector):
        return self.evaluate("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                             "(document.querySelector(%s).getBoundingClientRect())" % json.dumps(selector))

    def as_phone(self, width, height):
        """A phone's viewport, held upright, whose screen answers touches."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 3,
                                                         "mobile": True, "screenWidth": width, "screenHeight": height})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def console_complaints(self):
        """What the page wrote to the console as errors or warnings, and its uncaught exceptions."""
        said = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning", "assert"):
                said.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                said.append(params["exceptionDetails"].get("text", "") + " " +
                            params["exceptionDetails"].get("exception", {}).get("description", ""))
            elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
                # A software GL reads every frame of a WebGL canvas back to show it, and says so:
                # the machine's, not the page's.
                if "GPU stall due to ReadPixels" not in params["entry"]["text"]:
                    said.append("%s: %s" % (params["entry"]["source"], params["entry"]["text"]))
        return said


class ChromiumTab(Chromium):
    """Another tab of the browser a Chromium started, made behind its tabs, spoken to over a socket
    of its own."""

    def __init__(self, browser):
        self.port = browser.port
        self.target = browser.send("Target.createTarget", {"url": "about:blank", "background": True})["targetId"]
        self._attach("ws://127.0.0.1:%d/devtools/page/%s" % (self.port, self.target))

    def close(self):
        self.send("Target.closeTarget", {"targetId": self.target})
        self.socket.close()


class Firefox(Session):
    """One headless Firefox ESR with one page, spoken to over WebDriver BiDi."""

    def __init__(self, out, program):
        self.profile = tempfile.mkdtemp(prefix="metaballs-firefox-")
        # No update, telemetry or safe-browsing look-ups: the machine may have no network.
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in (("app.update.disabledForTesting", "true"), ("browser.shell.checkDefaultBrowser", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("browser.safebrowsing.malware.enabled", "false"),
                                ("browser.safebrowsing.phishing.enabled", "false"),
                                ("network.connectivity-service.enabled", "false"),
                                ("network.captive-portal-service.enabled", "false")):
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), value))
        self.log = open(os.path.join(out, "firefox.log"), "w+")
        self.process = subprocess.Popen([program, "--headless", "--no-remote", "--profile", self.profile,
                                         "--remote-debugging-port", "0", "--window-size", "1024,768"],
                                        stderr=self.log, stdout=self.log)
        port = listening_port(self.log, self.process, "WebDriver BiDi listening on ws://")
        # Firefox refuses a socket that names an origin, as a web page's would.
        self.socket = websocket.create_connection("ws://127.0.0.1:%d/session" % port, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.dialogs = []
        self.send("session.new", {"capabilities": {"alwaysMatch": {"unhandledPromptBehavior": {"default": "ignore"}}}})
        self.send("session.subscribe", {"events": ["browsingContext.userPromptOpened"]})
        self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]

    def _handle(self, message):
        if message.get("method") == "browsingContext.userPromptOpened":
            params = message["params"]
            self.dialogs.append((params["type"], params["message"]))
            self.send_nowait("browsingContext.handleUserPrompt", {"context": params["context"], "accept": True})

    @staticmethod
    def error_of(message):
        return message if message.get("type") == "error" else None

    def evaluate(self, expression):
        result = self.send("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                               "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise RuntimeError("%s: %s" % (expression, result.get("exceptionDetails")))
        return bidi_value(result["result"])

    def open(self, url):
        self.send_nowait("browsingContext.navigate", {"context": self.context, "url": url, "wait": "none"})

    def screenshot(self):
        return base64.b64decode(self.send("browsingContext.captureScreenshot", {"context": self.context})["data"])


def bidi_value(remote):
    """A WebDriver BiDi remote value as Python's."""
    kind = remote.get("type")
    if kind == "array":
        return [bidi_value(v) for v in remote["value"]]
    if kind in ("undefined", "null"):
        return None
    return remote.get("value")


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


def drawn(p):
    """A picture of the surface, filled: many pixels lit, most of them bluish."""
    return p["lit"] > 2000 and p["bluish"] > 0.6 * p["lit"]


def lines_of(p, filled):
    """A picture of the surface's lines: lit, but far less than the filled surface."""
    return 0.05 * filled["lit"] < p["lit"] < 0.7 * filled["lit"]


def differing(a, b):
    """Pixels of two pictures of one size whose brightness differs visibly."""
    return sum(abs(sum(p) - sum(q)) > 6 for ra, rb in zip(a[::2], b[::2]) for p, q in zip(ra, rb)) // 2


def record_of(browser, frames):
    """The page's recorded calls up to the glClear that begins frame `frames`, as bytes, and the
    record's layout."""
    script = """(() => {
      const size = Module._PageCallSize(), base = Module._PageRecord(), count = Module._PageRecordCount();
      if (!base) return null;
      const bytes = new Uint8Array(Module.HEAPU8.buffer, base, Math.min(count, 1 << 18) * size);
      let clears = 0, end = 0;
      for (; end < count; end++) {
        const at = end * size;
        if (bytes[at] == 103 && String.fromCharCode(...bytes.subarray(at, at + 8)) == 'glClear\\0' &&
            ++clears > %d) break;
      }
      if (clears <= %d) return null;
      let text = '';
      for (let at = 0; at < end * size; at += 32768)
        text += String.fromCharCode(...bytes.subarray(at, Math.min(end * size, at + 32768)));
      return btoa(text);
    })()""" % (frames, frames)
    encoded = browser.wait_for(script, 60)
    layout = browser.evaluate("[Module._PageCallSize(), Module._PageCallArgumentsAt(), Module._PageCallArguments()]")
    return (base64.b64decode(encoded) if encoded else None), layout


def calls_of(data, layout):
    """The calls of a record in the layout the page gives: a call's size, where its arguments
    start (its name comes before them) and how many it has."""
    size, arguments_at, arguments = layout
    calls = []
    for at in range(0, len(data) - size + 1, size):
        name = data[at:at + arguments_at].split(b"\0")[0].decode()
        calls.append((name, struct.unpack("<%dd" % arguments, data[at + arguments_at:at + arguments_at + 8 * arguments])))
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




def start(browser, url, answers, before=STILL_CLOCK):
    browser.open(url, answers, before)
    return browser.wait_for(STATUS + ".startsWith('Running')")


def window(browser, url, out, *_):
    """No: a 640 x 480 canvas, the keys' line and no buttons on a desktop, each key's picture, Escape."""
    running = start(browser, url, [False, True])
    check("the page starts the program", bool(running), "(%s)" % browser.evaluate(STATUS))
    browser.pump(1.5)
    check("the question comes first, with the desktop's text",
          browser.dialogs[:1] == [("confirm", QUESTION)], repr(browser.dialogs[:1]))
    shown = browser.dialogs[1] if len(browser.dialogs) > 1 else (None, "")
    check("then the help box, with the desktop's text", shown[0] == "alert" and
          shown[1].replace("\r\n", "\n") == HELP_TEXT.replace("\r\n", "\n"), repr(shown))
    size = browser.evaluate("[canvas.width, canvas.height].join('x')")
    check("Cancel answers No: a 640 x 480 canvas", size == "640x480", size)
    check("the caption is the program's",
          browser.evaluate("document.title").startswith("Metaballs demo by"), browser.evaluate("document.title"))
    keys = browser.evaluate("(k => !k.hidden && k.offsetHeight > 0 && k.textContent.replace(/\\s+/g, ' '))"
                            "(document.getElementById('keys'))") or ""
    check("a line under the canvas names the keys", all(k in keys for k in ("S ", "W ", "\u2212", "+", "Escape")),
          repr(keys))
    check("a desktop shows no buttons", browser.evaluate("document.getElementById('buttons').offsetHeight") == 0)
    smooth = browser.shot(os.path.join(out, "window-filled.png"))
    filled = picture(smooth)
    check("a bluish surface", drawn(filled), repr(filled))
    shown = browser.evaluate("Module.framesShown")
    browser.pump(2)
    print("  the page draws %.0f frames a second at 640 x 480" %
          ((browser.evaluate("Module.framesShown") - shown) / 2), flush=True)
    browser.key("w")
    browser.pump(0.5)
    lines = picture(browser.shot(os.path.join(out, "window-lines.png")))
    check("W: lines, far fewer pixels lit", lines_of(lines, filled), "(%d lit, filled %d)" % (lines["lit"], filled["lit"]))
    for _ in range(26):
        browser.key("-")
    browser.pump(0.5)
    coarse = picture(browser.shot(os.path.join(out, "window-coarse.png")))
    check("minus: a coarser surface, its lines fewer", coarse["lit"] < 0.6 * lines["lit"],
          "(%d lit at the smallest size, %d at the start)" % (coarse["lit"], lines["lit"]))
    for _ in range(26):
        browser.key("+")
    browser.key("w")
    browser.pump(0.5)
    browser.key("s")
    browser.pump(0.5)
    flat_shot = browser.shot(os.path.join(out, "window-flat.png"))
    flat, changed = picture(flat_shot), differing(flat_shot, smooth)
    check("S: other colours, flat ones in steps", changed > 0.3 * filled["lit"] and
          flat["roughness"] > 1.2 * filled["roughness"] and flat["bluish"] > 0.6 * flat["lit"],
          "(%d pixels changed; %r against %r)" % (changed, flat, filled))
    browser.key("Escape")
    ended = browser.wait_for(ENDED, 10)
    check("Escape ends the program, and the page says so", bool(ended))


def filled(browser, url, out, *_):
    """Yes: the page filled above its keys' line; the first key makes it full screen and keeps its effect."""
    start(browser, url, [True, True])
    room = browser.wait_for("canvas.width == innerWidth && canvas.getBoundingClientRect().bottom <= "
                            "document.getElementById('keys').getBoundingClientRect().top && "
                            "canvas.height > 0.8 * innerHeight && [canvas.width, canvas.height].join('x')", 10)
    check("OK answers Yes: the canvas fills the page above the keys' line", bool(room), browser.evaluate(
        "[canvas.width, canvas.height, innerWidth, innerHeight].join(' ')"))
    check("the keys' line shows on the filled page",
          browser.evaluate("document.getElementById('keys').getBoundingClientRect().bottom <= innerHeight"))
    browser.pump(0.5)
    page = picture(browser.shot(os.path.join(out, "page-filled.png")))
    check("the surface drawn across the page", drawn(page), repr(page))
    browser.key("w")
    full = browser.wait_for(FULL_SCREEN, 5)
    check("the first key makes the page full screen", bool(full))
    browser.pump(1)
    lines = picture(browser.shot(os.path.join(out, "page-lines.png")))
    check("and its W still draws the lines after the page's own resize", lines_of(lines, page),
          "(%d lit, filled %d)" % (lines["lit"], page["lit"]))
    browser.key("w")
    browser.pump(0.5)
    again = picture(browser.shot(os.path.join(out, "page-filled-again.png")))
    # Lines now and the fill again, on the full screen's one size.
    check("the second W fills the surface again", drawn(again) and lines_of(lines, again),
          "(%r, the lines %r)" % (again, lines))


def phone(browser, url, out, *_):
    """A phone upright, with touch: the canvas inside the screen, buttons for the keys, a tap for full screen."""
    width, height = 390, 844
    browser.as_phone(width, height)
    start(browser, url, [False, True])
    browser.pump(0.5)
    # A page wider than the phone would make the browser's layout wider too: the sizes are the phone's.
    inside = browser.evaluate("(r => r.left >= 0 && r.right <= %d && Math.abs(r.width / r.height - 4 / 3) < 0.01 && "
                              "document.documentElement.scrollWidth <= %d)(canvas.getBoundingClientRect())"
                              % (width, width))
    check("windowed, the canvas lies wholly inside the screen, at 4:3", inside,
          browser.evaluate("JSON.stringify([canvas.getBoundingClientRect(), document.documentElement.scrollWidth])"))
    check("the GL surface stays 640 x 480", browser.evaluate("[canvas.width, canvas.height].join('x')") == "640x480")
    check("a button for each key", browser.evaluate(
        "[...document.querySelectorAll('#buttons button')].filter(b => b.offsetHeight > 0).length") == 5)
    smooth = browser.shot(os.path.join(out, "phone-smooth.png"))
    first = picture(smooth)
    check("a bluish surface", drawn(first), repr(first))
    # A swipe and a pinch on the picture move and zoom nothing, and a sideways swipe below it
    # finds nothing to pan to.
    x, y = browser.centre_of("#canvas")
    browser.send("Input.synthesizeScrollGesture", {"x": x, "y": y, "xDistance": -200, "yDistance": -300,
                                                   "gestureSourceType": "touch", "speed": 2000})
    browser.send("Input.synthesizePinchGesture", {"x": x, "y": y, "scaleFactor": 2.5, "gestureSourceType": "touch"})
    x, y = browser.centre_of("#keys")
    browser.send("Input.synthesizeScrollGesture", {"x": x, "y": y, "xDistance": -250, "yDistance": 0,
                                                   "gestureSourceType": "touch", "speed": 2000})
    browser.pump(0.5)
    place = browser.evaluate("[scrollX, scrollY, visualViewport.scale, visualViewport.offsetLeft].join(' ')")
    check("swipes and a pinch neither pan nor zoom the page", place == "0 0 1 0", place)

    def press(label):
        browser.tap(*browser.centre_of("#buttons button[data-key='%s']" % label))
        browser.pump(0.1)

    # The phone shows the 640 x 480 surface smaller, which blurs its lines into their gaps: each
    # button is judged by how much of the picture it changes, the clock standing still.
    press("w")
    browser.pump(0.5)
    lines_shot = browser.shot(os.path.join(out, "phone-lines.png"))
    lines = picture(lines_shot)
    check("the W button: lines", lines["lit"] < 0.85 * first["lit"] and differing(lines_shot, smooth) > 0.3 * first["lit"],
          "(%d lit, filled %d)" % (lines["lit"], first["lit"]))
    for _ in range(26):
        press("-")
    browser.pump(0.5)
    coarse = picture(browser.shot(os.path.join(out, "phone-coarse.png")))
    check("the minus button: a coarser surface, its lines fewer", coarse["lit"] < 0.6 * lines["lit"],
          "(%d lit at the smallest size, %d at the start)" % (coarse["lit"], lines["lit"]))
    for _ in range(26):
        press("+")
    browser.pump(0.5)
    fine = picture(browser.shot(os.path.join(out, "phone-fine.png")))
    check("the plus button: the fine surface again", abs(fine["lit"] - lines["lit"]) < 0.05 * lines["lit"],
          "(%d lit, %d at the start)" % (fine["lit"], lines["lit"]))
    press("w")
    press("s")
    browser.pump(0.5)
    flat_shot = browser.shot(os.path.join(out, "phone-flat.png"))
    flat = picture(flat_shot)
    check("the S button: flat colours", differing(flat_shot, smooth) > 0.3 * first["lit"] and
          flat["roughness"] > 1.05 * first["roughness"] and drawn(flat), "(%r against %r)" % (flat, first))
    press("Escape")
    check("the Esc button ends the demo", bool(browser.wait_for(ENDED, 10)))

    print("[web] the phone, filled", flush=True)
    start(browser, url, [True, True])
    browser.pump(0.5)
    fits = browser.evaluate("(r => r.left >= 0 && r.top >= 0 && r.right <= %d && r.bottom <= %d && "
                            "canvas.width * 3 >= canvas.height * 4 - 4)(canvas.getBoundingClientRect())" % (width, height))
    check("filled upright, the canvas is inside the screen and never narrower than 4:3", fits,
          browser.evaluate("[canvas.width, canvas.height, innerWidth, innerHeight].join(' ')"))
    page = picture(browser.shot(os.path.join(out, "phone-filled.png")))
    check("the surface drawn", drawn(page), repr(page))
    browser.tap(*browser.centre_of("#canvas"))
    full = browser.wait_for(FULL_SCREEN, 5)
    check("a tap on the picture makes the page full screen", bool(full))


def browser_keys(browser, url, out, *_):
    """The browser keeps its keys: only the program's reach it, and only those are taken."""
    start(browser, url, [False, True])
    taken = browser.evaluate("""[['F5'], ['r', {ctrlKey: true}], ['l', {ctrlKey: true}], ['F11'], ['F12'],
        ['w', {ctrlKey: true}], ['ArrowLeft', {altKey: true}], ['s', {metaKey: true}], ['Tab'], [' '], ['w'], ['-']]
        .map(([key, more]) => key + (more ? '+' + Object.keys(more)[0] : '') + ':' +
             !document.dispatchEvent(new KeyboardEvent('keydown', Object.assign({key: key, cancelable: true,
                                                                                  bubbles: true}, more || {}))))
        .join(' ')""")
    check("F5, Ctrl+R, Ctrl+L, F11, F12, Ctrl+W, Alt+Left, Meta+S, Tab and Space stay the browser's; W and minus "
          "are the program's", taken == "F5:false r+ctrlKey:false l+ctrlKey:false F11:false F12:false w+ctrlKey:false "
          "ArrowLeft+altKey:false s+metaKey:false Tab:false  :false w:true -:true", taken)
    # Ctrl+W must not reach the program as W either.
    before = picture(browser.shot(os.path.join(out, "keys-before.png")))
    browser.key("w", modifiers=2)
    browser.pump(0.5)
    after = picture(browser.shot(os.path.join(out, "keys-ctrl-w.png")))
    check("Ctrl+W leaves the surface filled", drawn(after) and abs(after["lit"] - before["lit"]) < 0.05 * before["lit"],
          "(%r against %r)" % (after, before))


def console(browser, url, out, *_):
    """A normal start, a few keys and the end write no error or warning to the console."""
    start(browser, url, [False, True])
    for key in ("w", "s", "-", "+"):
        browser.key(key)
        browser.pump(0.3)
    browser.key("Escape")
    browser.wait_for(ENDED, 10)
    browser.pump(0.5)
    said = browser.console_complaints()
    check("a quiet console", said == [], "\n    " + "\n    ".join(said))


def no_webgl(browser, url, out, *_):
    """No WebGL: the Error box with the browser's reason, then the end, saying why; never Running."""
    browser.open(url, [True, True])
    ended = browser.wait_for(ENDED, 20)
    browser.pump(0.5)
    boxes = browser.dialogs
    check("the question, then the Error box and no help box", len(boxes) == 2 and boxes[0] == ("confirm", QUESTION) and
          boxes[1][0] == "alert" and boxes[1][1].startswith(NO_SCREEN) and len(boxes[1][1]) > len(NO_SCREEN),
          repr(boxes))
    status = browser.evaluate(STATUS)
    check("the page ends and says it needs WebGL", bool(ended) and "WebGL" in status and "Running" not in status, status)
    check("and shows no canvas", browser.evaluate("canvas.offsetHeight") == 0)


def lost_context(browser, url, out, *_):
    """The browser takes the context away and gives it back: the picture comes back, and so do the keys."""
    start(browser, url, [False, True])
    browser.pump(0.5)
    before = browser.shot(os.path.join(out, "lost-before.png"))
    first = picture(before)
    check("a bluish surface", drawn(first), repr(first))
    browser.evaluate("window.loseIt = Module.ctx.getExtension('WEBGL_lose_context'); loseIt.loseContext(); 1")
    browser.pump(0.5)
    status = browser.evaluate(STATUS)
    check("while the context is lost, the page says the browser took the picture away",
          "taken the picture away" in status and "Running" not in status, status)
    browser.evaluate("loseIt.restoreContext(); 1")
    back = browser.wait_for("!Module.ctx.isContextLost() && " + STATUS + ".startsWith('Running')", 10)
    browser.pump(0.5)
    restored = browser.shot(os.path.join(out, "lost-restored.png"))
    again = picture(restored)
    check("given back, the surface is drawn again and the page says Running", bool(back) and drawn(again) and
          abs(again["lit"] - first["lit"]) < 0.1 * first["lit"], "(%r against %r)" % (again, first))
    # The clock stands still: with every setting made again (the depth test among them), the
    # picture is the one from before the loss.
    changed = differing(restored, before)
    check("and it is the picture from before", changed < 0.01 * first["lit"], "(%d pixels differ)" % changed)
    browser.key("w")
    browser.pump(0.5)
    lines = picture(browser.shot(os.path.join(out, "lost-lines.png")))
    check("and W draws its lines", lines_of(lines, again), "(%d lit, filled %d)" % (lines["lit"], again["lit"]))


def hidden(browser, url, out, *_):
    """Another tab in front: the hidden page draws no frame; in front again, it draws, and W reaches it."""
    start(browser, url, [False, True])
    browser.pump(1)

    def frames_over(seconds):
        shown = browser.evaluate("Module.framesShown")
        browser.pump(seconds)
        return browser.evaluate("Module.framesShown") - shown

    in_view = frames_over(1)
    tab = ChromiumTab(browser)
    tab.to_front()
    browser.pump(0.5)
    state = browser.evaluate("document.visibilityState")
    behind = frames_over(2)
    print("  frames: %d in a second in view, %d in two behind another tab" % (in_view, behind), flush=True)
    check("behind another tab the page is hidden", state == "hidden", state)
    check("in view it draws", in_view > 10, "(%d frames in a second)" % in_view)
    check("hidden it draws no frame", behind == 0, "(%d frames in two seconds)" % behind)
    tab.close()
    browser.pump(0.5)
    check("in front again it draws", frames_over(1) > 10)
    back = picture(browser.shot(os.path.join(out, "hidden-back.png")))
    check("a bluish surface", drawn(back), repr(back))
    browser.key("w")
    browser.pump(0.5)
    lines = picture(browser.shot(os.path.join(out, "hidden-lines.png")))
    check("and W draws its lines", lines_of(lines, back), "(%d lit, filled %d)" % (lines["lit"], back["lit"]))


def stream(browser, url, out, native_stream, frames, step):
    """The page's first frames of calls against the native program's, at the same clock."""
    frames, step = int(frames), int(step)
    browser.open(url + "?record", [False, True],
                 "Date.now = () => 1700000000000 + %d * ((window.Module && Module.framesShown) || 0);" % step)
    page_record, layout = record_of(browser, frames)
    native = os.path.join(out, "native-%d.bin" % step)
    subprocess.run([native_stream, native, str(frames), str(step)], check=True, stdout=subprocess.DEVNULL)
    if check("the page's record", page_record is not None):
        with open(native, "rb") as f:
            compare_streams(calls_of(page_record, layout), calls_of(f.read(), layout), frames)


def firefox(_, url, out, *__):
    """Firefox ESR: where it gives the page WebGL the scene comes; where it gives none, the Error box and the end."""
    browser = Firefox(out, firefox_program())
    try:
        browser.open(url)
        outcome = browser.wait_for("(s => (s.startsWith('Running') || s.includes('has ended')) && s)(" + STATUS + ")", 40)
        browser.pump(1)
        webgl = browser.evaluate("!!document.createElement('canvas').getContext('webgl')")
        print("  Firefox %s WebGL here; the page says: %s" % ("gives" if webgl else "gives no", outcome), flush=True)
        if webgl:
            check("WebGL: the page runs", bool(outcome) and outcome.startswith("Running"), repr(outcome))
            page = picture(browser.shot(os.path.join(out, "firefox.png")))
            check("and draws the surface", drawn(page), repr(page))
        else:
            check("no WebGL: the question, then the Error box", len(browser.dialogs) == 2 and
                  browser.dialogs[1][1].startswith(NO_SCREEN), repr(browser.dialogs))
            check("and the page ends, saying it needs WebGL", bool(outcome) and "has ended" in outcome and
                  "WebGL" in outcome, repr(outcome))
    finally:
        browser.close()


# Each scenario, and the browser flags it starts Chromium with.
SCENARIOS = {
    "window": (window, []),
    "filled": (filled, []),
    "phone": (phone, []),
    "browser-keys": (browser_keys, []),
    # Where no GPU is, Chromium warns unless software WebGL is asked for.
    "console": (console, ["--enable-unsafe-swiftshader"]),
    "no-webgl": (no_webgl, ["--disable-webgl", "--disable-3d-apis"]),
    "lost-context": (lost_context, []),
    "hidden": (hidden, []),
    "stream": (stream, []),
    "firefox": (firefox, None),
}


def main():
    page_dir, out, scenario, arguments = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    run, flags = SCENARIOS[scenario]
    if not os.path.exists(os.path.join(page_dir, "metaballs.wasm")):
        print("skipped: the page is not built in %s (make web builds it, with emscripten)" % page_dir)
        return SKIP
    if flags is None:
        if not firefox_program():
            print("skipped: no Firefox (Debian: firefox-esr)")
            return SKIP
    elif not chromium_program():
        print("skipped: no Chromium (Debian: chromium)")
        return SKIP
    os.makedirs(out, exist_ok=True)
    server = serve(page_dir)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    print("[web] %s: %s" % (scenario, run.__doc__), flush=True)
    browser = Chromium(out, flags) if flags is not None else None
    try:
        run(browser, url, out, *arguments)
    finally:
        if browser:
            browser.close()
        server.shutdown()
    print("checks: %d passed, %d failed" % (passed, failures))
    # A run that checked nothing proved nothing.
    return 1 if failures or not passed else 0



if __name__ == "__main__":
    sys.exit(main())
