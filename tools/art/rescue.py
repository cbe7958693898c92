#!/usr/bin/env python3
"""Draws the rescue missions' props: the fire engine's burning houses, the hydrant, the hose's
ends and strip, and the particles of flames, water and steam.

    python3 tools/art/rescue.py [ASSETS_DIR]

Writes assets/props/fire/. Every picture's box is fixed here, so the pivots in the scene code
(src/missions/fire/fire_scene.cpp) stay true: houses and the hydrant stand with the ground at
y 0 in the middle of their width; the hose ends point up from their pivot at the bottom middle.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

# World boxes (x0, y0, x1, y1) of the pictures, which the scene's pivots follow.
HOUSE_BOX = (-2.2, -0.1, 2.2, 4.9)
HYDRANT_BOX = (-0.45, -0.05, 0.55, 1.15)
NOZZLE_BOX = (-0.2, -0.05, 0.2, 0.7)
COUPLING_BOX = (-0.2, -0.05, 0.2, 0.4)


def window(s, cx, cy, w=0.7, h=0.7, frame=P["white"], soot=False):
    """A window with a cross bar and a white streak; soot: darkened glass where a fire burns."""
    glass = shade(P["glass"], 0.55) if soot else P["glass"]
    s.rect(cx - w / 2 - 0.08, cy - h / 2 - 0.08, cx + w / 2 + 0.08, cy + h / 2 + 0.08, frame, r=0.08)
    s.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, glass, r=0.06, stroke=shade(glass, 0.6), sw=DETAIL)
    s.rect(cx - 0.03, cy - h / 2, cx + 0.03, cy + h / 2, frame, r=0.01, stroke=None)
    s.rect(cx - w / 2, cy - 0.03, cx + w / 2, cy + 0.03, frame, r=0.01, stroke=None)
    if not soot:
        s.line([(cx - w / 2 + 0.1, cy + h / 2 - 0.12), (cx - w / 2 + 0.25, cy + h / 2 - 0.27)], "#FFFFFF", 0.05,
               opacity=0.6)


def door(s, cx, w=0.7, h=1.3, color=P["brown"]):
    s.rect(cx - w / 2, 0.12, cx + w / 2, 0.12 + h, color, r=0.12)
    s.rect(cx - w / 2 + 0.1, 0.22, cx + w / 2 - 0.1, 0.02 + h, shade(color, 0.8), r=0.08, stroke=None)
    s.circle(cx + w / 2 - 0.16, 0.12 + h * 0.45, 0.05, P["yellow"], stroke=None)


def base(s, x0, x1):
    s.rect(x0 - 0.1, -0.05, x1 + 0.1, 0.16, P["grey"], r=0.06)


def cottage():
    """A cottage 3.4 wide: cream walls, a teal roof with a chimney, two windows and a door."""
    s = Sprite()
    s.rect(0.7, 3.2, 1.15, 4.3, P["brown"], r=0.06)
    s.rect(0.62, 4.2, 1.23, 4.38, shade(P["brown"], 0.8), r=0.05)
    s.poly([(-1.95, 2.55), (1.95, 2.55), (0.0, 4.45)], P["teal"], r=0.18)
    s.poly([(-1.5, 2.7), (1.5, 2.7), (0.0, 4.1)], shade(P["teal"], 1.2), r=0.12, stroke=None)
    s.rect(-1.7, 0.1, 1.7, 2.65, P["cream"], r=0.14)
    window(s, -1.0, 1.55, soot=True)
    window(s, 1.0, 1.55)
    door(s, 0.0)
    s.circle(0.0, 3.35, 0.32, P["white"], sw=DETAIL)
    s.circle(0.0, 3.35, 0.22, P["glass"], sw=DETAIL)
    base(s, -1.7, 1.7)
    return s


def townhouse():
    """A tall house 3.2 wide: yellow walls, a red-tiled roof, four windows, a door and a step."""
    s = Sprite()
    s.poly([(-1.85, 3.75), (1.85, 3.75), (1.3, 4.75), (-1.3, 4.75)], P["red"], r=0.14)
    for i in range(5):
        x = -1.3 + i * 0.65
        s.line([(x, 3.85), (x + 0.1, 4.65)], shade(P["red"], 0.75), 0.03)
    s.rect(-1.6, 0.1, 1.6, 3.85, P["yellow"], r=0.14)
    s.rect(-1.6, 1.95, 1.6, 2.05, shade(P["yellow"], 0.85), r=0.02, stroke=None)
    window(s, -0.9, 1.2, soot=False)
    window(s, 0.9, 1.2, soot=True)
    window(s, -0.9, 2.95, soot=True)
    window(s, 0.9, 2.95)
    door(s, 0.0, w=0.65, h=1.2, color=P["blue"])
    base(s, -1.6, 1.6)
    return s


def bakery():
    """A little shop 4.0 wide with a flat roof, a striped awning, a big window and a sign disc."""
    s = Sprite()
    s.rect(-1.2, 3.0, -0.75, 3.9, P["steel"], r=0.06)
    s.rect(-1.28, 3.82, -0.67, 3.98, shade(P["steel"], 0.8), r=0.05)
    s.rect(-2.05, 2.85, 2.05, 3.15, shade(P["pink"], 0.8), r=0.1)
    s.rect(-1.9, 0.1, 1.9, 2.95, P["pink"], r=0.14)
    s.rect(-1.6, 0.55, 0.35, 1.9, P["glass"], r=0.1, stroke=shade(P["glass"], 0.6))
    for i in range(3):
        x = -1.3 + i * 0.6
        s.ellipse(x, 0.85, 0.22, 0.14, P["tan"], sw=DETAIL)
    s.line([(-1.45, 1.75), (-1.2, 1.45)], "#FFFFFF", 0.06, opacity=0.6)
    door(s, 1.15, w=0.75, h=1.35, color=P["brown"])
    for i in range(6):
        x0 = -1.95 + i * 0.65
        s.poly([(x0, 2.35), (x0 + 0.65, 2.35), (x0 + 0.65, 2.0), (x0, 2.0)],
               P["white"] if i % 2 else P["pink"], r=0.06, sw=DETAIL)
    s.circle(1.2, 3.65, 0.45, P["white"])
    s.circle(1.2, 3.65, 0.3, P["tan"], sw=DETAIL)
    s.line([(0.95, 3.65), (1.45, 3.65)], shade(P["tan"], 0.6), 0.05)
    s.line([(1.2, 3.4), (1.2, 3.9)], shade(P["tan"], 0.6), 0.05)
    s.rect(1.15, 3.1, 1.25, 3.22, P["steel"], r=0.02, stroke=None)
    base(s, -1.9, 1.9)
    return s


def hydrant():
    """A yellow street hydrant 0.7 wide and 1.1 tall with a round cap, a side coupling facing right
    (where the hose clicks on) and a chain."""
    s = Sprite()
    s.rect(-0.38, -0.02, 0.38, 0.12, P["steel"], r=0.04)
    s.rect(-0.26, 0.1, 0.26, 0.85, P["yellow"], r=0.1)
    s.rect(-0.33, 0.78, 0.33, 0.92, shade(P["yellow"], 0.85), r=0.05)
    s.ellipse(0.0, 0.95, 0.22, 0.15, P["yellow"])
    s.rect(-0.06, 1.0, 0.06, 1.1, shade(P["yellow"], 0.75), r=0.03, sw=DETAIL)
    s.rect(0.24, 0.42, 0.46, 0.68, P["steel"], r=0.06, sw=DETAIL)
    s.rect(0.44, 0.38, 0.52, 0.72, shade(P["steel"], 0.8), r=0.03, sw=DETAIL)
    s.rect(-0.42, 0.45, -0.24, 0.62, shade(P["yellow"], 0.85), r=0.05, sw=DETAIL)
    s.line([(-0.14, 0.72), (-0.14, 0.3)], "#FFFFFF", 0.05, opacity=0.5)
    return s


def nozzle():
    """The front nozzle: a brass pipe narrowing upwards from the hose coupling, pointing up."""
    s = Sprite()
    s.rect(-0.15, 0.0, 0.15, 0.16, P["steel"], r=0.05, sw=DETAIL)
    s.poly([(-0.12, 0.14), (0.12, 0.14), (0.07, 0.62), (-0.07, 0.62)], P["yellow"], r=0.04, sw=DETAIL)
    s.rect(-0.1, 0.3, 0.1, 0.36, shade(P["yellow"], 0.75), r=0.02, stroke=None)
    s.rect(-0.08, 0.58, 0.08, 0.66, P["steel"], r=0.03, sw=DETAIL)
    return s


def coupling():
    """The rear hose's end: a steel coupling with two lugs, pointing up."""
    s = Sprite()
    s.rect(-0.13, 0.0, 0.13, 0.34, P["steel"], r=0.05, sw=DETAIL)
    s.rect(-0.18, 0.14, 0.18, 0.22, shade(P["steel"], 0.8), r=0.03, sw=DETAIL)
    s.line([(-0.06, 0.28), (-0.06, 0.06)], "#FFFFFF", 0.035, opacity=0.5)
    return s


