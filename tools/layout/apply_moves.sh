#!/usr/bin/env bash
# Moves the game's files and the tests into the rooms they belong to, and rewrites every
# include and path that names them. Run from the repository root; running it again on a
# tree where it already ran changes nothing, so it can be replayed after merges.
set -euo pipefail
if [[ ! -d .git && ! -f .git ]] || [[ ! -d game || ! -d engine ]]; then
  echo "apply_moves.sh: run it from the repository root" >&2
  exit 1
fi
exec python3 - "$@" <<'PY'
import os, re, shutil, subprocess, sys

# Game files: (folder, name pattern, new folder). Patterns, not lists, so that files
# added beside them later go along.
GAME_MOVES = [
    ("game/flow", r"(LevelAutoplay|Autoplay\w*)", "game/autoplay"),
    ("game/menus", r"MenuAutoplay", "game/autoplay"),
    ("game/level", r"(AssetManager|AssetsHelper)", "game/assets"),
    ("game/flow", r"(SharedEnums|Tags|Constant|GameSetting|Zoryn|SettingsRecord|GameDifficulty)", "game/common"),
    ("game/level", r"CharacterManager", "game/actors"),
    # The shared enums name it; the tips are only one of its users.
    ("game/presentation", r"TweenType", "game/common"),
    # The tutorial is a window over the game, taught mostly through the knapsack's pages.
    ("game/level", r"Course2D", "game/knapsack"),
]

# Tests: where each old test folder goes. A pair means "engine tests to the first, tests
# that reach the game or the program to the second", decided by what a file includes.
TEST_FOLDERS = {
    "actors": "game/actors", "combat_enemy": "game/actors", "combat_hero": "game/actors",
    "anim": "engine/anim", "audio": "engine/audio", "input": "engine/input",
    "physics": "engine/physics", "pool": "engine/pool", "tween": "engine/tween",
    "core": ("engine/core", "game/common"),
    "render": ("engine/render", "game/presentation"),
    "ui": ("engine/ui", "game/presentation"),
    "lifecycle": ("engine/input", "game/host"),
    "animation_content": "content", "content": "content",
    "app": "app", "sound": "tools/sound",
    "assets": "game/assets", "autoplay": "game/autoplay", "challenge": "game/level",
    "data": "game/data", "host": "game/host", "knapsack": "game/knapsack",
    "level": "game/level", "menus": "game/menus", "pickups": "game/level",
    "settings": "game/common", "stage": "game/presentation",
}
# Single files whose subject lives elsewhere than their folder says.
TEST_FILES = {
    "assets/AssetBundleTest.cpp": "engine/bundle",
    "assets/AudioClipBytesTest.cpp": "engine/bundle",
    "assets/AssetTestSupport.h": "engine/bundle",
    "assets/DownloadCapTest.cpp": "engine/web",
    "assets/FileUrlTest.cpp": "engine/web",
    "assets/WebRequestTest.cpp": "engine/web",
    "assets/LoopbackServer.h": "engine/web",
    "level/GameManager2DTest.cpp": "game/flow",
    "level/TimeManagerTest.cpp": "game/flow",
    "level/ScoreRuleTest.cpp": "game/menus",
    "level/UIGameReslutTest.cpp": "game/menus",
    "menus/AutoplayTest.cpp": "game/autoplay",
    "menus/LoadingTest.cpp": "game/flow",
    "menus/PausePanelTest.cpp": "game/flow",
    "menus/StartMenuTest.cpp": "game/flow",
    "menus/VedioWindowTest.cpp": "game/host",
    "menus/HostCallsTest.cpp": "game/host",
    "stage/MapTest.cpp": "game/level",
    "stage/TutorialControlsTest.cpp": "game/level",
}

# Tests already beside their subject that follow it when it moves: (file, new folder).
TEST_MOVES = [
    ("tests/game/level/Course2DTest.cpp", "tests/game/knapsack"),
    ("tests/game/level/TutorialControlsTest.cpp", "tests/game/knapsack"),
]

TEXT_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".cmake", ".txt", ".md", ".sh", ".py",
                 ".mk", ".yml", ".yaml", ".in", ".java", ".gradle", ".json")
SELF = "tools/layout/"
INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(")', re.M)
CLANG_FORMAT = shutil.which("clang-format")


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True, text=True).stdout


def tree_files():
    out = git("ls-files", "--cached", "--others", "--exclude-standard", "-z")
    files = [f for f in out.split("\0") if f and os.path.isfile(f)]
    return sorted(set(files))


def text_files():
    for f in tree_files():
        if f.startswith(SELF):
            continue
        base = os.path.basename(f)
        if f.endswith(TEXT_SUFFIXES) or base in ("Makefile", "CMakeLists.txt"):
            yield f


def tracked(path):
    return subprocess.run(["git", "ls-files", "--error-unmatch", path], capture_output=True).returncode == 0


def move(src, dst):
    if os.path.exists(dst):
        sys.exit(f"apply_moves.sh: {dst} already exists, not moving {src} over it")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if tracked(src):
        git("mv", src, dst)
    else:
        os.rename(src, dst)
    print(f"moved {src} -> {dst}")


