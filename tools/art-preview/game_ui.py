"""Battle HUD, skill icons, bars and results art (UI pixels: 1 source px = 1 px of the 1280x720 canvas)."""
import math

from rig_common import OL, fmt, write, svg_plain, shape, line, ellipse
from effects_items import grad_linear, grad_radial, star_points

INK = "#14101c"


def round_button(size, c_light, c_mid, c_dark, icon, comment):
    r = size / 2
    defs = grad_radial("g", [(0, c_light, 1), (0.7, c_mid, 1), (1, c_dark, 1)], 0.42, 0.35, 0.7)
    body = [ellipse(r, r + 3, r - 4, r - 4, "#000000", stroke=None, extra='fill-opacity="0.35"'),
            ellipse(r, r, r - 5, r - 5, "url(#g)", stroke=INK, sw=4),
            ellipse(r, r, r - 11, r - 11, "none", stroke="#ffffff", sw=2, extra='stroke-opacity="0.35"'),
            shape(f"M{fmt(r * 0.45)} {fmt(r * 0.55)} C{fmt(r * 0.7)} {fmt(r * 0.25)} {fmt(r * 1.3)} {fmt(r * 0.25)} "
                  f"{fmt(r * 1.55)} {fmt(r * 0.55)} C{fmt(r * 1.3)} {fmt(r * 0.42)} {fmt(r * 0.7)} {fmt(r * 0.42)} "
                  f"{fmt(r * 0.45)} {fmt(r * 0.55)} Z", "#ffffff", stroke=None, extra='fill-opacity="0.35"')]
    body.extend(icon)
    return svg_plain(body, size, size, comment, pivot="0.5 0.5", defs=defs)


def fist_icon(cx, cy, k):
    X = lambda x: fmt(cx + x * k)
    Y = lambda y: fmt(cy + y * k)
    return [shape(f"M{X(-22)} {Y(-14)} C{X(-22)} {Y(-24)} {X(-12)} {Y(-26)} {X(-4)} {Y(-24)} L{X(16)} {Y(-22)} "
                  f"C{X(26)} {Y(-20)} {X(28)} {Y(-8)} {X(26)} {Y(4)} C{X(24)} {Y(16)} {X(16)} {Y(22)} {X(4)} {Y(22)} "
                  f"L{X(-10)} {Y(22)} C{X(-20)} {Y(22)} {X(-24)} {Y(14)} {X(-24)} {Y(4)} Z", "#fbf6ee", stroke=INK, sw=4),
            line(f"M{X(6)} {Y(-22)} L{X(8)} {Y(-6)} M{X(-6)} {Y(-23)} L{X(-4)} {Y(-6)} M{X(-16)} {Y(-20)} L{X(-16)} {Y(-6)}",
                 INK, 3),
            shape(f"M{X(-24)} {Y(-4)} C{X(-12)} {Y(-8)} {X(4)} {Y(-6)} {X(12)} {Y(2)} C{X(8)} {Y(8)} {X(-10)} {Y(8)} "
                  f"{X(-24)} {Y(6)} Z", "#e8dcc8", stroke=INK, sw=3),
            line(f"M{X(-36)} {Y(-12)} L{X(-30)} {Y(-12)} M{X(-38)} {Y(0)} L{X(-30)} {Y(0)} M{X(-36)} {Y(12)} L{X(-30)} {Y(12)}",
                 "#ffffff", 4)]


def dodge_icon(cx, cy, k):
    X = lambda x: fmt(cx + x * k)
    Y = lambda y: fmt(cy + y * k)
    arrow = (f"M{X(-20)} {Y(-8)} L{X(4)} {Y(-8)} L{X(4)} {Y(-20)} L{X(26)} {Y(0)} L{X(4)} {Y(20)} L{X(4)} {Y(8)} "
             f"L{X(-20)} {Y(8)} Z")
    return [shape(arrow, "#fbf6ee", stroke=INK, sw=4),
            line(f"M{X(-34)} {Y(-14)} L{X(-26)} {Y(-14)} M{X(-38)} {Y(0)} L{X(-26)} {Y(0)} M{X(-34)} {Y(14)} L{X(-26)} {Y(14)}",
                 "#ffffff", 4)]


