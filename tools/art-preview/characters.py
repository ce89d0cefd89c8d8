"""The humanoid rig, its skins, rig prefabs and boss portraits."""
import math

from rig_common import OL, SW, fmt, write, svg_local, shape, line, capsule, ellipse

# ---- rig geometry, in source pixels (100 px = 1 world unit), y up as in the world ----
HIP_Y = 94            # hips pivot above the feet
THIGH_L = 42          # hip -> knee
SHIN_L = 42           # knee -> ankle
ANKLE_H = 10          # ankle above the sole
WAIST = (0, 6)        # torso pivot on the hips
THIGH_FRONT = (-4, 0)
THIGH_BACK = (5, 0)
SHOULDER_FRONT = (-3, 38)
SHOULDER_BACK = (7, 39)
NECK = (2, 44)
UPPER_L = 28          # shoulder -> elbow
FORE_L = 26           # elbow -> wrist
KNIFE_AT = (1, -9)    # the knife's grip on the fist (knife punk only)

BACK_TINT = "0.78 0.78 0.84 1"  # the far limbs are a little darker


def lighten(hexcol, k):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


SKINS = {
    "Hero": dict(scale=1.0, thick=1.05, bw=1.0, belly=0, skin="#f0b48a", top="#e8262b", top2="#fbf6ee",
                 style="vest", sleeve="none", wrist="#fbf6ee", fist="#fbf6ee", tape=True,
                 pants="#2f5fb3", belt="#3a2418", buckle="#f2c230", shoe="#e8262b", sole="#fbf6ee",
                 hair="spiky", hair_col="#1c1c2a", headband="#e8262b", brow="#1c1c2a"),
    "Thug": dict(scale=0.97, thick=1.0, bw=1.0, belly=0.3, skin="#d89c74", top="#5b8c3a", top2="#47702c",
                 style="tank", sleeve="none", wrist=None, fist="#d89c74",
                 pants="#6e5c46", belt="#1e1e22", buckle="#9aa0a8", shoe="#2a2a30", sole="#55555c",
                 hair="shaved", hair_col="#6a4a36", glasses="#101018", stubble=True, brow="#3a2a20"),
    "Brawler": dict(scale=1.03, thick=1.12, bw=1.08, belly=0, skin="#c98a60", top="#2c2630", top2="#4a4050",
                    style="bare_vest", sleeve="none", wrist="#2c2630", fist="#c98a60", studs=True,
                    pants="#6b3fa0", belt="#2c2630", buckle="#c8ccd2", shoe="#2c2630", sole="#141418",
                    hair="mohawk", hair_col="#ff7a1a", scar=True, brow="#5a3012"),
    "KnifePunk": dict(scale=0.95, thick=0.92, bw=0.92, belly=0, skin="#f2c29a", top="#f2c21b", top2="#1e1e26",
                      style="hoodie", sleeve="long", sleeve_col="#f2c21b", wrist="#1e1e26", fist="#f2c29a",
                      pants="#26262e", belt="#f2c21b", buckle="#26262e", shoe="#f4f4f4", sole="#c03060",
                      hair="punk", hair_col="#ff4fa3", brow="#a02a68", knife=True),
    "Heavy": dict(scale=1.12, thick=1.32, bw=1.28, belly=1.0, skin="#e0a47c", top="#d9a23a", top2="#3f5f7a",
                  style="overalls", sleeve="short", sleeve_col="#d9a23a", wrist=None, fist="#e0a47c",
                  pants="#3f5f7a", belt="#3f5f7a", buckle="#d0d4da", shoe="#4a3426", sole="#241810",
                  hair="beanie", hair_col="#8a2b2b", beard="#5a3a24", brow="#5a3a24"),
    "Boss2001": dict(scale=1.22, thick=1.22, bw=1.15, belly=0.4, skin="#d7966c", top="#34303c", top2="#d8352a",
                     style="jacket", sleeve="long", sleeve_col="#34303c", wrist="#d8352a", fist="#24222a",
                     pants="#303846", belt="#141418", buckle="#d0d4da", shoe="#141418", sole="#3a3a40",
                     hair="ponytail", hair_col="#9a9aa4", glasses="#101018", beard="#b8b8c0", spikes=True,
                     brow="#6a6a74"),
    "Boss2002": dict(scale=1.18, thick=1.0, bw=1.0, belly=0, skin="#e8b890", top="#f3efe2", top2="#b3202a",
                     style="gi", sleeve="long", sleeve_col="#f3efe2", wrist="#b3202a", fist="#e8b890",
                     pants="#f3efe2", belt="#1a1a1e", buckle=None, shoe="#e8b890", sole="#c89a70", barefoot=True,
                     hair="topknot", hair_col="#f4f4f4", beard="#f4f4f4", long_beard=True, brow="#f4f4f4"),
    "Boss2003": dict(scale=1.3, thick=1.32, bw=1.3, belly=0.2, skin="#b97a52", top="#b97a52", top2="#f4c430",
                     style="bare_strap", sleeve="none", wrist="#f4c430", fist="#7b2fd0",
                     pants="#f4c430", thigh_col="#b97a52", shin_col="#7b2fd0", belt="#7b2fd0",
                     buckle="#f4c430", shoe="#7b2fd0", sole="#2a1040", trunks=True,
                     hair="mask", hair_col="#7b2fd0", mask_trim="#f4c430", brow="#2a1040"),
    "Boss2004": dict(scale=1.2, thick=1.12, bw=1.12, belly=0.6, skin="#e6ae84", top="#157a5e", top2="#1a1a20",
                     style="suit", sleeve="long", sleeve_col="#157a5e", wrist="#f4f4f4", fist="#e6ae84",
                     pants="#157a5e", belt="#1a1a20", buckle="#f2c230", shoe="#1a1a20", sole="#50301c",
                     hair="fedora", hair_col="#20262e", band="#f2c230", mustache="#2a1a12", cigar=True,
                     chain="#f2c230", brow="#2a1a12"),
}

# Which skin serves which enemy kind (the portraits are named by kind).
BOSS_KINDS = {2001: "Boss2001", 2002: "Boss2002", 2003: "Boss2003", 2004: "Boss2004"}


def sh(col):
    return lighten(col, -0.22)


def hi(col):
    return lighten(col, 0.35)


