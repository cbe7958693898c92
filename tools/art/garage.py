#!/usr/bin/env python3
"""Draws the garage's choices: wheel designs and stickers.

    python3 tools/art/garage.py [ASSETS_DIR]

Wheel designs are 400 px across (radius 200 px: at the garage's 0.0025 world units per pixel,
a wheel of radius 0.5); stickers are about 200 px.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade  # noqa: E402

R = 2.0  # wheel radius in drawing units (100 px each)


def tyre(s, tread=False):
    if tread:
        pts = []
        for i in range(18 * 4):
            a = 2 * math.pi * i / (18 * 4)
            k = 1.0 if (i % 4) in (1, 2) else 0.9
            pts.append((R * k * math.cos(a), R * k * math.sin(a)))
        s.poly(pts, P["dark"], r=0.04, stroke=shade(P["dark"], 0.7), sw=0.08)
    else:
        s.circle(0, 0, R - 0.05, P["dark"], stroke=shade(P["dark"], 0.7), sw=0.1)
    s.circle(0, 0, R * 0.86, shade(P["dark"], 1.1), stroke=None)


def hub(s, color):
    s.circle(0, 0, R * 0.16, shade(color, 0.7), stroke=None)
    s.ellipse(-R * 0.22, R * 0.3, R * 0.12, R * 0.07, "#FFFFFF", stroke=None, opacity=0.6)


def design(n):
    s = Sprite()
    if n == 1:  # classic: silver with bolts
        tyre(s)
        s.circle(0, 0, R * 0.58, "#E4E9EE", sw=0.08)
        for i in range(5):
            a = 2 * math.pi * i / 5 + math.pi / 2
            s.circle(R * 0.36 * math.cos(a), R * 0.36 * math.sin(a), R * 0.065, P["grey"], stroke=None)
        hub(s, "#E4E9EE")
    elif n == 2:  # star rim
        tyre(s)
        s.circle(0, 0, R * 0.6, P["red"], sw=0.08)
        s.star(0, 0, R * 0.52, P["yellow"], inner=0.45, rr=0.08, sw=0.06)
        hub(s, P["yellow"])
    elif n == 3:  # six chunky spokes
        tyre(s)
        s.circle(0, 0, R * 0.6, P["yellow"], sw=0.08)
        for i in range(6):
            a = math.pi * i / 3
            s.line([(0, 0), (R * 0.5 * math.cos(a), R * 0.5 * math.sin(a))], shade(P["yellow"], 0.7), 0.22)
        s.circle(0, 0, R * 0.22, P["yellow"], sw=0.06)
        hub(s, P["yellow"])
    elif n == 4:  # flower
        tyre(s)
        s.circle(0, 0, R * 0.6, P["sky"], sw=0.08)
        for i in range(6):
            a = math.pi * i / 3
            s.circle(R * 0.32 * math.cos(a), R * 0.32 * math.sin(a), R * 0.16, P["white"], sw=0.05)
        s.circle(0, 0, R * 0.18, P["yellow"], sw=0.05)
    elif n == 5:  # big tread, green rim
        tyre(s, tread=True)
        s.circle(0, 0, R * 0.55, P["lime"], sw=0.08)
        for i in range(8):
            a = math.pi * i / 4
            s.circle(R * 0.38 * math.cos(a), R * 0.38 * math.sin(a), R * 0.05, shade(P["lime"], 0.6), stroke=None)
        hub(s, P["lime"])
    elif n == 6:  # hearts
        tyre(s)
        s.circle(0, 0, R * 0.6, P["pink"], sw=0.08)
        for i in range(4):
            a = math.pi * i / 2 + math.pi / 4
            cx, cy = R * 0.34 * math.cos(a), R * 0.34 * math.sin(a)
            heart(s, cx, cy, R * 0.13, P["red"])
        hub(s, P["pink"])
    elif n == 7:  # racing: thin spokes
        tyre(s)
        s.circle(0, 0, R * 0.62, P["orange"], sw=0.08)
        s.circle(0, 0, R * 0.52, P["dark"], stroke=None)
        for i in range(10):
            a = math.pi * i / 5
            s.line([(R * 0.12 * math.cos(a), R * 0.12 * math.sin(a)), (R * 0.52 * math.cos(a), R * 0.52 * math.sin(a))],
                   P["orange"], 0.09)
        hub(s, P["orange"])
    else:  # rainbow
        tyre(s)
        cols = [P["red"], P["orange"], P["yellow"], P["green"], P["sky"], P["purple"]]
        for i, c in enumerate(cols):
            a0, a1 = 2 * math.pi * i / 6, 2 * math.pi * (i + 1) / 6
            pts = [(0, 0)] + [(R * 0.6 * math.cos(a0 + (a1 - a0) * t / 8), R * 0.6 * math.sin(a0 + (a1 - a0) * t / 8)) for t in range(9)]
            s.poly(pts, c, r=0.0, stroke=None)
        s.circle(0, 0, R * 0.6, "none", stroke=P["white"], sw=0.1)
        s.circle(0, 0, R * 0.2, P["white"], sw=0.05)
    return s


def heart(s, cx, cy, r, color):
    s.circle(cx - r * 0.5, cy + r * 0.3, r * 0.55, color, stroke=None)
    s.circle(cx + r * 0.5, cy + r * 0.3, r * 0.55, color, stroke=None)
    s.poly([(cx - r * 1.02, cy + r * 0.15), (cx + r * 1.02, cy + r * 0.15), (cx, cy - r * 1.0)], color, r=r * 0.2, stroke=None)


def sticker(kind):
    s = Sprite()
    k = 1.0
    if kind == "star":
        s.star(0, 0, k, P["yellow"], rr=0.1, sw=0.08)
    elif kind == "heart":
        edge = shade(P["red"], 0.62)
        heart(s, 0, 0.05, 0.95, edge)
        heart(s, 0, 0.07, 0.82, P["red"])
    elif kind == "lightning":
        s.poly([(0.15, 1.0), (-0.55, -0.05), (-0.05, -0.05), (-0.25, -1.0), (0.6, 0.2), (0.1, 0.2), (0.45, 1.0)],
               P["yellow"], r=0.05, sw=0.08)
    elif kind == "flame":
        s.path(lambda tf, k2: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            *tf((0, -0.95)), *tf((-0.9, -0.9)), *tf((-0.7, 0.2)), *tf((-0.2, 1.0)),
            *tf((-0.15, 0.4)), *tf((0.3, 0.5)), *tf((0.4, 0.8)), *tf((0.9, 0.2)), *tf((0.8, -0.9)), *tf((0, -0.95))),
            [(-0.8, -0.95), (0.8, 1.0)], P["orange"], sw=0.08)
        s.ellipse(0, -0.45, 0.35, 0.42, P["yellow"], stroke=None)
    elif kind == "flower":
        for i in range(5):
            a = 2 * math.pi * i / 5 + math.pi / 2
            s.circle(0.52 * math.cos(a), 0.52 * math.sin(a), 0.42, P["pink"], sw=0.07)
        s.circle(0, 0, 0.38, P["yellow"], sw=0.07)
    elif kind == "smiley":
        s.circle(0, 0, 0.95, P["yellow"], sw=0.08)
        s.ellipse(-0.32, 0.25, 0.1, 0.16, P["dark"], stroke=None)
        s.ellipse(0.32, 0.25, 0.1, 0.16, P["dark"], stroke=None)
        s.path(lambda tf, k2: "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (*tf((-0.5, -0.2)), *tf((0, -0.75)), *tf((0.5, -0.2))),
               [(-0.5, -0.5), (0.5, -0.2)], "none", stroke=P["dark"], sw=0.12)
    elif kind == "paw":
        s.ellipse(0, -0.3, 0.5, 0.42, P["brown"], sw=0.07)
        for x, y in ((-0.6, 0.25), (-0.22, 0.62), (0.22, 0.62), (0.6, 0.25)):
            s.ellipse(x, y, 0.2, 0.25, P["brown"], sw=0.07)
    elif kind == "rainbow":
        cols = [P["red"], P["orange"], P["yellow"], P["green"], P["sky"], P["purple"]]
        for i, c in enumerate(cols):
            r = 1.0 - i * 0.11
            s.path(lambda tf, k2, r=r: "M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f" % (*tf((-r, -0.3)), r * k2, r * k2, *tf((r, -0.3))),
                   [(-r, -0.3), (r, r - 0.3)], "none", stroke=c, sw=0.12)
        for x in (-0.78, 0.78):
            for bx, r in ((-0.18, 0.18), (0.05, 0.24), (0.25, 0.16)):
                s.circle(x + bx, -0.35, r, P["white"], stroke=None)
    elif kind == "note":
        s.ellipse(-0.35, -0.6, 0.3, 0.22, P["purple"], sw=0.07)
        s.ellipse(0.5, -0.4, 0.3, 0.22, P["purple"], sw=0.07)
        s.poly([(-0.1, -0.6), (-0.1, 0.9), (0.75, 1.05), (0.75, -0.4), (0.66, -0.4), (0.66, 0.7), (-0.01, 0.58), (-0.01, -0.6)],
               P["purple"], r=0.03, sw=0.06)
    return s


STICKERS = ["star", "heart", "lightning", "flame", "flower", "smiley", "paw", "rainbow", "note"]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    g = os.path.join(root, "garage")
    wheels = []
    for n in range(1, 9):
        design(n).save(os.path.join(g, "wheels", "wheel_%d.svg" % n), box=(-R, -R, R, R))
        wheels.append({"file": "wheels/wheel_%d.svg" % n, "scaleRatio": 1.0, "pixelRatio": 0.0025})
    stickers = []
    for kind in STICKERS:
        sticker(kind).save(os.path.join(g, "stickers", "sticker_%s.svg" % kind), margin=0.08)
        stickers.append("stickers/sticker_%s.svg" % kind)
    with open(os.path.join(g, "garage.json"), "w") as f:
        json.dump({"wheels": wheels, "stickers": stickers}, f, indent=1)
        f.write("\n")
    print("garage: written")


if __name__ == "__main__":
    main()
