"""Effects, pickups and props (world sprites at 100 px per unit)."""
import math

from rig_common import OL, fmt, write, svg_plain, shape, line, ellipse


def star_points(cx, cy, n, r_out, r_in, rot=0.0, jitter=()):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        if jitter and i % 2 == 0:
            r *= jitter[(i // 2) % len(jitter)]
        a = rot + math.pi * i / n
        pts.append(f"{fmt(cx + r * math.cos(a))} {fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def pct(v):
    return f"{fmt(v * 100)}%"


def stops_text(stops):
    # nanosvg reads gradient coordinates without "%" as user-space pixels: always write percentages
    return "".join(f'<stop offset="{pct(o)}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)


def grad_radial(gid, stops, cx=0.5, cy=0.5, r=0.5):
    return f'<radialGradient id="{gid}" cx="{pct(cx)}" cy="{pct(cy)}" r="{pct(r)}">{stops_text(stops)}</radialGradient>'


def grad_linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    return (f'<linearGradient id="{gid}" x1="{pct(x1)}" y1="{pct(y1)}" x2="{pct(x2)}" y2="{pct(y2)}">'
            f"{stops_text(stops)}</linearGradient>")


# ------------------------------------------------------------------------------------ effects
def shadow():
    defs = grad_radial("g", [(0, "#000000", 0.5), (0.6, "#000000", 0.32), (1, "#000000", 0)])
    return svg_plain(['<ellipse cx="55" cy="16" rx="55" ry="16" fill="url(#g)"/>'], 110, 32,
                     "soft ground shadow under a fighter", pivot="0.5 0.5", defs=defs)


def sparks():
    out = {}
    # frame 1: a tight white-hot flash
    out["spark_1"] = svg_plain([
        shape(star_points(40, 40, 8, 34, 9, 0.2, (1, 0.7, 0.9, 0.65)), "#ffd23a", stroke="#ff7a1a", sw=2),
        shape(star_points(40, 40, 8, 20, 7, 0.6), "#fff7d0", stroke=None),
        ellipse(40, 40, 8, 8, "#ffffff", stroke=None)], 80, 80, "hit spark, frame 1", pivot="0.5 0.5")
    # frame 2: the burst at its widest
    rays = []
    for i in range(10):
        a = i * math.pi / 5 + 0.15
        r0, r1 = 16, 46 if i % 2 == 0 else 36
        rays.append(line(f"M{fmt(50 + r0 * math.cos(a))} {fmt(50 + r0 * math.sin(a))} "
                         f"L{fmt(50 + r1 * math.cos(a))} {fmt(50 + r1 * math.sin(a))}", "#ffe27a", 4.5))
    out["spark_2"] = svg_plain(
        [shape(star_points(50, 50, 7, 40, 14, 0.5, (1, 0.75, 0.9, 0.7, 0.95, 0.8, 0.85)), "#ff9a1a", stroke="#d8352a", sw=2.5),
         shape(star_points(50, 50, 7, 28, 10, 0.9), "#ffe27a", stroke=None)] + rays +
        [ellipse(50, 50, 11, 11, "#ffffff", stroke=None)], 100, 100, "hit spark, frame 2", pivot="0.5 0.5")
    # frame 3: rays flying apart and thinning out
    bits = []
    for i in range(9):
        a = i * 2 * math.pi / 9 + 0.4
        r0, r1 = 30, 50
        bits.append(line(f"M{fmt(55 + r0 * math.cos(a))} {fmt(55 + r0 * math.sin(a))} "
                         f"L{fmt(55 + r1 * math.cos(a))} {fmt(55 + r1 * math.sin(a))}", "#ffc23a", 3, 0.85))
    out["spark_3"] = svg_plain(
        [ellipse(55, 55, 26, 26, "none", stroke="#ffe27a", sw=4, extra='stroke-opacity="0.6"'),
         ellipse(55, 55, 12, 12, "#fff3c0", stroke=None, extra='fill-opacity="0.5"')] + bits,
        110, 110, "hit spark, frame 3 (fading)", pivot="0.5 0.5")
    # heavy hit: a big jagged burst with speed lines
    lines_ = []
    for i in range(14):
        a = i * 2 * math.pi / 14
        r0, r1 = 58, 86 if i % 2 else 78
        lines_.append(line(f"M{fmt(90 + r0 * math.cos(a))} {fmt(90 + r0 * math.sin(a))} "
                           f"L{fmt(90 + r1 * math.cos(a))} {fmt(90 + r1 * math.sin(a))}", "#ffffff", 4))
    out["spark_heavy"] = svg_plain(
        lines_ +
        [shape(star_points(90, 90, 11, 74, 30, 0.1, (1, 0.72, 0.92, 0.66, 0.85, 1, 0.7, 0.9, 0.78, 0.95, 0.68)),
               "#e8262b", stroke=OL, sw=3.5),
         shape(star_points(90, 90, 11, 56, 24, 0.35, (1, 0.8, 0.9, 0.75)), "#ff9a1a", stroke=None),
         shape(star_points(90, 90, 9, 38, 18, 0.1), "#ffe27a", stroke=None),
         ellipse(90, 90, 16, 16, "#ffffff", stroke=None)],
        180, 180, "heavy-hit burst", pivot="0.5 0.5")
    return out


def puff(cx, cy, r, fill, stroke=OL, sw=3, opacity=None):
    extra = f'fill-opacity="{opacity}" stroke-opacity="{opacity}"' if opacity is not None else ""
    return ellipse(cx, cy, r, r, fill, stroke=stroke, sw=sw, extra=extra)


def explosion():
    out = {}
    c = 100
    out["explosion_1"] = svg_plain(
        [shape(star_points(c, c, 12, 70, 36, 0, (1, 0.8, 0.9, 0.7)), "#ffe27a", stroke="#ff9a1a", sw=3),
         ellipse(c, c, 40, 40, "#ffffff", stroke=None)], 200, 200, "death explosion, frame 1: the flash",
        pivot="0.5 0.5")
    ring = [(c + 52 * math.cos(a), c + 48 * math.sin(a)) for a in [i * math.pi / 4 for i in range(8)]]
    body = [puff(x, y, 30, "#ff7a1a") for x, y in ring]
    body += [puff(c, c, 56, "#ff9a1a", stroke=None),
             puff(c - 8, c - 6, 40, "#ffd23a", stroke=None),
             puff(c - 12, c - 10, 22, "#fff3c0", stroke=None)]
    out["explosion_2"] = svg_plain(body, 200, 200, "death explosion, frame 2: the fireball", pivot="0.5 0.5")
    ring = [(c + 62 * math.cos(a), c + 56 * math.sin(a)) for a in [i * math.pi / 5 + 0.3 for i in range(10)]]
    body = [puff(x, y, 28, "#5a4a52") for x, y in ring]
    body += [puff(c, c, 60, "#e8542a", stroke=None), puff(c - 6, c - 8, 40, "#ff9a1a", stroke=None),
             puff(c + 20, c + 18, 18, "#7a5a5a", stroke=None), puff(c - 24, c + 20, 16, "#7a5a5a", stroke=None)]
    out["explosion_3"] = svg_plain(body, 200, 200, "death explosion, frame 3: fire turning to smoke",
                                   pivot="0.5 0.5")
    ring = [(c + 68 * math.cos(a), c + 60 * math.sin(a)) for a in [i * math.pi / 5 for i in range(10)]]
    body = [puff(x, y, 22, "#8a8290", stroke="#4a4450", sw=2.5, opacity=0.7) for x, y in ring]
    body += [puff(c, c - 10, 26, "#a8a0ac", stroke=None, opacity=0.45)]
    out["explosion_4"] = svg_plain(body, 200, 200, "death explosion, frame 4: smoke clearing", pivot="0.5 0.5")
    return out


def skills():
    out = {}
    # 2003 Dragon Fist: a travelling wave of fire, heading right
    defs = grad_linear("g", [(0, "#e8262b", 0), (0.45, "#ff7a1a", 0.9), (1, "#ffe27a", 1)], 0, 0, 1, 0)
    body = [shape("M10 70 C40 40 80 22 120 24 C100 40 96 56 100 70 C96 84 100 100 120 116 C80 118 40 100 10 70 Z",
                  "url(#g)", stroke=None),
            shape("M60 70 C90 26 140 8 176 30 C150 40 138 56 138 70 C138 84 150 100 176 110 C140 132 90 114 60 70 Z",
                  "#ff9a1a", stroke="#d8352a", sw=3),
            shape("M92 70 C112 42 142 30 164 38 C150 48 146 60 146 70 C146 80 150 92 164 102 C142 110 112 98 92 70 Z",
                  "#ffe27a", stroke=None),
            shape("M118 70 C128 56 144 50 154 52 C150 60 150 80 154 88 C144 90 128 84 118 70 Z", "#ffffff", stroke=None),
            line("M24 52 L64 40 M16 88 L58 100 M36 70 L72 70", "#ffd23a", 4, 0.8)]
    out["skill_wave"] = svg_plain(body, 180, 140, "Dragon Fist: a travelling fire wave, heading right",
                                  pivot="0.5 0.5", defs=defs)
    # 2002 Shock Palm: a shockwave along the ground
    defs = grad_radial("g", [(0, "#ffffff", 0.9), (0.5, "#7ad8ff", 0.6), (1, "#2a7aff", 0)])
    body = [ellipse(150, 70, 148, 34, "url(#g)", stroke=None),
            ellipse(150, 70, 128, 27, "none", stroke="#7ad8ff", sw=6),
            ellipse(150, 70, 128, 27, "none", stroke="#ffffff", sw=2.5),
            ellipse(150, 70, 84, 18, "none", stroke="#bff0ff", sw=4),
            line("M60 70 L40 58 M240 70 L262 60 M100 84 L86 96 M200 84 L216 98", "#1e2a4a", 3.5),
            shape("M130 66 L140 20 L150 52 L160 8 L168 58 L178 30 L176 68 Z", "#bff0ff", stroke="#2a7aff", sw=2.5),
            shape("M96 68 L104 38 L112 62 Z M196 68 L206 40 L212 62 Z", "#bff0ff", stroke="#2a7aff", sw=2)]
    out["skill_shockwave"] = svg_plain(body, 300, 110, "Shock Palm: a ground shockwave, centre on the ground line",
                                       pivot="0.5 0.36", defs=defs)
    # 2001 Whirl Kick: a spinning blade of wind (turn it about its centre)
    defs = grad_radial("g", [(0, "#ffffff", 0.0), (0.55, "#9ff5c8", 0.25), (1, "#2ad08a", 0)])
    body = [ellipse(90, 90, 88, 88, "url(#g)", stroke=None)]
    for i in range(4):
        a = i * 90
        body.append(f'<g transform="rotate({a} 90 90)">' +
                    shape("M90 90 C96 60 122 30 166 40 C136 44 116 64 108 96 Z", "#6ff0b0", stroke="#0e8a5a", sw=3)
                    + shape("M100 80 C110 60 128 50 150 48 C130 56 118 68 112 86 Z", "#e8fff4", stroke=None)
                    + "</g>")
    body.append(ellipse(90, 90, 14, 14, "#ffffff", stroke="#0e8a5a", sw=3))
    out["skill_whirl"] = svg_plain(body, 180, 180, "Whirl Kick: a spinning wind blade", pivot="0.5 0.5", defs=defs)
    return out


def appear():
    out = {}
    defs = grad_linear("g", [(0, "#c8a8ff", 0), (0.6, "#c8a8ff", 0.55), (1, "#ffffff", 0.9)])
    out["appear_1"] = svg_plain([
        f'<rect x="40" y="0" width="60" height="200" rx="30" fill="url(#g)"/>',
        ellipse(70, 196, 60, 14, "none", stroke="#e0d0ff", sw=5),
        ellipse(70, 196, 36, 8, "#ffffff", stroke=None, extra='fill-opacity="0.8"')], 140, 214,
        "enemy appearance, frame 1: a light column on its feet", pivot="0.5 0.07", defs=defs)
    puffs = [(20, 190, 20), (50, 180, 26), (90, 182, 26), (120, 190, 20), (36, 160, 18), (104, 160, 18)]
    out["appear_2"] = svg_plain(
        [f'<rect x="52" y="40" width="36" height="160" rx="18" fill="url(#g)"/>'] +
        [puff(x, y, r, "#d8d0e8", stroke="#6a5a8a", sw=2.5) for x, y, r in puffs] +
        [ellipse(70, 196, 68, 12, "none", stroke="#e0d0ff", sw=4)], 140, 214,
        "enemy appearance, frame 2: the dust cloud", pivot="0.5 0.07", defs=defs)
    puffs = [(14, 184, 16), (50, 170, 20), (92, 172, 20), (126, 184, 16), (70, 150, 14)]
    out["appear_3"] = svg_plain(
        [puff(x, y, r, "#d8d0e8", stroke="#6a5a8a", sw=2, opacity=0.5) for x, y, r in puffs] +
        [line("M30 120 L26 100 M70 110 L70 84 M110 120 L114 100", "#ffffff", 3, 0.8)], 140, 214,
        "enemy appearance, frame 3: the dust settles", pivot="0.5 0.07")
    return out


# ------------------------------------------------------------------------------------ items
def coin():
    defs = grad_linear("g", [(0, "#fff09a", 1), (0.5, "#f4c430", 1), (1, "#c8861a", 1)], 0, 0, 1, 1)
    body = [ellipse(20, 20, 17, 17, "url(#g)", sw=2.6),
            ellipse(20, 20, 11.5, 11.5, "none", stroke="#b0701a", sw=1.8),
            shape(star_points(20, 20, 5, 8, 3.4, -math.pi / 2), "#fff6c0", stroke="#b0701a", sw=1.2),
            line("M10 12 C12 8 16 6 20 6", "#ffffff", 2.2, 0.8)]
    out = {"coin": svg_plain(body, 40, 40, "a coin lying in the street; pivot on the ground", pivot="0.5 0.05",
                             defs=defs)}
    body = [ellipse(20, 20, 7, 17, "url(#g)", sw=2.6), line("M18 8 L18 32", "#b0701a", 1.6)]
    out["coin_edge"] = svg_plain(body, 40, 40, "a coin turned edge-on (spin frame)", pivot="0.5 0.05", defs=defs)
    return out


def potion(kind):
    idx = (kind - 3001) % 3
    hp = kind <= 3003
    liquid, light, dark = ("#e8262b", "#ff8a7a", "#8a1020") if hp else ("#2a7aff", "#8ac8ff", "#123a8a")
    defs = grad_linear("g", [(0, light, 1), (0.5, liquid, 1), (1, dark, 1)], 0, 0, 1, 0)
    if idx == 0:   # small round vial
        w, h = 40, 52
        flask = "M16 8 L24 8 L24 20 C33 23 36 30 36 36 C36 45 29 50 20 50 C11 50 4 45 4 36 C4 30 7 23 16 20 Z"
        fluid = "M6 34 C10 31 30 31 34 34 C35 44 28 48 20 48 C12 48 5 44 6 34 Z"
        cork = "M14 2 L26 2 L26 10 L14 10 Z"
        shine = "M10 32 C10 28 12 26 15 25"
    elif idx == 1:  # bottle
        w, h = 46, 62
        flask = "M17 10 L29 10 L29 22 C38 26 41 32 41 40 L41 52 C41 57 37 60 32 60 L14 60 C9 60 5 57 5 52 L5 40 C5 32 8 26 17 22 Z"
        fluid = "M7 38 C14 35 32 35 39 38 L39 52 C39 56 36 58 32 58 L14 58 C10 58 7 56 7 52 Z"
        cork = "M15 3 L31 3 L31 12 L15 12 Z"
        shine = "M11 36 C11 32 13 29 17 28"
    else:           # large jug with a handle
        w, h = 56, 70
        flask = ("M20 10 L34 10 L34 20 C46 24 52 32 52 44 C52 58 42 68 27 68 C12 68 2 58 2 44 C2 32 8 24 20 20 Z")
        fluid = "M4 42 C14 38 40 38 50 42 C50 56 40 66 27 66 C14 66 4 56 4 42 Z"
        cork = "M17 2 L37 2 L37 12 L17 12 Z"
        shine = "M9 40 C9 34 12 30 17 28"
    body = [shape(flask, "#e8f4ff", sw=2.6, extra='fill-opacity="0.55"'),
            shape(fluid, "url(#g)", stroke=None),
            shape(flask, "none", sw=2.6),
            shape(cork, "#a8743a", sw=2.2),
            line(shine, "#ffffff", 3, 0.9)]
    if idx == 2:
        body.insert(0, line("M34 16 C44 12 50 18 46 26", OL, 6))
        body.insert(1, line("M34 16 C44 12 50 18 46 26", "#d0d8e8", 2.5))
    # a cross (health) or a drop (mana) on the label
    cx, cy = w / 2, h * 0.72
    if hp:
        body.append(shape(f"M{cx - 3} {cy - 8} L{cx + 3} {cy - 8} L{cx + 3} {cy - 3} L{cx + 8} {cy - 3} L{cx + 8} {cy + 3} "
                          f"L{cx + 3} {cy + 3} L{cx + 3} {cy + 8} L{cx - 3} {cy + 8} L{cx - 3} {cy + 3} L{cx - 8} {cy + 3} "
                          f"L{cx - 8} {cy - 3} L{cx - 3} {cy - 3} Z", "#ffffff", sw=1.6))
    else:
        body.append(shape(f"M{cx} {cy - 9} C{cx + 4} {cy - 3} {cx + 7} {cy} {cx + 7} {cy + 3} C{cx + 7} {cy + 7} {cx + 4} {cy + 9} "
                          f"{cx} {cy + 9} C{cx - 4} {cy + 9} {cx - 7} {cy + 7} {cx - 7} {cy + 3} C{cx - 7} {cy} {cx - 4} {cy - 3} {cx} {cy - 9} Z",
                          "#ffffff", sw=1.6))
    for i in range(idx):  # more stars for the stronger kinds
        body.append(shape(star_points(8 + i * 9, 6, 5, 4.5, 2, -math.pi / 2), "#ffe27a", sw=1.2))
    name = ("small", "medium", "large")[idx] + (" health" if hp else " mana")
    return svg_plain(body, w, h, f"potion {kind}: {name}", pivot="0.5 0.03", defs=defs)


def bomb():
    defs = grad_radial("g", [(0, "#6a6a80", 1), (0.6, "#2a2a36", 1), (1, "#101018", 1)], 0.38, 0.35, 0.7)
    base = [ellipse(26, 34, 21, 21, "url(#g)", sw=3),
            shape("M20 12 L32 12 L32 18 L20 18 Z", "#5a5a6a", sw=2.4),
            line("M26 12 C26 4 34 2 40 6", OL, 4.5), line("M26 12 C26 4 34 2 40 6", "#c8a060", 2),
            line("M15 26 C17 21 21 18 25 17", "#ffffff", 3, 0.5)]
    out = {"bomb": svg_plain(base + [shape(star_points(41, 6, 6, 6, 2.5), "#ffd23a", stroke="#ff7a1a", sw=1.2)],
                             52, 56, "a bomb with its fuse lit", pivot="0.5 0.02", defs=defs)}
    hot = grad_radial("g", [(0, "#ffd0a0", 1), (0.6, "#e8542a", 1), (1, "#8a1020", 1)], 0.38, 0.35, 0.7)
    out["bomb_flash"] = svg_plain(base + [shape(star_points(41, 6, 6, 8, 3), "#ffffff", stroke="#ff7a1a", sw=1.2)],
                                  52, 56, "the bomb glowing just before it goes off", pivot="0.5 0.02", defs=hot)
    return out


def barrel():
    wood, woodl, woodd = "#b8743a", "#d89a5a", "#7a4420"
    defs = grad_linear("g", [(0, woodd, 1), (0.35, woodl, 1), (0.7, wood, 1), (1, woodd, 1)], 0, 0, 1, 0)
    body = [shape("M12 6 C4 30 4 62 12 86 L60 86 C68 62 68 30 60 6 Z", "url(#g)", sw=3),
            line("M24 8 C20 32 20 60 24 84 M36 8 L36 84 M48 8 C52 32 52 60 48 84", woodd, 1.8, 0.8),
            shape("M8 18 C26 22 46 22 64 18 L66 26 C46 30 26 30 6 26 Z", "#5a5a6a", sw=2.2),
            shape("M6 66 C26 70 46 70 66 66 L64 74 C46 78 26 78 8 74 Z", "#5a5a6a", sw=2.2),
            ellipse(36, 7, 24, 5, woodl, sw=2.6)]
    out = {"barrel": svg_plain(body, 72, 90, "a wooden barrel that breaks", pivot="0.5 0.03", defs=defs)}
    pieces = [
        ("M4 4 C0 20 0 40 4 56 L14 56 C12 40 12 20 14 4 Z", 18, 60),
        ("M3 3 L15 3 L15 50 L3 50 Z", 18, 54),
        ("M4 2 C8 18 8 34 4 48 L14 48 C18 34 18 18 14 2 Z", 22, 52),
        ("M3 10 C10 2 40 2 47 10 C40 16 10 16 3 10 Z", 50, 20),
    ]
    for i, (d, w, h) in enumerate(pieces, 1):
        parts = [shape(d, wood if i < 4 else woodl, sw=2.6)]
        if i < 4:
            parts.append(shape(f"M1 {h * 0.3} L{w - 1} {h * 0.3} L{w - 1} {h * 0.3 + 6} L1 {h * 0.3 + 6} Z", "#5a5a6a", sw=1.8))
        out[f"barrel_piece_{i}"] = svg_plain(parts, w, h, f"barrel fragment {i}", pivot="0.5 0.5")
    return out


def props():
    out = {}
    # street lamp, 3.2 units tall
    defs = grad_radial("g", [(0, "#fff6c0", 0.9), (1, "#ffd23a", 0)])
    out["lamp"] = svg_plain([
        ellipse(60, 40, 56, 38, "url(#g)", stroke=None),
        shape("M22 312 L38 312 L36 300 L24 300 Z", "#2a3040", sw=3),
        shape("M26 300 L34 300 L33 60 L27 60 Z", "#3a4254", sw=3),
        line("M30 62 C30 30 44 22 64 26", OL, 9), line("M30 62 C30 30 44 22 64 26", "#3a4254", 4),
        shape("M50 26 L80 26 L88 40 L42 40 Z", "#2a3040", sw=3),
        shape("M48 40 L82 40 C80 48 50 48 48 40 Z", "#fff6c0", sw=2.5),
        shape("M18 318 L42 318 L42 312 L18 312 Z", "#2a3040", sw=3)], 120, 320,
        "street lamp", pivot="0.25 0")
    # bench, seen from the front-side
    out["bench"] = svg_plain([
        shape("M16 44 L22 44 L22 70 L16 70 Z M138 44 L144 44 L144 70 L138 70 Z", "#2a3040", sw=2.5),
        shape("M8 10 L152 10 L152 20 L8 20 Z", "#b8743a", sw=2.6),
        shape("M8 24 L152 24 L152 34 L8 34 Z", "#b8743a", sw=2.6),
        shape("M4 40 L156 40 L158 50 L2 50 Z", "#d89a5a", sw=2.6),
        shape("M20 6 L26 6 L26 44 L20 44 Z M134 6 L140 6 L140 44 L134 44 Z", "#2a3040", sw=2.5)], 160, 72,
        "street bench", pivot="0.5 0.03")
    # trash bin
    defs2 = grad_linear("g", [(0, "#3a6a4a", 1), (0.4, "#6aa07a", 1), (1, "#2a4a34", 1)], 0, 0, 1, 0)
    out["trash_bin"] = svg_plain([
        shape("M10 22 L54 22 L50 88 L14 88 Z", "url(#g)", sw=3),
        line("M22 30 L24 82 M32 30 L32 82 M42 30 L40 82", "#2a4a34", 2),
        shape("M4 14 C14 6 50 6 60 14 L60 22 L4 22 Z", "#4a8a5e", sw=3),
        shape("M26 6 C26 2 38 2 38 6 L34 8 L30 8 Z", "#2a4a34", sw=2.2),
        shape("M48 12 C54 2 62 6 58 12 Z", "#e8e0c8", sw=1.8)], 64, 92, "trash bin", pivot="0.5 0.02", defs=defs2)
    # wooden fence segment, tiles side by side (2.4 units wide)
    posts = []
    for i in range(8):
        x = 6 + i * 30
        posts.append(shape(f"M{x} 20 L{x + 11} 8 L{x + 22} 20 L{x + 22} 116 L{x} 116 Z", "#a86a3a" if i % 2 else "#b8784a", sw=2.6))
    out["fence"] = svg_plain([
        shape("M0 36 L240 36 L240 48 L0 48 Z", "#7a4a28", sw=2.6),
        shape("M0 86 L240 86 L240 98 L0 98 Z", "#7a4a28", sw=2.6)] + posts +
        [line("M12 40 L12 110 M192 50 L190 108", "#6a3a20", 1.4, 0.6)], 240, 120,
        "wooden fence segment (tiles horizontally)", pivot="0.5 0.03")
    return out


def build():
    write("Sprites/Effects/shadow.svg", shadow())
    for group in (sparks(), explosion(), skills(), appear()):
        for name, text in group.items():
            write(f"Sprites/Effects/{name}.svg", text)
    for group in (coin(), bomb(), barrel(), props()):
        for name, text in group.items():
            write(f"Sprites/Items/{name}.svg", text)
    for kind in range(3001, 3007):
        write(f"Sprites/Items/Potions/{kind}.svg", potion(kind))