def hose_strip():
    """The hose along its length: 1 unit long, 0.2 across, a cream canvas hose with outlined edges
    (a sprite shape's edge strip, repeated along the curve)."""
    s = Sprite()
    s.rect(-0.02, -0.1, 1.02, 0.1, P["cream"], r=0.0, stroke=None)
    s.rect(-0.02, -0.1, 1.02, -0.065, shade(P["cream"], 0.55), r=0.0, stroke=None)
    s.rect(-0.02, 0.065, 1.02, 0.1, shade(P["cream"], 0.55), r=0.0, stroke=None)
    s.rect(-0.02, 0.02, 1.02, 0.045, "#FFFFFF", r=0.0, stroke=None, opacity=0.6)
    for i in range(4):
        x = 0.125 + i * 0.25
        s.rect(x - 0.01, -0.065, x + 0.01, 0.065, shade(P["cream"], 0.85), r=0.0, stroke=None)
    return s


def flame():
    """One flame tongue for the fire's particles, white to pale yellow (the particle tints it)."""
    s = Sprite()
    g = s.radial((0.0, 0.18), 0.4, [(0.0, "#FFFFFF", 1.0), (0.55, "#FFF6D8", 0.95), (1.0, "#FFE9A8", 0.0)])
    s.path(lambda tf, sc: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" % (
        *tf((0.0, 0.5)), *tf((0.12, 0.28)), *tf((0.34, 0.14)), *tf((0.3, -0.08)),
        *tf((0.25, -0.38)), *tf((-0.25, -0.38)), *tf((-0.3, -0.08))),
        [(-0.34, -0.32), (0.34, 0.5)], g, stroke=None)
    return s


