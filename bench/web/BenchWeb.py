#!/usr/bin/python3
"""The page and its peer, side by side in one headless Chromium: each frame's own work, the time
inside the animation-frame callback that holds one whole loop of the program (for the peer, one
frame of three.js's MarchingCubes on the same field), at lattice 31 and 50.

BenchWeb.py PAGE_DIR PEER_DIR OUT [ROUNDS] serves both folders on 127.0.0.1 and opens each in a
tab of its own. The tab in front draws, the one behind it stands still, as a visitor's would:
ROUNDS times (10) each comes to the front in turn, alternating which comes first, settles, and
has the callbacks of two seconds timed. A round's two windows lie seconds apart, and so meet much
the same load of a shared machine. Prints each round's median per page and the page's work as a
fraction of the peer's, then the medians of the rounds, their spread, and the median of the
rounds' fractions.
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
# A tab come to the front settles for a while before its frames are timed.
SETTLE, MEASURED = 0.5, 2.0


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


def open_pages(browser, base, lattice):
    """The page in the browser's tab at the lattice, and the peer in a new tab; both started."""
    browser.open(base + "/page/index.html", [False, True], TIME_CALLBACKS)
    if not browser.wait_for(WebTest.STATUS + ".startsWith('Running')"):
        raise RuntimeError("the page did not start: %s" % browser.evaluate(WebTest.STATUS))
    for _ in range(abs(lattice - 31)):
        browser.key("+" if lattice > 31 else "-")
    peer = WebTest.ChromiumTab(browser)
    peer.open(base + "/peer/index.html?lattice=%d" % lattice, [], TIME_CALLBACKS)
    peer.to_front()
    if not peer.wait_for("window.framesShown > 0"):
        raise RuntimeError("the peer did not start")
    return {"page": browser, "peer": peer}


def frame_work(tab):
    """The median of a tab's frames' own work, in milliseconds, once it is in front, and the
    frames timed."""
    tab.to_front()
    tab.pump(SETTLE)
    tab.evaluate("window.frameWork.length = 0")
    tab.pump(MEASURED)
    work = tab.evaluate("window.frameWork")
    return statistics.median(work), len(work)


def main():
    page_dir, peer_dir, out = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    os.makedirs(out, exist_ok=True)
    server = serve({"page": page_dir, "peer": peer_dir})
    base = "http://127.0.0.1:%d" % server.server_address[1]
    browser = WebTest.Chromium(out)
    ratios = {}
    try:
        for lattice in (31, 50):
            tabs = open_pages(browser, base, lattice)
            medians = {"page": [], "peer": []}
            round_ratios = []
            for r in range(rounds):
                order = ("page", "peer") if r % 2 == 0 else ("peer", "page")
                frames = {}
                for which in order:
                    median, frames[which] = frame_work(tabs[which])
                    medians[which].append(median)
                round_ratios.append(medians["page"][-1] / medians["peer"][-1])
                print("lattice %d, round %d (%s first): page %.3f ms, peer %.3f ms a frame (medians of %d and %d "
                      "frames); %.2f" % (lattice, r + 1, order[0], medians["page"][-1], medians["peer"][-1],
                                         frames["page"], frames["peer"], round_ratios[-1]), flush=True)
            tabs["peer"].close()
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