# ---------------------------------------------------------------- parts (local: pivot at 0 0, y down)
def part_thigh(s):
    t = s["thick"]
    r1, r2 = 12.5 * t, 10.8 * t
    col = s.get("thigh_col", s["pants"])
    body = [shape(capsule(r1, THIGH_L, r2), col),
            line(f"M{fmt(r1 * 0.45)} {fmt(-r1 * 0.2)} L{fmt(r2 * 0.5)} {fmt(THIGH_L - 3)}", hi(col), 2.2, 0.45),
            line(f"M{fmt(-r1 * 0.55)} 2 L{fmt(-r2 * 0.6)} {fmt(THIGH_L - 2)}", sh(col), 2.4, 0.6)]
    if s.get("trunks"):
        body.append(shape(f"M{fmt(-r1)} 0 A{fmt(r1)} {fmt(r1)} 0 0 1 {fmt(r1)} 0 L{fmt(r1 * 0.98)} 12 "
                          f"L{fmt(-r1 * 0.98)} 12 Z", s["pants"]))
        body.append(line(f"M{fmt(-r1 * 0.9)} 10 L{fmt(r1 * 0.9)} 10", s["belt"], 2.4))
    m = r1 + 3
    return svg_local(body, (-m, -m, m, THIGH_L + r2 + 3), "thigh: pivot at the hip, knee 0.42 below")


def part_shin(s):
    t = s["thick"]
    r1, r2 = 10.4 * t, 8.4 * t
    col = s.get("shin_col", s["pants"])
    body = [shape(capsule(r1, SHIN_L, r2), col),
            line(f"M{fmt(r1 * 0.4)} 4 L{fmt(r2 * 0.45)} {fmt(SHIN_L - 6)}", hi(col), 2.0, 0.4)]
    if s.get("barefoot"):
        # wrapped ankles under wide trousers
        body.append(shape(f"M{fmt(-r2 - 0.5)} {SHIN_L - 10} L{fmt(r2 + 0.5)} {SHIN_L - 10} "
                          f"L{fmt(r2 + 0.5)} {SHIN_L} L{fmt(-r2 - 0.5)} {SHIN_L} Z", s["wrist"]))
    elif s.get("shin_col"):
        # boot top
        body.append(line(f"M{fmt(-r1 * 0.95)} 6 L{fmt(r1 * 0.95)} 6", s["mask_trim"] if s.get("mask_trim") else OL, 2.6))
    else:
        body.append(shape(f"M{fmt(-r2 - 1.2)} {SHIN_L - 7} L{fmt(r2 + 1.2)} {SHIN_L - 7} "
                          f"L{fmt(r2 + 1.2)} {SHIN_L + 1} L{fmt(-r2 - 1.2)} {SHIN_L + 1} Z", sh(col)))
    m = r1 + 3
    return svg_local(body, (-m, -m, m, SHIN_L + r2 + 3), "shin: pivot at the knee, ankle 0.42 below")


def part_foot(s):
    t = s["thick"]
    k = 0.85 + 0.15 * t
    X = lambda v: fmt(v * k)
    if s.get("barefoot"):
        body = [shape(f"M{X(-9)} -5 C{X(-10)} -10 {X(-2)} -11 {X(4)} -8 L{X(14)} -1 C{X(22)} 1 {X(26)} 4 {X(26)} 7 "
                      f"C{X(26)} 10 {X(22)} 10 {X(16)} 10 L{X(-8)} 10 C{X(-11)} 10 {X(-11)} 4 {X(-9)} -5 Z", s["shoe"]),
                line(f"M{X(18)} 5 L{X(19)} 10 M{X(22)} 5 L{X(22.5)} 10", sh(s["shoe"]), 1.4)]
    else:
        body = [shape(f"M{X(-10)} -4 C{X(-11)} -11 {X(-2)} -12 {X(4)} -9 L{X(12)} -4 C{X(21)} -3 {X(27)} 0 "
                      f"{X(27)} 6 L{X(27)} 10 L{X(-10)} 10 Z", s["shoe"]),
                shape(f"M{X(-11)} 5 L{X(28)} 5 L{X(28)} 10 C{X(28)} 11.5 {X(27)} 12 {X(25)} 12 "
                      f"L{X(-9)} 12 C{X(-11)} 12 {X(-11)} 11 {X(-11)} 10 Z", s["sole"], sw=2.2),
                line(f"M{X(3)} -5 L{X(7)} -1 M{X(7)} -7 L{X(10)} -3", hi(s["shoe"]), 1.6, 0.8)]
    return svg_local(body, (-15 * k, -15, 31 * k, 15), "foot: pivot at the ankle, toes to the right, sole 0.10 below")


def part_hips(s):
    w = s["bw"]
    X = lambda v: fmt(v * w)
    body = [shape(f"M{X(-19)} -12 L{X(19)} -12 C{X(21)} -4 {X(22)} 4 {X(18)} 12 C{X(10)} 17 {X(-10)} 17 {X(-18)} 12 "
                  f"C{X(-22)} 4 {X(-21)} -4 {X(-19)} -12 Z", s["pants"]),
            line(f"M{X(2)} 0 L{X(3)} 13", sh(s["pants"]), 1.8, 0.7)]
    if s["style"] == "gi":
        body.append(shape(f"M{X(-20)} -13 L{X(20)} -13 L{X(20.5)} -5 L{X(-20.5)} -5 Z", s["belt"]))
        body.append(shape(f"M{X(10)} -7 L{X(13)} 6 L{X(9)} 7 Z M{X(13)} -7 L{X(18)} 5 L{X(15)} 7 Z", s["belt"], sw=1.6))
    elif s["style"] == "overalls":
        body.append(shape(f"M{X(12)} -12 L{X(19)} -12 L{X(20)} -2 L{X(12)} -2 Z", lighten(s["pants"], 0.15), sw=1.8))
        body.append(ellipse(16 * w, -9, 1.6, 1.6, s["buckle"], sw=1.2))
    else:
        body.append(shape(f"M{X(-20)} -13 L{X(20)} -13 L{X(20.5)} -6 L{X(-20.5)} -6 Z", s["belt"]))
        if s.get("buckle"):
            body.append(shape(f"M{X(11)} -14 L{X(18)} -14 L{X(18)} -5 L{X(11)} -5 Z", s["buckle"], sw=1.8))
    m = 24 * w
    return svg_local(body, (-m, -17, m, 21), "hips: pivot at the hip joints, torso 0.06 above")


def torso_outline(s):
    w, b = s["bw"], s["belly"]
    X = lambda v: fmt(v * w)
    return (f"M{X(-16)} 3 C{X(-20)} -12 {X(-26)} -28 {X(-24)} -41 C{X(-22)} -48 {X(-9)} -50 2 -49 "
            f"C{X(14)} -50 {X(26)} -46 {X(26)} -36 C{fmt(27 * w + 7 * b)} -26 {fmt(19 * w + 11 * b)} -12 "
            f"{fmt(17 * w + 3 * b)} 3 Z")


