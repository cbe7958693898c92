#!/usr/bin/env python3
"""Draws the road's textures, its tile decorations and the parallax background layers.

    python3 tools/art/road.py [ASSETS_DIR]

Writes assets/road/ (road_edge.svg, ground_fill.svg, decorations) and assets/road/background/
(sky, clouds, far and near hills, trees, houses, layers.json). Every strip that repeats sideways
is drawn so that its right edge continues into its left edge: features near an edge are drawn a
second time one period away and the view box cuts them.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402


def wrapped(W, x, draw, margin=3.0):
    """Draws a feature at x and, when it is near an edge, again one period away."""
    draw(x)
    if x < margin:
        draw(x + W)
    if x > W - margin:
        draw(x - W)


def periodic(x, W, waves):
    return sum(a * math.sin(2 * math.pi * k * x / W + ph) for a, k, ph in waves)


# ------------------------------------------------------------------------------------------------
# Road surface
# ------------------------------------------------------------------------------------------------
def road_edge(W=5.12):
    """The strip along the road's top: grass lip, kerb, asphalt with dashes, soil edge. 5.12 x 1.2."""
    s = Sprite()
    H = 1.2
    s.rect(0, 0, W, 0.3, P["earth"], r=0, stroke=None)
    s.rect(0, 0.22, W, 0.32, shade(P["earth"], 0.8), r=0, stroke=None)
    s.rect(0, 0.3, W, 0.92, P["asphalt"], r=0, stroke=None)
    # Specks in the asphalt (wrapped).
    rnd = random.Random(5)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0.38, 0.84)
        wrapped(W, x, lambda xx, y=y: s.circle(xx, y, 0.018, shade(P["asphalt"], 1.15), stroke=None), 0.1)
    for i in range(4):
        x = i * W / 4 + 0.2
        s.rect(x, 0.58, x + 0.7, 0.66, "#F3F0E2", r=0.04, stroke=None)
    s.rect(0, 0.88, W, 0.96, shade(P["asphalt"], 0.75), r=0, stroke=None)
    s.rect(0, 0.94, W, 1.02, P["grass"], r=0, stroke=None)
    # Grass tufts: a scalloped top edge with a period that divides W.
    n = 16
    step = W / n
    pts = [(W + 0.01, 0.96)]
    for i in range(n, -1, -1):
        x = i * step
        pts.append((x, 1.02))
        if i > 0:
            pts.append((x - step / 2, 1.16 if i % 2 else 1.12))
    pts.append((-0.01, 0.96))
    s.poly(pts, P["grass"], r=0.06, stroke=None)
    s.line([(0, 0.97), (W, 0.97)], shade(P["grass"], 0.72), 0.03)
    for i in range(n):
        x = i * step + step * 0.3
        s.line([(x, 1.0), (x + 0.05, 1.08)], shade(P["grass"], 1.2), 0.025)
    return s, (0, 0, W, H)


def ground_fill(W=2.56):
    """Earth, tileable both ways: a warm brown with pebbles and darker specks. 2.56 x 2.56."""
    s = Sprite()
    s.rect(0, 0, W, W, P["earth"], r=0, stroke=None)
    rnd = random.Random(11)
    for _ in range(14):
        x, y = rnd.uniform(0, W), rnd.uniform(0, W)
        rx, ry = rnd.uniform(0.06, 0.14), rnd.uniform(0.04, 0.09)
        col = rnd.choice([shade(P["earth"], 0.8), shade(P["earth"], 1.2), P["tan"]])
        for dx in (-W, 0, W):
            for dy in (-W, 0, W):
                if -0.2 < x + dx < W + 0.2 and -0.2 < y + dy < W + 0.2:
                    s.ellipse(x + dx, y + dy, rx, ry, col, stroke=None)
    for _ in range(30):
        x, y = rnd.uniform(0.05, W - 0.05), rnd.uniform(0.05, W - 0.05)
        s.circle(x, y, 0.02, shade(P["earth"], 0.7), stroke=None)
    return s, (0, 0, W, W)


# ------------------------------------------------------------------------------------------------
# Decorations on tiles
# ------------------------------------------------------------------------------------------------
def checker_banner(s, x0, x1, y0, y1, n):
    s.rect(x0, y0, x1, y1, P["white"], r=0.08)
    w = (x1 - x0) / n
    h = (y1 - y0) / 2
    for i in range(n):
        for j in range(2):
            if (i + j) % 2 == 0:
                s.rect(x0 + i * w, y0 + j * h, x0 + (i + 1) * w, y0 + (j + 1) * h, P["dark"], r=0.0, stroke=None)
    s.rect(x0, y0, x1, y1, "none", r=0.08, stroke=P["dark"])


