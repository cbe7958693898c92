#!/usr/bin/env python3
"""Draws the chase levels' props: the bank the coyote robs, his money bag and the handcuffs, the
garbage he throws, his getaway car (body and wheel) and the police car's roof-light glows.
Each picture's ground point (or middle) is printed with its pivot for the scene code.

    python3 tools/art/chase.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402


def bank():
    """A small town bank, 5.6 wide and 4.6 tall, ground at y 0: steps, four columns, a pediment
    with a big gold coin, a dark door in the middle."""
    s = Sprite()
    s.rect(-2.8, 0, 2.8, 0.35, P["grey"], r=0.08)
    s.rect(-2.5, 0.3, 2.5, 3.2, P["cream"], r=0.12)
    s.rect(-0.55, 0.3, 0.55, 2.0, P["brown"], r=0.12)
    s.rect(-0.45, 0.4, -0.03, 1.9, shade(P["brown"], 0.85), r=0.06, stroke=None)
    s.rect(0.03, 0.4, 0.45, 1.9, shade(P["brown"], 0.85), r=0.06, stroke=None)
    for x in (-2.1, -1.2, 1.2, 2.1):
        s.rect(x - 0.2, 0.35, x + 0.2, 3.1, P["white"], r=0.06)
        s.rect(x - 0.28, 2.95, x + 0.28, 3.15, P["grey"], r=0.04, sw=DETAIL)
        s.rect(x - 0.28, 0.35, x + 0.28, 0.55, P["grey"], r=0.04, sw=DETAIL)
    s.rect(-2.7, 3.15, 2.7, 3.45, P["grey"], r=0.06)
    s.poly([(-2.7, 3.4), (2.7, 3.4), (0, 4.6)], P["blue"], r=0.1)
    s.circle(0, 3.85, 0.38, "#FFC83D")
    s.circle(0, 3.85, 0.25, shade("#FFC83D", 1.25), stroke=shade("#FFC83D", 0.62), sw=DETAIL)
    for x in (-1.65, 1.65):  # windows
        s.rect(x - 0.22, 1.2, x + 0.22, 2.3, P["glass"], r=0.08)
    return s


def money_bag():
    s = Sprite()
    s.poly([(-0.5, -0.45), (0.5, -0.45), (0.42, 0.15), (0.16, 0.38), (-0.16, 0.38), (-0.42, 0.15)], P["tan"], r=0.22)
    s.poly([(-0.2, 0.35), (0.2, 0.35), (0.28, 0.58), (-0.28, 0.58)], P["tan"], r=0.06)
    s.rect(-0.22, 0.3, 0.22, 0.42, P["brown"], r=0.05, sw=DETAIL)
    s.circle(0, -0.08, 0.22, "#FFC83D", sw=DETAIL)
    s.circle(0, -0.08, 0.13, shade("#FFC83D", 1.25), stroke=None)
    return s


def handcuffs():
    s = Sprite()
    for x in (-0.32, 0.32):
        s.circle(x, 0, 0.27, P["steel"])
        s.circle(x, 0, 0.16, "#FFFFFF", stroke=shade(P["steel"], 0.62), sw=DETAIL, opacity=0.0)
    s.line([(-0.08, 0.02), (0.08, 0.02)], P["steel"], 0.09)
    # The rings' holes: drawn as light discs so the cuffs read as rings on any background.
    for x in (-0.32, 0.32):
        s.circle(x, 0, 0.15, P["cream"], stroke=shade(P["steel"], 0.62), sw=DETAIL)
        s.ellipse(x - 0.12, 0.12, 0.06, 0.03, "#FFFFFF", stroke=None, opacity=0.6)
    return s


def garbage_can():
    """A dented can lying on its side, ground at y 0."""
    s = Sprite()
    s.rect(-0.45, 0, 0.45, 0.6, P["grey"], r=0.12)
    for x in (-0.2, 0.05, 0.3):
        s.line([(x, 0.08), (x, 0.52)], shade(P["grey"], 0.8), 0.03)
    s.ellipse(-0.47, 0.3, 0.1, 0.3, P["steel"])
    return s


def banana():
    """A big banana peel, ground at y 0."""
    s = Sprite()
    s.poly([(-0.5, 0.05), (-0.15, 0.0), (0.15, 0.0), (0.5, 0.05), (0.35, 0.18), (0.0, 0.22), (-0.35, 0.18)],
           P["yellow"], r=0.08)
    for side in (-1, 1):
        s.poly([(side * 0.05, 0.18), (side * 0.45, 0.55), (side * 0.3, 0.62), (side * 0.02, 0.3)], P["yellow"], r=0.06)
    s.poly([(-0.06, 0.18), (0.06, 0.18), (0.04, 0.6), (-0.04, 0.6)], shade(P["yellow"], 0.85), r=0.03)
    s.circle(0, 0.62, 0.05, P["brown"], sw=DETAIL)
    return s


def box():
    """A squashed cardboard box, ground at y 0."""
    s = Sprite()
    s.rect(-0.45, 0, 0.45, 0.55, P["tan"], r=0.08)
    s.poly([(-0.45, 0.5), (-0.05, 0.55), (-0.3, 0.78)], shade(P["tan"], 0.9), r=0.04)
    s.poly([(0.45, 0.5), (0.05, 0.55), (0.32, 0.74)], shade(P["tan"], 0.9), r=0.04)
    s.rect(-0.08, 0.05, 0.08, 0.5, shade(P["tan"], 0.8), r=0.02, stroke=None)
    return s


def coyote_car():
    """The getaway car: an old purple coupe with a big exhaust, 4.3 long; the wheel axles at y 0."""
    s = Sprite()
    body = P["purple"]
    s.rect(-2.15, 0.15, 2.15, 1.0, body, r=0.28)
    # The cabin's frame only: the driver shows through the windows (coyote_glass.svg over them).
    s.poly([(-1.3, 0.95), (-1.12, 1.4), (-0.95, 1.0)], body, r=0.05)
    s.poly([(-1.12, 1.4), (-1.0, 1.65), (0.6, 1.65), (0.72, 1.45), (0.55, 1.5), (-0.75, 1.5)], body, r=0.08)
    s.rect(-0.22, 1.0, 0.0, 1.6, body, r=0.04)
    s.poly([(0.72, 1.45), (1.1, 0.95), (0.85, 1.0), (0.55, 1.5)], body, r=0.05)
    s.rect(-2.2, 0.15, -1.8, 0.45, P["grey"], r=0.08, sw=DETAIL)
    s.rect(1.8, 0.15, 2.2, 0.45, P["grey"], r=0.08, sw=DETAIL)
    s.rect(1.85, 0.6, 2.12, 0.85, P["yellow"], r=0.08, sw=DETAIL)
    s.rect(-2.12, 0.6, -1.92, 0.85, P["red"], r=0.06, sw=DETAIL)
    s.rect(-2.45, 0.18, -2.1, 0.32, P["steel"], r=0.05, sw=DETAIL)
    s.line([(-1.6, 0.55), (1.5, 0.55)], shade(body, 1.35), 0.06, opacity=0.6)
    for x in (-1.3, 1.3):
        s.circle(x, 0.05, 0.62, shade(body, 0.7), stroke=None)
    return s


def coyote_glass():
    s = Sprite()
    s.poly([(-0.95, 1.0), (-0.75, 1.5), (-0.22, 1.5), (-0.22, 1.0)], P["glass"], r=0.08, sw=DETAIL)
    s.poly([(0.0, 1.0), (0.0, 1.5), (0.55, 1.5), (0.85, 1.0)], P["glass"], r=0.08, sw=DETAIL)
    return s


def wheel():
    s = Sprite()
    s.circle(0, 0, 0.5, P["dark"])
    s.circle(0, 0, 0.27, P["grey"], sw=DETAIL)
    for i in range(5):
        import math
        a = math.radians(90 + i * 72)
        s.circle(0.15 * math.cos(a), 0.15 * math.sin(a), 0.04, P["steel"], stroke=None)
    return s


def barrier():
    """A road barrier on two feet, 1.3 wide and 0.95 tall, ground at y 0: red and white stripes
    (a pattern, not only a colour) and a yellow lamp on top."""
    s = Sprite()
    for x in (-0.5, 0.5):
        s.rect(x - 0.07, 0, x + 0.07, 0.75, P["grey"], r=0.03, sw=DETAIL)
        s.rect(x - 0.2, 0, x + 0.2, 0.08, P["steel"], r=0.03, sw=DETAIL)
    s.rect(-0.65, 0.4, 0.65, 0.75, P["white"], r=0.08)
    for i in range(4):
        x = -0.55 + i * 0.33
        s.poly([(x, 0.42), (x + 0.16, 0.42), (x + 0.3, 0.73), (x + 0.14, 0.73)], P["red"], r=0.02, stroke=None)
    s.rect(-0.65, 0.4, 0.65, 0.75, P["white"], r=0.08, opacity=0.0)
    s.circle(0, 0.85, 0.1, P["yellow"], sw=DETAIL)
    return s


def finish_line():
    """A chequered stripe across the road, 1.0 wide and 2.0 tall, from the road up the far lane."""
    s = Sprite()
    for row in range(8):
        for col in range(4):
            c = P["dark"] if (row + col) % 2 else P["white"]
            s.rect(-0.5 + col * 0.25, row * 0.25, -0.25 + col * 0.25, row * 0.25 + 0.25, c, r=0.0, stroke=None)
    return s


def glow(color, square):
    s = Sprite()
    s.circle(0, 0, 0.42, color, stroke=None, opacity=0.35)
    s.circle(0, 0, 0.26, color, stroke=None, opacity=0.6)
    if square:
        s.rect(-0.13, -0.13, 0.13, 0.13, shade(color, 1.5), r=0.03, stroke=None)
    else:
        s.circle(0, 0, 0.13, shade(color, 1.5), stroke=None)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props", "chase")
    os.makedirs(d, exist_ok=True)
    pics = {"bank.svg": bank(), "money_bag.svg": money_bag(), "handcuffs.svg": handcuffs(),
            "garbage_can.svg": garbage_can(), "garbage_banana.svg": banana(), "garbage_box.svg": box(),
            "coyote_car.svg": coyote_car(), "coyote_glass.svg": coyote_glass(), "coyote_wheel.svg": wheel(),
            "barrier.svg": barrier(), "finish_line.svg": finish_line(), "light_red.svg": glow(P["red"], False), "light_blue.svg": glow(P["blue"], True)}
    for name, s in pics.items():
        x0, y0, x1, y1 = s.save(os.path.join(d, name))
        w, h = x1 - x0, y1 - y0
        print("%-20s size %.2f x %.2f  pivot of (0, 0): (%.4f, %.4f)" % (name, w, h, -x0 / w, -y0 / h))


if __name__ == "__main__":
    main()