def part_torso(s):
    w, b = s["bw"], s["belly"]
    X = lambda v: fmt(v * w)
    st = s["style"]
    out = torso_outline(s)
    body = []
    if st == "vest":
        body.append(shape(out, s["top"]))
        body.append(shape(f"M4 -47 C9 -40 11 -30 10 -18 C9 -10 9 -4 9 3 L{X(16)} 3 C{X(18)} -12 {X(23)} -24 "
                          f"{X(22)} -34 C{X(20)} -42 {X(14)} -46 4 -47 Z", s["top2"], sw=2.0))
        body.append(line(f"M{X(-17)} -36 C{X(-16)} -24 {X(-13)} -10 {X(-12)} 1", hi(s["top"]), 2.6, 0.55))
        body.append(line("M10 -18 L4 -20 M9 -8 L3 -9", sh(s["top"]), 1.8))
        body.append(line(f"M{X(14)} -26 C{X(17)} -24 {X(19)} -22 {X(20)} -19", sh(s["top2"]), 1.5, 0.8))
    elif st == "tank":
        body.append(shape(out, s["top"]))
        body.append(shape(f"M-6 -48.5 C-3 -38 9 -38 13 -48 Z", s["skin"], sw=2.0))
        body.append(line(f"M{X(-14)} -6 C{X(-4)} -4 {X(8)} -4 {X(17)} -6", s["top2"], 2.0))
        body.append(line(f"M{X(-17)} -36 C{X(-16)} -24 {X(-13)} -10 {X(-12)} 1", hi(s["top"]), 2.4, 0.4))
    elif st in ("bare_vest", "bare_strap"):
        body.append(shape(out, s["skin"]))
        body.append(line(f"M2 -30 C{X(8)} -26 {X(15)} -26 {X(20)} -30", sh(s["skin"]), 1.8))
        body.append(line(f"M{X(9)} -20 L{X(15)} -20 M{X(9)} -13 L{X(15)} -13 M{X(9)} -6 L{X(15)} -6",
                         sh(s["skin"]), 1.6, 0.8))
        if st == "bare_vest":
            body.append(shape(f"M{X(-15)} 3 C{X(-18)} -12 {X(-23)} -28 {X(-21)} -40 C{X(-19)} -47 {X(-8)} -49 2 -48 "
                              f"C3 -36 1 -20 2 3 Z", s["top"], sw=2.2))
            if s.get("studs"):
                for y in (-40, -30, -20, -10):
                    body.append(ellipse(0.5, y, 1.4, 1.4, "#c8ccd2", sw=0.8))
        else:
            body.append(shape(f"M{X(-6)} -47 L{X(1)} -47 L{X(19)} 2 L{X(12)} 3 Z", s["top2"], sw=2.0))
    elif st == "hoodie":
        body.append(shape(out, s["top"]))
        body.append(shape(f"M{X(-20)} -40 C{X(-26)} -46 {X(-14)} -54 {X(-2)} -50 C6 -47 4 -42 -2 -42 "
                          f"C{X(-8)} -42 {X(-14)} -40 {X(-20)} -40 Z", lighten(s["top"], -0.12), sw=2.2))
        body.append(shape(f"M{X(2)} -14 L{X(18)} -14 C{X(19)} -8 {X(18)} -3 {X(17)} 1 L{X(4)} 1 Z",
                          lighten(s["top"], -0.1), sw=1.8))
        body.append(line(f"M{X(-19)} -30 L{X(21)} -32 M{X(-17)} -20 L{X(21)} -22", s["top2"], 3.2))
        body.append(line("M8 -44 L9 -34 M12 -44 L14 -35", s["top2"], 1.4))
    elif st == "overalls":
        body.append(shape(out, s["top"]))
        for y in (-38, -28, -18):
            body.append(line(f"M{X(-20)} {y} L{X(23)} {y - 1}", lighten(s["top"], -0.25), 1.6, 0.6))
        body.append(shape(f"M{X(2)} -30 L{X(20)} -30 C{fmt(23 * w + 7 * b)} -20 {fmt(19 * w + 9 * b)} -8 "
                          f"{fmt(16 * w + 3 * b)} 3 L{X(-4)} 3 Z", s["pants"], sw=2.2))
        body.append(line(f"M{X(4)} -30 L{X(-6)} -47 M{X(17)} -30 L{X(14)} -45", s["pants"], 3.4))
        body.append(ellipse(4 * w, -29, 1.8, 1.8, s["buckle"], sw=1.2))
        body.append(ellipse(17 * w, -29, 1.8, 1.8, s["buckle"], sw=1.2))
    elif st == "jacket":
        body.append(shape(out, s["top"]))
        body.append(line(f"M{X(-18)} -30 C{X(-10)} -34 {X(-4)} -24 {X(-12)} -14 C{X(-6)} -16 {X(-2)} -8 {X(-8)} 0",
                         s["top2"], 3.0))
        body.append(line(f"M{X(14)} -44 C{X(14)} -30 {X(15)} -14 {X(15)} 2", "#8a8c96", 1.8))
        body.append(shape(f"M-2 -48 L{X(8)} -49 L{X(12)} -38 L{X(4)} -40 Z", lighten(s["top"], 0.15), sw=1.8))
        body.append(line(f"M{X(-17)} -38 C{X(-16)} -24 {X(-13)} -10 {X(-12)} 1", "#5a5866", 2.4, 0.7))
    elif st == "gi":
        body.append(shape(out, s["top"]))
        body.append(shape(f"M2 -48 L{X(10)} -48 L{X(18)} -24 L{X(14)} -22 Z", s["top2"], sw=1.8))
        body.append(shape(f"M{X(8)} -48 C{X(12)} -40 {X(14)} -34 {X(16)} -28 C{X(19)} -34 {X(21)} -40 {X(18)} -45 Z",
                          s["skin"], sw=1.8))
        body.append(line(f"M{X(-16)} -20 C{X(-12)} -14 {X(-4)} -12 {X(4)} -14", "#c8c2b0", 1.8))
    elif st == "suit":
        body.append(shape(out, s["top"]))
        body.append(shape(f"M4 -48 L{X(14)} -48 C{X(19)} -38 {X(20)} -30 {X(19)} -20 L{X(13)} -12 Z",
                          s["top2"], sw=1.8))
        body.append(shape(f"M{X(10)} -44 L{X(13)} -40 L{X(12)} -22 L{X(15)} -18 L{X(17)} -22 L{X(15)} -40 Z",
                          "#b3202a", sw=1.4))
        body.append(shape(f"M4 -48 L{X(10)} -38 L{X(8)} -30 L{X(12)} -12 L{X(6)} -30 L{X(2)} -40 Z",
                          lighten(s["top"], -0.2), sw=1.6))
        body.append(line(f"M{X(0)} -46 C{X(6)} -32 {X(16)} -32 {X(20)} -42", s["chain"], 2.2))
        body.append(line(f"M{X(-17)} -38 C{X(-16)} -24 {X(-13)} -10 {X(-12)} 1", hi(s["top"]), 2.4, 0.35))
    m = 31 * w + 10 * b
    return svg_local(body, (-m, -56, m, 7),
                     "torso: pivot at the waist; shoulders and neck above it, see RIG.md")