def arch(kind):
    """Start arch (green and yellow, a flag) or finish arch (red and white, checker). Ground at y 0."""
    s = Sprite()
    main = P["green"] if kind == "start" else P["red"]
    for x in (0.0, 6.0):
        s.rect(x - 0.25, 0, x + 0.25, 4.2, main, r=0.15)
        for k in range(4):
            s.rect(x - 0.25, 0.5 + k * 0.9, x + 0.25, 0.8 + k * 0.9, P["white"], r=0.04, stroke=None)
        s.rect(x - 0.35, 0, x + 0.35, 0.3, shade(main, 0.8), r=0.08)
        s.circle(x, 4.45, 0.3, P["yellow"])
    if kind == "start":
        s.rect(-0.3, 3.6, 6.3, 4.5, P["yellow"], r=0.3)
        # Arrow chevrons pointing the way.
        for i in range(4):
            x = 1.2 + i * 1.1
            s.poly([(x, 3.8), (x + 0.35, 3.8), (x + 0.7, 4.05), (x + 0.35, 4.3), (x, 4.3), (x + 0.35, 4.05)], P["green"], r=0.04, stroke=None)
    else:
        checker_banner(s, -0.3, 6.3, 3.6, 4.5, 14)
    # Pennants along a rope between the posts.
    pts = [(0.2 + i * 5.6 / 10, 3.45 - 0.25 * math.sin(math.pi * i / 10)) for i in range(11)]
    s.line(pts, P["dark"], 0.03)
    cols = [P["red"], P["yellow"], P["sky"], P["lime"], P["pink"]]
    for i in range(10):
        (xa, ya), (xb, yb) = pts[i], pts[i + 1]
        s.poly([(xa + 0.04, ya), (xb - 0.04, yb), ((xa + xb) / 2, (ya + yb) / 2 - 0.4)], cols[i % 5], r=0.03, sw=DETAIL)
    return s


def podium():
    """Three-step podium; the cup stands on the middle block (top at y 1.4)."""
    s = Sprite()
    s.rect(-1.8, 0, -0.6, 0.9, P["sky"], r=0.1)
    s.rect(0.6, 0, 1.8, 0.65, P["orange"], r=0.1)
    s.rect(-0.6, 0, 0.6, 1.4, P["yellow"], r=0.1)
    s.star(0, 0.75, 0.35, P["white"])
    for x, n in ((-1.2, 2), (1.2, 3)):
        for k in range(n):
            s.circle(x + (k - (n - 1) / 2) * 0.22, 0.4, 0.07, P["white"], stroke=None)
    s.rect(-1.9, -0.05, 1.9, 0.1, P["grey"], r=0.05)
    return s


def traffic_light():
    s = Sprite()
    s.rect(-0.08, 0, 0.08, 2.6, P["steel"], r=0.05)
    s.rect(-0.35, 1.8, 0.35, 3.6, P["dark"], r=0.2)
    for i, (c, on) in enumerate(((P["red"], False), (P["yellow"], False), (P["green"], True))):
        y = 3.3 - i * 0.55
        s.circle(0, y, 0.2, c if on else shade(c, 0.5), sw=DETAIL)
        if on:
            s.circle(-0.06, y + 0.06, 0.06, "#FFFFFF", stroke=None, opacity=0.7)
    s.rect(-0.3, 0, 0.3, 0.15, P["steel"], r=0.05)
    return s


def bus_shelter():
    s = Sprite()
    s.rect(-1.6, 0, -1.45, 2.4, P["steel"], r=0.05)
    s.rect(1.45, 0, 1.6, 2.4, P["steel"], r=0.05)
    s.rect(-1.5, 0.2, 1.5, 2.3, P["glass"], r=0.05, stroke=shade(P["glass"], 0.7), sw=DETAIL, opacity=0.5)
    s.line([(-1.0, 2.0), (-0.4, 1.2)], "#FFFFFF", 0.06, opacity=0.7)
    s.poly([(-1.9, 2.3), (1.9, 2.3), (1.7, 2.7), (-1.7, 2.7)], P["blue"], r=0.1)
    s.rect(-1.2, 0.7, 1.2, 0.85, P["brown"], r=0.05)  # bench
    s.rect(-1.0, 0.2, -0.9, 0.7, P["dark"], r=0.03)
    s.rect(0.9, 0.2, 1.0, 0.7, P["dark"], r=0.03)
    # A bus icon on the roof edge.
    s.rect(1.9, 0, 2.02, 2.9, P["steel"], r=0.04)
    s.circle(1.96, 3.2, 0.42, P["white"], stroke=P["blue"])
    s.rect(1.72, 3.05, 2.2, 3.38, P["blue"], r=0.06, stroke=None)
    s.circle(1.82, 3.03, 0.06, P["dark"], stroke=None)
    s.circle(2.1, 3.03, 0.06, P["dark"], stroke=None)
    s.rect(1.78, 3.2, 2.14, 3.32, P["glass"], r=0.02, stroke=None)
    return s


