#!/usr/bin/env python3
"""Draws the rescue missions' props: the fire engine's burning houses, the hydrant, the hose's
ends and strip, and the particles of flames, water and steam; the ambulance's patients (hippo,
raccoon, dinosaur, zebra), their problems (caries, spikes, rash, tummy ache) and instruments.

    python3 tools/art/rescue.py [ASSETS_DIR]

Writes assets/props/fire/ and assets/props/ambulance/. Every picture's box is fixed here, so the pivots in the scene code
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


# --- the ambulance's patients, their problems and the instruments ------------------------------
PATIENT_BOX = (-1.5, -0.05, 1.5, 3.05)


def eyes(s, xs, y, r=0.13, color=P["dark"]):
    for x in xs:
        s.ellipse(x, y, r * 0.85, r, "#FFFFFF", stroke=shade(color, 0.9), sw=DETAIL)
        s.circle(x + 0.02, y - 0.02, r * 0.55, color, stroke=None)
        s.circle(x + 0.06, y + 0.03, r * 0.2, "#FFFFFF", stroke=None)


def cheeks(s, xs, y):
    for x in xs:
        s.ellipse(x, y, 0.12, 0.07, P["pink"], stroke=None, opacity=0.55)


def feet(s, color, xs=(-0.5, 0.5)):
    for x in xs:
        s.ellipse(x, 0.14, 0.34, 0.17, color)


def arms(s, color, y=1.15, x=0.78):
    s.poly([(-x - 0.1, y + 0.25), (-x + 0.15, y + 0.2), (-x + 0.05, y - 0.5), (-x - 0.28, y - 0.45)], color, r=0.14)
    s.poly([(x + 0.1, y + 0.25), (x - 0.15, y + 0.2), (x - 0.05, y - 0.5), (x + 0.28, y - 0.45)], color, r=0.14)


def hippo():
    """A round lavender hippo sitting, 2.0 wide and 2.9 tall: a big belly (where the tummy hurts),
    a wide snout with nostrils and a little mouth (where the pill goes)."""
    s = Sprite()
    body = shade(P["purple"], 1.45)
    light = shade(P["purple"], 1.7)
    feet(s, body)
    s.ellipse(0.0, 1.0, 0.98, 0.92, body)
    arms(s, body, x=0.86)
    s.ellipse(0.0, 0.92, 0.62, 0.58, light, stroke=None)
    s.circle(-0.52, 2.72, 0.17, body)
    s.circle(0.52, 2.72, 0.17, body)
    s.circle(-0.52, 2.72, 0.08, P["pink"], stroke=None)
    s.circle(0.52, 2.72, 0.08, P["pink"], stroke=None)
    s.ellipse(0.0, 2.25, 0.78, 0.58, body)
    s.ellipse(0.0, 1.95, 0.64, 0.4, light)
    s.ellipse(-0.2, 2.05, 0.06, 0.08, shade(body, 0.55), stroke=None)
    s.ellipse(0.2, 2.05, 0.06, 0.08, shade(body, 0.55), stroke=None)
    s.ellipse(0.0, 1.76, 0.16, 0.07, shade(P["red"], 0.6), stroke=None)
    eyes(s, (-0.3, 0.3), 2.48)
    cheeks(s, (-0.5, 0.5), 2.2)
    return s


def raccoon():
    """A grey raccoon sitting, with its mask, a ringed tail to the right and pointed ears."""
    s = Sprite()
    fur = P["grey"]
    light = shade(P["grey"], 1.5)
    dark = P["dark"]
    s.ellipse(0.95, 0.75, 0.32, 0.78, fur)
    for y in (0.35, 0.75, 1.15):
        s.ellipse(0.95, y, 0.3, 0.09, dark, stroke=None)
    feet(s, fur, (-0.42, 0.42))
    s.ellipse(0.0, 0.95, 0.8, 0.88, fur)
    arms(s, fur, x=0.7)
    s.ellipse(0.0, 0.85, 0.5, 0.55, light, stroke=None)
    s.poly([(-0.62, 2.3), (-0.35, 2.85), (-0.18, 2.45)], fur, r=0.06)
    s.poly([(0.62, 2.3), (0.35, 2.85), (0.18, 2.45)], fur, r=0.06)
    s.circle(0.0, 2.05, 0.68, fur)
    s.ellipse(0.0, 2.17, 0.56, 0.2, dark, stroke=None)
    s.ellipse(0.0, 1.82, 0.32, 0.22, light, stroke=None)
    s.ellipse(0.0, 1.9, 0.09, 0.06, dark, stroke=None)
    s.line([(-0.08, 1.72), (0.0, 1.68), (0.08, 1.72)], dark, 0.03)
    eyes(s, (-0.24, 0.24), 2.17, r=0.11)
    cheeks(s, (-0.42, 0.42), 1.88)
    return s


def dino():
    """A green dinosaur sitting, with a big open mouth showing four big teeth (the caries sit on
    them), plates along its back and a tail to the left."""
    s = Sprite()
    skin = P["green"]
    light = shade(P["lime"], 1.3)
    s.poly([(-0.5, 0.25), (-1.45, 0.2), (-0.6, 0.75)], skin, r=0.1)
    for x, y in ((-0.82, 1.35), (-0.9, 0.95), (-0.7, 1.7)):
        s.poly([(x - 0.14, y - 0.1), (x + 0.12, y + 0.05), (x - 0.22, y + 0.22)], P["yellow"], r=0.05, sw=DETAIL)
    feet(s, skin, (-0.42, 0.45))
    s.ellipse(0.0, 0.95, 0.82, 0.92, skin)
    arms(s, skin, x=0.72)
    s.ellipse(0.05, 0.85, 0.5, 0.6, light, stroke=None)
    s.ellipse(0.1, 2.15, 0.88, 0.66, skin)
    s.ellipse(0.22, 1.92, 0.58, 0.32, shade(P["red"], 0.55))
    s.ellipse(0.22, 1.78, 0.34, 0.12, P["pink"], stroke=None)
    for x in (-0.18, 0.08, 0.34, 0.6):
        s.rect(x - 0.1, 1.94, x + 0.1, 2.2, "#FFFFFF", r=0.07, stroke=shade("#FFFFFF", 0.7), sw=DETAIL)
    eyes(s, (-0.2, 0.42), 2.52, r=0.14)
    s.ellipse(0.78, 2.35, 0.04, 0.05, shade(skin, 0.5), stroke=None)
    return s


def zebra():
    """A zebra sitting: white with dark stripes, a dark mane and muzzle, tall ears."""
    s = Sprite()
    white = P["white"]
    dark = P["dark"]
    feet(s, white, (-0.42, 0.42))
    s.ellipse(0.0, 0.95, 0.8, 0.9, white)
    for i, y in enumerate((0.45, 0.8, 1.15, 1.5)):
        w = 0.7 - abs(i - 1.5) * 0.1
        s.poly([(-w, y), (-w + 0.3, y + 0.1), (-w + 0.32, y + 0.02), (-w, y - 0.07)], dark, r=0.04, stroke=None)
        s.poly([(w, y), (w - 0.3, y + 0.1), (w - 0.32, y + 0.02), (w, y - 0.07)], dark, r=0.04, stroke=None)
    arms(s, white, x=0.7)
    s.ellipse(0.0, 0.85, 0.45, 0.5, shade(P["cream"], 1.2), stroke=None)
    s.poly([(-0.45, 2.45), (-0.32, 3.0), (-0.14, 2.55)], white, r=0.06)
    s.poly([(0.45, 2.45), (0.32, 3.0), (0.14, 2.55)], white, r=0.06)
    s.rect(-0.14, 2.45, 0.14, 2.95, dark, r=0.08)
    s.ellipse(0.0, 2.15, 0.55, 0.66, white)
    for y in (2.45, 2.25):
        s.poly([(-0.5, y), (-0.18, y + 0.06), (-0.18, y - 0.02), (-0.48, y - 0.08)], dark, r=0.03, stroke=None)
        s.poly([(0.5, y), (0.18, y + 0.06), (0.18, y - 0.02), (0.48, y - 0.08)], dark, r=0.03, stroke=None)
    s.ellipse(0.0, 1.72, 0.4, 0.3, shade(dark, 1.3))
    s.ellipse(-0.13, 1.78, 0.05, 0.06, dark, stroke=None)
    s.ellipse(0.13, 1.78, 0.05, 0.06, dark, stroke=None)
    s.line([(-0.12, 1.58), (0.0, 1.54), (0.12, 1.58)], dark, 0.03)
    eyes(s, (-0.24, 0.24), 2.22, r=0.12)
    return s


def spot():
    """A soft round spot, white (the game tints it: caries brown, a rash red)."""
    s = Sprite()
    s.circle(0.0, 0.0, 0.13, "#FFFFFF", stroke=None)
    s.circle(0.09, 0.07, 0.07, "#FFFFFF", stroke=None)
    s.circle(-0.08, -0.08, 0.06, "#FFFFFF", stroke=None)
    return s


def rash():
    """A rash: a little cluster of dots, white (tinted red by the game)."""
    s = Sprite()
    for x, y, r in ((0.0, 0.0, 0.09), (0.15, 0.08, 0.07), (-0.14, 0.1, 0.07), (0.08, -0.14, 0.06),
                    (-0.1, -0.12, 0.06), (0.2, -0.06, 0.05)):
        s.circle(x, y, r, "#FFFFFF", stroke=None)
    return s


def spike():
    """A cactus spike standing up from its base at (0, 0): a long thin thorn."""
    s = Sprite()
    s.poly([(-0.07, 0.0), (0.07, 0.0), (0.012, 0.5), (-0.012, 0.5)], P["tan"], r=0.01, sw=DETAIL)
    s.ellipse(0.0, 0.02, 0.09, 0.04, shade(P["brown"], 0.9), sw=DETAIL)
    return s


def pain():
    """The tummy ache's glow, white with a soft rim (tinted red)."""
    s = Sprite()
    g = s.radial((0.0, 0.0), 0.45, [(0.0, "#FFFFFF", 0.85), (0.6, "#FFFFFF", 0.5), (1.0, "#FFFFFF", 0.0)])
    s.circle(0.0, 0.0, 0.45, g, stroke=None)
    return s