def part_upper_arm(s):
    t = s["thick"]
    r1, r2 = 10 * t, 8.6 * t
    sleeve = s["sleeve"]
    col = s.get("sleeve_col", s["skin"]) if sleeve == "long" else s["skin"]
    body = [shape(capsule(r1, UPPER_L, r2), col),
            line(f"M{fmt(r1 * 0.45)} {fmt(-r1 * 0.3)} C{fmt(r1 * 0.75)} 6 {fmt(r2 * 0.6)} 14 {fmt(r2 * 0.5)} {UPPER_L - 4}",
                 hi(col), 2.0, 0.45),
            line(f"M{fmt(-r1 * 0.6)} 4 C{fmt(-r1 * 0.5)} 12 {fmt(-r2 * 0.6)} 18 {fmt(-r2 * 0.55)} {UPPER_L - 2}",
                 sh(col), 2.0, 0.6)]
    if sleeve == "short":
        sc = s["sleeve_col"]
        body.append(shape(f"M{fmt(-r1 - 0.6)} 0 A{fmt(r1 + 0.6)} {fmt(r1 + 0.6)} 0 0 1 {fmt(r1 + 0.6)} 0 "
                          f"L{fmt(r1 * 0.98)} 12 L{fmt(-r1 * 0.98)} 12 Z", sc))
    if s.get("spikes"):
        body.append(shape(f"M{fmt(-r1 - 2)} 2 C{fmt(-r1 - 2)} {fmt(-r1 - 4)} {fmt(r1 + 2)} {fmt(-r1 - 4)} {fmt(r1 + 2)} 2 "
                          f"C{fmt(r1)} 7 {fmt(-r1)} 7 {fmt(-r1 - 2)} 2 Z", "#3a3844"))
        for deg in (-160, -125, -90):
            a = math.radians(deg)
            bx, by = (r1 + 0.5) * math.cos(a), (r1 + 0.5) * math.sin(a) * 0.8 - 1
            tx, ty = (r1 + 11) * math.cos(a), (r1 + 11) * math.sin(a) * 0.8 - 1
            nx, ny = -math.sin(a) * 3.4, math.cos(a) * 3.4
            body.append(shape(f"M{fmt(bx - nx)} {fmt(by - ny)} L{fmt(tx)} {fmt(ty)} L{fmt(bx + nx)} {fmt(by + ny)} Z",
                              "#e4e8ee", sw=2.0))
        body.append(line(f"M{fmt(r1 * 0.2)} 8 L{fmt(r2 * 0.2)} {UPPER_L}", s["top2"], 3))
    m = r1 + 4
    top = -m - (10 if s.get("spikes") else 0)
    left = -m - (10 if s.get("spikes") else 0)
    return svg_local(body, (left, top, m, UPPER_L + r2 + 3), "upper arm: pivot at the shoulder, elbow 0.28 below")


def part_forearm(s):
    t = s["thick"]
    r1, r2 = 8.5 * t, 7.2 * t
    long_sleeve = s["sleeve"] == "long"
    col = s["sleeve_col"] if long_sleeve else s["skin"]
    body = [shape(capsule(r1, FORE_L, r2), col),
            line(f"M{fmt(r1 * 0.4)} 2 C{fmt(r1 * 0.6)} 8 {fmt(r2 * 0.55)} 14 {fmt(r2 * 0.45)} {FORE_L - 5}", hi(col), 1.8, 0.45)]
    if s.get("wrist"):
        y0 = FORE_L - 8 if not long_sleeve else FORE_L - 6
        body.append(shape(f"M{fmt(-r2 - 1)} {y0} L{fmt(r2 + 1)} {y0} L{fmt(r2 + 1)} {FORE_L + 2} "
                          f"L{fmt(-r2 - 1)} {FORE_L + 2} Z", s["wrist"], sw=2.0))
        if s.get("studs"):
            body.append(ellipse(0, y0 + 5, 1.3, 1.3, "#c8ccd2", sw=0.8))
    m = r1 + 3
    return svg_local(body, (-m, -m, m, FORE_L + r2 + 4), "forearm: pivot at the elbow, wrist 0.26 below")


def part_hand(s):
    t = s["thick"]
    k = 0.8 + 0.2 * t
    X = lambda v: fmt(v * k)
    col = s["fist"]
    body = [shape(f"M{X(-8)} {X(-1)} C{X(-11)} {X(6)} {X(-10)} {X(17)} {X(-2)} {X(18.5)} C{X(6)} {X(19.5)} {X(12.5)} {X(16)} "
                  f"{X(12.5)} {X(9)} C{X(12.5)} {X(2)} {X(8)} {X(-2)} {X(2)} {X(-2.5)} C{X(-2)} {X(-3)} {X(-6)} {X(-3)} {X(-8)} {X(-1)} Z",
                  col),
            line(f"M{X(-7)} {X(13.5)} C{X(-3)} {X(15)} {X(3)} {X(15)} {X(8)} {X(13)}", sh(col), 1.6),
            line(f"M{X(-6)} {X(9)} C{X(-3)} {X(10)} {X(1)} {X(10)} {X(4)} {X(9)}", sh(col), 1.4, 0.8),
            shape(f"M{X(4)} {X(2)} C{X(10)} {X(3)} {X(12)} {X(8)} {X(9)} {X(11)} C{X(7)} {X(9)} {X(5)} {X(6)} {X(4)} {X(2)} Z",
                  lighten(col, -0.08), sw=1.6)]
    if s.get("tape"):
        body.append(line(f"M{X(-8)} {X(3)} L{X(11)} {X(5)}", "#c9c2b6", 1.4))
    return svg_local(body, (-14 * k, -7 * k, 16 * k, 23 * k), "hand (fist): pivot at the wrist, knuckles down/forward")


