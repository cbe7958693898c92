#!/usr/bin/env python3
"""Draws small mission props that carry meaning: the cola crates (colour *and* symbol), and the
trash can of the garbage truck.

    python3 tools/art/props.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402


def crate(color, symbol):
    """A 0.9 x 0.7 crate with four bottle tops and a big symbol on the front; ground at y 0."""
    s = Sprite()
    for i in range(4):
        x = -0.3 + i * 0.2
        s.rect(x - 0.06, 0.55, x + 0.06, 0.85, shade(color, 1.35), r=0.04, sw=DETAIL)
        s.rect(x - 0.07, 0.82, x + 0.07, 0.88, P["grey"], r=0.02, sw=DETAIL)
    s.rect(-0.45, 0, 0.45, 0.7, color, r=0.1)
    s.rect(-0.35, 0.55, 0.35, 0.62, shade(color, 0.7), r=0.03, stroke=None)
    cx, cy, r = 0.0, 0.28, 0.19
    if symbol == "circle":
        s.circle(cx, cy, r, P["white"], stroke=shade(color, 0.55))
    elif symbol == "triangle":
        s.poly([(cx - r * 1.1, cy - r * 0.85), (cx + r * 1.1, cy - r * 0.85), (cx, cy + r * 1.05)], P["white"],
               r=0.04, stroke=shade(color, 0.55))
    else:
        s.rect(cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9, P["white"], r=0.04, stroke=shade(color, 0.55))
    return s


def trash_can():
    s = Sprite()
    s.rect(-0.35, 0, 0.35, 0.85, P["green"], r=0.08)
    for x in (-0.18, 0.0, 0.18):
        s.rect(x - 0.03, 0.12, x + 0.03, 0.72, shade(P["green"], 0.75), r=0.02, stroke=None)
    s.rect(-0.4, 0.82, 0.4, 0.96, shade(P["green"], 0.85), r=0.06)
    s.rect(-0.1, 0.95, 0.1, 1.02, P["dark"], r=0.03)
    s.circle(-0.25, 0.0, 0.07, P["dark"], stroke=None)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props")
    for name, color, symbol in (("red", P["red"], "circle"), ("green", P["green"], "triangle"), ("blue", P["blue"], "square")):
        crate(color, symbol).save(os.path.join(d, "cola_crate_%s.svg" % name))
    trash_can().save(os.path.join(d, "trash_can.svg"))
    print("props: written")


if __name__ == "__main__":
    main()
