#!/usr/bin/python3
"""The page and its peer, side by side in one headless Chromium: each frame's own work, the time
inside the animation-frame callback that holds one whole loop of the program (for the peer, one
frame of three.js's MarchingCubes on the same field), at lattice 31 and 50.

BenchWeb.py PAGE_DIR PEER_DIR OUT [ROUNDS] serves both folders on 127.0.0.1 and opens them in
turn, alternating which comes first, ROUNDS times (4): each page is left to warm up, then the
callbacks of a few seconds are timed. Prints each round's median per page, the medians of the
rounds, their spread, and the page's work as a fraction of the peer's: in each round, where the
two pages meet the same load of a shared machine, and the median of those.
"""
import http.server
import os
import statistics
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import WebTest  # noqa: E402  (the test's browser, reused)

# Every animation-frame callback timed, from its start to its return.
TIME_CALLBACKS = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.frameWork = [];
  window.requestAnimationFrame = callback => request(time => {
    const start = performance.now();
    try { callback(time); } finally { window.frameWork.push(performance.now() - start); }
  });
})();
"""
WARM_UP, MEASURED = 2.0, 4.0


def serve(folders):
    """One server for both pages, each below its own name."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        def translate_path(self, path):
            name, _, rest = path.lstrip("/").partition("/")
            return os.path.join(folders[name], rest.split("?")[0]) if name in folders else "/nonexistent"

        # Isolated across origins, a page's clock reads microseconds, not a tenth of a millisecond.
        def end_headers(self):
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            super().end_headers()

        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def frame_work(browser, base, which, lattice):
    """The median of a page's frames' own work, in milliseconds, and the frames timed."""
    if which == "page":
        browser.open(base + "/page/index.html", [False, True], TIME_CALLBACKS)
        if not browser.wait_for(WebTest.STATUS + ".startsWith('Running')"):
            raise RuntimeError("the page did not start: %s" % browser.evaluate(WebTest.STATUS))
        for _ in range(lattice - 31):
            browser.key("+" if lattice > 31 else "-")
    else:
        browser.open(base + "/peer/index.html?lattice=%d" % lattice, [], TIME_CALLBACKS)
        if not browser.wait_for("window.framesShown > 0"):
            raise RuntimeError("the peer did not start")
    browser.pump(WARM_UP)
    browser.evaluate("window.frameWork.length = 0")
    browser.pump(MEASURED)
    work = browser.evaluate("window.frameWork")
    return statistics.median(work), len(work)


def main():
    page_dir, peer_dir, out = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 4
    os.makedirs(out, exist_ok=True)
    server = serve({"page": page_dir, "peer": peer_dir})
    base = "http://127.0.0.1:%d" % server.server_address[1]
    browser = WebTest.Chromium(out)
    ratios = {}
    try:
        for lattice in (31, 50):
            medians = {"page": [], "peer": []}
            round_ratios = []
            for r in range(rounds):
                order = ("page", "peer") if r % 2 == 0 else ("peer", "page")
                for which in order:
                    median, frames = frame_work(browser, base, which, lattice)
                    medians[which].append(median)
                    print("lattice %d, round %d, %s: %.3f ms a frame (median of %d frames)" %
                          (lattice, r + 1, which, median, frames), flush=True)
                round_ratios.append(medians["page"][-1] / medians["peer"][-1])
            page, peer = statistics.median(medians["page"]), statistics.median(medians["peer"])
            ratios[lattice] = statistics.median(round_ratios)
            print("lattice %d: page %.3f ms (rounds %.3f to %.3f), peer %.3f ms (%.3f to %.3f); "
                  "ratio %.2f, the median of the rounds' %s" %
                  (lattice, page, min(medians["page"]), max(medians["page"]), peer, min(medians["peer"]),
                   max(medians["peer"]), ratios[lattice], " ".join("%.2f" % r for r in round_ratios)),
                  flush=True)
    finally:
        browser.close()
        server.shutdown()
    print("the page's work against the peer's: " +
          ", ".join("%.2f at lattice %d" % (ratio, lattice) for lattice, ratio in ratios.items()))


if __name__ == "__main__":
    main()
