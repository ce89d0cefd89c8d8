#!/usr/bin/env python3
"""Writes the shared humanoid clips and the fighters' animator controllers.

    python3 tools/animation/make_clips.py [REPO_ROOT]           # rewrite the clips and controllers
    python3 tools/animation/make_clips.py --check [REPO_ROOT]   # fail when the committed ones drift

The rig's joints (their paths, parents and offsets) are read from the rig prefab,
content/Resources/Prefabs/Rigs/BaseRig.xml, that every fighter instances.

Every clip is a list of timed poses. A pose names joint turns in degrees (+ is
counter-clockwise on screen, which for a right-facing fighter swings a limb forward/up),
plus `x` (hips shift forward) and `lift` (height of the lowest body point above the ground
line). Between two poses the turns are eased as the later pose asks ("in" accelerates into
it, for blows; "out" decelerates, for recoveries; "smooth"; "linear"; "step").

The script samples every clip at 60 Hz, solves the rig's forward kinematics at each sample
and sets the hips' height so that the lowest point of the body (soles, knees, hips, torso,
head, hands) rests `lift` above the root's y = 0: feet stay on the ground line in ground
poses, a kneeling or lying body rests on the knee or the back. Feet marked flat keep their
soles level. Then it writes linear curves, dropping samples that a straight line between
their neighbours already gives.

Output: content/Resources/Animation/Humanoid/*.anim and
content/Resources/Animation/Controllers/*.controller (both committed).
"""
import argparse
import difflib
import math
import os
import sys
import xml.etree.ElementTree as ET

PARSER = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
PARSER.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", ".."),
                    help="the repository (default: this script's)")
PARSER.add_argument("--check", action="store_true",
                    help="write nothing; fail when the committed clips or controllers differ from what this makes")
ARGS = PARSER.parse_args()
ROOT = ARGS.root
CLIP_DIR = os.path.join(ROOT, "content", "Resources", "Animation", "Humanoid")
CTRL_DIR = os.path.join(ROOT, "content", "Resources", "Animation", "Controllers")
CLIP_RES = "Animation/Humanoid/"
FPS = 60

# ---- the rig, read from its prefab (Sprites/Characters/RIG.md), world units -----------
RIG_FILE = os.path.join(ROOT, "content", "Resources", "Prefabs", "Rigs", "BaseRig.xml")
B = "body/"
# The joints the poses turn, in the order the clips list them, by their objects' names.
JOINT_OBJECTS = {
    "hips": "hips", "torso": "torso", "head": "head",
    "uaF": "upperArm_front", "faF": "forearm_front", "hdF": "hand_front",
    "uaB": "upperArm_back", "faB": "forearm_back", "hdB": "hand_back",
    "thF": "thigh_front", "shF": "shin_front", "ftF": "foot_front",
    "thB": "thigh_back", "shB": "shin_back", "ftB": "foot_back",
}


def read_rig(path):
    """Paths below the fighter, parents and joint offsets of the rig prefab's objects."""
    root = ET.parse(path).getroot().find("Object")
    if root is None:
        raise SystemExit(f"{path}: element <Prefab> with one <Object> is missing")
    found = {}

    def walk(node, prefix, parent):
        for child in node.findall("Object"):
            name = child.get("name")
            x, y = (float(v) for v in child.get("position", "0 0").split()[:2])
            found[name] = (prefix + name, parent, (x, y))
            walk(child, prefix + name + "/", name)

    walk(root, "", None)
    by_object = {obj: key for key, obj in JOINT_OBJECTS.items()}
    paths, parent, offset = {}, {}, {}
    for key, obj in JOINT_OBJECTS.items():
        if obj not in found:
            raise SystemExit(f"{path}: the rig has no object \"{obj}\"")
        rel, up, pos = found[obj]
        paths[key] = B + rel
        parent[key] = by_object.get(up)
        offset[key] = pos
    return paths, parent, offset


PATHS, PARENT, RIG_AT = read_rig(RIG_FILE)
JOINTS = list(PATHS)
OFFSET = {j: RIG_AT[j] for j in JOINTS if PARENT[j]}
HIP_Y = RIG_AT["hips"][1]
# Points of each part that may touch the ground: (local x, local y, radius).
CONTACTS = {
    "ftF": [(-0.10, -0.10, 0), (0.27, -0.10, 0), (0.28, -0.04, 0)],
    "ftB": [(-0.10, -0.10, 0), (0.27, -0.10, 0), (0.28, -0.04, 0)],
    "shF": [(0, 0, 0.12)], "shB": [(0, 0, 0.12)],            # knees
    "hips": [(0, -0.02, 0.19)],
    "torso": [(0, 0.14, 0.24), (0, 0.34, 0.22)],
    "head": [(0.02, 0.21, 0.27)],
    "hdF": [(0.01, -0.08, 0.12)], "hdB": [(0.01, -0.08, 0.12)],
}


