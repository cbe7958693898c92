#!/usr/bin/env python3
"""Draws the double-decker's stop landmarks: six buildings a small child tells apart by shape first
and colour second (a big wheel, a clock tower, a castle, a lighthouse, a windmill, a circus tent).
Each stands on the ground at y 0, about 3.5 units tall; the same picture, small, is a passenger's
wish in its cloud. The big wheel's ring is also drawn alone (it turns at its stop).

    python3 tools/art/landmarks.py [ASSETS_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

NAMES = ["wheel", "clocktower", "castle", "lighthouse", "windmill", "circus"]
WHEEL_HUB = (0.0, 2.0)
WHEEL_R = 1.55


def wheel_ring(s=None, cx=0.0, cy=0.0):
    """The big wheel's ring: a rim, spokes and eight round cabins in four colours."""
    s = s or Sprite()
    r = WHEEL_R
    steel = shade(P["navy"], 1.0)
    for i in range(8):
        a = math.radians(i * 45.0)
        s.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], steel, 0.06)
    s.circle(cx, cy, r, "none", stroke=steel, sw=0.12)
    s.circle(cx, cy, r * 0.55, "none", stroke=steel, sw=0.06)
    colours = [P["red"], P["yellow"], P["sky"], P["green"]]
    for i in range(8):
        a = math.radians(i * 45.0 + 22.5)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        s.circle(x, y, 0.24, colours[i % 4], sw=DETAIL)
        s.circle(x, y + 0.04, 0.1, P["glass"], stroke=None)
    s.circle(cx, cy, 0.18, P["white"], stroke=shade(P["navy"], 0.7), sw=DETAIL)
    return s


def big_wheel(with_ring=True):
    s = Sprite()
    hx, hy = WHEEL_HUB
    leg = shade(P["navy"], 1.0)
    s.poly([(hx - 1.1, 0.0), (hx - 0.9, 0.0), (hx + 0.08, hy), (hx - 0.08, hy)], leg, r=0.02, sw=DETAIL)
    s.poly([(hx + 1.1, 0.0), (hx + 0.9, 0.0), (hx - 0.08, hy), (hx + 0.08, hy)], leg, r=0.02, sw=DETAIL)
    s.rect(hx - 1.35, 0.0, hx + 1.35, 0.22, P["grey"], r=0.06)
    if with_ring:
        wheel_ring(s, hx, hy)
    else:  # the ring's room, so the stand alone has the whole picture's box
        s._ext([(hx - WHEEL_R - 0.3, hy - WHEEL_R - 0.3), (hx + WHEEL_R + 0.3, hy + WHEEL_R + 0.3)])
    return s


def clock_tower():
    s = Sprite()
    s.rect(-0.6, 0.0, 0.6, 3.0, P["tan"], r=0.06)
    for y in (0.5, 1.2, 1.9):
        s.rect(-0.25, y, 0.25, y + 0.42, P["glass"], r=[0.2] if False else 0.12, sw=DETAIL)
    s.rect(-0.75, 2.9, 0.75, 3.1, shade(P["tan"], 0.8), r=0.04)
    s.rect(-0.7, 3.05, 0.7, 4.0, P["tan"], r=0.06)
    s.circle(0.0, 3.52, 0.48, P["white"], stroke=shade(P["brown"], 0.7), sw=0.05)
    for i in range(12):
        a = math.radians(i * 30)
        s.circle(0.4 * math.cos(a), 3.52 + 0.4 * math.sin(a), 0.03, P["dark"], stroke=None)
    s.line([(0.0, 3.52), (0.0, 3.86)], P["dark"], 0.06)
    s.line([(0.0, 3.52), (0.22, 3.42)], P["dark"], 0.06)
    s.poly([(-0.8, 3.95), (0.8, 3.95), (0.0, 5.1)], P["teal"], r=0.06)
    s.circle(0.0, 5.12, 0.08, P["yellow"], sw=DETAIL)
    return s


def castle():
    s = Sprite()
    grey = P["grey"]
    s.rect(-1.5, 0.0, 1.5, 2.2, grey, r=0.04)
    for x in (-1.5, -0.9, -0.3, 0.3, 0.9):
        s.rect(x, 2.15, x + 0.38, 2.5, grey, r=0.03)
    for cx in (-1.55, 1.55):  # the towers
        s.rect(cx - 0.45, 0.0, cx + 0.45, 3.0, grey, r=0.04)
        s.poly([(cx - 0.6, 2.95), (cx + 0.6, 2.95), (cx, 3.9)], P["blue"], r=0.05)
        s.rect(cx - 0.12, 1.9, cx + 0.12, 2.4, P["dark"], r=0.1, stroke=None)
    s.line([(1.55, 3.85), (1.55, 4.4)], P["dark"], 0.05)
    s.poly([(1.58, 4.4), (2.1, 4.25), (1.58, 4.1)], P["red"], r=0.03, sw=DETAIL)
    s.arch(0.0, 0.75, 0.5, 0.0, shade(P["brown"], 0.8))
    for x in (-0.35, 0.0, 0.35):
        s.line([(x, 0.02), (x, 1.18 if x == 0 else 1.05)], shade(P["brown"], 0.55), 0.04)
    s.rect(-1.0, 1.35, -0.7, 1.8, P["dark"], r=0.12, stroke=None)
    s.rect(0.7, 1.35, 1.0, 1.8, P["dark"], r=0.12, stroke=None)
    return s