def pill():
    s = Sprite()
    s.rect(-0.16, -0.07, 0.0, 0.07, P["red"], r=0.07, sw=DETAIL)
    s.rect(0.0, -0.07, 0.16, 0.07, P["white"], r=0.07, sw=DETAIL)
    s.line([(-0.1, 0.03), (-0.03, 0.03)], "#FFFFFF", 0.025, opacity=0.6)
    return s


def toothbrush():
    """A toothbrush lying with its bristles down at the left end (the acting point), 1.3 long."""
    s = Sprite()
    s.rect(-0.35, 0.02, 0.95, 0.14, P["sky"], r=0.06)
    s.rect(-0.62, 0.0, -0.25, 0.16, P["sky"], r=0.07)
    for i in range(5):
        x = -0.58 + i * 0.075
        s.rect(x - 0.025, -0.2, x + 0.025, 0.02, P["white"], r=0.02, sw=0.02)
    s.line([(0.0, 0.11), (0.8, 0.11)], "#FFFFFF", 0.03, opacity=0.5)
    return s


def tweezers(closed=False):
    """Tweezers from the hinge at the upper right to the tips at the lower left (the acting point)."""
    s = Sprite()
    gap = 0.015 if closed else 0.09
    s.poly([(0.9, 0.62), (0.84, 0.7), (0.0, gap + 0.03), (0.02, gap)], P["steel"], r=0.02, sw=DETAIL)
    s.poly([(0.9, 0.62), (0.96, 0.54), (0.02 + gap * 0.6, -0.03), (0.0 + gap * 0.6, -0.0)], P["grey"], r=0.02,
           sw=DETAIL)
    s.circle(0.9, 0.62, 0.06, P["steel"], sw=DETAIL)
    return s