def rot(v, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def fk(angles, hx, hy):
    """World (body-local) position and angle of every joint."""
    pos, ang = {"hips": (hx, hy)}, {"hips": angles["hips"]}
    for j in JOINTS[1:]:
        p = PARENT[j]
        o = rot(OFFSET[j], ang[p])
        pos[j] = (pos[p][0] + o[0], pos[p][1] + o[1])
        ang[j] = ang[p] + angles[j]
    return pos, ang


def lowest(angles, hx, hy):
    pos, ang = fk(angles, hx, hy)
    low = 1e9
    for j, pts in CONTACTS.items():
        for (x, y, r) in pts:
            o = rot((x, y), ang[j])
            low = min(low, pos[j][1] + o[1] - r)
    return low


# ---- poses --------------------------------------------------------------------------
def pose(base=None, **kw):
    p = dict(base or {})
    p.update(kw)
    return p


STAND = {j: 0.0 for j in JOINTS}
# tiltF/tiltB turn a flat foot from level (negative: heel up, toes down).
STAND.update(x=0.0, lift=0.0, flatF=True, flatB=True, tiltF=0.0, tiltB=0.0)

# Fighting guard: far (back) side leads, near (front) fist by the chin.
GUARD = pose(STAND, torso=-6, head=6, uaB=38, faB=98, hdB=0, uaF=22, faF=122, hdF=-10,
             thB=26, shB=-30, thF=-10, shF=-22)
GUARD_IN = pose(GUARD, torso=-8, thB=30, shB=-36, thF=-8, shF=-28, uaB=40, faB=96)   # breathe in (lower)
GUARD_OUT = pose(GUARD, torso=-5, head=4, uaB=36, faB=100, uaF=20, faF=124)          # breathe out

# -- hero blows
JAB_LOAD = pose(GUARD, torso=-2, head=4, uaB=28, faB=122, uaF=24, faF=120, thB=30, shB=-32)
JAB_HIT = pose(GUARD, torso=-14, head=12, uaB=100, faB=0, hdB=0, uaF=18, faF=126, thB=36, shB=-22,
               thF=-22, shF=-12, x=0.06)
CROSS_LOAD = pose(GUARD, torso=-2, hips=2, uaF=10, faF=130, uaB=44, faB=100, thF=-10, shF=-28)
CROSS_HIT = pose(GUARD, torso=-22, hips=-6, head=18, uaF=108, faF=0, hdF=0, uaB=24, faB=120, hdB=-10,
                 thB=34, shB=-20, thF=-30, shF=-4, tiltF=-25, x=0.1)
KICK_LOAD = pose(GUARD, torso=12, head=-8, uaB=50, faB=100, uaF=40, faF=110, thB=96, shB=-118, ftB=-10,
                 flatB=False, thF=-4, shF=-14, x=-0.02)
KICK_HIT = pose(GUARD, torso=24, head=-18, uaB=-20, faB=70, uaF=60, faF=100, thB=98, shB=-4, ftB=-4,
                flatB=False, thF=-14, shF=-8, hips=6, x=0.08)
KICK_HOLD = pose(KICK_HIT, torso=22, shB=-10, thB=92)

# -- hero dodge
DODGE_LOW = pose(GUARD, torso=4, head=-2, thB=50, shB=-80, thF=-6, shF=-70, uaB=60, faB=90, uaF=40,
                 faF=110)
DODGE_AIR = pose(GUARD, torso=12, head=-8, thB=34, shB=-50, thF=-30, shF=-40, lift=0.12, uaB=70, faB=80,
                 uaF=50, faF=100, x=-0.05)

# -- knock-down (knocked back toward -x: the body tips over backward, + turns)
HURT = pose(GUARD, hips=8, torso=24, head=-30, uaB=-30, faB=40, hdB=-20, uaF=-44, faF=30, hdF=-20, thB=30,
            shB=-36, thF=-18, shF=-30, x=-0.1)
HURT2 = pose(HURT, hips=4, torso=14, head=-14, uaB=0, faB=80, uaF=-10, faF=90, x=-0.06)
THROWN = pose(STAND, hips=38, torso=16, head=-30, uaB=150, faB=20, uaF=120, faF=40, thB=60, shB=-60,
              thF=30, shF=-40, flatF=False, flatB=False, ftB=20, ftF=10, lift=0.25)
FALLING = pose(STAND, hips=70, torso=8, head=-14, uaB=110, faB=40, uaF=80, faF=60, thB=40, shB=-50,
               thF=20, shF=-30, flatF=False, flatB=False, ftB=10, lift=0.2)
FLAT = pose(STAND, hips=88, torso=4, head=-6, uaB=150, faB=20, uaF=120, faF=20, hdF=0, thB=-4, shB=-14,
            thF=-10, shF=-6, flatF=False, flatB=False, ftB=-10, ftF=-20)
SQUASH = pose(FLAT, torso=8, head=-16, uaB=170, uaF=140, thB=20, shB=-40, thF=10, shF=-30)
BOUNCED = pose(STAND, hips=74, torso=12, head=-20, uaB=130, faB=50, uaF=100, faF=60, thB=50, shB=-70,
               thF=36, shF=-56, flatF=False, flatB=False, lift=0.35)
LIE = pose(FLAT, uaB=160, faB=20, uaF=-10, faF=20, thB=6, shB=-30, thF=-8, shF=-10)
DEAD = pose(FLAT, head=-22, uaB=176, faB=10, uaF=178, faF=0, thB=-4, shB=-4, thF=-12, shF=-2)
SIT = pose(STAND, hips=30, torso=-30, head=4, uaB=-20, faB=40, uaF=-40, faF=30, thB=62, shB=-110,
           thF=80, shF=-44, flatB=True, flatF=False, ftF=-30)
KNEEL = pose(STAND, hips=-4, torso=-16, head=10, uaB=40, faB=80, uaF=-10, faF=70, thB=86, shB=-88,
             thF=-6, shF=-80, flatF=False, ftF=30, flatB=True)
CROUCH = pose(GUARD, torso=-14, thB=50, shB=-70, thF=-4, shF=-64, uaB=30, faB=110)

# -- hero skills
S1_CHARGE = pose(GUARD, torso=-20, head=14, thB=60, shB=-96, thF=0, shF=-86, uaF=-30, faF=100, hdF=-20,
                 uaB=30, faB=110)
S1_RISE = pose(STAND, torso=8, head=-8, uaF=172, faF=6, hdF=0, uaB=30, faB=100, thB=80, shB=-100,
               thF=-10, shF=-30, flatF=False, flatB=False, ftF=-30, lift=0.55, x=0.08)
S1_APEX = pose(S1_RISE, uaF=176, uaB=160, faB=10, lift=0.65, thB=70, shB=-110, thF=20, shF=-90)
S1_SLAM = pose(STAND, torso=-34, head=24, hips=-6, uaF=110, faF=-20, uaB=120, faB=-20, thB=70, shB=-100,
               thF=-30, shF=-100, tiltF=-25, x=0.12)
S2_WIND = pose(GUARD, torso=-10, head=10, uaF=-30, faF=90, uaB=60, faB=90, thB=20, shB=-40, thF=-20,
               shF=-30)
S2_KICK_B = pose(KICK_HIT, lift=0.18, thF=-30, shF=-60, flatF=False)
S2_TUCK = pose(STAND, torso=4, uaF=60, faF=110, uaB=70, faB=100, thB=70, shB=-120, thF=60, shF=-120,
               flatF=False, flatB=False, lift=0.3)
S2_KICK_F = pose(STAND, torso=26, head=-18, hips=8, uaF=-10, faF=70, uaB=80, faB=90, thF=100, shF=-6,
                 ftF=-4, flatF=False, thB=-20, shB=-40, flatB=False, lift=0.22, x=0.1)
S3_GATHER = pose(STAND, torso=4, head=-6, uaF=40, faF=140, uaB=50, faB=130, thB=20, shB=-30, thF=-20,
                 shF=-24)
S3_RAISE = pose(STAND, torso=14, head=-20, uaF=178, faF=10, uaB=170, faB=16, thB=10, shB=-20, thF=-16,
                shF=-16)
S3_JUMP = pose(S3_RAISE, thB=60, shB=-90, thF=10, shF=-80, flatF=False, flatB=False, lift=0.55)
S3_SLAM = pose(KNEEL, torso=-40, head=30, uaF=60, faF=-10, uaB=70, faB=-10, hdF=0, hdB=0)

# -- enemy blows (wider telegraphs)
PUNCH_LOAD = pose(GUARD, torso=6, head=-2, uaF=-40, faF=110, uaB=50, faB=90, thF=-16, shF=-20, x=-0.04)
PUNCH_HIT = pose(CROSS_HIT, torso=-20)
SLAM_LOAD = pose(STAND, torso=16, head=-16, uaF=176, faF=30, uaB=170, faB=30, thB=16, shB=-20, thF=-12,
                 shF=-12)
SLAM_HIT = pose(STAND, torso=-40, head=30, uaF=70, faF=-10, uaB=76, faB=-12, thB=40, shB=-50, thF=-20,
                shF=-40, x=0.1)
KNIFE_LOAD = pose(GUARD, torso=8, head=-4, uaF=150, faF=60, hdF=20, uaB=40, faB=90, thF=-14, shF=-20)
KNIFE_HIT = pose(GUARD, torso=-22, head=14, uaF=40, faF=-20, hdF=-20, uaB=10, faB=110, thB=36, shB=-30,
                 thF=-28, shF=-8, x=0.08)
STAB_LOAD = pose(GUARD, torso=6, uaF=-30, faF=100, hdF=30, uaB=50, faB=90, thB=30, shB=-40)
STAB_HIT = pose(GUARD, torso=-24, head=18, uaF=108, faF=4, hdF=0, uaB=20, faB=110, thB=50, shB=-24,
                thF=-36, shF=-2, tiltF=-25, x=0.14)
TACKLE_LOAD = pose(CROUCH, torso=-30, head=26, uaF=-20, faF=90, uaB=20, faB=100)
TACKLE_HIT = pose(GUARD, torso=-40, head=34, uaF=40, faF=60, uaB=70, faB=90, thB=40, shB=-30, thF=-40,
                  shF=-10, tiltF=-25, x=0.16)
POUND_AIR = pose(STAND, torso=10, head=-10, uaF=176, faF=20, uaB=172, faB=20, thB=60, shB=-90, thF=20,
                 shF=-90, flatF=False, flatB=False, lift=0.5)
POUND_HIT = pose(S3_SLAM)

# -- boss specials
HOOK_LOAD = pose(GUARD, torso=14, head=-6, hips=4, uaF=-60, faF=80, uaB=50, faB=90, thF=-20, shF=-24,
                 x=-0.06)
HOOK_HIT = pose(GUARD, torso=-26, head=18, hips=-8, uaF=86, faF=40, hdF=0, uaB=20, faB=120, thB=40,
                shB=-22, thF=-30, shF=-6, tiltF=-25, x=0.12)
FLYKICK_AIR = pose(STAND, torso=24, head=-20, uaF=60, faF=100, uaB=120, faB=40, thB=96, shB=0, ftB=-6,
                   flatB=False, thF=30, shF=-110, flatF=False, lift=0.6, x=0.1)
PALM_LOAD = pose(GUARD, torso=10, head=-6, uaF=-50, faF=130, hdF=60, uaB=-40, faB=130, hdB=60, thB=40,
                 shB=-50, thF=-20, shF=-30)
PALM_HIT = pose(GUARD, torso=-16, head=12, uaF=88, faF=0, hdF=80, uaB=92, faB=0, hdB=80, thB=50,
                shB=-30, thF=-34, shF=-4, tiltF=-25, x=0.12)
SPLASH_AIR = pose(STAND, hips=-30, torso=-30, head=30, uaF=150, faF=10, uaB=150, faB=10, thB=10, shB=-30,
                  thF=-10, shF=-40, flatF=False, flatB=False, lift=0.9, x=0.1)
SPLASH_HIT = pose(STAND, hips=-84, torso=-4, head=40, uaF=110, faF=0, uaB=120, faB=0, thB=0, shB=-10,
                  thF=-6, shF=-6, flatF=False, flatB=False, x=0.2)
LARIAT_A = pose(GUARD, torso=12, head=-8, hips=6, uaF=-70, faF=10, hdF=0, uaB=60, faB=80, thB=34, shB=-30,
                thF=-24, shF=-16, x=-0.04)
LARIAT_B = pose(GUARD, torso=-24, head=18, hips=-8, uaF=104, faF=0, hdF=0, uaB=-20, faB=60, thB=-12, shB=-24,
                thF=30, shF=-20, x=0.08)
STOMP_LOAD = pose(STAND, torso=14, head=-10, uaF=120, faF=60, uaB=140, faB=50, thB=124, shB=-124, flatB=False,
                  ftB=0, thF=-6, shF=-10)
STOMP_HIT = pose(STAND, torso=-22, head=16, uaF=10, faF=70, uaB=20, faB=70, thB=50, shB=-80, thF=-12,
                 shF=-60, x=0.06)


# ---- clips --------------------------------------------------------------------------
EASE = {
    "linear": lambda u: u,
    "in": lambda u: u * u,
    "out": lambda u: 1 - (1 - u) * (1 - u),
    "smooth": lambda u: u * u * (3 - 2 * u),
    "step": lambda u: 0.0 if u < 1 else 1.0,
}


class Clip:
    def __init__(self, name, length, keys, events=(), loop=False, note="", extra=()):
        self.name, self.length, self.keys, self.events, self.loop, self.note = (
            name, length, keys, list(events), loop, note)
        # Curves of objects outside the rig (the hero's skill effects), as written.
        self.extra = list(extra)


def blend(a, b, u):
    out = {}
    for j in JOINTS + ["x", "lift", "tiltF", "tiltB"]:
        out[j] = a[j] + (b[j] - a[j]) * u
    out["flatF"] = b["flatF"] if u > 0.5 else a["flatF"]
    out["flatB"] = b["flatB"] if u > 0.5 else a["flatB"]
    return out


def solve(p):
    """Joint angles with level soles where asked, and the hips' (x, y)."""
    a = {j: p[j] for j in JOINTS}
    if p["flatF"]:
        a["ftF"] = -(a["hips"] + a["thF"] + a["shF"]) + p["tiltF"]
    if p["flatB"]:
        a["ftB"] = -(a["hips"] + a["thB"] + a["shB"]) + p["tiltB"]
    hx = p["x"]
    hy = HIP_Y + (p["lift"] - lowest(a, hx, HIP_Y))
    return a, hx, hy


def sample(clip):
    """[(t, {joint: angle}, hx, hy)] at FPS."""
    keys = sorted(clip.keys, key=lambda k: k[0])
    n = int(round(clip.length * FPS))
    out = []
    for i in range(n + 1):
        t = min(i / FPS, clip.length)
        if t <= keys[0][0]:
            p = keys[0][1]
        elif t >= keys[-1][0]:
            p = keys[-1][1]
        else:
            for (t0, p0, *_), (t1, p1, *e) in zip(keys, keys[1:]):
                if t0 <= t <= t1:
                    ease = EASE[e[0] if e else "smooth"]
                    p = blend(p0, p1, ease((t - t0) / (t1 - t0)) if t1 > t0 else 1)
                    break
        a, hx, hy = solve(p)
        out.append((t, a, hx, hy))
    return out


def simplify(points, tol):
    """Drops samples that linear interpolation between the kept neighbours reproduces."""
    if len(points) <= 2:
        return points
    kept = [0]
    for i in range(1, len(points) - 1):
        t0, v0 = points[kept[-1]]
        t2, v2 = points[i + 1]
        ok = all(abs(v0 + (v2 - v0) * (points[k][0] - t0) / (t2 - t0) - points[k][1]) <= tol
                 for k in range(kept[-1] + 1, i + 1))
        if not ok:
            kept.append(i)
    kept.append(len(points) - 1)
    return [points[i] for i in kept]


def fmt(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


OUTPUT = {}  # file -> the text this script makes for it


def write_clip(clip):
    samples = sample(clip)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- {clip.note} Written by tools/animation/make_clips.py; edit the poses there. -->",
             f'<AnimationClip length="{fmt(clip.length)}" loop="{1 if clip.loop else 0}">']

    def curve(path, prop, pts, tol):
        pts = simplify(pts, tol)
        lines.append(f'  <Curve path="{path}" property="{prop}" interpolation="linear">')
        lines.append("    " + " ".join(f'<Key t="{fmt(t)}" v="{fmt(v)}"/>' for t, v in pts))
        lines.append("  </Curve>")

    curve(PATHS["hips"], "position.x", [(t, hx) for t, a, hx, hy in samples], 0.002)
    curve(PATHS["hips"], "position.y", [(t, hy) for t, a, hx, hy in samples], 0.002)
    for j in JOINTS:
        curve(PATHS[j], "rotation.z", [(t, a[j]) for t, a, hx, hy in samples], 0.3)
    lines.extend("  " + c for c in clip.extra)
    for ev in sorted(clip.events, key=lambda e: e[0]):
        t, op = ev[0], ev[1]
        arg = ""
        if len(ev) > 2:
            v = ev[2]
            arg = f' int="{v}"' if isinstance(v, int) else f' float="{fmt(v)}"'
        lines.append(f'  <Event t="{fmt(t)}" op="{op}"{arg}/>')
    lines.append("</AnimationClip>")
    OUTPUT[os.path.join(CLIP_DIR, clip.name + ".anim")] = "\n".join(lines) + "\n"


def cycle(name, length, fn, note, events=()):
    """A looping clip from a function of the phase 0..1, sampled at 12 keys per cycle."""
    keys = []
    n = 12
    for i in range(n + 1):
        keys.append((length * i / n, fn(i / n % 1.0), "smooth"))
    return Clip(name, length, keys, events, loop=True, note=note)


def idle_pose(ph):
    s = math.sin(2 * math.pi * ph)
    return blend(GUARD_OUT, GUARD_IN, 0.5 - 0.5 * s)


def run_pose(ph):
    w = 2 * math.pi * ph
    s, c = math.sin(w), math.cos(w)
    p = pose(STAND, torso=-12, head=10)
    p["thB"], p["thF"] = 34 * s, -34 * s
    # the knee folds most while the leg swings forward (rear half of the swing)
    p["shB"] = -20 - 50 * max(0.0, math.sin(w + math.pi * 0.4)) ** 1.2
    p["shF"] = -20 - 50 * max(0.0, math.sin(w + math.pi * 1.4)) ** 1.2
    p["uaB"], p["uaF"] = -36 * s + 10, 36 * s + 10
    p["faB"], p["faF"] = 80 + 10 * c, 80 - 10 * c
    p["flatF"] = p["flatB"] = False
    p["ftB"] = -p["thB"] - p["shB"] - 10 * s
    p["ftF"] = -p["thF"] - p["shF"] + 10 * s
    p["lift"] = 0.04 * abs(c)
    return p


G = GUARD
CLIPS = [
    cycle("Idle", 1.2, idle_pose, "Breathing guard, looping."),
    cycle("Run", 0.6, run_pose, "Jog cycle in place (the actor code moves the root), looping."),
    # ---- hero blows: snappy, the hook on the impact frame, a step forward on the strike
    Clip("HeroAtk1", 0.3, [(0, G), (0.05, JAB_LOAD, "out"), (0.1, JAB_HIT, "in"), (0.16, JAB_HIT),
                           (0.3, G, "out")],
         [(0.04, "MoveForward", 0.15), (0.1, "Event_MakeNormalAtk_1"), (0.3, "ResetAttack")],
         note="Hero blow 1: lead jab."),
    Clip("HeroAtk2", 0.35, [(0, JAB_HIT), (0.06, CROSS_LOAD, "out"), (0.13, CROSS_HIT, "in"),
                            (0.2, CROSS_HIT), (0.35, G, "out")],
         [(0.05, "MoveForward", 0.2), (0.13, "Event_MakeNormalAtk_2"), (0.35, "ResetAttack")],
         note="Hero blow 2: rear cross."),
    Clip("HeroAtk3", 0.6, [(0, CROSS_HIT), (0.08, G, "out"), (0.22, KICK_LOAD, "smooth"),
                           (0.3, KICK_HIT, "in"), (0.4, KICK_HOLD, "out"), (0.6, G, "smooth")],
         [(0.05, "Event_MakeNormalAtk_3"), (0.16, "MoveForward", 0.4), (0.3, "Event_MakeNormalAtk_3_01"),
          (0.6, "ResetAttack")],
         note="Hero blow 3: chambered side kick, heavy."),
    Clip("HeroDodge", 0.4, [(0, G), (0.05, DODGE_LOW, "out"), (0.16, DODGE_AIR, "out"),
                            (0.28, DODGE_LOW, "in"), (0.4, G, "smooth")],
         [(0, "SetDontDamage"), (0.04, "MoveBackward", 1.2), (0.36, "SetCanDamage")],
         note="Hero dodge: hop back, no damage while in the air."),
    Clip("HeroSkill1", 0.9, [(0, G), (0.22, S1_CHARGE, "out"), (0.34, S1_RISE, "in"),
                             (0.46, S1_APEX, "out"), (0.58, S1_SLAM, "in"), (0.7, S1_SLAM),
                             (0.9, G, "smooth")],
         [(0, "ResetAttack"), (0.05, "Event_Skill1_01"), (0.24, "MoveForward", 0.5),
          (0.58, "Event_Skill1_02"), (0.9, "ResetSkill")],
         note="Hero skill 1: rising uppercut and a two-fist slam.",
         extra=['<Curve path="Skill2001" property="active"><Key t="0" v="0"/><Key t="0.12" v="1"/>'
                '<Key t="0.82" v="0"/></Curve>',
                '<Curve path="Skill2001" property="rotation.z" interpolation="linear"><Key t="0.12" v="0"/>'
                '<Key t="0.82" v="-1080"/></Curve>']),
    Clip("HeroSkill2", 1.0, [(0, G), (0.18, S2_WIND, "out"), (0.27, S2_KICK_B, "in"), (0.35, S2_KICK_B),
                             (0.43, S2_TUCK, "out"), (0.5, S2_KICK_F, "in"), (0.58, S2_KICK_F),
                             (0.65, S2_TUCK, "out"), (0.72, S2_KICK_B, "in"), (0.84, KICK_HOLD, "out"),
                             (1.0, G, "smooth")],
         [(0, "ResetAttack"), (0.02, "Event_Skill2_01"), (0.2, "SetMoveForward", 2.5),
          (0.26, "Event_Skill2_02"), (0.8, "SetMoveForward", 0.0), (1.0, "ResetSkill")],
         note="Hero skill 2: three flying kicks in a rush.",
         extra=['<Curve path="Skill2002" property="active"><Key t="0" v="0"/><Key t="0.26" v="1"/>'
                '<Key t="0.85" v="0"/></Curve>',
                '<Curve path="Skill2002_back" property="active"><Key t="0" v="0"/><Key t="0.26" v="1"/>'
                '<Key t="0.85" v="0"/></Curve>',
                '<Curve path="Skill2002" property="scale.x" interpolation="smooth"><Key t="0.26" v="0.4"/>'
                '<Key t="0.55" v="1"/></Curve>',
                '<Curve path="Skill2002_back" property="scale.x" interpolation="smooth"><Key t="0.26" v="-0.4"/>'
                '<Key t="0.55" v="-1"/></Curve>']),
    Clip("HeroSkill3", 1.5, [(0, G), (0.25, S3_GATHER, "smooth"), (0.6, S3_RAISE, "smooth"),
                             (0.78, S3_JUMP, "out"), (0.92, S3_JUMP, "smooth"), (1.0, S3_SLAM, "in"),
                             (1.22, S3_SLAM), (1.5, G, "smooth")],
         [(0, "ResetAttack"), (0, "SetDontDamage"), (0.02, "Event_Skill3_01"), (0.6, "Event_Skill3_02"),
          (1.0, "Event_Skill3_03", 1), (1.45, "SetCanDamage"), (1.5, "ResetSkill")],
         note="Hero skill 3: gathers power overhead, leaps and strikes the ground.",
         extra=['<Curve path="Skill2003" property="active"><Key t="0" v="0"/><Key t="0.95" v="1"/>'
                '<Key t="1.5" v="0"/></Curve>',
                '<Curve path="Skill2003" property="position.x" interpolation="linear"><Key t="0.95" v="0.8"/>'
                '<Key t="1.5" v="5"/></Curve>']),
    # ---- shared reactions (no hooks: they serve hero and enemies alike)
    Clip("Damage", 0.3, [(0, G), (0.04, HURT, "out"), (0.14, HURT2, "smooth"), (0.3, G, "smooth")],
         note="Flinch from an ordinary hit."),
    Clip("KnockRise", 0.5, [(0, HURT), (0.08, THROWN, "out"), (0.5, FALLING, "smooth")],
         note="Heavy hit: thrown up and back; holds the falling pose until the first landing."),
    Clip("KnockBounce", 0.6, [(0, FLAT), (0.06, SQUASH, "out"), (0.22, BOUNCED, "out"), (0.6, FALLING, "smooth")],
         note="First landing: slams flat, bounces up; holds the falling pose until the second landing."),
    Clip("Lie", 0.45, [(0, FLAT), (0.08, SQUASH, "out"), (0.2, LIE, "out"), (0.45, LIE)],
         note="Second landing: lies on the back."),
    Clip("GetUp", 0.7, [(0, LIE), (0.22, SIT, "smooth"), (0.45, KNEEL, "smooth"), (0.7, G, "smooth")],
         note="Gets up from lying: sits up, kneels, stands into the guard."),
    Clip("Dead", 0.6, [(0, FLAT), (0.1, SQUASH, "out"), (0.6, DEAD, "out")],
         note="Second landing of a dead fighter: lies still (holds)."),
    # ---- enemy blows: longer telegraphs, Event_NormalAttack / Event_BigAttack on the impact
    Clip("EnemyPunch", 0.55, [(0, G), (0.2, PUNCH_LOAD, "smooth"), (0.27, PUNCH_HIT, "in"),
                              (0.37, PUNCH_HIT), (0.55, G, "smooth")],
         [(0.18, "MoveForward", 0.15), (0.27, "Event_NormalAttack"), (0.55, "ResetAtk")],
         note="Enemy punch: wind-up and a straight right."),
    Clip("EnemyKick", 0.65, [(0, G), (0.25, KICK_LOAD, "smooth"), (0.33, KICK_HIT, "in"),
                             (0.45, KICK_HOLD, "out"), (0.65, G, "smooth")],
         [(0.2, "MoveForward", 0.2), (0.33, "Event_NormalAttack"), (0.65, "ResetAtk")],
         note="Enemy kick: chambered front kick."),
    Clip("EnemySlam", 0.9, [(0, G), (0.38, SLAM_LOAD, "smooth"), (0.48, SLAM_HIT, "in"), (0.65, SLAM_HIT),
                            (0.9, G, "smooth")],
         [(0.36, "MoveForward", 0.2), (0.48, "Event_BigAttack"), (0.9, "ResetAtk")],
         note="Enemy heavy slam: both fists overhead, brought down; a heavy hit."),
    Clip("EnemyKnifeSlash", 0.55, [(0, G), (0.2, KNIFE_LOAD, "smooth"), (0.28, KNIFE_HIT, "in"),
                                   (0.38, KNIFE_HIT), (0.55, G, "smooth")],
         [(0.18, "MoveForward", 0.15), (0.27, "Event_NormalAttack"), (0.55, "ResetAtk")],
         note="Knife slash: blade raised behind, cut down across."),
    Clip("EnemyKnifeStab", 0.6, [(0, G), (0.24, STAB_LOAD, "smooth"), (0.31, STAB_HIT, "in"),
                                 (0.42, STAB_HIT), (0.6, G, "smooth")],
         [(0.22, "MoveForward", 0.3), (0.31, "Event_NormalAttack"), (0.6, "ResetAtk")],
         note="Knife stab: lunging thrust."),
    Clip("EnemyCharge", 1.0, [(0, G), (0.3, TACKLE_LOAD, "smooth"), (0.45, TACKLE_HIT, "in"),
                              (0.7, TACKLE_HIT), (1.0, G, "smooth")],
         [(0.3, "MoveForward", 1.2), (0.45, "Event_BigAttack"), (1.0, "ResetSkill")],
         note="Enemy skill: crouch and shoulder charge; a heavy hit."),
    Clip("EnemyGroundPound", 1.1, [(0, G), (0.25, CROUCH, "smooth"), (0.45, POUND_AIR, "out"),
                                   (0.58, POUND_HIT, "in"), (0.8, POUND_HIT), (1.1, G, "smooth")],
         [(0.25, "MoveForward", 0.5), (0.58, "Event_BigAttack"), (1.1, "ResetSkill")],
         note="Enemy skill: leap and pound the ground; a heavy hit."),
    # ---- bosses
    Clip("BossJabCross", 0.7, [(0, G), (0.12, JAB_LOAD, "smooth"), (0.19, JAB_HIT, "in"), (0.3, CROSS_LOAD, "out"),
                               (0.38, CROSS_HIT, "in"), (0.5, CROSS_HIT), (0.7, G, "smooth")],
         [(0.1, "MoveForward", 0.15), (0.19, "Event_NormalAttack"), (0.3, "MoveForward", 0.15),
          (0.38, "Event_NormalAttack"), (0.7, "ResetAtk")],
         note="Boss one-two: jab and cross, two hits."),
    Clip("BossHook", 0.8, [(0, G), (0.32, HOOK_LOAD, "smooth"), (0.41, HOOK_HIT, "in"), (0.55, HOOK_HIT),
                           (0.8, G, "smooth")],
         [(0.3, "MoveForward", 0.3), (0.41, "Event_BigAttack"), (0.8, "ResetAtk")],
         note="Boss hook: big swing, a heavy hit."),
    Clip("BossHaymaker", 1.2, [(0, G), (0.5, pose(HOOK_LOAD, torso=22, uaF=-80), "smooth"),
                               (0.6, pose(HOOK_LOAD, torso=24, uaF=-84, x=-0.1)), (0.7, HOOK_HIT, "in"),
                               (0.9, HOOK_HIT), (1.2, G, "smooth")],
         [(0.55, "MoveForward", 0.8), (0.68, "Event_SkillEffect", 0.35), (1.2, "ResetSkill")],
         note="Boss special: long wind-up, a rushing haymaker that throws the boss's skill effect."),
    Clip("BossCharge", 1.0, [(0, G), (0.3, TACKLE_LOAD, "smooth"), (0.45, TACKLE_HIT, "in"),
                             (0.7, TACKLE_HIT), (1.0, G, "smooth")],
         [(0.3, "MoveForward", 1.2), (0.47, "Event_SkillEffect", 0.25), (1.0, "ResetSkill")],
         note="Boss special: crouch and shoulder charge behind the boss's skill effect."),
    Clip("BossFlyingKick", 1.1, [(0, G), (0.25, CROUCH, "smooth"), (0.42, FLYKICK_AIR, "out"),
                                 (0.6, pose(FLYKICK_AIR, lift=0.4), "linear"), (0.72, CROUCH, "in"),
                                 (1.1, G, "smooth")],
         [(0.25, "MoveForward", 1.4), (0.5, "Event_SkillEffect", 0.45), (1.1, "ResetSkill")],
         note="Boss special: leaping flying kick that throws the boss's skill effect."),
    Clip("BossPalmBlast", 1.2, [(0, G), (0.5, PALM_LOAD, "smooth"), (0.62, PALM_LOAD), (0.7, PALM_HIT, "in"),
                                (0.95, PALM_HIT), (1.2, G, "smooth")],
         [(0, "SetDontDamage"), (0.6, "MoveForward", 0.3), (0.7, "Event_SkillEffect", 0.5),
          (0.75, "SetCanDamage"), (1.2, "ResetSkill")],
         note="Boss special: gathers breath (no damage meanwhile) and thrusts both palms: the skill effect."),
    Clip("BossBodySplash", 1.3, [(0, G), (0.3, CROUCH, "smooth"), (0.55, SPLASH_AIR, "out"),
                                 (0.72, SPLASH_HIT, "in"), (0.95, SPLASH_HIT), (1.1, KNEEL, "smooth"),
                                 (1.3, G, "smooth")],
         [(0.3, "MoveForward", 1.2), (0.72, "Event_SkillEffect", 0.35), (1.3, "ResetSkill")],
         note="Boss special: leaps and lands flat; the landing shows the skill effect."),
    Clip("BossLariat", 1.4, [(0, G), (0.22, LARIAT_A, "smooth"), (0.35, LARIAT_B, "in"), (0.45, LARIAT_B),
                             (0.58, LARIAT_A, "smooth"), (0.72, LARIAT_B, "in"), (0.8, LARIAT_B),
                             (0.9, LARIAT_A, "smooth"), (1.0, LARIAT_B, "in"), (1.15, LARIAT_B),
                             (1.4, G, "smooth")],
         [(0.22, "MoveForward", 0.4), (0.35, "Event_NormalAttack"), (0.58, "MoveForward", 0.4),
          (0.72, "Event_NormalAttack"), (0.9, "MoveForward", 0.4), (1.0, "Event_SkillEffect", 0.35),
          (1.4, "ResetSkill")],
         note="Boss special: arms out, a stomping lariat rush, two hits, then the skill effect."),
    Clip("BossStomp", 1.0, [(0, G), (0.4, STOMP_LOAD, "smooth"), (0.5, STOMP_HIT, "in"), (0.7, STOMP_HIT),
                            (1.0, G, "smooth")],
         [(0.38, "MoveForward", 0.3), (0.5, "Event_SkillEffect", 0.4), (1.0, "ResetSkill")],
         note="Boss special: knee high, a shaking stomp that raises the skill effect."),
]

# ---- controllers ---------------------------------------------------------------------
KNOCK_STATES = """  <!-- The knock-down: thrown, first landing and bounce, lying, then up or dead. Every
       state of it carries the tag "bigDamage"; "fallCount" mirrors the actor's landings. -->
  <State name="bigDamage" tag="bigDamage" clip="{c}KnockRise">
    <Transition to="bounce"><Condition param="fallCount" mode="equals" value="1"/></Transition>
    <Transition to="lie"><Condition param="fallCount" mode="equals" value="2"/><Condition param="getUp" mode="true"/></Transition>
    <Transition to="dead"><Condition param="fallCount" mode="equals" value="2"/><Condition param="getUp" mode="false"/></Transition>
  </State>
  <State name="bounce" tag="bigDamage" clip="{c}KnockBounce">
    <Transition to="lie"><Condition param="fallCount" mode="equals" value="2"/><Condition param="getUp" mode="true"/></Transition>
    <Transition to="dead"><Condition param="fallCount" mode="equals" value="2"/><Condition param="getUp" mode="false"/></Transition>
  </State>
  <State name="lie" tag="bigDamage" clip="{c}Lie">
    <Transition to="getUp" exitTime="1"><Condition param="getUp" mode="true"/></Transition>
    <Transition to="dead" exitTime="1"><Condition param="getUp" mode="false"/></Transition>
  </State>
  <State name="getUp" tag="bigDamage" clip="{c}GetUp">
    <Transition to="idle" exitTime="1"/>
  </State>
  <State name="dead" tag="bigDamage" clip="{c}Dead">
    <Transition to="getUp"><Condition param="getUp" mode="true"/></Transition>
  </State>
""".format(c=CLIP_RES)

PARAMS = """  <Parameters>
    <Bool name="run"/>
    <Int name="atk" default="0"/>
    <Int name="skill" default="0"/>
    <Trigger name="damage"/>
    <Trigger name="bigDamage"/>
    <Trigger name="dodge"/>
    <Bool name="getUp" default="1"/>
    <Int name="fallCount" default="0"/>
  </Parameters>
"""

ANY = """  <AnyState>
    <Transition to="bigDamage"><Condition param="bigDamage" mode="trigger"/></Transition>
    <Transition to="damage"><Condition param="damage" mode="trigger"/></Transition>
  </AnyState>
"""


def cond(p, m, v=None):
    return f'<Condition param="{p}" mode="{m}"' + (f' value="{v}"' if v is not None else "") + "/>"


def tr(to, *conds, exit=None):
    e = f' exitTime="{exit}"' if exit is not None else ""
    return f'    <Transition to="{to}"{e}>' + "".join(conds) + "</Transition>"


def controller_head(comment_lines):
    return (['<?xml version="1.0" encoding="utf-8"?>'] + comment_lines +
            ['<AnimatorController default="idle">', PARAMS.rstrip("\n")])


def controller_tail():
    """The hurt states every fighter shares, then the close."""
    return (state("damage", "damage", "Damage", [tr("idle", exit=1)]) +
            [KNOCK_STATES.rstrip("\n"), ANY.rstrip("\n"), "</AnimatorController>"])


def state(name, tag, clip, transitions, loop=False):
    looped = ' loop="1"' if loop else ""
    return ([f'  <State name="{name}" tag="{tag}" clip="{CLIP_RES}{clip}"{looped}>'] + transitions +
            ["  </State>"])


def hero_controller():
    s = controller_head(["<!-- The hero: idle, run, the three-blow chain on \"atk\", three skills on \"skill\", a dodge,",
                         "     the flinch and the knock-down. Written by tools/animation/make_clips.py. -->"])
    skills = [tr(f"skill{n}", cond("skill", "equals", n)) for n in (1, 2, 3)]
    first_blow = [tr("atk1", cond("atk", "equals", 1))] + skills + [tr("dodge", cond("dodge", "trigger"))]
    s += state("idle", "idle", "Idle", first_blow + [tr("run", cond("run", "true"))], loop=True)
    s += state("run", "run", "Run", first_blow + [tr("idle", cond("run", "false"))], loop=True)
    chain = {1: ("atk2", 2, 0.5), 2: ("atk3", 3, 0.5), 3: None}
    for n in (1, 2, 3):
        nxt = [tr(chain[n][0], cond("atk", "equals", chain[n][1]), exit=chain[n][2])] if chain[n] else []
        s += state(f"atk{n}", "atk", f"HeroAtk{n}",
                   nxt + skills + [tr("dodge", cond("dodge", "trigger"), exit=0.4), tr("idle", exit=1)])
    for n in (1, 2, 3):
        s += state(f"skill{n}", "skill", f"HeroSkill{n}", [tr("idle", exit=1)])
    s += state("dodge", "dodge", "HeroDodge", [tr("idle", exit=1)])
    return "\n".join(s + controller_tail()) + "\n"


def enemy_controller(title, atks, skills):
    s = controller_head([f"<!-- {title} Attacks 1..{len(atks)} on \"atk\", skills 1..{len(skills)} on \"skill\".",
                         "     Written by tools/animation/make_clips.py. -->"])
    picks = ([tr(f"atk{n}", cond("atk", "equals", n)) for n in range(1, len(atks) + 1)] +
             [tr(f"skill{n}", cond("skill", "equals", n)) for n in range(1, len(skills) + 1)])
    s += state("idle", "idle", "Idle", picks + [tr("run", cond("run", "true"))], loop=True)
    s += state("run", "run", "Run", picks + [tr("idle", cond("run", "false"))], loop=True)
    for kind, clips in (("atk", atks), ("skill", skills)):
        for n, clip in enumerate(clips, 1):
            s += state(f"{kind}{n}", kind, clip, [tr("idle", exit=1)])
    return "\n".join(s + controller_tail()) + "\n"


CONTROLLERS = {
    "Hero": hero_controller(),
    "Enemy": enemy_controller("Ordinary enemies (thug, brawler, heavy): punch, kick, heavy slam; charge and ground pound.",
                              ["EnemyPunch", "EnemyKick", "EnemySlam"], ["EnemyCharge", "EnemyGroundPound"]),
    "EnemyKnife": enemy_controller("The knife punk: slash, stab, kick; charge and ground pound.",
                                   ["EnemyKnifeSlash", "EnemyKnifeStab", "EnemyKick"],
                                   ["EnemyCharge", "EnemyGroundPound"]),
    "Boss2001": enemy_controller("Boss 2001, the old street boss: one-two, kick, hook; haymaker, charge.",
                                 ["BossJabCross", "EnemyKick", "BossHook"], ["BossHaymaker", "BossCharge"]),
    "Boss2002": enemy_controller("Boss 2002, the old master: one-two, kick, hook; flying kick, palm blast.",
                                 ["BossJabCross", "EnemyKick", "BossHook"], ["BossFlyingKick", "BossPalmBlast"]),
    "Boss2003": enemy_controller("Boss 2003, the masked wrestler: punch, slam, hook; body splash, lariat.",
                                 ["EnemyPunch", "EnemySlam", "BossHook"], ["BossBodySplash", "BossLariat"]),
    "Boss2004": enemy_controller("Boss 2004, the suit: one-two, kick, hook; stomp, haymaker.",
                                 ["BossJabCross", "EnemyKick", "BossHook"], ["BossStomp", "BossHaymaker"]),
}


def drift(files):
    """Differences between the files as made and as committed, as readable lines."""
    report = []
    for path in sorted(files):
        rel = os.path.relpath(path, ROOT)
        if not os.path.exists(path):
            report.append(f"{rel}: missing (the generator makes it)")
            continue
        with open(path, encoding="utf-8") as f:
            committed = f.read()
        if committed == files[path]:
            continue
        diff = list(difflib.unified_diff(committed.splitlines(), files[path].splitlines(), "committed", "generated",
                                         lineterm="", n=0))
        changed = max(sum(1 for d in diff[2:] if d[:1] == sign) for sign in "+-")
        report.append(f"{rel}: {changed} line{'s differ' if changed != 1 else ' differs'}")
        report.extend(("    " + d)[:150] for d in diff[2:14])
        if len(diff) > 14:
            report.append(f"    ... {len(diff) - 14} more")
    return report


def main():
    for c in CLIPS:
        write_clip(c)
    for name, text in CONTROLLERS.items():
        OUTPUT[os.path.join(CTRL_DIR, name + ".controller")] = text
    if ARGS.check:
        report = drift(OUTPUT)
        if report:
            print("\n".join(report))
            print(f"make_clips.py --check: {sum(1 for r in report if not r.startswith(' '))} of {len(OUTPUT)} files "
                  "differ from what the script makes; run tools/animation/make_clips.py and commit the result")
            sys.exit(1)
        print(f"make_clips.py --check: the {len(CLIPS)} clips and {len(CONTROLLERS)} controllers are up to date")
        return
    os.makedirs(CLIP_DIR, exist_ok=True)
    os.makedirs(CTRL_DIR, exist_ok=True)
    for path, text in OUTPUT.items():
        with open(path, "w") as f:
            f.write(text)
    print(f"wrote {len(CLIPS)} clips to {CLIP_DIR} and {len(CONTROLLERS)} controllers to {CTRL_DIR}")


if __name__ == "__main__":
    main()