def lighthouse():
    s = Sprite()
    # Tapered tower in red and white bands.
    def width(y):
        return 0.7 - 0.12 * y / 3.0
    bands = 5
    for i in range(bands):
        y0, y1 = 3.0 * i / bands, 3.0 * (i + 1) / bands
        col = P["red"] if i % 2 == 0 else P["white"]
        s.poly([(-width(y0), y0), (width(y0), y0), (width(y1), y1), (-width(y1), y1)], col, r=0.02, sw=DETAIL)
    s.rect(-0.75, 2.95, 0.75, 3.12, P["dark"], r=0.04)
    s.rect(-0.42, 3.1, 0.42, 3.75, P["yellow"], r=0.06, stroke=shade(P["dark"], 1.0), sw=0.05)
    s.poly([(-0.7, 3.5), (-1.6, 3.9), (-1.6, 3.1)], P["yellow"], r=0.02, stroke=None, sw=0, opacity=0.45)
    s.poly([(0.7, 3.5), (1.6, 3.9), (1.6, 3.1)], P["yellow"], r=0.02, stroke=None, sw=0, opacity=0.45)
    s.poly([(-0.55, 3.72), (0.55, 3.72), (0.0, 4.35)], P["red"], r=0.05)
    s.arch(0.0, 0.45, 0.22, 0.0, P["dark"])
    return s


def windmill():
    s = Sprite()
    s.poly([(-0.9, 0.0), (0.9, 0.0), (0.55, 2.6), (-0.55, 2.6)], P["cream"], r=0.05)
    s.poly([(-0.75, 2.55), (0.75, 2.55), (0.0, 3.35)], P["brown"], r=0.06)
    s.arch(0.0, 0.5, 0.28, 0.0, P["brown"])
    s.rect(-0.18, 1.4, 0.18, 1.8, P["glass"], r=0.08, sw=DETAIL)
    hub = (0.0, 2.75)
    for i in range(4):
        a = math.radians(45 + i * 90)
        ca, sa = math.cos(a), math.sin(a)
        # A sail: a long blade along the arm, a little to one side.
        pts = []
        for t, off in ((0.25, 0.0), (1.9, 0.0), (1.9, 0.42), (0.35, 0.32)):
            pts.append((hub[0] + t * ca - off * sa, hub[1] + t * sa + off * ca))
        s.poly(pts, P["white"], r=0.04, stroke=shade(P["brown"], 0.8), sw=DETAIL)
        s.line([hub, (hub[0] + 1.95 * ca, hub[1] + 1.95 * sa)], shade(P["brown"], 0.8), 0.07)
    s.circle(hub[0], hub[1], 0.14, P["brown"], sw=DETAIL)
    return s


def circus():
    s = Sprite()
    stripes = 6
    for i in range(stripes):
        x0, x1 = -1.8 + 3.6 * i / stripes, -1.8 + 3.6 * (i + 1) / stripes
        col = P["red"] if i % 2 == 0 else P["yellow"]
        s.poly([(x0, 0.0), (x1, 0.0), (x1, 1.6), (x0, 1.6)], col, r=0.02, sw=DETAIL)
    for i in range(stripes):
        x0, x1 = -1.9 + 3.8 * i / stripes, -1.9 + 3.8 * (i + 1) / stripes
        col = P["yellow"] if i % 2 == 0 else P["red"]
        s.poly([(x0, 1.55), (x1, 1.55), (0.0, 3.3)], col, r=0.02, sw=DETAIL)
    s.arch(0.0, 0.55, 0.5, 0.0, P["dark"])
    s.line([(0.0, 3.25), (0.0, 3.9)], P["dark"], 0.05)
    s.poly([(0.03, 3.9), (0.6, 3.75), (0.03, 3.6)], P["blue"], r=0.03, sw=DETAIL)
    for x in (-1.9, 1.9):
        s.circle(x, 1.55, 0.09, P["blue"], sw=DETAIL)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "landmarks")
    makers = {"wheel": big_wheel, "clocktower": clock_tower, "castle": castle, "lighthouse": lighthouse,
              "windmill": windmill, "circus": circus}
    for name in NAMES:
        makers[name]().save(os.path.join(d, name + ".svg"))
    # The wheel at its stop: the stand, and the ring that turns (its hub at the picture's centre).
    stand = big_wheel(with_ring=False)
    stand.save(os.path.join(d, "wheel_stand.svg"))
    ring = wheel_ring()
    m = WHEEL_R + 0.3
    ring.save(os.path.join(d, "wheel_ring.svg"), box=(-m, -m, m, m), margin=0.0)
    print("landmarks: written")


if __name__ == "__main__":
    main()