def prune(folder):
    for root, dirs, files in os.walk(folder, topdown=False):
        if not os.listdir(root):
            os.rmdir(root)


def rewrite(rules):
    """rules: list of (compiled regex, replacement); applied to every text file of the tree.
    The include blocks that changed are sorted again the way clang-format sorts them."""
    if not rules:
        return
    for f in text_files():
        with open(f, encoding="utf-8", errors="surrogateescape", newline="") as fh:
            lines = fh.read().split("\n")
        changed = []
        for i, line in enumerate(lines):
            new = line
            for rx, rep in rules:
                new = rx.sub(rep, new)
            if new != line:
                lines[i] = new
                changed.append(i + 1)
        if not changed:
            continue
        with open(f, "w", encoding="utf-8", errors="surrogateescape", newline="") as fh:
            fh.write("\n".join(lines))
        print(f"rewrote {f}")
        if f.endswith((".h", ".hpp", ".cpp", ".cc")) and CLANG_FORMAT:
            ranges = [f"--lines={n}:{n}" for n in changed if INCLUDE.match(lines[n - 1])]
            if ranges:
                subprocess.run([CLANG_FORMAT, "-i", "--style=file", *ranges, f], check=True)


# --- the game's files --------------------------------------------------------------
rules = []
for src, pattern, dst in GAME_MOVES:
    name = re.compile(rf"^{pattern}\.(h|cpp)$")
    stems = set()
    for folder in (src, dst):
        if os.path.isdir(folder):
            for f in sorted(os.listdir(folder)):
                if name.match(f):
                    stems.add(os.path.splitext(f)[0])
                    if folder == src:
                        move(f"{src}/{f}", f"{dst}/{f}")
    for stem in sorted(stems):
        rules.append((re.compile(rf"\b{re.escape(src)}/{re.escape(stem)}(?![\w/])"), f"{dst}/{stem}"))
rewrite(rules)

rules = []
for src, folder in TEST_MOVES:
    dst = f"{folder}/{os.path.basename(src)}"
    if os.path.isfile(src):
        move(src, dst)
    rules.append((re.compile(rf"\b{re.escape(src)}(?![\w])"), dst))
rewrite(rules)

# --- the tests ---------------------------------------------------------------------
UNIT = "tests/unit"


def unit_files():
    if not os.path.isdir(UNIT):
        return []
    out = []
    for folder in sorted(os.listdir(UNIT)):
        path = f"{UNIT}/{folder}"
        if os.path.isdir(path):
            out += [f"{path}/{f}" for f in sorted(os.listdir(path)) if os.path.isfile(f"{path}/{f}")]
    return out


def resolve(including, inc):
    for candidate in (inc, f"tests/{inc}", os.path.join(os.path.dirname(including), inc)):
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def reaches_game(path, seen=None):
    seen = seen if seen is not None else set()
    if path in seen:
        return False
    seen.add(path)
    with open(path, encoding="utf-8", errors="surrogateescape") as fh:
        text = fh.read()
    for m in INCLUDE.finditer(text):
        inc = m.group(2)
        if inc.startswith(("game/", "app/")):
            return True
        target = resolve(path, inc)
        if target and target.startswith("tests/") and reaches_game(target, seen):
            return True
    return False


files = unit_files()
# First every test include names its file from the root, so the files can part company.
for f in files:
    with open(f, encoding="utf-8", errors="surrogateescape") as fh:
        old = fh.read()

    def full(m, f=f):
        inc = m.group(2)
        if inc.startswith("unit/"):
            inc = "tests/" + inc
        elif "/" not in inc and os.path.isfile(os.path.join(os.path.dirname(f), inc)):
            inc = f"{os.path.dirname(f)}/{inc}"
        return m.group(1) + inc + m.group(3)

    new = INCLUDE.sub(full, old)
    if new != old:
        with open(f, "w", encoding="utf-8", errors="surrogateescape") as fh:
            fh.write(new)

moves = {}
for f in files:
    folder, name = f[len(UNIT) + 1:].split("/", 1)
    dest = TEST_FILES.get(f"{folder}/{name}") or TEST_FOLDERS.get(folder)
    if dest is None:
        dest = (f"engine/{folder}", f"game/{folder}")
    if isinstance(dest, tuple):
        dest = dest[1] if reaches_game(f) else dest[0]
    moves[f] = f"tests/{dest}/{name}"

targets = {}
for src, dst in moves.items():
    if dst in targets:
        sys.exit(f"apply_moves.sh: {src} and {targets[dst]} would both become {dst}")
    targets[dst] = src

rules = []
for src, dst in sorted(moves.items()):
    rules.append((re.compile(rf"\b{re.escape(src)}(?![\w])"), dst))
    rules.append((re.compile(rf'(?<![\w/]){re.escape(src[len("tests/"):])}(?![\w])'), dst))
for folder, dest in TEST_FOLDERS.items():
    if isinstance(dest, str):
        rules.append((re.compile(rf"\b{UNIT}/{folder}(?![\w/])"), f"tests/{dest}"))
for src, dst in sorted(moves.items()):
    move(src, dst)
rewrite(rules)
if os.path.isdir(UNIT):
    prune(UNIT)
PY