def head_elements(s):
    """The head in local pixels: neck at 0 0, face to the right."""
    skin = s["skin"]
    hs = s["hair"]
    el = []
    # hair behind the skull
    if hs == "ponytail":
        el.append(shape("M-12 -30 C-22 -28 -26 -18 -24 -6 C-20 -12 -18 -18 -14 -20 Z", s["hair_col"]))
    if hs == "topknot":
        pass
    el.append(shape("M-7 4 L-6 -10 L7 -10 L8 4 C4 6 -3 6 -7 4 Z", sh(skin), sw=2.2))  # neck
    skull = ("M-8 -6 C-16 -12 -17 -30 -8 -36 C0 -41 13 -39 17 -29 L17.5 -25 L21 -19.5 L17.5 -17 "
             "C18.5 -11 16 -6 11 -5.5 C5 -5 -1 -3 -8 -6 Z")
    if hs == "mask":
        el.append(shape(skull, s["hair_col"]))
        el.append(shape("M6 -30 C9 -33 16 -32 18 -27 L17 -21 C14 -21 9 -22 7 -25 Z", "#fbf6ee", sw=1.8))
        el.append(line("M1 -38 C4 -30 3 -16 2 -6", s["mask_trim"], 2.6))
        el.append(line("M-14 -16 C-8 -14 -2 -15 2 -18", s["mask_trim"], 2.2))
        el.append(shape("M5 -31 C10 -34 14 -33 16 -29 C12 -29 8 -28 5 -31 Z", s["mask_trim"], sw=1.4))
        el.append(ellipse(12.5, -24.5, 1.8, 2.0, "#1b1424", stroke=None))
        el.append(line("M12 -11 L17 -11.5", "#1b1424", 1.8))
        return el
    el.append(shape(skull, skin))
    # ear
    el.append(ellipse(-3, -21, 3.4, 4.4, lighten(skin, -0.08), sw=1.8))
    el.append(line("M-3.5 -23 C-2 -22 -2 -20 -3.5 -19", sh(skin), 1.2))
    # cheek shading
    el.append(line("M-6 -9 C0 -7 6 -7 10 -8", sh(skin), 1.6, 0.5))
    # eye and brow
    if s.get("glasses"):
        el.append(shape("M5 -27 L19 -26.5 L18 -21 C15 -19.5 9 -19.5 6 -21.5 Z", s["glasses"], sw=1.6))
        el.append(line("M8 -25 L14 -24.5", "#6a7a9a", 1.3))
        el.append(line("M5 -26 L-4 -25", s["glasses"], 1.8))
    else:
        el.append(shape("M7.5 -24.5 C9.5 -27.5 14.5 -27.5 16 -24 C14 -21.5 9.5 -21.5 7.5 -24.5 Z", "#fbf6ee", sw=1.4))
        el.append(ellipse(13.2, -24.4, 1.9, 2.1, "#1b1424", stroke=None))
        el.append(line("M6.5 -29 L16 -26.5", s["brow"], 2.8 if hs != "topknot" else 3.4))
    if s.get("scar"):
        el.append(line("M6 -32 L11 -18", "#8a3a2a", 1.5))
    # mouth
    el.append(line("M12.5 -11.5 L17 -12", "#6a2a24", 1.6))
    if s.get("stubble"):
        el.append(shape("M2 -6 C8 -5 14 -6 17 -9 L17.5 -14 C14 -13 10 -10 6 -10 C3 -10 1 -8 2 -6 Z",
                        lighten(s["hair_col"], 0.35), stroke=None, extra='fill-opacity="0.45"'))
    if s.get("beard"):
        if s.get("long_beard"):
            el.append(shape("M-6 -12 C-2 -8 8 -9 14 -13 L18 -15 C19 -6 16 4 10 12 C8 6 4 2 -2 -2 C-5 -4 -7 -8 -6 -12 Z",
                            s["beard"], sw=2.0))
        else:
            el.append(shape("M-6 -14 C-2 -9 8 -10 13 -14 L18 -15 C19 -8 16 -3 10 -2 C3 -1 -4 -6 -6 -14 Z",
                            s["beard"], sw=2.0))
        el.append(line("M12.5 -12 L16.5 -12.5", "#3a1a14", 1.6))
    if s.get("mustache"):
        el.append(shape("M10 -14 C13 -16 17 -16 19 -14.5 C17 -13 14 -12.5 10 -14 Z", s["mustache"], sw=1.4))
    if s.get("cigar"):
        el.append(shape("M16 -11 L27 -9 L26.5 -6.5 L15.5 -8.5 Z", "#7a4a2a", sw=1.4))
        el.append(ellipse(27, -7.8, 1.4, 1.4, "#ff7a1a", stroke=None))
    # hair styles on top
    if hs == "spiky":
        el.append(shape("M-9 -34 L-20 -40 L-11 -41 L-17 -50 L-5 -44 L-4 -54 L4 -44 L10 -52 L12 -42 L20 -45 "
                        "L17 -35 C12 -38 2 -38 -4 -35 C-9 -32 -12 -24 -12 -18 C-17 -22 -17 -30 -9 -34 Z", s["hair_col"]))
        el.append(line("M-4 -44 L0 -40 M10 -48 L9 -42", "#3a3a52", 1.4))
        el.append(shape("M-14 -30 C-4 -33 8 -34 18 -31 L18.5 -27 C8 -30 -4 -29 -14 -25 Z", s["headband"], sw=2.0))
        el.append(shape("M-13 -28 C-20 -30 -26 -26 -31 -27 C-27 -24 -21 -23 -14 -25 Z", s["headband"], sw=1.8))
        el.append(shape("M-13 -27 C-18 -24 -22 -18 -27 -16 C-21 -15 -17 -19 -13 -24 Z", s["headband"], sw=1.8))
    elif hs == "shaved":
        el.append(shape("M-12 -30 C-6 -40 10 -40 16 -31 C10 -34 -2 -35 -12 -26 Z", lighten(s["hair_col"], 0.1),
                        stroke=None, extra='fill-opacity="0.7"'))
    elif hs == "mohawk":
        el.append(shape("M-14 -26 C-16 -36 -10 -48 -2 -52 L0 -45 L4 -54 L6 -45 L12 -50 L11 -40 L16 -41 "
                        "C12 -36 4 -37 -4 -34 C-8 -32 -10 -29 -14 -26 Z", s["hair_col"]))
        el.append(line("M-10 -30 C-10 -26 -10 -22 -9 -18", lighten(skin, -0.25), 1.4, 0.8))
    elif hs == "punk":
        el.append(shape("M-13 -20 C-19 -26 -18 -34 -14 -37 L-22 -42 L-9 -42 L-10 -52 L0 -43 L6 -53 L9 -42 L19 -46 "
                        "L16 -36 L22 -33 L15 -31 C10 -35 0 -36 -5 -32 C-9 -29 -10 -25 -13 -20 Z", s["hair_col"]))
        el.append(line("M0 -43 L2 -38 M9 -42 L8 -37", lighten(s["hair_col"], 0.4), 1.4))
    elif hs == "beanie":
        el.append(shape("M-15 -24 C-17 -36 -8 -44 2 -43 C12 -42 18 -36 18 -28 C10 -30 -6 -29 -15 -24 Z", s["hair_col"]))
        el.append(shape("M-15.5 -26 C-6 -31 9 -32 18.5 -29.5 L18.5 -25 C9 -27.5 -6 -27 -15.5 -21 Z",
                        lighten(s["hair_col"], -0.2), sw=2.0))
        el.append(ellipse(-2, -45, 4, 3.2, lighten(s["hair_col"], 0.2), sw=1.8))
    elif hs == "ponytail":
        el.append(shape("M-12 -28 C-14 -37 -4 -42 6 -40 C12 -39 16 -36 17 -31 C10 -35 0 -36 -6 -32 C-9 -30 -10 -28 -12 -24 Z",
                        "#24222a"))
        el.append(line("M-10 -31 L14 -34", s["top2"], 2.2))
    elif hs == "topknot":
        el.append(shape("M-4 -38 C-6 -44 -2 -48 2 -47 C6 -46 6 -41 3 -38 Z", s["hair_col"], sw=2.0))
        el.append(shape("M-12 -26 C-16 -22 -15 -14 -10 -10 C-9 -16 -8 -20 -6 -24 Z", s["hair_col"], sw=1.8))
        el.append(line("M-5 -39 L4 -39", s["top2"], 2.2))
    elif hs == "fedora":
        el.append(shape("M-22 -30 C-12 -33 10 -35 26 -31 C22 -28 12 -28 2 -28.5 C-8 -28.5 -16 -28 -22 -30 Z", s["hair_col"]))
        el.append(shape("M-12 -31 C-14 -40 -8 -47 2 -47 C12 -47 16 -41 15 -32 Z", s["hair_col"]))
        el.append(shape("M-12.5 -34.5 C-2 -36.5 8 -36.5 15.3 -35 L15 -32 C6 -33.5 -4 -33.5 -12.3 -31.5 Z", s["band"], sw=1.6))
        el.append(line("M0 -46 C2 -43 4 -43 6 -46", "#3a4250", 1.4))
    return el