def skill_icon(kind):
    size = 100
    c = 50
    if kind == 2001:   # Whirl Kick: the green wind blade
        defs = grad_radial("g", [(0, "#8af5c0", 1), (1, "#0e6a46", 1)], 0.45, 0.4, 0.7)
        art = []
        for i in range(4):
            art.append(f'<g transform="rotate({i * 90} 50 50)">' +
                       shape("M50 50 C53 34 66 18 88 24 C72 26 62 36 58 54 Z", "#dffff0", stroke="#0e4a32", sw=2.5)
                       + "</g>")
        art.append(ellipse(c, c, 8, 8, "#ffffff", stroke="#0e4a32", sw=2.5))
        rim = "#2ad08a"
    elif kind == 2002:  # Shock Palm: an open palm over a shock ring
        defs = grad_radial("g", [(0, "#9ad8ff", 1), (1, "#123a8a", 1)], 0.45, 0.4, 0.7)
        art = [ellipse(c, 70, 36, 10, "none", stroke="#bff0ff", sw=4),
               ellipse(c, 70, 22, 6, "none", stroke="#ffffff", sw=3),
               shape("M36 66 L34 34 C34 30 40 30 40 34 L41 48 L41 24 C41 20 47 20 47 24 L47 46 L48 20 C48 16 54 16 54 20 "
                     "L54 46 L56 26 C56 22 62 22 62 26 L61 52 L68 42 C70 38 76 40 74 45 L64 64 C60 70 42 72 36 66 Z",
                     "#fbe2c8", stroke=INK, sw=2.8),
               line("M20 40 L28 44 M80 40 L72 44 M50 8 L50 14", "#ffffff", 3)]
        rim = "#4aa8ff"
    else:               # Dragon Fist: a fist in a fire wave
        defs = grad_radial("g", [(0, "#ffd23a", 1), (1, "#a81a10", 1)], 0.45, 0.4, 0.7)
        art = [shape("M14 50 C30 24 60 14 88 20 C74 30 70 40 72 50 C70 60 74 70 88 80 C60 86 30 76 14 50 Z",
                     "#ff9a1a", stroke="#8a1a10", sw=2.5),
               shape("M30 50 C42 34 62 28 80 32 C72 40 70 46 70 50 C70 54 72 60 80 68 C62 72 42 66 30 50 Z",
                     "#ffe27a", stroke=None)]
        art += fist_icon(54, 50, 0.62)[:3]
        rim = "#ff7a1a"
    body = [ellipse(c, c, 46, 46, "url(#g)", stroke=INK, sw=4)] + art + \
           [ellipse(c, c, 46, 46, "none", stroke=rim, sw=2.5), ellipse(c, c, 48, 48, "none", stroke=INK, sw=2.5)]
    names = {2001: "Whirl Kick", 2002: "Shock Palm", 2003: "Dragon Fist"}
    return svg_plain(body, size, size, f"skill icon {kind}: {names[kind]}", pivot="0.5 0.5", defs=defs)


def skill_null():
    body = [ellipse(50, 50, 46, 46, "#2a2838", stroke=INK, sw=4),
            ellipse(50, 50, 38, 38, "none", stroke="#4a4860", sw=3),
            line("M40 50 L60 50 M50 40 L50 60", "#4a4860", 4)]
    return svg_plain(body, 100, 100, "an empty skill slot", pivot="0.5 0.5")


def skill_mask():
    return svg_plain([ellipse(50, 50, 48, 48, "#000000", stroke=None, extra='fill-opacity="0.6"')], 100, 100,
                     "cooldown cover of a skill button (drawn as a radial fill)", pivot="0.5 0.5")


def coin_icon():
    defs = grad_linear("g", [(0, "#fff09a", 1), (0.5, "#f4c430", 1), (1, "#c8861a", 1)], 0, 0, 1, 1)
    body = [ellipse(24, 24, 20, 20, "url(#g)", stroke=INK, sw=3.5),
            ellipse(24, 24, 13.5, 13.5, "none", stroke="#b0701a", sw=2),
            shape(star_points(24, 24, 5, 9.5, 4, -math.pi / 2), "#fff6c0", stroke="#b0701a", sw=1.4),
            line("M12 14 C14 10 18 7 23 7", "#ffffff", 2.6, 0.8)]
    return svg_plain(body, 48, 48, "coin counter icon", pivot="0.5 0.5", defs=defs)


def bar_frame(w, h, accent, comment, border):
    r = h / 2
    body = [f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r - 2}" fill="{INK}"/>',
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{r - 6}" fill="#2e2a3c"/>',
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r - 2}" fill="none" stroke="{accent}" stroke-width="2.5"/>',
            f'<rect x="8" y="4.5" width="{w - 16}" height="2" rx="1" fill="#ffffff" fill-opacity="0.3"/>']
    return svg_plain(body, w, h, comment, border=border, pivot="0.5 0.5")


def bar_fill(w, h, top, mid, bottom, comment):
    defs = grad_linear("g", [(0, top, 1), (0.5, mid, 1), (1, bottom, 1)])
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" rx="{h / 2 - 1}" fill="url(#g)"/>',
            f'<rect x="3" y="2" width="{w - 6}" height="{h * 0.25}" rx="{h * 0.12}" fill="#ffffff" fill-opacity="0.45"/>']
    return svg_plain(body, w, h, comment, pivot="0 0.5", defs=defs)


