#!/usr/bin/env python3
"""Fails when an include crosses the layers: an engine module including a module it does
not link, the engine including the game or the program, the game including the program,
a game room including a room above it, or an engine test including the game, the program
or a game test.

Usage: check_layers.py ROOT MODULE:USES... (USES as the build names them: rl_engine_a,rl_engine_b)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# The game's rooms, bottom to top; a room includes its own and those below it only. A room
# below tells one above by an event, and one above hands values down.
GAME_ROOMS = [
    ["data"],
    ["common"],
    ["assets", "host"],
    ["presentation"],
    ["actors"],
    ["level"],
    ["flow"],
    ["knapsack", "menus"],
    ["autoplay"],
]
FLOOR = {room: floor for floor, rooms in enumerate(GAME_ROOMS) for room in rooms}


def includes(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith((".h", ".hpp", ".cpp")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for m in INCLUDE.finditer(text):
                    yield os.path.relpath(path, root), text.count("\n", 0, m.start()) + 1, m.group(1)


def main():
    root = sys.argv[1]
    uses = {}
    for item in sys.argv[2:]:
        name, _, deps = item.partition(":")
        uses[name] = {d[len("rl_engine_"):] for d in deps.split(",") if d}
    faults = []
    for module in sorted(uses):
        for path, line, inc in includes(root, f"engine/{module}"):
            parts = inc.split("/")
            if parts[0] in ("game", "app"):
                faults.append(f"{path}:{line}: the engine includes {inc}")
            elif parts[0] == "engine" and len(parts) > 2 and parts[1] != module and parts[1] not in uses[module]:
                faults.append(f"{path}:{line}: engine/{module} includes {inc} but does not link engine/{parts[1]}")
    for path, line, inc in includes(root, "game"):
        if inc.startswith("app/"):
            faults.append(f"{path}:{line}: the game includes {inc}")
        parts = path.replace(os.sep, "/").split("/")
        target = inc.split("/")
        if len(parts) < 3 or len(target) < 3 or target[0] != "game":
            continue
        room, up = parts[1], target[1]
        if room not in FLOOR:
            faults.append(f"{path}: game/{room} is not one of the game's rooms")
        elif up not in FLOOR:
            faults.append(f"{path}:{line}: {inc} is not in one of the game's rooms")
        elif FLOOR[up] > FLOOR[room]:
            faults.append(f"{path}:{line}: game/{room} includes {inc} from a room above it")
    for path, line, inc in includes(root, "tests/engine"):
        if inc.startswith(("game/", "app/", "tests/game/", "tests/app/", "tests/content/")):
            faults.append(f"{path}:{line}: an engine test includes {inc}")
    for fault in faults:
        print(fault)
    if not uses:
        print("no engine modules given")
        return 1
    print(f"{len(faults)} include(s) across the layers in {len(uses)} engine modules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
