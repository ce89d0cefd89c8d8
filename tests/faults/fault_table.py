#!/usr/bin/env python3
"""Fault-injection table: every saved record and level document, broken in each way, under
each action a player takes in a level. Each case runs the real program headless and checks
that it ends below status 128, that no sanitizer spoke, and that no saved value was lost.

usage: fault_table.py BINARY [ACTION ...] [--out FILE] [--jobs N]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "content", "Resources"))
LEVEL = 1

# The documents the game keeps in the save folder, and the level layout, which is built in.
RECORDS = ["HeroInfo", "SkillInfo", "DrugInfo", "KnapsackInfo", "levelLock", "MapInfo"]
LEVEL_DOCS = ["EnemyList", "levelLock", "MapInfo", "level%d" % LEVEL]
DOCUMENTS = ["HeroInfo", "SkillInfo", "DrugInfo", "KnapsackInfo", "levelLock", "MapInfo", "EnemyList",
             "level%d" % LEVEL]

# One weak enemy next to the hero, so that the bot wins in a second.
ENEMIES = """<?xml version="1.0" encoding="utf-8"?>
<Infos><level%d><Info enemyId="1001" hp="1" atk="1" thinkTime="2.80" addMoney="5" atkRate="0.5" skillRate="0.1" posX="2.00" posY="-0.80"/></level%d></Infos>
""" % (LEVEL, LEVEL)

# (document, fault) -> how the one bad value is written: (regex, replacement), first match.
BAD_VALUE = {
    "HeroInfo": (r'mp="\d+"', 'mp="2OO"'),
    "SkillInfo": (r'(id="2002"[^>]*?)CT="\d+"', r'\1CT="x"'),
    "DrugInfo": (r'(id="3002"[^>]*?)value="\d+"', r'\1value="1.5"'),
    "KnapsackInfo": (r'(id="3" childId="\d+" )count="\d+"', r'\1count=""'),
    "levelLock": (r'id="3"', 'id="three"'),
    "MapInfo": (r'(levelId="%d" )time="\d+"' % LEVEL, r'\1time="2 minutes"'),
    "EnemyList": (r'hp="\d+"', 'hp="lots"'),
    "level%d" % LEVEL: (r"<x>[^<]*</x>", "<x>left</x>"),
}
EXTREME = {
    "HeroInfo": (r'atk="\d+"', 'atk="2147483647"'),
    "SkillInfo": (r'(id="2001"[^>]*?)atkPoint="\d+"', r'\1atkPoint="2147483647"'),
    "DrugInfo": (r'(id="3001"[^>]*?)BM="\d+"', r'\1BM="-2147483648"'),
    "KnapsackInfo": (r'(id="0" childId="\d+" )count="\d+"', r'\1count="2147483647"'),
    "levelLock": (r'id="2"', 'id="-2147483648"'),
    "MapInfo": (r'(levelId="%d" )time="\d+"' % LEVEL, r'\1time="2147483647"'),
    "EnemyList": (r'atk="\d+" (.*?)addMoney="\d+"', r'atk="2147483647" \1addMoney="2147483647"'),
    "level%d" % LEVEL: (r"<x>[^<]*</x>", "<x>1e39</x>"),
}
FAULTS = ["malformed", "truncated", "empty", "wrong_root", "bad_value", "extreme_value"]

# Cases whose mend belongs to the level flow, not to the records: with "MapInfo" unreadable
# the level never starts and the bot waits for good instead of reporting the error. Shown as
# "open" while they fail, counted as passed once they pass; take them out when mended.
KNOWN_OPEN = set()


def broken(doc, fault, text):
    if fault == "malformed":
        middle = text.index(">", len(text) // 2) + 1
        return text[:middle] + "<&" + text[middle:]
    if fault == "truncated":
        return text[: len(text) * 3 // 5]
    if fault == "empty":
        return ""
    if fault == "wrong_root":
        root = ET.fromstring(text).tag
        return re.sub(r"<(/?)%s\b" % root, r"<\1Wrong", text)
    pattern, replacement = (BAD_VALUE if fault == "bad_value" else EXTREME)[doc]
    out, n = re.subn(pattern, replacement, text, count=1, flags=re.S)
    assert n == 1, (doc, fault)
    return out


def player_save(data):
    """A player with progress, so that a save from half-read values would show."""
    def read(name):
        with open(os.path.join(SOURCE_RESOURCES, "xml", name + ".xml"), encoding="utf-8") as f:
            return f.read()

    docs = {name: read(name) for name in RECORDS}
    docs["HeroInfo"] = re.sub(r'hp="\d+" mp="\d+" atk="\d+" def="\d+"', 'hp="900" mp="300" atk="40" def="9"',
                              docs["HeroInfo"])
    docs["HeroInfo"] = re.sub(r'money="\d+"', 'money="1234"', docs["HeroInfo"])
    docs["SkillInfo"] = re.sub(r'(id="2002" )BS="0"', r'\1BS="1"', docs["SkillInfo"])
    docs["KnapsackInfo"] = docs["KnapsackInfo"].replace('id="0" childId="0" count="0"',
                                                        'id="0" childId="3002" count="7"')
    docs["KnapsackInfo"] = docs["KnapsackInfo"].replace('id="8" childId="0" count="0"',
                                                        'id="8" childId="3001" count="3"')
    docs["levelLock"] = re.sub(r'(id="2" name="[^"]*" )lock="0"', r'\1lock="1"', docs["levelLock"])
    docs["MapInfo"] = re.sub(r'(levelId="%d" [^>]*?combo=)"\d+"' % LEVEL, r'\1"33"', docs["MapInfo"])
    docs["MapInfo"] = re.sub(r'(levelId="%d" [^>]*?score=)"\d+"' % LEVEL, r'\1"2"', docs["MapInfo"])
    docs["EnemyList"] = ENEMIES
    os.makedirs(data, exist_ok=True)
    for name, text in docs.items():
        with open(os.path.join(data, name + ".xml"), "w", encoding="utf-8") as f:
            f.write(text)


ATTR = "Canvas/Knapsack/Pages/Attr"
ACTIONS = {
    "start": ([], None),
    "pause_menu": ([], "20 tap Canvas/Fight/Pause\n40 tap Canvas/PausePanel/Frame/btn_menu\n90 quit\n"),
    "win": (["--autoplay"], None),
    "knapsack_ok": ([], "30 tap Canvas/UI/btn_Shop\n50 tap Canvas/Knapsack/Tabs/Attr\n60 tap %s/Hp/btn_add\n"
                        "70 tap %s/btn_ok\n80 tap Canvas/Knapsack/btn_close\n100 quit\n" % (ATTR, ATTR)),
    "leave": ([], "10 key press Y\n40 quit\n"),
}


def resources_with(work, level_text):
    """A resources root that differs from the shipped one only in the level document."""
    root = os.path.join(work, "Resources")
    os.makedirs(os.path.join(root, "xml"))
    for base in (GENERATED_RESOURCES, SOURCE_RESOURCES):
        if not os.path.isdir(base):
            continue
        for entry in os.listdir(base):
            if entry != "xml" and not os.path.exists(os.path.join(root, entry)):
                os.symlink(os.path.join(base, entry), os.path.join(root, entry))
    for entry in os.listdir(os.path.join(SOURCE_RESOURCES, "xml")):
        os.symlink(os.path.join(SOURCE_RESOURCES, "xml", entry), os.path.join(root, "xml", entry))
    level = os.path.join(root, "xml", "level%d.xml" % LEVEL)
    os.remove(level)
    with open(level, "w", encoding="utf-8") as f:
        f.write(level_text)
    return root


def snapshot(data):
    out = {}
    for name in sorted(os.listdir(data)):
        with open(os.path.join(data, name), "rb") as f:
            out[name] = f.read()
    return out


def elements(blob):
    try:
        root = ET.fromstring(blob.decode("utf-8"))
    except (ET.ParseError, UnicodeDecodeError):
        return None
    return [(e.tag, dict(e.attrib)) for e in root]


def potions(grids):
    totals = {}
    for _, g in grids:
        if g.get("childId", "0") != "0":
            totals[g["childId"]] = totals.get(g["childId"], 0) + int(g["count"])
    return totals


def lost_values(doc, before, after, events):
    """What the action lost of a document that read whole: elements or attributes gone, or
    values that only grow (points, owned skills, open locks, potions not drunk) gone down."""
    b, a = elements(before), elements(after)
    if a is None:
        return ["no longer well-formed"]
    if len(a) != len(b):
        return ["%d elements, %d before" % (len(a), len(b))]
    lost = []
    if doc == "KnapsackInfo":
        # Potions move between the pack and the quick slots; only drinking uses them up.
        drunk = {}
        for kind in re.findall(r'"event":"drink","id":(\d+)', events):
            drunk[kind] = drunk.get(kind, 0) + 1
        had, has = potions(b), potions(a)
        for kind, n in had.items():
            if has.get(kind, 0) + drunk.get(kind, 0) < n:
                lost.append("potion %s: %d -> %d, %d drunk" % (kind, n, has.get(kind, 0), drunk.get(kind, 0)))
    for i, ((_, eb), (_, ea)) in enumerate(zip(b, a)):
        for k, v in eb.items():
            if k not in ea:
                lost.append("%d/@%s gone" % (i + 1, k))
                continue
            w = ea[k]
            grows = {"HeroInfo": {"hp", "mp", "atk", "def"}, "SkillInfo": {"BS"}, "levelLock": {"lock"}}
            if doc in grows and k in grows[doc]:
                if int(w) < int(v):
                    lost.append("%d/@%s %s -> %s" % (i + 1, k, v, w))
            elif doc == "MapInfo" and k == "score":
                if 0 <= int(v) <= 4 and not 0 <= int(w) <= int(v):
                    lost.append("level %s grade %s -> %s" % (eb["levelId"], v, w))
            elif (doc, k) in {("HeroInfo", "money"), ("MapInfo", "combo"), ("MapInfo", "course"),
                              ("KnapsackInfo", "childId"), ("KnapsackInfo", "count"), ("SkillInfo", "LS")}:
                if not re.fullmatch(r"\d+", w):
                    lost.append("%d/@%s %s -> %s" % (i + 1, k, v, w))
            elif w != v:
                lost.append("%d/@%s %s -> %s" % (i + 1, k, v, w))
    return lost


SANITIZER = re.compile(r"runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer")


def run_case(binary, doc, fault, action):
    work = tempfile.mkdtemp(prefix="rl-fault-")
    try:
        data = os.path.join(work, "data")
        player_save(data)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        if doc is None:
            pass
        elif doc.startswith("level") and doc != "levelLock":
            with open(os.path.join(SOURCE_RESOURCES, "xml", doc + ".xml"), encoding="utf-8") as f:
                env["RL_RESOURCES"] = resources_with(work, broken(doc, fault, f.read()))
        else:
            path = os.path.join(data, doc + ".xml")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(broken(doc, fault, text))
        before = snapshot(data)
        flags, script = ACTIONS[action]
        args = [binary, "--headless", "--no-render", "--fixed-dt", "0.0166667", "--seed", "1", "--scene", "3",
                "--level", str(LEVEL), "--data-dir", data, "--events", os.path.join(work, "events.jsonl")] + flags
        if script:
            with open(os.path.join(work, "script.txt"), "w") as f:
                f.write(script)
            args += ["--script", os.path.join(work, "script.txt")]
        elif action == "start":
            args += ["--frames", "60"]
        if fault == "read_only":
            os.chmod(data, 0o555)
            for name in os.listdir(data):
                os.chmod(os.path.join(data, name), 0o444)
            os.chmod(work, 0o777)
            if os.getuid() == 0:
                # Root writes anywhere: the game runs as nobody, who may read the save but not write it.
                args = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + args
        result = data
        if fault == "disk_full":
            # A folder on a tmpfs of its own, filled up before the game starts (a mount namespace,
            # so nothing outside sees it); what the game left there is copied out at the end.
            seed, result = os.path.join(work, "seed"), os.path.join(work, "after")
            shutil.copytree(data, seed)
            os.makedirs(result)
            fill = ('mount -t tmpfs -o size=256k tmpfs "$0" && cp "$1"/* "$0"/ && '
                    '{ dd if=/dev/zero of="$0/.fill" bs=4k 2>/dev/null; true; } && '
                    '{ "${@:3}"; rc=$?; rm -f "$0/.fill"; cp "$0"/* "$2"/; exit $rc; }')
            args = ["unshare", "-m", "bash", "-c", fill, data, seed, result] + args
        try:
            p = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            status, output = p.returncode, p.stdout.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as e:
            status, output = "hang", (e.stdout or b"").decode("utf-8", "replace")
        events = ""
        if os.path.exists(os.path.join(work, "events.jsonl")):
            with open(os.path.join(work, "events.jsonl")) as f:
                events = f.read()
        after = snapshot(result)
        problems = []
        if status == "hang" or status < 0 or status >= 128:
            problems.append("status %s" % status)
        if '"event":"scene"' not in events:
            problems.append("no scene in the events: the program did not run")
        if SANITIZER.search(output):
            problems.append("sanitizer: " + SANITIZER.search(output).group(0))
        lost = []
        for name, blob in before.items():
            if name not in after:
                lost.append(name + " deleted")
            elif name == (doc or "") + ".xml" or fault in ("read_only", "disk_full"):
                if after[name] != blob:
                    lost.append(name + " changed although it did not read whole")
            else:
                lost += [name[:-4] + ": " + x for x in lost_values(name[:-4], blob, after[name], events)]
        problems += lost
        named = doc is None or doc.startswith("level") or ('"%s"' % doc) in output
        if doc in RECORDS and doc not in LEVEL_DOCS:
            # The player's own records: the error is named and the level is played all the same.
            if not named:
                problems.append("no message names \"%s\"" % doc)
            if '"event":"level_start"' not in events:
                problems.append("the level did not start")
            if action == "win" and '"event":"win"' not in events:
                problems.append("the bot did not win")
        did = []
        for key, label in (("level_start", "started"), ("win", "won"), ("lose", "lost")):
            if '"event":"%s"' % key in events:
                did.append(label)
        if action == "pause_menu" and '"name":"StartMenu"' in events or re.search(r'"event":"scene","id":0\b', events):
            did.append("menu")
        saves = len(re.findall(r'"event":"save"', events))
        refused = len(re.findall(r'"event":"save_failed"', events))
        did.append("%d saved" % saves)
        if refused:
            did.append("%d refused" % refused)
        return (doc or "-", fault or "-", action, status, " ".join(did), problems)
    finally:
        for dirpath, dirnames, filenames in os.walk(work):
            for d in dirnames:
                os.chmod(os.path.join(dirpath, d), 0o755)
        shutil.rmtree(work, ignore_errors=True)


def main():
    global GENERATED_RESOURCES
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("actions", nargs="*", default=list(ACTIONS))
    ap.add_argument("--out")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("FAULT_JOBS", "4")))
    opts = ap.parse_args()
    GENERATED_RESOURCES = os.path.join(os.path.dirname(os.path.abspath(opts.binary)), "generated", "Resources")
    cases = [(None, None, a) for a in opts.actions]
    cases += [(d, f, a) for d in DOCUMENTS for f in FAULTS for a in opts.actions]
    cases += [(None, "read_only", a) for a in opts.actions]
    if os.getuid() == 0 and shutil.which("unshare"):
        cases += [(None, "disk_full", a) for a in opts.actions]
    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        results = list(pool.map(lambda c: run_case(opts.binary, *c), cases))
    lines = ["%-13s %-14s %-12s %-6s %-40s %s" % ("document", "fault", "action", "status", "what it did",
                                                  "values lost / problems")]
    for doc, fault, action, status, did, problems in results:
        lines.append("%-13s %-14s %-12s %-6s %-40s %s" % (doc, fault, action, status, did,
                                                          "; ".join(problems) if problems else "none"))
    open_cases = sum(1 for r in results if r[5] and (r[0], r[1], r[2]) in KNOWN_OPEN)
    failed = sum(1 for r in results if r[5]) - open_cases
    for i, r in enumerate(results):
        if r[5] and (r[0], r[1], r[2]) in KNOWN_OPEN:
            lines[i + 1] += "  [open: the level flow's mend]"
    lines.append("%d passed, %d failed" % (len(results) - failed - open_cases, failed))
    if open_cases:
        lines.append("%d open (see KNOWN_OPEN)" % open_cases)
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    if opts.out:
        with open(opts.out, "w") as f:
            f.write(text)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