def taxi_sign():
    s = Sprite()
    s.rect(-0.07, 0, 0.07, 2.4, P["steel"], r=0.04)
    s.rect(-0.6, 2.2, 0.6, 3.0, P["yellow"], r=0.18)
    # A little taxi drawn on the sign (no letters): body, roof sign, wheels.
    s.rect(-0.42, 2.42, 0.42, 2.62, P["dark"], r=0.06, stroke=None)
    s.poly([(-0.25, 2.6), (-0.17, 2.76), (0.15, 2.76), (0.25, 2.6)], P["dark"], r=0.04, stroke=None)
    s.rect(-0.08, 2.76, 0.08, 2.84, P["dark"], r=0.02, stroke=None)
    s.circle(-0.24, 2.4, 0.08, P["yellow"], stroke=P["dark"], sw=0.04)
    s.circle(0.24, 2.4, 0.08, P["yellow"], stroke=P["dark"], sw=0.04)
    for i in range(6):
        s.rect(-0.6 + i * 0.2, 2.2, -0.5 + i * 0.2, 2.3, P["dark"], r=0.0, stroke=None)
    s.rect(-0.3, 0, 0.3, 0.12, P["steel"], r=0.04)
    return s


# ------------------------------------------------------------------------------------------------
# Background layers (20.48 units = 2048 px wide; each repeats sideways)
# ------------------------------------------------------------------------------------------------
BW = 20.48


def sky():
    s = Sprite()
    g = s.linear((0, 10.24), (0, 0), [(0, "#5DB7EE"), (0.6, "#A8DDF7"), (1, "#E6F6FD")])
    s.rect(0, 0, 2.56, 10.24, g, r=0, stroke=None)
    return s, (0, 0, 2.56, 10.24)


def cloud(s, x, y, k):
    blobs = [(-0.9, 0, 0.55), (-0.3, 0.35, 0.7), (0.45, 0.3, 0.6), (1.0, 0, 0.45), (0.05, -0.05, 0.55)]
    for bx, by, r in blobs:
        s.circle(x + bx * k, y + by * k - 0.06 * k, r * k, "#D6ECF8", stroke=None)
    for bx, by, r in blobs:
        s.circle(x + bx * k, y + by * k, r * k, "#FFFFFF", stroke=None)
    s.rect(x - 0.95 * k, y - 0.5 * k, x + 1.05 * k, y - 0.05 * k, "#FFFFFF", r=0.2 * k, stroke=None)


def clouds():
    s = Sprite()
    rnd = random.Random(3)
    for i in range(6):
        x = i * BW / 6 + rnd.uniform(0, 1.5)
        y = rnd.uniform(1.2, 2.8)
        k = rnd.uniform(0.7, 1.2)
        wrapped(BW, x, lambda xx, y=y, k=k: cloud(s, xx, y, k))
    return s, (0, 0, BW, 4.0)


def hills(base, waves, color, top_color, seed, bushes=0, H=4.0):
    s = Sprite()
    n = 256
    pts = [(BW * i / n, base + periodic(BW * i / n, BW, waves)) for i in range(n + 1)]
    s.poly([(0, -0.1)] + pts + [(BW, -0.1)], color, r=0.0, stroke=None)
    s.line(pts, top_color, 0.08)
    rnd = random.Random(seed)
    for _ in range(bushes):
        x = rnd.uniform(0, BW)
        r = rnd.uniform(0.2, 0.35)
        y = base + periodic(x, BW, waves) - r - rnd.uniform(0.4, 1.6)
        wrapped(BW, x, lambda xx, y=y, r=r: s.ellipse(xx, y, r * 1.6, r, shade(color, 1.12), stroke=None), 1.0)
    return s, (0, 0, BW, H)


