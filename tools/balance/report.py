#!/usr/bin/env python3
"""Balance report: plays the whole game once per seed with the autoplay bot and prints, per
level, how the bot fared. Builds nothing: give it a built program (a release build is best).

    python3 tools/balance/report.py build/rumble-lane 1 2 3 4 5 [--difficulty hard]

Per level: win rate (wins / attempts), mean time left and health left over the wins (from
the grades; also as a share of the hero's full health then), the grades seen, and the mean coins earned per run (coins picked up in every
attempt plus the results' reward for the win). With --detail, per level and run as well: the
blows the hero took from ordinary enemies and from bosses, the health they cost, the potions
drunk and the losses (by death, by time).
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content", "Resources")


def reward_coins():
    with open(os.path.join(CONTENT, "Prefabs", "UI", "ResultsPanel.xml")) as f:
        m = re.search(r'rewardCoin="(\d+)"', f.read())
    return int(m.group(1)) if m else 0


# The results' reward follows the difficulty, as the game pays it.
PAY = {"easy": (3, 4), "normal": (1, 1), "hard": (5, 4)}


def play(program, seed, timeout, difficulty):
    with tempfile.TemporaryDirectory() as work:
        events = os.path.join(work, "events.jsonl")
        cmd = [program, "--autoplay", "--headless", "--no-render", "--fixed-dt", "0.0166667", "--seed", str(seed),
               "--data-dir", os.path.join(work, "data"), "--events", events, "--difficulty", difficulty]
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout, check=True)
        with open(events) as f:
            return [json.loads(line) for line in f if line.strip()]


def tally(runs, reward):
    levels = collections.defaultdict(lambda: {"attempts": 0, "wins": 0, "time": [], "hp": [], "share": [],
                                              "grades": [],
                                              "coins": 0, "limit": 0, "blows": 0, "boss_blows": 0,
                                              "damage": 0, "drinks": 0, "deaths": 0,
                                              "timeouts": 0})
    for events in runs:
        level = None
        full_hp = 0
        for e in events:
            kind = e.get("event")
            if kind == "save" and e.get("doc") == "HeroInfo" and e.get("attr") == "hp":
                full_hp = int(e["value"])
            if kind == "level_start":
                level = e["level"]
                levels[level]["attempts"] += 1
                levels[level]["limit"] = e.get("time", 0)
            elif level is None:
                continue
            elif kind == "pickup" and e.get("item") == "coin":
                levels[level]["coins"] += e.get("value", 0)
            elif kind == "hit" and e.get("target") == "Hero":
                who = str(e.get("attacker", ""))
                if who.startswith("10"):
                    levels[level]["blows"] += 1
                elif who.startswith("20"):
                    levels[level]["boss_blows"] += 1
                levels[level]["damage"] += e.get("damage", 0)
            elif kind == "drink":
                levels[level]["drinks"] += 1
            elif kind == "lose":
                levels[level]["deaths" if e.get("reason") == "death" else "timeouts"] += 1
            elif kind == "win":
                levels[e["level"]]["wins"] += 1
                levels[e["level"]]["coins"] += reward
            elif kind == "grade":
                row = levels[e["level"]]
                row["time"].append(e["time_left"])
                row["hp"].append(e["hp_left"])
                if full_hp > 0:
                    row["share"].append(100.0 * e["hp_left"] / full_hp)
                row["grades"].append(e["grade"])
    return levels


def mean(values):
    return sum(values) / len(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("seeds", nargs="+", type=int)
    parser.add_argument("--timeout", type=int, default=900, help="seconds one run may take")
    parser.add_argument("--jobs", type=int, default=1, help="runs played at once")
    parser.add_argument("--detail", action="store_true", help="a second table of what the fights cost")
    parser.add_argument("--difficulty", choices=sorted(PAY), default="normal", help="the difficulty played")
    args = parser.parse_args()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        runs = list(pool.map(lambda seed: play(args.program, seed, args.timeout, args.difficulty), args.seeds))
    num, den = PAY[args.difficulty]
    levels = tally(runs, reward_coins() * num // den)
    n = len(runs)
    print("| level | win rate | time left (of limit) | health left | of full | grades | coins / run |")
    print("|------:|---------:|---------------------:|------------:|--------:|:-------|------------:|")
    for level in sorted(levels):
        r = levels[level]
        grades = "".join(sorted(r["grades"], key="SABCD".index))
        print("| %d | %d/%d | %.0f s (%d) | %.0f | %.0f %% | %s | %.0f |" %
              (level, r["wins"], r["attempts"], mean(r["time"]), r["limit"], mean(r["hp"]), mean(r["share"]),
               grades, r["coins"] / n))
    if args.detail:
        print("\n| level | enemy blows / run | boss blows / run | damage / run | potions / run | losses (death, time) |")
        print("|------:|------------------:|-----------------:|-------------:|--------------:|---------------------:|")
        for level in sorted(levels):
            r = levels[level]
            print("| %d | %.1f | %.1f | %.0f | %.1f | %d, %d |" % (level, r["blows"] / n, r["boss_blows"] / n,
                                                                 r["damage"] / n, r["drinks"] / n, r["deaths"],
                                                                 r["timeouts"]))
    ended = sum(1 for events in runs if any(e.get("do") == "done" for e in events))
    print("\n%d of %d runs played every level and ended by themselves." % (ended, n))


if __name__ == "__main__":
    main()