def boss_frame():
    w, h = 600, 72
    body = [shape("M36 10 L588 10 C594 10 598 14 598 20 L598 44 C598 50 594 54 588 54 L36 54 Z", INK, stroke=None),
            shape("M66 18 L586 18 L586 46 L66 46 Z", "#2e2a3c", stroke=None),
            shape("M36 10 L588 10 C594 10 598 14 598 20 L598 44 C598 50 594 54 588 54 L36 54 Z", "none",
                  stroke="#d8352a", sw=3),
            # the portrait socket at the left
            ellipse(36, 36, 34, 34, INK, stroke="#f4c430", sw=4),
            shape("M10 14 L2 2 L20 8 Z M62 14 L70 2 L52 8 Z", "#f4c430", stroke=INK, sw=2.5),
            shape("M560 10 L572 0 L580 10 Z M540 10 L550 2 L556 10 Z", "#d8352a", stroke=INK, sw=2)]
    return svg_plain(body, w, h, "boss health bar frame; the portrait (64x64) sits in the round socket at 4..68 x",
                     border="72 18 16 18", pivot="0.5 0.5")


def pause_button():
    body = [f'<rect x="4" y="4" width="72" height="72" rx="18" fill="#2e2a3c" stroke="{INK}" stroke-width="4"/>',
            f'<rect x="8" y="8" width="64" height="64" rx="14" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2"/>',
            f'<rect x="24" y="22" width="11" height="36" rx="3" fill="#fbf6ee" stroke="{INK}" stroke-width="2.5"/>',
            f'<rect x="45" y="22" width="11" height="36" rx="3" fill="#fbf6ee" stroke="{INK}" stroke-width="2.5"/>']
    return svg_plain(body, 80, 80, "pause button", pivot="0.5 0.5")


def knapsack_button():
    body = [f'<rect x="4" y="4" width="88" height="88" rx="22" fill="#2e2a3c" stroke="{INK}" stroke-width="4"/>',
            line("M36 30 C36 14 60 14 60 30", INK, 8), line("M36 30 C36 14 60 14 60 30", "#8a5a2a", 4),
            shape("M22 40 C22 30 30 26 48 26 C66 26 74 30 74 40 L74 74 C74 80 70 82 64 82 L32 82 C26 82 22 80 22 74 Z",
                  "#c8843a", stroke=INK, sw=3.5),
            shape("M28 46 L68 46 L68 58 C68 62 66 64 62 64 L34 64 C30 64 28 62 28 58 Z", "#a86a2a", stroke=INK, sw=3),
            f'<rect x="43" y="54" width="10" height="12" rx="2" fill="#f4c430" stroke="{INK}" stroke-width="2.5"/>',
            line("M28 70 L68 70", "#a86a2a", 3)]
    return svg_plain(body, 96, 96, "knapsack (shop and pack) button", pivot="0.5 0.5")


def lock():
    defs = grad_linear("g", [(0, "#ffe27a", 1), (1, "#c8861a", 1)])
    body = [line("M18 38 L18 24 C18 6 46 6 46 24 L46 38", INK, 12), line("M18 38 L18 24 C18 6 46 6 46 24 L46 38", "#b8bccc", 6),
            f'<rect x="6" y="34" width="52" height="42" rx="8" fill="url(#g)" stroke="{INK}" stroke-width="4"/>',
            shape("M32 46 C36 46 38 49 38 52 C38 55 36 56 35 57 L36 66 L28 66 L29 57 C28 56 26 55 26 52 C26 49 28 46 32 46 Z",
                  INK, stroke=None)]
    return svg_plain(body, 64, 80, "level-select lock", pivot="0.5 0.5", defs=defs)


LETTERS = {
    "S": "M80 38 C72 26 44 26 42 42 C40 58 80 54 80 74 C80 94 46 96 38 82",
    "A": "M36 92 L60 28 L84 92 M45 72 L75 72",
    "B": "M42 92 L42 28 L62 28 C80 28 80 58 62 58 L42 58 M62 58 C84 58 84 92 62 92 L42 92",
    "C": "M82 40 C74 24 38 24 38 60 C38 96 74 96 82 80",
    "D": "M42 28 L42 92 L56 92 C88 92 88 28 56 28 Z",
}
GRADE_COLOURS = {"S": ("#ffe27a", "#e0a020", "#fff6c0"), "A": ("#ff7a6a", "#c8201a", "#ffd0c8"),
                 "B": ("#7ac8ff", "#1a5ac8", "#d0ecff"), "C": ("#8ae07a", "#2a8a2a", "#d8f8d0"),
                 "D": ("#b8b8c8", "#5a5a6a", "#e8e8f0")}