def tree(s, x, kind, k):
    if kind == 0:  # round tree
        s.rect(x - 0.09 * k, 0, x + 0.09 * k, 1.0 * k, P["brown"], r=0.05)
        for bx, by, r in ((0, 1.45, 0.6), (-0.35, 1.15, 0.42), (0.38, 1.2, 0.42)):
            s.circle(x + bx * k, by * k, r * k, P["green"])
        s.circle(x - 0.15 * k, 1.65 * k, 0.18 * k, shade(P["green"], 1.3), stroke=None)
    elif kind == 1:  # pine
        s.rect(x - 0.08 * k, 0, x + 0.08 * k, 0.5 * k, P["brown"], r=0.04)
        for i, (w, y0, y1) in enumerate(((0.65, 0.35, 1.3), (0.5, 0.9, 1.75), (0.35, 1.4, 2.2))):
            s.poly([(x - w * k, y0 * k), (x + w * k, y0 * k), (x, y1 * k)], shade(P["green"], 0.85), r=0.08)
    else:  # bush
        for bx, r in ((-0.3, 0.3), (0.05, 0.42), (0.4, 0.3)):
            s.circle(x + bx * k, r * k * 0.9, r * k, P["lime"])


def trees():
    s = Sprite()
    rnd = random.Random(8)
    x = 0.6
    while x < BW - 0.6:
        kind = rnd.choice([0, 0, 1, 2])
        k = rnd.uniform(0.8, 1.15)
        wrapped(BW, x, lambda xx, kind=kind, k=k: tree(s, xx, kind, k))
        x += rnd.uniform(1.2, 2.6)
    return s, (0, 0, BW, 2.6)


def house(s, x, w, h, wall, roof):
    s.rect(x, 0, x + w, h, wall, r=0.08)
    s.poly([(x - 0.2, h - 0.05), (x + w + 0.2, h - 0.05), (x + w / 2, h + w * 0.45)], roof, r=0.1)
    s.rect(x + w * 0.4, 0, x + w * 0.6, 0.7, P["brown"], r=0.06, sw=DETAIL)
    for wx in (x + w * 0.15, x + w * 0.65):
        if h > 1.2:
            s.rect(wx, h - 0.75, wx + w * 0.2, h - 0.35, P["glass"], r=0.05, stroke=shade(wall, 0.6), sw=DETAIL)


def houses():
    s = Sprite()
    rnd = random.Random(4)
    walls = [P["cream"], "#FDE2E4", "#E2F0CB", "#D6E6FF", "#FFE5B4"]
    roofs = [P["red"], P["blue"], P["orange"], P["purple"], P["teal"]]
    x = 0.5
    i = 0
    while x < BW - 1.5:
        w = rnd.uniform(1.1, 1.7)
        h = rnd.uniform(1.0, 1.6)
        wall, roof = walls[i % 5], roofs[(i * 2) % 5]
        wrapped(BW, x, lambda xx, w=w, h=h, wall=wall, roof=roof: house(s, xx, w, h, wall, roof))
        x += w + rnd.uniform(0.8, 2.5)
        i += 1
    return s, (0, 0, BW, 2.6)


# ------------------------------------------------------------------------------------------------
# Single background pieces, lined up at random side by side: each starts and ends at the same
# height, so any order joins without a step.
# ------------------------------------------------------------------------------------------------
def hill_piece(width, bumps, color, top_color, seed, base=1.2, amp=0.9):
    s = Sprite()
    n = 64
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 1) for _ in range(bumps)]

    def y(x):
        t = x / width
        # Zero at both ends: a sum of sines that fit the piece exactly.
        return base + amp * math.sin(math.pi * t) ** 2 * (0.7 + 0.3 * math.sin(2 * math.pi * bumps * t + phases[0] * 6))
    pts = [(width * i / n, y(width * i / n)) for i in range(n + 1)]
    s.poly([(0, 0)] + pts + [(width, 0)], color, r=0.0, stroke=None)
    s.line(pts, top_color, 0.08)
    return s, (0, 0, width, base + amp + 0.3)


def house_piece(seed):
    s = Sprite()
    rnd = random.Random(seed)
    walls = [P["cream"], "#FDE2E4", "#E2F0CB", "#D6E6FF", "#FFE5B4"]
    roofs = [P["red"], P["blue"], P["orange"], P["purple"], P["teal"]]
    w, h = rnd.uniform(1.3, 1.8), rnd.uniform(1.2, 1.7)
    width = w + 1.6
    s.rect(0, 0, width, 0.25, P["grass"], r=0.0, stroke=None)
    house(s, 0.4, w, h, walls[seed % 5], roofs[(seed * 2) % 5])
    tree(s, w + 1.0, 2, 0.6)
    return s, (0, 0, width, h + w * 0.45 + 0.2)