def water_drop():
    """A drop of the spray, white with a pale blue rim (tinted by the particle)."""
    s = Sprite()
    g = s.radial((-0.03, 0.03), 0.16, [(0.0, "#FFFFFF", 1.0), (0.7, "#E6F6FF", 0.95), (1.0, "#BFE6F7", 0.0)])
    s.circle(0.0, 0.0, 0.15, g, stroke=None)
    return s


def steam():
    """A soft puff of steam where water meets a flame."""
    s = Sprite()
    g = s.radial((0.0, 0.0), 0.4, [(0.0, "#FFFFFF", 0.9), (0.6, "#F2F4F7", 0.6), (1.0, "#E6EAF0", 0.0)])
    s.circle(0.0, 0.0, 0.4, g, stroke=None)
    s.circle(-0.13, 0.05, 0.16, "#FFFFFF", stroke=None, opacity=0.5)
    s.circle(0.12, 0.1, 0.13, "#FFFFFF", stroke=None, opacity=0.45)
    return s


def hose_drop():
    """A bead of water running along the hose."""
    s = Sprite()
    s.circle(0.0, 0.0, 0.07, P["sky"], sw=DETAIL)
    s.circle(-0.02, 0.02, 0.025, "#FFFFFF", stroke=None, opacity=0.7)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props", "fire")
    for i, house in enumerate((cottage, townhouse, bakery)):
        house().save(os.path.join(d, "house_%d.svg" % i), box=HOUSE_BOX, margin=0.0)
    hydrant().save(os.path.join(d, "hydrant.svg"), box=HYDRANT_BOX, margin=0.0)
    nozzle().save(os.path.join(d, "nozzle.svg"), box=NOZZLE_BOX, margin=0.0)
    coupling().save(os.path.join(d, "coupling.svg"), box=COUPLING_BOX, margin=0.0)
    hose_strip().save(os.path.join(d, "hose_strip.svg"), box=(0.0, -0.1, 1.0, 0.1), margin=0.0)
    flame().save(os.path.join(d, "flame.svg"), box=(-0.4, -0.4, 0.4, 0.55), margin=0.0)
    water_drop().save(os.path.join(d, "water.svg"), box=(-0.16, -0.16, 0.16, 0.16), margin=0.0)
    steam().save(os.path.join(d, "steam.svg"), box=(-0.42, -0.42, 0.42, 0.42), margin=0.0)
    hose_drop().save(os.path.join(d, "hose_drop.svg"), box=(-0.1, -0.1, 0.1, 0.1), margin=0.0)
    print("rescue: written")


if __name__ == "__main__":
    main()
