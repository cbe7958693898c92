#!/usr/bin/env python3
"""Draws the garage's choices: wheel designs, stickers, body-kit pieces, the painting tools (brush
icons, stamp pictures, the patterns that pattern brushes paint through) and the bays' buttons.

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


# --- body kits ---------------------------------------------------------------------------------
# Each piece is drawn with its contact point (where it touches the vehicle) at the origin; its
# pivot in the data is that point. Slots: 0 roof, 1 back, 2 front, 3 fun.
def kit(kind):
    s = Sprite()
    if kind == "siren":
        s.rect(-0.32, 0.0, 0.32, 0.12, P["steel"], r=0.04)
        s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (
            *tf((-0.24, 0.1)), *tf((-0.24, 0.3)), 0.24 * k, 0.24 * k, *tf((0.24, 0.3))),
            [(-0.24, 0.1), (0.24, 0.56)], P["sky"])
        s.ellipse(-0.08, 0.36, 0.06, 0.1, shade(P["sky"], 1.6), stroke=None)
    elif kind == "lightbar":
        s.rect(-0.55, 0.0, 0.55, 0.1, P["dark"], r=0.03)
        for x in (-0.36, 0.0, 0.36):
            s.circle(x, 0.24, 0.15, P["yellow"])
            s.circle(x - 0.04, 0.28, 0.05, shade(P["yellow"], 1.6), stroke=None)
    elif kind == "roofbox":
        s.rect(-0.6, 0.0, 0.6, 0.08, P["dark"], r=0.02)
        s.poly([(-0.65, 0.08), (0.6, 0.08), (0.7, 0.22), (0.5, 0.38), (-0.55, 0.38), (-0.7, 0.22)], P["teal"], r=0.1)
        s.line([(-0.45, 0.24), (0.45, 0.24)], shade(P["teal"], 0.62), 0.035)
    elif kind == "spoiler":
        s.rect(-0.06, 0.0, 0.06, 0.3, P["dark"], r=0.02)
        s.rect(-0.42, 0.0, -0.3, 0.3, P["dark"], r=0.02)
        s.poly([(-0.7, 0.28), (0.3, 0.28), (0.36, 0.42), (-0.55, 0.48)], P["red"], r=0.06)
    elif kind == "flag":
        s.rect(-0.03, 0.0, 0.03, 1.0, P["steel"], r=0.02)
        s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            *tf((0.03, 0.98)), *tf((0.2, 1.05)), *tf((0.35, 0.98)), *tf((0.5, 0.9)), *tf((0.68, 0.96)),
            *tf((0.68, 0.62)), *tf((0.5, 0.56)), *tf((0.35, 0.64)), *tf((0.2, 0.71)), *tf((0.03, 0.64))),
            [(0.03, 0.56), (0.68, 1.05)], P["orange"])
        s.star(0.36, 0.8, 0.1, P["yellow"], stroke=None)
        s.circle(0, 1.02, 0.05, P["yellow"])
    elif kind == "exhaust":
        s.rect(-0.5, -0.06, 0.0, 0.08, P["steel"], r=0.05)
        s.ellipse(-0.5, 0.01, 0.05, 0.1, P["grey"])
        s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            *tf((-0.55, 0.1)), *tf((-0.8, 0.25)), *tf((-0.95, 0.0)), *tf((-0.8, -0.22)), *tf((-0.55, -0.08))),
            [(-0.95, -0.22), (-0.55, 0.25)], P["orange"])
    elif kind == "horn":
        s.rect(0.0, -0.05, 0.2, 0.05, P["steel"], r=0.02)
        s.poly([(0.18, -0.05), (0.5, -0.06), (0.75, -0.2), (0.75, 0.2), (0.5, 0.06), (0.18, 0.05)], P["yellow"], r=0.03)
        s.ellipse(0.75, 0.0, 0.06, 0.2, shade(P["yellow"], 0.8))
    elif kind == "bullbar":
        s.rect(0.0, -0.05, 0.18, 0.05, P["steel"], r=0.02)
        s.rect(0.14, -0.3, 0.28, 0.45, P["grey"], r=0.06)
        for y in (-0.15, 0.05, 0.25):
            s.rect(0.0, y, 0.2, y + 0.06, P["grey"], r=0.03)
    elif kind == "bigeye":
        s.circle(0.22, 0.0, 0.24, P["white"])
        s.circle(0.28, 0.0, 0.12, P["dark"], stroke=None)
        s.circle(0.31, 0.04, 0.04, P["white"], stroke=None)
    elif kind == "antenna":
        s.line([(0.0, 0.0), (0.1, 0.9)], P["dark"], 0.04)
        s.circle(0.1, 0.95, 0.11, P["red"])
    elif kind == "crown":
        s.poly([(-0.4, 0.0), (0.4, 0.0), (0.45, 0.45), (0.22, 0.25), (0.0, 0.52), (-0.22, 0.25), (-0.45, 0.45)],
               P["yellow"], r=0.04)
        for x in (-0.2, 0.0, 0.2):
            s.circle(x, 0.1, 0.05, P["red"], stroke=None)
    elif kind == "propeller":
        s.rect(-0.04, 0.0, 0.04, 0.32, P["steel"], r=0.02)
        s.ellipse(-0.28, 0.36, 0.28, 0.07, P["pink"])
        s.ellipse(0.28, 0.36, 0.28, 0.07, P["sky"])
        s.circle(0, 0.36, 0.07, P["yellow"])
    return s


# kind, slot, contact offset, inner and outer radius (the vehicle's units), shelf angle
KITS = [
    ("siren", 0, 0.15, 0.7, 0), ("lightbar", 0, 0.15, 0.7, 0), ("roofbox", 0, 0.15, 0.7, 0),
    ("spoiler", 1, 0.15, 0.7, 0), ("flag", 1, 0.15, 0.7, -10), ("exhaust", 1, 0.15, 0.7, 0),
    ("horn", 2, 0.15, 0.7, 0), ("bullbar", 2, 0.15, 0.7, 0), ("bigeye", 2, 0.15, 0.7, 0),
    ("antenna", 3, 0.15, 0.7, 0), ("crown", 3, 0.15, 0.7, 0), ("propeller", 3, 0.15, 0.7, 0),
]


# --- painting tools ----------------------------------------------------------------------------
def brush_icon(kind):
    s = Sprite()
    if kind == "pencil":
        s.poly([(-0.45, -0.45), (-0.3, -0.15), (0.35, 0.5), (0.5, 0.35), (-0.15, -0.3)], P["yellow"], r=0.03)
        s.poly([(-0.45, -0.45), (-0.3, -0.15), (-0.15, -0.3)], P["tan"], r=0.02)
        s.poly([(0.35, 0.5), (0.5, 0.35), (0.57, 0.42), (0.42, 0.57)], P["pink"], r=0.03)
    elif kind == "brush":
        s.poly([(0.05, 0.05), (0.45, 0.45), (0.55, 0.35), (0.15, -0.05)], P["brown"], r=0.05)
        s.poly([(-0.05, -0.05), (0.05, 0.1), (0.15, 0.0), (0.0, -0.1)], P["grey"], r=0.02)
        s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            *tf((-0.05, 0.08)), *tf((-0.4, -0.1)), *tf((-0.5, -0.5)), *tf((-0.1, -0.4)), *tf((0.08, -0.08))),
            [(-0.5, -0.5), (0.08, 0.08)], P["white"])
    elif kind == "spray":
        s.rect(-0.25, -0.5, 0.2, 0.25, P["red"], r=0.08)
        s.rect(-0.1, 0.25, 0.05, 0.38, P["grey"], r=0.03)
        for x, y in ((0.3, 0.4), (0.42, 0.3), (0.36, 0.52), (0.5, 0.44), (0.48, 0.2)):
            s.circle(x, y, 0.04, P["white"], stroke=None)
    elif kind == "stars":
        s.star(-0.2, 0.2, 0.28, P["white"])
        s.star(0.25, -0.2, 0.22, P["white"])
        s.star(0.3, 0.35, 0.12, P["white"])
    elif kind == "stripes":
        for i in range(3):
            x = -0.45 + i * 0.33
            s.poly([(x, -0.5), (x + 0.16, -0.5), (x + 0.5, 0.5), (x + 0.34, 0.5)], P["white"], r=0.02)
    elif kind == "fill":
        s.path(lambda tf, k: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            *tf((0.0, 0.55)), *tf((0.2, 0.2)), *tf((0.45, -0.05)), *tf((0.3, -0.38)),
            *tf((0.1, -0.6)), *tf((-0.45, -0.5)), *tf((0.0, 0.55))),
            [(-0.45, -0.6), (0.45, 0.55)], P["white"])
    elif kind == "eraser":
        s.poly([(-0.5, -0.1), (0.05, 0.45), (0.5, 0.0), (-0.05, -0.55)], P["pink"], r=0.06)
        s.poly([(-0.5, -0.1), (-0.25, 0.15), (0.2, -0.3), (-0.05, -0.55)], P["sky"], r=0.05)
    return s


BRUSHES = ["pencil", "brush", "spray", "stars", "stripes", "fill", "eraser"]


def spray_stamp():
    s = Sprite()
    import random
    rnd = random.Random(7)
    for _ in range(38):
        a = rnd.uniform(0, 2 * math.pi)
        r = 0.9 * math.sqrt(rnd.uniform(0, 1))
        s.circle(r * math.cos(a), r * math.sin(a), rnd.uniform(0.05, 0.11), P["white"], stroke=None)
    return s


def pattern(kind):
    s = Sprite()
    if kind == "stars":
        for j in range(5):
            for i in range(11):
                x = -4.0 + i * 0.8 + (0.4 if j % 2 else 0.0)
                y = -1.0 + j * 0.8
                s.star(x, y, 0.26, P["white"], stroke=None)
    elif kind == "stripes":
        for i in range(-6, 22):
            x = -4.0 + i * 0.5
            s.poly([(x, -1.2), (x + 0.22, -1.2), (x + 1.42, 2.8), (x + 1.2, 2.8)], P["white"], r=0.0, stroke=None)
    return s


def round_button(kind):
    s = Sprite()
    base = P["orange"] if kind == "clear" else P["sky"]
    s.circle(0, 0, 0.75, shade(base, 0.62), stroke=None)
    s.circle(0, 0.04, 0.7, base)
    s.ellipse(-0.2, 0.35, 0.3, 0.14, shade(base, 1.45), stroke=None)
    if kind == "clear":
        # A sponge wiping: a soft block with bubbles.
        s.rect(-0.35, -0.3, 0.35, 0.15, P["yellow"], r=0.1)
        for x, y, r in ((-0.2, 0.32, 0.1), (0.1, 0.36, 0.13), (0.33, 0.28, 0.08)):
            s.circle(x, y, r, P["white"])
    else:
        s.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f" % (
            *tf((-0.3, 0.05)), 0.34 * k, 0.34 * k, *tf((0.0, -0.32))),
            [(-0.35, -0.35), (0.35, 0.35)], "none", stroke=P["white"], sw=0.14)
        s.poly([(-0.48, 0.12), (-0.12, 0.12), (-0.3, -0.16)], P["white"], r=0.03, stroke=None)
    return s


def save_painting_tools(g):
    for kind in BRUSHES:
        brush_icon(kind).save(os.path.join(g, "ui", "brush_%s.svg" % kind), box=(-0.62, -0.62, 0.62, 0.62))
    tip = Sprite()
    tip.circle(0, 0, 0.2, P["white"], stroke=P["grey"], sw=0.04)
    tip.save(os.path.join(g, "ui", "brush_tip.svg"))
    back = Sprite()
    back.circle(0, 0, 0.72, P["cream"])
    back.circle(0, 0, 0.6, shade(P["cream"], 0.92), stroke=None)
    back.save(os.path.join(g, "ui", "toggle_back.svg"))
    swatch = Sprite()
    swatch.circle(0, 0, 0.5, P["white"], stroke=P["grey"], sw=0.05)
    swatch.ellipse(-0.16, 0.2, 0.14, 0.08, shade(P["white"], 1.5), stroke=None)
    swatch.save(os.path.join(g, "ui", "color_swatch.svg"))
    ring = Sprite()
    ring.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f Z" % (
        *tf((-0.58, 0)), 0.58 * k, 0.58 * k, *tf((0.58, 0)), 0.58 * k, 0.58 * k, *tf((-0.58, 0))),
        [(-0.62, -0.62), (0.62, 0.62)], "none", stroke=P["yellow"], sw=0.1)
    ring.save(os.path.join(g, "ui", "color_ring.svg"))
    for kind in ("clear", "undo"):
        round_button(kind).save(os.path.join(g, "ui", "btn_%s.svg" % kind))
    spray_stamp().save(os.path.join(g, "brushes", "spray.svg"), box=(-1, -1, 1, 1))
    for kind in ("stars", "stripes"):
        pattern(kind).save(os.path.join(g, "patterns", "%s.svg" % kind), box=(-4.0, -1.2, 4.0, 2.8))


def save_kits(g):
    out = []
    for kind, slot, inner, outer, angle in KITS:
        b = kit(kind).save(os.path.join(g, "kits", "kit_%s.svg" % kind), margin=0.05)
        pivot = [round(-b[0] / (b[2] - b[0]), 4), round(-b[1] / (b[3] - b[1]), 4)]
        out.append({"name": kind, "slot": slot, "file": "kits/kit_%s.svg" % kind, "pivot": pivot,
                    "collOffset": [0.0, 0.0], "innerRadius": inner, "outerRadius": outer, "startAngle": angle})
    return out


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
    kits = save_kits(g)
    save_painting_tools(g)
    with open(os.path.join(g, "garage.json"), "w") as f:
        json.dump({"wheels": wheels, "stickers": stickers, "sticker slots": 3, "kits": kits}, f, indent=1)
        f.write("\n")
    print("garage: written")


if __name__ == "__main__":
    main()
