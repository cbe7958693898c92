#!/usr/bin/env python3
"""Draws the monster truck's obstacles, each in four stages from whole to flattened: a tower of
boxes, an old junk car, a stack of hay bales and a pile of rocks. Every stage stands on the ground
at y 0 and is drawn in the same 3.2 x 2.4 box, so the stages swap in place.

    python3 tools/art/obstacles.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

BOX = (-1.6, -0.05, 1.6, 2.35)
HEIGHTS = [2.1, 1.5, 0.95, 0.4]  # the obstacle's height at each stage (its collider follows)


def boxes(stage):
    s = Sprite()
    c = P["tan"]
    if stage == 0:
        rows = [[(-0.75, 0.0), (0.05, 0.0), (0.85, 0.0)], [(-0.35, 0.7), (0.45, 0.7)], [(0.05, 1.4)]]
    elif stage == 1:
        rows = [[(-0.85, 0.0), (-0.05, 0.0), (0.75, 0.0)], [(-0.3, 0.7)]]
    elif stage == 2:
        rows = [[(-0.95, 0.0), (0.0, 0.0), (0.85, 0.0)]]
    else:
        rows = []
    for row in rows:
        for x, y in row:
            s.rect(x - 0.38, y, x + 0.38, y + 0.68, c, r=0.06)
            s.rect(x - 0.08, y + 0.44, x + 0.08, y + 0.68, shade(c, 0.8), r=0.02, stroke=None)
            s.line([(x - 0.3, y + 0.12), (x + 0.3, y + 0.12)], shade(c, 0.75), 0.03)
    if stage >= 2:
        # Flattened boxes lie about.
        for x, w in ((-1.1, 0.8), (0.2, 1.0), (1.05, 0.6)) if stage == 3 else ((-1.35, 0.5),):
            s.poly([(x - w / 2, 0.0), (x + w / 2, 0.0), (x + w / 2 - 0.05, 0.18), (x - w / 2 + 0.1, 0.22)], c, r=0.04)
        if stage == 3:
            s.poly([(-0.4, 0.0), (0.5, 0.0), (0.45, 0.4), (-0.35, 0.3)], shade(c, 0.9), r=0.05)
    return s


def junk_car(stage):
    s = Sprite()
    squash = [1.0, 0.75, 0.5, 0.22][stage]
    body, rust = P["teal"], P["brown"]
    h = 1.5 * squash
    s.rect(-1.45, 0.25, 1.45, 0.25 + h * 0.55, body, r=0.18)
    s.poly([(-0.9, 0.25 + h * 0.5), (0.8, 0.25 + h * 0.5), (0.55, 0.25 + h), (-0.65, 0.25 + h)], body, r=0.15)
    if stage < 3:
        s.poly([(-0.6, 0.3 + h * 0.55), (-0.05, 0.3 + h * 0.55), (-0.05, 0.2 + h * 0.95), (-0.45, 0.2 + h * 0.95)],
               P["glass"], r=0.06, stroke=shade(P["glass"], 0.6), sw=DETAIL)
        s.poly([(0.05, 0.3 + h * 0.55), (0.6, 0.3 + h * 0.55), (0.45, 0.2 + h * 0.95), (0.05, 0.2 + h * 0.95)],
               P["glass"], r=0.06, stroke=shade(P["glass"], 0.6), sw=DETAIL)
    for x, y, r in ((-0.9, 0.45, 0.14), (0.6, 0.4, 0.1), (1.0, 0.3 + h * 0.3, 0.12)):
        s.circle(x, min(y, 0.2 + h * 0.5), r, rust, stroke=None)
    for x in (-0.95, 0.95):
        s.circle(x, 0.25, 0.3 if stage < 3 else 0.22, P["dark"])
        s.circle(x, 0.25, 0.1, P["grey"], sw=DETAIL)
    if stage >= 1:
        s.line([(-1.2, 0.3 + h * 0.35), (-0.7, 0.25 + h * 0.45), (-0.4, 0.3 + h * 0.3)], shade(body, 0.55), 0.04)
    if stage >= 2:
        s.line([(0.3, 0.3 + h * 0.4), (0.7, 0.25 + h * 0.2), (1.2, 0.3 + h * 0.45)], shade(body, 0.55), 0.04)
    return s


def hay(stage):
    s = Sprite()
    c = P["yellow"]
    bales = {0: [(-0.8, 0), (0.0, 0), (0.8, 0), (-0.4, 0.7), (0.4, 0.7), (0.0, 1.4)],
             1: [(-0.8, 0), (0.0, 0), (0.8, 0), (-0.4, 0.7)],
             2: [(-0.8, 0), (0.6, 0)],
             3: []}[stage]
    for x, y in bales:
        s.rect(x - 0.4, y, x + 0.4, y + 0.68, c, r=0.15)
        for dx in (-0.2, 0.0, 0.2):
            s.line([(x + dx, y + 0.1), (x + dx, y + 0.58)], shade(c, 0.75), 0.03)
        s.rect(x - 0.4, y + 0.28, x + 0.4, y + 0.36, P["brown"], r=0.02, stroke=None)
    if stage >= 2:
        for x0, x1, top in ((-1.5, -0.2, 0.25), (-0.1, 1.5, 0.32)) if stage == 3 else ((-0.3, 0.3, 0.2),):
            s.poly([(x0, 0), (x1, 0), (x1 - 0.2, top), ((x0 + x1) / 2, top + 0.1), (x0 + 0.2, top)], c, r=0.06)
    return s


def rocks(stage):
    s = Sprite()
    c = P["grey"]
    piles = {0: [(-0.8, 0.45, 0.5), (0.0, 0.6, 0.65), (0.85, 0.45, 0.5), (-0.3, 1.35, 0.45), (0.45, 1.3, 0.42),
                 (0.05, 1.85, 0.3)],
             1: [(-0.8, 0.45, 0.5), (0.0, 0.6, 0.65), (0.85, 0.45, 0.5), (0.2, 1.2, 0.35)],
             2: [(-0.7, 0.4, 0.45), (0.2, 0.45, 0.5), (1.0, 0.3, 0.32)],
             3: [(-1.1, 0.18, 0.2), (-0.6, 0.15, 0.16), (-0.1, 0.2, 0.22), (0.4, 0.14, 0.16), (0.9, 0.18, 0.2),
                 (1.3, 0.12, 0.12)]}[stage]
    for x, y, r in piles:
        s.poly([(x - r, y - r * 0.8), (x + r, y - r * 0.85), (x + r * 1.05, y + r * 0.2), (x + r * 0.4, y + r * 0.9),
                (x - r * 0.5, y + r * 0.85), (x - r * 1.05, y + r * 0.1)], c, r=min(0.15, r * 0.3))
        s.line([(x - r * 0.4, y + r * 0.4), (x - r * 0.1, y + r * 0.55)], "#FFFFFF", 0.05, opacity=0.5)
    return s


KINDS = [("boxes", boxes), ("junkcar", junk_car), ("hay", hay), ("rocks", rocks)]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props", "obstacles")
    os.makedirs(d, exist_ok=True)
    out = {"size": [BOX[2] - BOX[0], BOX[3] - BOX[1]], "pivot": [0.5, -BOX[1] / (BOX[3] - BOX[1])],
           "heights": HEIGHTS, "obstacles": {}}
    for name, draw in KINDS:
        files = []
        for stage in range(4):
            f = "%s_%d.svg" % (name, stage)
            draw(stage).save(os.path.join(d, f), box=BOX, margin=0.0)
            files.append("props/obstacles/" + f)
        out["obstacles"][name] = files
    with open(os.path.join(d, "obstacles.json"), "w") as fh:
        json.dump(out, fh, indent=1)
        fh.write("\n")
    print("obstacles: written")


if __name__ == "__main__":
    main()
