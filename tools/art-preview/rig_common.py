"""Shared helpers for authoring the game's SVG art (run make_art.py to rewrite the files)."""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "Resources"))
SPRITES = os.path.join(ROOT, "Sprites")

OL = "#1b1424"  # outline colour of every character part
SW = 2.6        # outline width in source pixels (about 4 px on a 720p screen)


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg_local(body, bbox, comment="", ppu=100, defs=""):
    """An SVG whose pivot is the local origin (0, 0); `bbox` = (minx, miny, maxx, maxy) in local
    pixels, y down. The pivot is written as a fraction of the size from the bottom left."""
    minx, miny, maxx, maxy = bbox
    w, h = maxx - minx, maxy - miny
    px, py = (0 - minx) / w, (maxy - 0) / h
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
           f'viewBox="0 0 {fmt(w)} {fmt(h)}" data-ppu="{ppu}" data-pivot="{px:.4f} {py:.4f}">']
    if comment:
        out.append(f"  <!-- {comment} -->")
    if defs:
        out.append(f"  <defs>{defs}</defs>")
    out.append(f'  <g transform="translate({fmt(-minx)} {fmt(-miny)})">')
    out.extend("    " + line for line in body)
    out.append("  </g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def svg_plain(body, w, h, comment="", pivot=None, border=None, ppu=100, defs=""):
    attrs = f'width="{fmt(w)}" height="{fmt(h)}" viewBox="0 0 {fmt(w)} {fmt(h)}" data-ppu="{ppu}"'
    if pivot:
        attrs += f' data-pivot="{pivot}"'
    if border:
        attrs += f' data-border="{border}"'
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" {attrs}>']
    if comment:
        out.append(f"  <!-- {comment} -->")
    if defs:
        out.append(f"  <defs>{defs}</defs>")
    out.extend("  " + line for line in body)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def shape(d, fill, stroke=OL, sw=SW, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "") + "/>"


def line(d, colour, sw, opacity=None):
    s = (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{fmt(sw)}" '
         f'stroke-linecap="round" stroke-linejoin="round"')
    if opacity is not None:
        s += f' stroke-opacity="{fmt(opacity)}"'
    return s + "/>"


def capsule(r1, length, r2, dx=0.0):
    """Outline of a limb from a joint circle of radius r1 at (0, 0) down to one of r2 at (dx, length)."""
    return (f"M{fmt(-r1)} 0 A{fmt(r1)} {fmt(r1)} 0 0 1 {fmt(r1)} 0 "
            f"L{fmt(dx + r2)} {fmt(length)} A{fmt(r2)} {fmt(r2)} 0 0 1 {fmt(dx - r2)} {fmt(length)} Z")


def ellipse(cx, cy, rx, ry, fill, stroke=OL, sw=SW, extra=""):
    s = f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{fmt(sw)}"'
    return s + (" " + extra if extra else "") + "/>"
