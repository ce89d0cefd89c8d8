#!/usr/bin/env python3
"""In-browser frame time: the bot plays level 3 (the boss and its reinforcements) in
headless Chromium at 1280 x 720; the game's own time per frame (what its frame
function takes) and the page's requestAnimationFrame deltas are read each second.
The busiest stretch is the 5 s with the most hits.

    tests/web/frame_time.py BUILD_WEB_DIR [SCREENSHOT.png] [SECONDS]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

RAF_PROBE = """(() => {
  window.rlRaf = []; let last = performance.now();
  function tick(now) { window.rlRaf.push(now - last); last = now; requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
})()"""


def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))] if values else float("nan")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    if not os.path.isfile(os.path.join(root, "index.html")):
        browser.skip(f"{root}/index.html is missing (make web builds it)")
    server = browser.Server(root)
    b = browser.Browser(1280, 720)
    try:
        b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        args = "--level+3+--autoplay+--test-mode+--seed+1+--events+/dev/stdout"
        b.goto(server.url(f"index.html?args={args}"))
        b.wait_event(lambda e: e.get("event") == "level_start", 120, "the level's start")
        b.eval(RAF_PROBE)
        samples = []  # (second, game frame times, rAF deltas, hits that second)
        best_shot, best_hits, hits_seen = None, -1, 0
        start = time.time()
        while time.time() - start < seconds:
            b.pump(1.0)
            game = b.eval("(() => { const t = Module.rlFrameTimes || []; Module.rlFrameTimes = []; return t; })()")
            raf = b.eval("(() => { const t = window.rlRaf; window.rlRaf = []; return t; })()")
            hits = sum(1 for e in b.events() if e.get("event") == "hit")
            samples.append((len(samples), game, raf, hits - hits_seen))
            hits_seen = hits
            if shot and samples[-1][3] > best_hits:
                best_hits, best_shot = samples[-1][3], b.screenshot(None)
            if any(e.get("event") in ("win", "lose") for e in b.events()):
                break
        window = 5
        busiest = max(range(max(1, len(samples) - window + 1)),
                      key=lambda i: sum(s[3] for s in samples[i:i + window]))
        part = samples[busiest:busiest + window]
        game = [t for s in part for t in s[1]]
        raf = [t for s in part for t in s[2]]
        all_game = [t for s in samples for t in s[1]]
        print(f"seconds played: {len(samples)}; busiest {window} s from second {busiest}: "
              f"{sum(s[3] for s in part)} hits, {len(game)} frames")
        print(f"game frame time, busiest: median {statistics.median(game):.2f} ms, "
              f"p95 {pct(game, 95):.2f} ms, max {max(game):.2f} ms")
        print(f"requestAnimationFrame delta, busiest: median {statistics.median(raf):.2f} ms, "
              f"p95 {pct(raf, 95):.2f} ms")
        print(f"game frame time, whole run: median {statistics.median(all_game):.2f} ms, "
              f"p95 {pct(all_game, 95):.2f} ms")
        if shot and best_shot:
            with open(shot, "wb") as f:
                f.write(best_shot)
            print(f"busiest second's picture: {shot} ({best_hits} hits that second)")
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    main()