def part_head(s):
    top = -58 if s["hair"] in ("spiky", "punk", "mohawk") else -52
    left = -34 if s["hair"] == "spiky" else -28
    return svg_local(head_elements(s), (left, top, 32, 16 if s.get("long_beard") else 9),
                     "head: pivot at the neck, face to the right")


def part_knife(_s):
    body = [shape("M-2.5 -8 L2.5 -8 L2.5 5 L-2.5 5 Z", "#3a2418", sw=2.0),
            shape("M-5 5 L5 5 L5 8 L-5 8 Z", "#9aa0a8", sw=1.6),
            shape("M-3 8 L3 8 L2.5 30 L0 36 L-3 29 Z", "#dde3ea", sw=2.0),
            line("M0.5 11 L0.2 29", "#ffffff", 1.2)]
    return svg_local(body, (-8, -11, 8, 39), "knife: pivot at the grip, blade down along the arm")


PARTS = {"head": part_head, "torso": part_torso, "hips": part_hips, "upper_arm": part_upper_arm,
         "forearm": part_forearm, "hand": part_hand, "thigh": part_thigh, "shin": part_shin, "foot": part_foot}


# ---------------------------------------------------------------- prefabs
def sr(sprite, order, tint=None):
    c = f' color="{tint}"' if tint else ""
    return f'<Component type="SpriteRenderer" sprite="{sprite}" sortingOrder="{order}"{c}/>'


def w(px):
    return fmt(px / 100)


def rig_prefab(s):
    """The one fighter rig, in the neutral skin; the skins instance it."""
    name = "Rig"
    base = f"Sprites/Characters/{name}"
    P = lambda part: f"{base}/{part}"
    ind = "  "

    def obj(depth, nm, pos, comp, children=()):
        pad = ind * depth
        lines = [f'{pad}<Object name="{nm}" position="{w(pos[0])} {w(pos[1])}">', f"{pad}{ind}{comp}"]
        for c in children:
            lines.extend(c)
        lines.append(f"{pad}</Object>")
        return lines

    def arm(depth, side, shoulder, base_order, tint):
        hand_children = []
        hand_order = base_order + 2
        return obj(depth, f"upperArm_{side}", shoulder, sr(P("upper_arm"), base_order, tint), [
            obj(depth + 1, f"forearm_{side}", (0, -UPPER_L), sr(P("forearm"), base_order + 1, tint), [
                obj(depth + 2, f"hand_{side}", (0, -FORE_L), sr(P("hand"), hand_order, tint), hand_children)])])

    def leg(depth, side, hip, base_order, tint):
        return obj(depth, f"thigh_{side}", hip, sr(P("thigh"), base_order, tint), [
            obj(depth + 1, f"shin_{side}", (0, -THIGH_L), sr(P("shin"), base_order + 1, tint), [
                obj(depth + 2, f"foot_{side}", (0, -SHIN_L), sr(P("foot"), base_order + 2, tint))])])

    torso = obj(3, "torso", WAIST, sr(P("torso"), 11), [
        arm(4, "back", SHOULDER_BACK, 0, BACK_TINT),
        obj(4, "head", NECK, sr(P("head"), 13)),
        arm(4, "front", SHOULDER_FRONT, 30, None)])
    hips = obj(2, "hips", (0, HIP_Y), sr(P("hips"), 12), [
        leg(3, "back", THIGH_BACK, 3, BACK_TINT),
        torso,
        leg(3, "front", THIGH_FRONT, 20, None)])
    scale = fmt(s["scale"])
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- The fighter rig in the neutral skin (see Sprites/Characters/RIG.md); every skin instances it. -->",
           "<Prefab>",
           f'{ind}<Object name="BaseRig" scale="{scale} {scale}">',
           f'{ind}{ind}<Component type="SpriteRenderer" groupRoot="1" sortingLayerName="Actor"/>',
           f'{ind}{ind}<Component type="RigSkin" skin="{name}"/>']
    out.extend(hips)
    out.append(f"{ind}</Object>")
    out.append("</Prefab>")
    return "\n".join(out) + "\n"