def tree_piece(seed):
    s = Sprite()
    rnd = random.Random(seed)
    width = rnd.uniform(2.4, 3.4)
    x = 0.75
    while x < width - 0.75:
        tree(s, x, rnd.choice([0, 0, 1, 2]), rnd.uniform(0.8, 1.0))
        x += rnd.uniform(0.8, 1.3)
    return s, (0, 0, width, 2.6)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    rd = os.path.join(root, "road")
    bg = os.path.join(rd, "background")
    sp, box = road_edge()
    sp.save(os.path.join(rd, "road_edge.svg"), box=box)
    sp, box = ground_fill()
    sp.save(os.path.join(rd, "ground_fill.svg"), box=box)
    deco = {}
    for name, sprite in (("start_arch", arch("start")), ("finish_arch", arch("finish")), ("podium", podium()),
                         ("spawn_light", traffic_light()), ("bus_shelter", bus_shelter()), ("taxi_sign", taxi_sign())):
        b = sprite.save(os.path.join(rd, name + ".svg"))
        deco[name] = {"file": name + ".svg", "size": [round(b[2] - b[0], 3), round(b[3] - b[1], 3)],
                      "pivot": [round(-b[0] / (b[2] - b[0]), 4), round(-b[1] / (b[3] - b[1]), 4)]}
    deco["podium"]["cupTop"] = [0.0, 1.4]
    layers = []
    specs = [
        ("sky", sky(), 0.0, 0.0),
        ("clouds", clouds(), 0.05, 6.0),
        ("hills_far", hills(2.4, [(0.5, 2, 0.3), (0.35, 3, 1.7), (0.2, 7, 0.4)], "#A9D8B8", "#C6E8CF", 1, 6), 0.15, 0.0),
        ("hills_near", hills(2.0, [(0.45, 3, 2.1), (0.3, 5, 0.2), (0.12, 11, 1.0)], "#7CC96A", "#9BD98A", 2, 10), 0.3, 0.0),
        ("houses", houses(), 0.45, 0.0),
        ("trees", trees(), 0.6, 0.0),
    ]
    for name, (sprite, box), parallax, y in specs:
        sprite.save(os.path.join(bg, name + ".svg"), box=box)
        layers.append({"name": name, "file": name + ".svg", "size": [round(box[2] - box[0], 3), round(box[3] - box[1], 3)],
                       "parallax": parallax, "y": y, "repeatX": True})
    layers[0]["stretch"] = True
    pieces = {}
    pd = os.path.join(bg, "pieces")
    for i, w in enumerate((6.0, 8.0, 10.0)):
        sp, box = hill_piece(w, 2 + i, "#7CC96A", "#9BD98A", i)
        sp.save(os.path.join(pd, "hill_%d.svg" % (i + 1)), box=box)
        pieces.setdefault("hills", []).append("pieces/hill_%d.svg" % (i + 1))
    for i in range(4):
        sp, box = house_piece(i + 1)
        sp.save(os.path.join(pd, "house_%d.svg" % (i + 1)), box=box)
        pieces.setdefault("houses", []).append("pieces/house_%d.svg" % (i + 1))
    for i in range(3):
        sp, box = tree_piece(i + 10)
        sp.save(os.path.join(pd, "trees_%d.svg" % (i + 1)), box=box)
        pieces.setdefault("trees", []).append("pieces/trees_%d.svg" % (i + 1))
    with open(os.path.join(bg, "layers.json"), "w") as f:
        json.dump({"pixelsPerUnit": 100, "layers": layers, "pieces": pieces}, f, indent=2)
        f.write("\n")
    with open(os.path.join(rd, "road.json"), "w") as f:
        json.dump({"pixelsPerUnit": 100,
                   "edge": {"file": "road_edge.svg", "size": [5.12, 1.2], "surfaceY": 0.75, "repeatX": True},
                   "fill": {"file": "ground_fill.svg", "size": [2.56, 2.56], "repeatX": True, "repeatY": True},
                   "decorations": deco}, f, indent=2)
        f.write("\n")
    print("road: written")


if __name__ == "__main__":
    main()
