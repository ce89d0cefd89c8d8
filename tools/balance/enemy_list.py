#!/usr/bin/env python3
"""Writes the levels 1..12 of content/Resources/xml/EnemyList.xml from the curve below; the
tutorial (level0) is kept as the document has it.

    python3 tools/balance/enemy_list.py          # rewrite the document
    python3 tools/balance/enemy_list.py --print  # show it instead
    python3 tools/balance/enemy_list.py --check  # fail when the committed document differs

Every level is a row of groups along the street. Late groups are spread wide, so that
their far members wake (as the camera reaches them) while the hero fights the near ones,
and stand on both sides of it. Health, attack and think time of every kind follow one
curve over the levels; groups grow, and the tougher kinds take a larger share of them.
"""
import argparse
import difflib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DOC = os.path.join(HERE, "..", "..", "content", "Resources", "xml", "EnemyList.xml")

# Per kind, at level 1: health, attack, think time (s), coins.
KINDS = {
    1001: (110, 8, 1.9, 6),
    1002: (175, 12, 1.75, 9),
    1003: (160, 17, 1.4, 9),
    1004: (330, 24, 1.8, 13),
}

# Per level: (group sizes, kinds to pick from in turn, gap between neighbours of a group
# along the street). The first levels keep the small, tight pairs and threes they had.
LEVELS = {
    1: ([2, 2], [1002, 1001, 1001, 1002], 0.7),
    2: ([2, 2], [1001, 1002, 1001, 1001], 0.7),
    3: ([2, 3, 3], [1001, 1002, 1002, 1001, 1001, 1001, 1003, 1002], 0.7),
    4: ([3, 3, 3], [1001, 1003, 1001, 1003, 1002], 0.8),
    5: ([3, 3, 4], [1003, 1002, 1001, 1001, 1003], 0.9),
    6: ([3, 4, 4, 4], [1002, 1001, 1003, 1004, 1001], 1.0),
    7: ([4, 4, 4, 4], [1004, 1003, 1002, 1001, 1003], 1.0),
    8: ([4, 4, 5, 4], [1004, 1003, 1002, 1003, 1001, 1004], 1.1),
    9: ([4, 5, 5, 5, 4], [1004, 1003, 1002, 1004, 1003], 1.1),
    10: ([5, 5, 5, 5, 5], [1004, 1003, 1002, 1003, 1004, 1001], 1.2),
    11: ([5, 6, 6, 6, 5], [1003, 1004, 1003, 1004, 1002, 1003], 1.2),
    12: ([5, 6, 6, 6, 5], [1003, 1004, 1003, 1004, 1002, 1004], 1.2),
}
# Where the groups stand: the first near the start, the last before the boss's spot.
GROUP_X = {2: [3.0, 9.0], 3: [3.0, 9.0, 15.0], 4: [3.0, 9.5, 16.0, 22.5], 5: [3.0, 8.8, 14.6, 20.4, 26.0]}
ROWS = [-0.80, -1.30, -1.80, -1.05, -1.55]


def growth(level, linear, square):
    """Level 1 is 1.0; slow at first, steeper toward the end of the row."""
    g = level - 1
    return 1 + linear * g + square * g * g


HP_CURVE = (0.10, 0.017)  # 4.2 times level 1's health at level 12
ATK_CURVE = (0.12, 0.022)  # 5 times the attack
THINK_DROP = 0.07
MIN_THINK = 0.3

# The fighting bosses: level -> (kind, health, attack, think time, coins).
BOSSES = {
    3: (2001, 1200, 25, 1.6, 60),
    6: (2002, 2200, 36, 1.0, 80),
    9: (2003, 3200, 44, 0.9, 100),
    12: (2004, 4400, 50, 0.8, 120),
}
BOSS_X, BOSS_Y = 28.0, -1.25

# Bosses of earlier levels come back as a fighting elite halfway along a late street:
# level -> (kind, health, attack, think time, coins, x). Unlike the crowd they chase the
# hero and get up from most heavy blows at once. Each is the level's last record, so that
# no boss's reinforcements are drawn from it.
ELITES = {
    7: (2001, 1500, 34, 1.0, 40, 14.0),
    8: (2001, 1700, 40, 0.9, 40, 17.0),
    10: (2002, 2400, 50, 0.8, 50, 15.0),
    11: (2003, 3000, 60, 0.6, 60, 17.0),
}


def info(kind, hp, atk, think, money, x, y, atk_rate=0.5, skill_rate=0.1):
    return ('    <Info enemyId="%d" hp="%d" atk="%d" thinkTime="%.2f" addMoney="%d" atkRate="%.1f" '
            'skillRate="%.1f" posX="%.2f" posY="%.2f"/>' % (kind, hp, atk, think, money, atk_rate, skill_rate, x, y))


def level_block(level):
    sizes, mix, gap = LEVELS[level]
    grow = level - 1
    lines = ["  <level%d>" % level]
    turn = 0
    for size, cx in zip(sizes, GROUP_X[len(sizes)]):
        for i in range(size):
            kind = mix[turn % len(mix)]
            turn += 1
            hp, atk, think, money = KINDS[kind]
            x = cx + gap * (i - (size - 1) / 2)
            lines.append(info(kind, round(hp * growth(level, *HP_CURVE)), round(atk * growth(level, *ATK_CURVE)),
                              max(MIN_THINK, think * (1 - THINK_DROP * grow)), money + grow, max(1.6, x),
                              ROWS[i % len(ROWS)]))
    if level in BOSSES:
        kind, hp, atk, think, money = BOSSES[level]
        lines.append(info(kind, hp, atk, think, money, BOSS_X, BOSS_Y, 0.6, 0.3))
    if level in ELITES:
        kind, hp, atk, think, money, x = ELITES[level]
        lines.append(info(kind, hp, atk, think, money, x, BOSS_Y, 0.6, 0.3))
    lines.append("  </level%d>" % level)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--print", action="store_true")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the document differs from what this script makes")
    parser.add_argument("--doc", default=DOC, help="the document (default: the committed EnemyList.xml)")
    args = parser.parse_args()
    with open(args.doc) as f:
        text = f.read()
    head = text[:text.index("  <level1>")]
    tutorial = re.search(r"  <level0>.*?</level0>\n", text, re.S)
    if tutorial is None or not head.rstrip().endswith("</level0>"):
        raise SystemExit("EnemyList.xml: expected the tutorial's level0 block first")
    body = []
    for level in sorted(LEVELS):
        body += level_block(level)
    out = head + "\n".join(body) + "\n</Infos>\n"
    if args.print:
        print(out, end="")
        return
    if args.check:
        diff = list(difflib.unified_diff(text.splitlines(), out.splitlines(), "committed", "generated", lineterm="",
                                         n=0))
        if not diff:
            print("enemy_list.py --check: EnemyList.xml is up to date")
            return
        changed = max(sum(1 for d in diff[2:] if d[:1] == sign) for sign in "+-")
        print(f"{args.doc}: {changed} line{'s differ' if changed != 1 else ' differs'} from what "
              "tools/balance/enemy_list.py makes")
        print("\n".join(("    " + d)[:150] for d in diff[2:22]))
        if len(diff) > 22:
            print(f"    ... {len(diff) - 22} more")
        print("run tools/balance/enemy_list.py and commit the result")
        sys.exit(1)
    with open(args.doc, "w") as f:
        f.write(out)


if __name__ == "__main__":
    main()