def ointment():
    """A tube of ointment with its nozzle and a dab of cream at the lower left (the acting point)."""
    s = Sprite()
    s.poly([(-0.2, 0.0), (0.8, 0.32), (0.86, 0.16), (-0.14, -0.16)], P["white"], r=0.06)
    s.poly([(0.78, 0.36), (0.95, 0.4), (1.0, 0.1), (0.84, 0.08)], P["green"], r=0.03, sw=DETAIL)
    s.rect(0.18, -0.02, 0.26, 0.2, P["red"], r=0.01, stroke=None)
    s.rect(0.11, 0.05, 0.33, 0.13, P["red"], r=0.01, stroke=None)
    s.rect(-0.3, -0.1, -0.14, 0.02, P["steel"], r=0.03, sw=DETAIL)
    s.ellipse(-0.36, -0.06, 0.09, 0.07, P["cream"], sw=DETAIL)
    return s


def potion_cup():
    """The potion: a round pink bottle with a white label cross, its neck up."""
    s = Sprite()
    s.circle(0.0, 0.3, 0.3, P["pink"])
    s.rect(-0.1, 0.52, 0.1, 0.75, P["pink"], r=0.04)
    s.rect(-0.1, 0.2, 0.1, 0.4, P["white"], r=0.02, stroke=None)
    s.rect(-0.2, 0.25, 0.2, 0.35, P["white"], r=0.02, stroke=None)
    s.line([(-0.17, 0.45), (-0.08, 0.53)], "#FFFFFF", 0.04, opacity=0.6)
    return s