def grade(letter):
    light, dark, pale = GRADE_COLOURS[letter]
    defs = grad_radial("g", [(0, light, 1), (1, dark, 1)], 0.4, 0.35, 0.75)
    d = LETTERS[letter]
    body = [shape(star_points(60, 60, 12, 58, 50, 0), dark, stroke=INK, sw=3.5) if letter == "S" else
            ellipse(60, 60, 54, 54, dark, stroke=INK, sw=4),
            ellipse(60, 60, 46, 46, "url(#g)", stroke=INK, sw=3),
            line(d, INK, 20), line(d, pale, 11), line(d, "#ffffff", 4, 0.6)]
    return svg_plain(body, 120, 120, f"grade badge {letter}", pivot="0.5 0.5", defs=defs)


def star(filled):
    d = star_points(32, 34, 5, 30, 13, -math.pi / 2)
    if filled:
        defs = grad_linear("g", [(0, "#fff09a", 1), (1, "#e0a020", 1)])
        body = [shape(d, "url(#g)", stroke=INK, sw=4), shape(star_points(32, 34, 5, 16, 7, -math.pi / 2), "#fff6c0",
                                                                stroke=None, extra='fill-opacity="0.7"')]
        return svg_plain(body, 64, 64, "results star", pivot="0.5 0.5", defs=defs)
    return svg_plain([shape(d, "#3a3848", stroke=INK, sw=4)], 64, 64, "results star, not earned", pivot="0.5 0.5")


def stamp():
    teeth = star_points(100, 100, 28, 96, 88, 0)
    body = [shape(teeth, "#c8201a", stroke=None, extra='fill-opacity="0.9"'),
            ellipse(100, 100, 80, 80, "#fbf0e0", stroke=None),
            ellipse(100, 100, 74, 74, "none", stroke="#c8201a", sw=5),
            ellipse(100, 100, 64, 64, "none", stroke="#c8201a", sw=2)]
    for a in (-2.4, -0.74):
        body.append(shape(star_points(100 + 70 * math.cos(a), 100 - 70 * math.sin(a), 5, 7, 3, -math.pi / 2),
                          "#c8201a", stroke=None))
    return svg_plain(body, 200, 200, "results stamp: the grade badge is stamped on it", pivot="0.5 0.5")


def build():
    write("Sprites/Game/btn_attack.svg", round_button(160, "#ff9a7a", "#e8262b", "#8a1020", fist_icon(82, 80, 1.25),
                                                      "attack button"))
    write("Sprites/Game/btn_dodge.svg", round_button(112, "#9ad8ff", "#2a7aff", "#123a8a", dodge_icon(58, 56, 0.95),
                                                     "dodge button"))
    for kind in (2001, 2002, 2003):
        write(f"Sprites/Game/Skills/{kind}.svg", skill_icon(kind))
    write("Sprites/Game/Skills/null.svg", skill_null())
    write("Sprites/Game/skill_mask.svg", skill_mask())
    write("Sprites/Game/coin_icon.svg", coin_icon())
    write("Sprites/Game/hp_frame.svg", bar_frame(320, 36, "#e8262b", "health bar frame (nine slices)", "18 18 18 18"))
    write("Sprites/Game/mp_frame.svg", bar_frame(320, 28, "#2a7aff", "mana bar frame (nine slices)", "14 14 14 14"))
    write("Sprites/Game/hp_fill.svg", bar_fill(300, 20, "#ff8a7a", "#e8262b", "#8a1020", "health bar fill"))
    write("Sprites/Game/mp_fill.svg", bar_fill(300, 14, "#8ac8ff", "#2a7aff", "#123a8a", "mana bar fill"))
    write("Sprites/Game/boss_frame.svg", boss_frame())
    write("Sprites/Game/boss_fill.svg", bar_fill(520, 28, "#ff6a4a", "#c8201a", "#6a0a10", "boss health fill"))
    write("Sprites/Game/boss_trail.svg", bar_fill(520, 28, "#fff6c0", "#ffd23a", "#c8861a", "boss damage trail"))
    write("Sprites/Game/enemy_fill.svg", bar_fill(80, 10, "#ff8a7a", "#e8262b", "#8a1020", "small enemy bar fill"))
    write("Sprites/Game/enemy_frame.svg", bar_frame(88, 18, "#14101c", "small enemy bar frame (nine slices)", "8 8 8 8"))
    write("Sprites/Game/btn_pause.svg", pause_button())
    write("Sprites/Game/btn_knapsack.svg", knapsack_button())
    write("Sprites/Game/lock.svg", lock())
    for letter in "SABCD":
        write(f"Sprites/Game/Grades/{letter}.svg", grade(letter))
    write("Sprites/Game/star.svg", star(True))
    write("Sprites/Game/star_empty.svg", star(False))
    write("Sprites/Game/stamp.svg", stamp())
