"""Props of the special road tiles (bridge, tunnel, park, houses), drawn with tools/art/svgkit.py.

Run from the repository: python3 assets/road/tiles/make_props.py. Ground (the road surface) is at
y 0 in every picture; src/road/road_tiles.cpp places them on their tiles.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
from svgkit import Sprite, P, shade, DETAIL  # noqa: E402

WATER = "#46A9E8"


def bridge_back():
    """The river under the bridge and the stone piers, drawn over the ground below the road."""
    s = Sprite()
    W = 20.0
    # River bed cut into the earth below the road.
    s.poly([(0.0, -0.9), (W, -0.9), (W - 2.0, -5.5), (2.0, -5.5)], shade(P["earth"], 0.8), r=0.8)
    s.poly([(0.6, -1.3), (W - 0.6, -1.3), (W - 2.4, -5.0), (2.4, -5.0)], WATER, r=0.6)
    for i in range(6):
        y = -2.0 - i * 0.5
        x0 = 3.0 + (i % 2) * 1.5
        s.line([(x0, y), (x0 + 1.2, y)], shade(WATER, 1.45), 0.08)
        s.line([(x0 + 8.0, y - 0.2), (x0 + 9.4, y - 0.2)], shade(WATER, 1.45), 0.08)
    # Piers under the deck.
    for x in (6.5, 13.5):
        s.rect(x - 0.6, -5.2, x + 0.6, -0.8, P["grey"], r=0.2)
        for k in range(3):
            s.line([(x - 0.5, -1.6 - k * 1.2), (x + 0.5, -1.6 - k * 1.2)], shade(P["grey"], 0.8), 0.04)
    # The deck's arches between the piers.
    for x0, x1 in ((0.4, 6.0), (7.0, 13.0), (14.0, 19.6)):
        cx = (x0 + x1) / 2
        r = (x1 - x0) / 2
        pts = [(x0, -0.85)] + [(cx - r * math.cos(a), -0.85 - 0.9 * math.sin(a) * 0.9) for a in
                               [math.pi * k / 12 for k in range(13)]] + [(x1, -0.85)]
        s.line(pts, shade(P["grey"], 0.75), 0.16)
    return s


def bridge_front():
    """Railings with posts along the deck, in front of the car."""
    s = Sprite()
    W = 20.0
    for x in [0.3 + i * (W - 0.6) / 10 for i in range(11)]:
        s.rect(x - 0.1, -0.2, x + 0.1, 0.95, P["red"], r=0.05, sw=DETAIL)
    s.rect(0.0, 0.75, W, 0.95, P["red"], r=0.08)
    s.rect(0.0, 0.3, W, 0.42, shade(P["red"], 1.3), r=0.05, sw=DETAIL)
    return s


def tunnel_hill():
    """The hill the road runs through, with the dark tube behind the road."""
    s = Sprite()
    W = 30.0
    pts = [(-1.5, -1.0)]
    for i in range(25):
        x = -1.5 + (W + 3.0) * i / 24
        t = i / 24
        h = 7.0 * math.sin(math.pi * t) ** 0.6 + 0.4 * math.sin(t * 17)
        pts.append((x, max(-1.0, h)))
    pts.append((W + 1.5, -1.0))
    s.poly(pts, P["grass"], r=0.6)
    s.poly([(p[0], p[1] - 0.35) for p in pts[3:-3]] + [(W - 2, 0.5), (2, 0.5)], shade(P["grass"], 1.15), r=0.8,
           stroke=None, opacity=0.5)
    rnd = random.Random(5)
    for _ in range(9):
        x = rnd.uniform(3.0, W - 3.0)
        y = 7.0 * math.sin(math.pi * (x + 1.5) / (W + 3.0)) ** 0.6 - 0.8
        s.circle(x, y, rnd.uniform(0.35, 0.55), P["lime"], sw=DETAIL)
    # The tube: dark inside, a little lighter along its ceiling.
    s.rect(0.0, -0.5, W, 3.0, P["dark"], r=0.4)
    s.rect(0.6, 2.3, W - 0.6, 2.6, shade(P["dark"], 1.2), r=0.1, stroke=None)
    for x in (5.0, 12.5, 20.0, 27.0):
        s.circle(x, 2.45, 0.18, P["yellow"], sw=DETAIL)
    return s


def tunnel_portal():
    """A stone portal, in front of the car at each end of the tube (open in the middle)."""
    s = Sprite()
    s.rect(-0.7, -0.3, 0.7, 3.9, P["grey"], r=0.25)
    s.rect(-0.9, 3.5, 0.9, 4.1, shade(P["grey"], 0.85), r=0.2)
    for k in range(4):
        s.line([(-0.6, 0.5 + k * 0.8), (0.6, 0.5 + k * 0.8)], shade(P["grey"], 0.78), 0.04)
    return s


def park_bench():
    s = Sprite()
    for x in (-0.8, 0.8):
        s.rect(x - 0.08, 0.0, x + 0.08, 0.5, P["steel"], r=0.03, sw=DETAIL)
    s.rect(-1.0, 0.45, 1.0, 0.6, P["brown"], r=0.05, sw=DETAIL)
    s.rect(-1.0, 0.75, 1.0, 0.9, P["brown"], r=0.05, sw=DETAIL)
    s.rect(-1.0, 1.0, 1.0, 1.15, P["brown"], r=0.05, sw=DETAIL)
    return s


def flower_bed():
    s = Sprite()
    s.rect(-1.6, 0.0, 1.6, 0.35, P["brown"], r=0.12)
    rnd = random.Random(3)
    cols = [P["red"], P["yellow"], P["pink"], P["purple"], P["white"]]
    for i in range(9):
        x = -1.35 + i * 0.34
        h = rnd.uniform(0.6, 0.9)
        s.line([(x, 0.3), (x, h)], shade(P["green"], 0.8), 0.05)
        c = cols[i % 5]
        for a in range(5):
            ang = a * 2 * math.pi / 5
            s.circle(x + 0.1 * math.cos(ang), h + 0.1 * math.sin(ang), 0.08, c, sw=0.02)
        s.circle(x, h, 0.06, P["yellow"] if c != P["yellow"] else P["orange"], stroke=None)
    return s


def park_tree(kind):
    s = Sprite()
    if kind == 0:
        s.rect(-0.16, 0, 0.16, 1.7, P["brown"], r=0.08)
        for bx, by, r in ((0, 2.5, 1.0), (-0.65, 2.0, 0.7), (0.68, 2.05, 0.72), (0.1, 3.2, 0.6)):
            s.circle(bx, by, r, P["green"])
        s.circle(-0.3, 2.9, 0.25, shade(P["green"], 1.3), stroke=None, opacity=0.8)
        for ax, ay in ((0.4, 2.6), (-0.5, 2.1), (0.7, 1.9)):
            s.circle(ax, ay, 0.13, P["red"], sw=0.025)
    else:
        s.rect(-0.13, 0, 0.13, 0.8, P["brown"], r=0.06)
        for w, y0, y1 in ((1.1, 0.6, 2.1), (0.85, 1.5, 2.9), (0.6, 2.3, 3.6)):
            s.poly([(-w, y0), (w, y0), (0, y1)], shade(P["green"], 0.85), r=0.12)
    return s


def park_fence():
    s = Sprite()
    W = 8.0
    for i in range(17):
        x = i * W / 16
        s.poly([(x - 0.09, 0.0), (x + 0.09, 0.0), (x + 0.09, 0.8), (x, 0.95), (x - 0.09, 0.8)], P["white"],
               r=0.03, sw=DETAIL)
    s.rect(-0.1, 0.25, W + 0.1, 0.35, P["white"], r=0.03, sw=DETAIL)
    s.rect(-0.1, 0.6, W + 0.1, 0.7, P["white"], r=0.03, sw=DETAIL)
    return s


def town_house(seed):
    s = Sprite()
    rnd = random.Random(seed)
    walls = [P["cream"], "#FDE2E4", "#E2F0CB", "#D6E6FF", "#FFE5B4"]
    roofs = [P["red"], P["blue"], P["orange"], P["purple"], P["teal"]]
    wall, roof = walls[seed % 5], roofs[(seed * 2) % 5]
    w = rnd.uniform(3.4, 4.4)
    h = rnd.uniform(3.0, 4.2)
    s.rect(0, 0, w, h, wall, r=0.15)
    s.poly([(-0.35, h - 0.1), (w + 0.35, h - 0.1), (w / 2, h + w * 0.42)], roof, r=0.18)
    s.rect(w * 0.72, h + 0.2, w * 0.85, h + w * 0.32, shade(roof, 0.8), r=0.05)  # chimney
    s.rect(w * 0.4, 0, w * 0.6, 1.5, P["brown"], r=0.12)
    s.circle(w * 0.56, 0.75, 0.06, P["yellow"], sw=0.02)
    for wx in (w * 0.1, w * 0.68):
        for wy in ((0.6,) if h < 3.4 else (0.6, 2.1)):
            s.rect(wx, wy + 0.2, wx + w * 0.22, wy + 1.0, P["glass"], r=0.08, stroke=shade(wall, 0.6), sw=DETAIL)
            s.line([(wx + w * 0.11, wy + 0.2), (wx + w * 0.11, wy + 1.0)], shade(wall, 0.6), 0.03)
    s.ellipse(w * 0.5, h + w * 0.18, 0.28, 0.28, P["glass"], stroke=shade(roof, 0.6), sw=DETAIL)
    return s


def main():
    out = os.path.join(HERE)
    pieces = [("bridge_back", bridge_back()), ("bridge_front", bridge_front()), ("tunnel_hill", tunnel_hill()),
              ("tunnel_portal", tunnel_portal()), ("park_bench", park_bench()), ("flower_bed", flower_bed()),
              ("park_tree_1", park_tree(0)), ("park_tree_2", park_tree(1)), ("park_fence", park_fence())]
    pieces += [("town_house_%d" % (i + 1), town_house(i + 1)) for i in range(4)]
    for name, sprite in pieces:
        b = sprite.save(os.path.join(out, name + ".svg"))
        pivot = (-b[0] / (b[2] - b[0]), -b[1] / (b[3] - b[1]))
        print("%-14s size %.2f x %.2f pivot %.4f %.4f" % (name, b[2] - b[0], b[3] - b[1], pivot[0], pivot[1]))


if __name__ == "__main__":
    main()