def potion_cap():
    """The bottle's cap, sitting on its neck."""
    s = Sprite()
    s.rect(-0.14, 0.7, 0.14, 0.9, P["purple"], r=0.05, sw=DETAIL)
    return s


def patients_and_instruments(root):
    d = os.path.join(root, "props", "ambulance")
    for name, fn in (("hippo", hippo), ("raccoon", raccoon), ("dino", dino), ("zebra", zebra)):
        fn().save(os.path.join(d, "%s.svg" % name), box=PATIENT_BOX, margin=0.0)
    spot().save(os.path.join(d, "caries.svg"), box=(-0.2, -0.2, 0.2, 0.2), margin=0.0)
    rash().save(os.path.join(d, "rash.svg"), box=(-0.25, -0.25, 0.25, 0.25), margin=0.0)
    spike().save(os.path.join(d, "spike.svg"), box=(-0.12, -0.06, 0.12, 0.54), margin=0.0)
    pain().save(os.path.join(d, "pain.svg"), box=(-0.46, -0.46, 0.46, 0.46), margin=0.0)
    pill().save(os.path.join(d, "pill.svg"), box=(-0.2, -0.1, 0.2, 0.1), margin=0.0)
    toothbrush().save(os.path.join(d, "toothbrush.svg"), box=(-0.7, -0.25, 1.0, 0.2), margin=0.0)
    tweezers().save(os.path.join(d, "tweezers.svg"), box=(-0.05, -0.08, 1.02, 0.76), margin=0.0)
    tweezers(True).save(os.path.join(d, "tweezers_closed.svg"), box=(-0.05, -0.08, 1.02, 0.76), margin=0.0)
    ointment().save(os.path.join(d, "ointment.svg"), box=(-0.48, -0.2, 1.04, 0.44), margin=0.0)
    potion_cup().save(os.path.join(d, "potion.svg"), box=(-0.34, -0.04, 0.34, 0.94), margin=0.0)
    potion_cap().save(os.path.join(d, "potion_cap.svg"), box=(-0.34, -0.04, 0.34, 0.94), margin=0.0)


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
    patients_and_instruments(root)
    print("rescue: written")


if __name__ == "__main__":
    main()