def skin_prefab(name, s):
    """A skin: the one rig at the skin's size, its sprites drawn from the skin's folder."""
    ind = "  "
    scale = fmt(s["scale"])
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- The {name} skin on the shared fighter rig (see Sprites/Characters/RIG.md). -->",
           "<Prefab>",
           f'{ind}<Instance prefab="Prefabs/Rigs/BaseRig" name="{name}Rig" scale="{scale} {scale}">',
           f'{ind}{ind}<Set component="RigSkin" field="skin" value="{name}"/>']
    if s.get("knife"):
        hand = "hips/torso/upperArm_front/forearm_front/hand_front"
        out += [f"{ind}{ind}<!-- The knife is drawn just under the fist. -->",
                f'{ind}{ind}<Set path="{hand}" component="SpriteRenderer" field="sortingOrder" value="33"/>',
                f'{ind}{ind}<Object name="knife" parent="{hand}" position="{w(KNIFE_AT[0])} {w(KNIFE_AT[1])}">',
                f"{ind}{ind}{ind}{sr(f'Sprites/Characters/{name}/knife', 32)}",
                f"{ind}{ind}</Object>"]
    out.append(f"{ind}</Instance>")
    out.append("</Prefab>")
    return "\n".join(out) + "\n"


def portrait(kind, s):
    bg = {2001: ("#5a1a1a", "#d8352a"), 2002: ("#3a2a10", "#e0a030"), 2003: ("#2a1050", "#b070ff"),
          2004: ("#0e3a30", "#30c090"), "Hero": ("#1a2a5a", "#4a8aff")}[kind]
    defs = (f'<radialGradient id="bg" cx="50%" cy="42%" r="60%"><stop offset="0%" stop-color="{bg[1]}"/>'
            f'<stop offset="100%" stop-color="{bg[0]}"/></radialGradient>')
    body = [f'<rect x="0" y="0" width="128" height="128" rx="18" fill="url(#bg)"/>']
    # shoulders: the top of the torso
    top = s.get("sleeve_col", s["top"]) if s["style"] not in ("bare_vest", "bare_strap") else s["skin"]
    body.append(shape("M6 128 C8 112 26 104 46 102 L78 102 C100 104 120 112 122 128 Z", top, sw=4))
    if s["style"] == "suit":
        body.append(shape("M50 102 L74 102 L66 128 L58 128 Z", s["top2"], sw=3))
        body.append(shape("M59 106 L65 106 L67 128 L57 128 Z", "#b3202a", sw=2.5))
        body.append(line("M40 106 C50 122 74 122 84 106", s["chain"], 4))
    elif s["style"] == "jacket":
        body.append(line("M30 108 C40 114 44 120 36 127", s["top2"], 5))
        body.append(line("M98 108 C88 114 84 120 92 127", s["top2"], 5))
        for x in (14, 28, 100, 114):
            body.append(shape(f"M{x - 5} 114 L{x} 96 L{x + 5} 114 Z", "#d0d4da", sw=2.5))
    elif s["style"] == "gi":
        body.append(shape("M46 102 L62 126 L78 102 L70 102 L62 114 L54 102 Z", s["top2"], sw=3))
    elif s["style"] == "bare_strap":
        body.append(shape("M40 104 L50 102 L76 128 L64 128 Z", s["top2"], sw=3))
    elif s["style"] == "vest":
        body.append(shape("M52 102 L76 102 L80 128 L56 128 Z", s["top2"], sw=3))
    body.append(f'<g transform="translate(58 112) scale(1.85)">')
    body.extend("  " + e for e in head_elements(s))
    body.append("</g>")
    body.append(f'<rect x="2" y="2" width="124" height="124" rx="16" fill="none" stroke="{OL}" stroke-width="4"/>')
    return ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\" "
            "data-ppu=\"100\" data-pivot=\"0.5 0.5\">\n"
            f"  <!-- portrait of {kind if kind == 'Hero' else 'enemy kind ' + str(kind)} -->\n  <defs>{defs}</defs>\n"
            + "\n".join("  " + b for b in body) + "\n</svg>\n")


def build():
    for name, s in SKINS.items():
        for part, fn in PARTS.items():
            write(f"Sprites/Characters/{name}/{part}.svg", fn(s))
        if s.get("knife"):
            write(f"Sprites/Characters/{name}/knife.svg", part_knife(s))
        write(f"Prefabs/Rigs/{name}Rig.xml", skin_prefab(name, s))
    # the neutral rig: the skin-free reference the animator poses against
    ref = dict(SKINS["Hero"])
    ref.update(skin="#c8c8d0", top="#9aa0b4", top2="#b8bccc", pants="#7a8096", belt="#5a5e70", buckle="#b8bccc",
               shoe="#5a5e70", sole="#b8bccc", fist="#c8c8d0", wrist=None, tape=False, hair="shaved",
               hair_col="#7a8096", headband=None, style="tank", brow="#5a5e70", belly=0, thick=1.0)
    for part, fn in PARTS.items():
        write(f"Sprites/Characters/Rig/{part}.svg", fn(ref))
    write("Prefabs/Rigs/BaseRig.xml", rig_prefab(ref))
    for kind, skin in BOSS_KINDS.items():
        write(f"Sprites/Characters/Portraits/{kind}.svg", portrait(kind, SKINS[skin]))
    write("Sprites/Characters/Portraits/Hero.svg", portrait("Hero", SKINS["Hero"]))


