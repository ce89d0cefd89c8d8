#!/usr/bin/env python3
"""Random fights and the enemy-death invariant, for enemy_death_soak.sh and the bench soak.

  enemy_soak.py script SEED FRAMES FPS   a random fight as a --script file on stdout
  enemy_soak.py check EVENTS             judge a run's events file; one summary line on
                                         stdout, exit status 1 on a broken invariant

The invariant, in scaled game time (a paused fight stops it):
  - every enemy whose health reaches 0 ("enemy_dead") leaves the street ("enemy_gone")
    within GONE_WITHIN seconds: by then there are at least as many removals as deaths;
  - once the last counted enemy is gone ("counted":true, "left":0) the level is won
    ("win") within WIN_WITHIN seconds, and never lost.
A run that ends sooner than the bound after a death or the last removal leaves that one
unjudged; the summary counts those.
"""
import json
import random
import sys

GONE_WITHIN = 5.0
WIN_WITHIN = 5.0
SETTLE = 8.0
CHAT = "Canvas/ChatWindow/Panel/Text"


def script(seed, frames, fps):
    r = random.Random(seed)
    per_second = fps / 60.0
    lines = []

    def at(f60, command):
        lines.append((max(1, int(f60 * per_second)), command))

    # A visiting boss talks first; taps on a closed window do nothing.
    for f in (30, 90, 150, 210):
        at(f, "tap " + CHAT)
    f60 = 240
    end60 = frames / per_second
    while f60 < end60:
        x = r.random()
        if x < 0.50:
            at(f60, "key press J")
        elif x < 0.70:
            hold = r.randint(10, 90)
            at(f60, "key down Right")
            at(f60 + hold, "key up Right")
        elif x < 0.74:
            hold = r.randint(5, 30)
            at(f60, "key down Left")
            at(f60 + hold, "key up Left")
        elif x < 0.82:
            key = r.choice(["Up", "Down"])
            hold = r.randint(3, 20)
            at(f60, "key down " + key)
            at(f60 + hold, "key up " + key)
        elif x < 0.90:
            at(f60, "key press " + r.choice("UIO"))
        elif x < 0.95:
            at(f60, "key press H")
        elif x < 0.965:
            # The knapsack stops the fight for a moment.
            at(f60, "tap Canvas/UI/btn_Shop")
            at(f60 + r.randint(20, 90), "tap Canvas/Knapsack/btn_close")
        elif x < 0.975:
            at(f60, "tap Canvas/Fight/Pause")
            at(f60 + r.randint(20, 90), "tap Canvas/PausePanel/Frame/btn_resume")
        f60 += r.randint(3, 15)
    out = sorted((f, c) for f, c in lines if f < frames)
    for key in ("Right", "Left", "Up", "Down"):
        out.append((frames, "key up " + key))
    # Hands off for a while, so that a street cleared at the end is judged too.
    out.append((frames + int(SETTLE * fps), "quit"))
    return "".join("%d %s\n" % (f, c) for f, c in out)


def check(path):
    events = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                events.append(json.loads(line))
    end = events[-1]["t"] if events else 0.0
    deaths = [e["t"] for e in events if e["event"] == "enemy_dead"]
    gone = [e for e in events if e["event"] == "enemy_gone"]
    gone_t = [e["t"] for e in gone]
    problems = []
    unjudged = 0
    worst = 0.0
    for k, t in enumerate(deaths, start=1):
        # The k-th removal, if any, is the bound of the k-th death.
        if len(gone_t) >= k and gone_t[k - 1] <= t + GONE_WITHIN:
            worst = max(worst, gone_t[k - 1] - t) if gone_t[k - 1] >= t else worst
            continue
        if end < t + GONE_WITHIN:
            unjudged += 1
            continue
        problems.append("death %d at t=%.2f: not gone within %g s" % (k, t, GONE_WITHIN))
    # Removals follow deaths: never more of them than deaths so far.
    dead_so_far = 0
    gone_so_far = 0
    for e in events:
        if e["event"] == "enemy_dead":
            dead_so_far += 1
        elif e["event"] == "enemy_gone":
            gone_so_far += 1
            if gone_so_far > dead_so_far:
                problems.append("a removal at t=%.2f without a death" % e["t"])
    cleared = [e for e in gone if e.get("counted") and e.get("left") == 0]
    won = [e for e in events if e["event"] == "win"]
    lost = [e for e in events if e["event"] == "lose"]
    win_judged = 0
    if cleared:
        t = cleared[0]["t"]
        frame = cleared[0]["frame"]
        after_lose = [e for e in lost if e["frame"] >= frame]
        wins = [e for e in won if e["frame"] >= frame]
        if after_lose and not (wins and wins[0]["frame"] <= after_lose[0]["frame"]):
            problems.append("the street was cleared at t=%.2f and the level lost (%s)"
                            % (t, after_lose[0].get("reason")))
        elif wins and wins[0]["t"] <= t + WIN_WITHIN:
            win_judged = 1
        elif end < t + WIN_WITHIN and not wins:
            unjudged += 1
        else:
            problems.append("the street was cleared at t=%.2f and no win followed within %g s" % (t, WIN_WITHIN))
    outcome = "won" if won else ("lost" if lost else "open")
    reason = (won or lost or [{}])[0].get("reason", "")
    print(json.dumps({"deaths": len(deaths), "gone": len(gone), "worst_gone_s": round(worst, 2),
                      "cleared": bool(cleared), "win_checked": win_judged, "unjudged": unjudged,
                      "outcome": outcome, "reason": reason, "problems": problems}))
    return 1 if problems else 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "script":
        sys.stdout.write(script(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        return check(sys.argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
