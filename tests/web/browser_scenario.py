#!/usr/bin/env python3
"""The browser build played by touch in headless Chromium, on a 19.5:9 phone screen at
two device pixels per CSS pixel: the download screen fetches the bundles over HTTP, the
start menu comes, taps lead through the level select into the tutorial, a drag on the
stick walks the hero and finishes the walk step, a tap on the attack button finishes
the attack step; hiding the page sends the game to the background and flushes the saves;
the screenshots show something; after a reload the saves are still there and nothing is
downloaded again.

    tests/web/browser_scenario.py BUILD_WEB_DIR [SHOTS_DIR]

Skips (status 77) when the browser build, Chromium or python3-websocket is missing."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SAVES = "/libsdl/RumbleLane/rumble-lane"
PHONE = (780, 360, 2)  # CSS pixels and device pixel ratio: a 1560 x 720 canvas
# What a hidden tab tells the page (a headless page stays visible by itself).
visibility = ("(() => { const hidden = '%s' === 'hidden';"
              " Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});"
              " Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible',"
              " configurable: true});"
              " document.dispatchEvent(new Event('visibilitychange')); })()")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    if not os.path.isfile(os.path.join(root, "index.html")):
        browser.skip(f"{root}/index.html is missing (make web builds it)")
    if not browser.find_chromium():
        browser.skip("no chromium (apt-get install chromium)")
    try:
        import websocket  # noqa: F401
    except ImportError:
        browser.skip("no python3-websocket")

    def shot(name):
        return os.path.join(shots, name) if shots else None

    def check_drawn(what):
        colours = b.colour_count()
        assert colours >= 8, f"{what}: the page looks blank ({colours} colours)"
        print(f"{what}: {colours} colours")

    server = browser.Server(root)
    b = browser.Browser(*PHONE[:2])
    try:
        b.phone(*PHONE)
        b.goto(server.url("index.html"))
        b.wait_scene("StartMenu", timeout=120)
        events = b.events()
        downloaded = [e for e in events if e.get("event") == "download" and e.get("state") == "done"]
        assert downloaded, "the download screen fetched nothing: " + repr(
            [e for e in events if e.get("event") == "download"])
        size = b.eval("[Module.canvas.width, Module.canvas.height]")
        assert size == [PHONE[0] * PHONE[2], PHONE[1] * PHONE[2]], f"canvas {size}"
        b.pump(1.5)  # the menu slides in
        check_drawn("start menu")
        b.screenshot(shot("01-start-menu.png"))

        # The first tap asks for fullscreen; it also starts the game's menu.
        at = b.tap("Canvas/btn_start")
        print(f"tap btn_start at {at[0]:.0f},{at[1]:.0f} (CSS px)")
        b.wait_scene("LevelSelect")
        b.pump(1.0)
        b.tap("Canvas/SelectHelper/Maps/map_0/btn_zoom")
        b.pump(1.0)
        b.tap("Canvas/SelectHelper/Maps/map_0/btn_zoom/level_0")
        b.pump(0.8)
        b.screenshot(shot("02-level-select.png"))
        b.tap("Canvas/SelectHelper/btn_challenge")
        b.wait_scene("Play", timeout=60)
        b.wait_event(lambda e: e.get("event") == "course_start" and e.get("level") == 0, 30, "the tutorial")
        b.pump(2.0)
        check_drawn("tutorial")
        b.screenshot(shot("03-tutorial-tip.png"))

        # Walk: a drag on the stick, held to the right: the thumb follows the finger, the
        # hero walks, and letting go finishes the tutorial's walk step.
        ring = b.css_point("Canvas/Joystick/Background")
        assert ring, "no joystick on the play screen"
        seen = len(b.console)
        b.touch("touchStart", [ring])
        for i in range(1, 7):
            b.touch("touchMove", [(ring[0] + 10 * i, ring[1])])
            b.pump(0.05)
        b.pump(1.2)
        thumb = b.css_point("Canvas/Joystick/Background/Thumb")
        b.screenshot(shot("04-walk-drag.png"))
        b.touch("touchEnd", [])
        assert thumb, "no thumb on the stick"
        travel = thumb[0] - ring[0]
        print(f"walk: stick thumb at {travel:+.0f} CSS px while held")
        assert travel > 0, "the stick's thumb did not follow the finger"
        b.wait_event(lambda e: e.get("event") == "course_step" and e.get("step") == 0, 20,
                     "the tutorial's walk step")
        steps_taken = [l for l in b.console[seen:] if '"clip":"Step_' in l and '"group":"hero"' in l]
        assert steps_taken, "the hero made no step while the stick was held"
        print(f"walk: {len(steps_taken)} footsteps while held, the walk step done")
        # Attack: a tap on the button finishes the tutorial's attack step.
        b.tap("Canvas/BattleButtons/Attack")
        b.pump(0.25)
        b.screenshot(shot("05-tutorial-attack.png"))
        b.wait_event(lambda e: e.get("event") == "course_step" and e.get("step") == 1, 20,
                     "the tutorial's attack step")
        check_drawn("tutorial after the drag and the tap")
        steps = [e.get("step") for e in b.events() if e.get("event") == "course_step"]
        print(f"tutorial steps: {steps}")

        # Hiding the page is the phone's home button: the fight pauses (as the pause button
        # does, which tells the host), the saves are written; showing it brings it back.
        def since(start):
            lines = [l for l in b.console[start:] if l.startswith("{") and '"event"' in l]
            return [e for e in map(json.loads, lines) if e["event"] in ("app", "audio", "saves_flushed", "host")]

        seen = len(b.console)
        b.eval(visibility % "hidden")
        b.wait_event(lambda e: e.get("event") == "app" and e.get("state") == "background", 10, "app background")
        b.wait_event(lambda e: e.get("event") == "saves_flushed", 10, "the saves flushed on hiding")
        assert any(e["event"] == "host" and e.get("call") == "pause" for e in since(seen)), \
            f"hiding the page did not pause the fight: {since(seen)}"
        b.eval(visibility % "visible")
        b.wait_event(lambda e: e.get("event") == "app" and e.get("state") == "foreground", 10, "app foreground")
        print("hidden and shown: " + ", ".join(f"{e['event']} {e.get('state', e.get('call', ''))}".strip()
                                               for e in since(seen)))

        # The saves as they stand, once the page has copied them into IndexedDB.
        synced = b.eval("Module.rlSavesSynced")
        end = time.time() + 20
        while b.eval("Module.rlSavesSynced") == synced and time.time() < end:
            b.pump(0.2)
        b.pump(0.5)
        listing = ("(() => { const d = '%s'; const out = {};"
                   " for (const n of FS.readdir(d)) { if (n[0] === '.') continue;"
                   "  const st = FS.stat(d + '/' + n); if (FS.isFile(st.mode)) out[n] = st.size; }"
                   " return out; })()" % SAVES)
        before = b.eval(listing)
        assert any(n.endswith(".assetbundle") for n in before), f"no downloaded bundle in the saves: {before}"
        docs = [n for n in before if n.endswith(".xml")]
        assert docs, f"no save document: {before}"

        b.reload()
        b.wait_scene("StartMenu", timeout=120)
        after = b.eval(listing)
        missing = {n: s for n, s in before.items() if after.get(n) != s}
        assert not missing, f"after the reload these saves are gone or changed: {missing}; now {after}"
        again = [e for e in b.events() if e.get("event") == "download" and e.get("state") in ("start", "done")]
        assert not again, f"the bundles were downloaded again after the reload: {again}"
        b.pump(1.5)
        check_drawn("start menu after the reload")
        b.screenshot(shot("06-after-reload.png"))
        print(f"after the reload: {len(after)} saved files kept ({', '.join(sorted(docs))}), nothing downloaded")
        print("ok")
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    main()