# ---------------------------------------------------------------- documentation
def rig_doc():
    import os
    import re
    from rig_common import SPRITES
    rows = []
    what = {"head": "neck", "torso": "waist", "hips": "hip joints (centre)", "upper_arm": "shoulder",
            "forearm": "elbow", "hand": "wrist", "thigh": "hip", "shin": "knee", "foot": "ankle"}
    for part in ("head", "torso", "hips", "upper_arm", "forearm", "hand", "thigh", "shin", "foot"):
        with open(os.path.join(SPRITES, "Characters", "Rig", part + ".svg"), encoding="utf-8") as f:
            head = f.readline()
        wpx = float(re.search(r'width="([^"]+)"', head).group(1))
        hpx = float(re.search(r'height="([^"]+)"', head).group(1))
        piv = re.search(r'data-pivot="([^"]+)"', head).group(1)
        rows.append(f"| `{part}` | {fmt(wpx)} × {fmt(hpx)} px ({wpx / 100:.2f} × {hpx / 100:.2f}) | `{piv}` | {what[part]} |")
    J = lambda p: f"({w(p[0])}, {w(p[1])})"
    scales = "\n".join(f"| {n} | `Prefabs/Rigs/{n}Rig` | {fmt(s['scale'])} | {fmt(s['scale'] * 1.85)} |"
                       for n, s in SKINS.items())
    return f"""# The fighter rig

Every fighter (hero, enemies, bosses) is drawn by one humanoid rig of SVG parts. Clips
animate the parts by turning them about their joints (and may move `hips` for bobs and
jumps); the same clips serve every skin because every skin has the same joints.

All numbers are world units (100 source px = 1 unit, `data-ppu="100"`), y up, for a fighter
facing right (+x). A turn of +z is counter-clockwise on screen: for a right-facing fighter
+z swings an arm or leg forward/up, −z swings it back.

## Parts

Each part is its own SVG, drawn in the neutral pose — limbs hanging straight down, the foot's
toes and the face to the right — with its pivot (`data-pivot`, from the bottom left) on the
joint it turns about. Limbs are capsules whose upper end is a circle centred on the pivot and
whose lower end is a circle centred on the child's joint, a little narrower than the child's
upper circle is wide, so a joint turned up to ±40° (and well beyond) shows no gap.

Sizes below are the neutral `Characters/Rig/` set; skins make limbs thicker or thinner
(the sprite grows about the same pivot, the joints do not move).

| part (sprite) | size | pivot | pivot sits on |
| --- | --- | --- | --- |
{chr(10).join(rows)}

Extra parts: the knife punk holds `KnifePunk/knife` (object `knife`, a child of `hand_front`
at {J(KNIFE_AT)}, pivot on the grip, blade down along the arm, drawn just under the fist).

## Hierarchy and joint offsets

The prefab root is the drawn body: a `SpriteRenderer` with `groupRoot="1"` and
`sortingLayerName="Actor"`, no sprite of its own; its children draw with its layer, order and
tint (the hit flash and appearance fade change only the root's colour). A fighter prefab uses
it as its child "body": `<Instance prefab="Prefabs/Rigs/HeroRig" name="body"/>`. The feet of the
standing rig are at y = 0 of the root; the root's scale sets the fighter's size (bosses are
bigger); clips should not key the root's own transform.

Position of each object in its parent (the joint where it attaches):

| object | parent | position | sprite |
| --- | --- | --- | --- |
| `hips` | root | (0, {w(HIP_Y)}) | hips |
| `torso` | `hips` | {J(WAIST)} | torso |
| `head` | `torso` | {J(NECK)} (neck) | head |
| `upperArm_front` | `torso` | {J(SHOULDER_FRONT)} (near shoulder) | upper_arm |
| `upperArm_back` | `torso` | {J(SHOULDER_BACK)} (far shoulder) | upper_arm |
| `forearm_front` / `_back` | `upperArm_…` | (0, {w(-UPPER_L)}) (elbow) | forearm |
| `hand_front` / `_back` | `forearm_…` | (0, {w(-FORE_L)}) (wrist) | hand |
| `thigh_front` | `hips` | {J(THIGH_FRONT)} (near hip) | thigh |
| `thigh_back` | `hips` | {J(THIGH_BACK)} (far hip) | thigh |
| `shin_front` / `_back` | `thigh_…` | (0, {w(-THIGH_L)}) (knee) | shin |
| `foot_front` / `_back` | `shin_…` | (0, {w(-SHIN_L)}) (ankle) | foot |

Heights of the joints in the standing pose (scale 1): ankle {w(ANKLE_H)}, knee {w(ANKLE_H + SHIN_L)},
hip {w(HIP_Y)}, waist {w(HIP_Y + WAIST[1])}, shoulders {w(HIP_Y + WAIST[1] + SHOULDER_FRONT[1])}–{w(HIP_Y + WAIST[1] + SHOULDER_BACK[1])},
neck {w(HIP_Y + WAIST[1] + NECK[1])}, top of the head about 1.80–1.88 with hair.
Reach: shoulder to wrist {w(UPPER_L + FORE_L)}, fist centre about 0.08 beyond the wrist.

Clip paths from the root, e.g. `hips/torso/upperArm_front/forearm_front/hand_front`,
`hips/thigh_back/shin_back/foot_back`, `hips/torso/head`.

## Draw order

`sortingOrder` of each part inside the group (higher is in front):

| order | parts |
| --- | --- |
| 0, 1, 2 | back arm: `upperArm_back`, `forearm_back`, `hand_back` |
| 3, 4, 5 | back leg: `thigh_back`, `shin_back`, `foot_back` |
| 11 | `torso` |
| 12 | `hips` (its belt covers the bottom of the torso) |
| 13 | `head` |
| 20, 21, 22 | front leg: `thigh_front`, `shin_front`, `foot_front` |
| 30, 31, 32 | front arm: `upperArm_front`, `forearm_front`, `hand_front` (knife punk: `knife` 32, hand 33) |

The back limbs carry the tint `{BACK_TINT}` so they read as farther away. To mirror a
fighter, mirror its root object (or the body), never single parts.

## Skins

`Characters/<Skin>/` holds the same part names. Sizes are the root scale and the standing
height it gives.

| skin | prefab | scale | height |
| --- | --- | --- | --- |
{scales}

Enemy kinds 2001–2004 are `Boss2001`–`Boss2004`; their boss-bar portraits are
`Characters/Portraits/2001` … `2004` (128 × 128 px). The four ordinary enemy skins are Thug,
Brawler, KnifePunk and Heavy.

`BaseRig` is the rig itself, drawn in the skin-free grey `Characters/Rig/` parts. Every skin
prefab instances it and says only its size and its skin: `<Set component="RigSkin"
field="skin" value="Thug"/>` makes each part draw `Characters/Thug/<part>` instead of
`Characters/Rig/<part>`. The knife punk also adds its knife under `hand_front` (an
`<Object parent="...">` inside the instance). `tools/animation/make_clips.py` reads the
joints from `BaseRig` too.

The SVGs are written by `tools/art-preview/make_art.py` (rig numbers at the top of
`characters.py`); `rl-art-preview OUT_DIR` draws contact sheets of them.
"""


_build_parts = build


def build():  # noqa: F811 - the documentation needs the written Rig sprites
    _build_parts()
    write("Sprites/Characters/RIG.md", rig_doc())
