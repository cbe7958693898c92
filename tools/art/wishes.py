#!/usr/bin/env python3
"""Draws what the buyers at the serving stops ask for, shown in their speech clouds, on the choice
plates and in their hands: ice creams, food and milk, five of each, and the choice plate.

    python3 tools/art/wishes.py [ASSETS_DIR]

Writes assets/wishes/ and assets/ui/choice_plate.svg. Every picture is a 1.8 x 1.8 square (180 px)
with the item's middle at the centre, so the cloud, the plate and the hand show them alike. The
kinds of one set differ in shape as well as colour (a cone, a double cone, a lolly, a cup, a
sandwich), so a child who cannot tell the colours apart can still match them.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

BOX = (-0.9, -0.9, 0.9, 0.9)


def gloss(s, x, y, rx, ry):
    s.ellipse(x, y, rx, ry, "#FFFFFF", stroke=None, opacity=0.45)


# --- Ice creams ------------------------------------------------------------------------------------
def cone(s, top=0.05, bottom=-0.82, half=0.34):
    s.poly([(-half, top), (half, top), (0.0, bottom)], P["tan"], r=0.08)
    edge = shade(P["tan"], 0.7)
    for i in range(3):  # the wafer's criss-cross
        t = 0.25 + i * 0.22
        y = top + (bottom - top) * t
        w = half * (1 - t)
        s.line([(-w, y), (w * 0.2, y - 0.18)], edge, 0.03)
        s.line([(w, y), (-w * 0.2, y - 0.18)], edge, 0.03)


def scoop(s, x, y, r, color):
    s.circle(x, y, r, color)
    # A wavy drip edge at the bottom of the scoop.
    for dx in (-0.6, 0.0, 0.6):
        s.circle(x + dx * r, y - r * 0.72, r * 0.3, color, stroke=None)
    gloss(s, x - r * 0.35, y + r * 0.4, r * 0.32, r * 0.16)


def icecream_cone():
    s = Sprite()
    cone(s)
    scoop(s, 0.0, 0.32, 0.42, P["pink"])
    s.circle(0.05, 0.8, 0.1, P["red"], sw=DETAIL)  # the cherry
    s.line([(0.08, 0.88), (0.2, 0.98)], shade(P["green"], 0.8), 0.035)
    return s


def icecream_double():
    s = Sprite()
    cone(s, top=-0.05, bottom=-0.86, half=0.32)
    scoop(s, 0.0, 0.2, 0.38, P["brown"])
    scoop(s, 0.0, 0.6, 0.33, P["cream"])
    return s


def icecream_lolly():
    s = Sprite()
    s.rect(-0.08, -0.85, 0.08, -0.25, P["tan"], r=0.07)  # the stick
    s.rect(-0.38, -0.4, 0.38, 0.78, P["yellow"], r=0.34)
    s.rect(-0.38, -0.05, 0.38, 0.78, P["lime"], r=0.34)  # the top half drips over the yellow
    gloss(s, -0.16, 0.5, 0.08, 0.2)
    return s


def icecream_cup():
    s = Sprite()
    scoop(s, 0.0, 0.12, 0.42, P["white"])
    for (x, y, c, a) in ((-0.2, 0.3, P["red"], 30), (0.1, 0.42, P["sky"], -20), (0.22, 0.16, P["yellow"], 60),
                         (-0.05, 0.05, P["green"], -50), (-0.25, 0.05, P["purple"], 10)):
        dx, dy = 0.07 * math.cos(math.radians(a)), 0.07 * math.sin(math.radians(a))
        s.line([(x - dx, y - dy), (x + dx, y + dy)], c, 0.05)
    s.poly([(-0.55, -0.12), (0.55, -0.12), (0.4, -0.82), (-0.4, -0.82)], P["sky"], r=0.1)
    s.rect(-0.6, -0.2, 0.6, -0.05, shade(P["sky"], 1.3), r=0.06, sw=DETAIL)
    s.line([(0.25, 0.2), (0.55, 0.75)], P["steel"], 0.08)  # the spoon
    s.ellipse(0.58, 0.8, 0.09, 0.12, P["grey"], sw=DETAIL)
    for x in (-0.22, 0.0, 0.22):
        s.circle(x, -0.5, 0.06, P["white"], stroke=None)
    return s


def icecream_sandwich():
    s = Sprite()
    s.rect(-0.7, -0.5, 0.7, -0.15, P["brown"], r=0.14)
    s.rect(-0.62, -0.2, 0.62, 0.2, P["cream"], r=0.1)
    s.rect(-0.7, 0.15, 0.7, 0.5, P["brown"], r=0.14)
    for x in (-0.45, -0.15, 0.15, 0.45):
        s.circle(x, 0.33, 0.045, shade(P["brown"], 0.6), stroke=None)
        s.circle(x, -0.33, 0.045, shade(P["brown"], 0.6), stroke=None)
    gloss(s, -0.35, 0.42, 0.2, 0.04)
    return s


# --- Food ----------------------------------------------------------------------------------------
def food_burger():
    s = Sprite()
    s.rect(-0.7, -0.55, 0.7, -0.28, P["tan"], r=0.13)  # bottom bun
    s.rect(-0.74, -0.3, 0.74, -0.06, P["brown"], r=0.12)  # the patty
    pts = [(-0.76, 0.02)]
    for i in range(7):
        x = -0.76 + (i + 0.5) * 0.217
        pts += [(x, -0.14), (x + 0.108, 0.02)]
    s.poly(pts + [(0.76, 0.1), (-0.76, 0.1)], P["lime"], r=0.03, sw=DETAIL)  # lettuce
    s.rect(-0.62, 0.06, 0.62, 0.14, P["red"], r=0.04, sw=DETAIL)  # tomato
    s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (*tf((-0.72, 0.12)), *tf((0.0, 0.95)), *tf((0.72, 0.12))),
           [(-0.72, 0.12), (0.72, 0.6)], P["tan"])
    for (x, y) in ((-0.3, 0.35), (0.0, 0.45), (0.3, 0.35), (-0.12, 0.25), (0.15, 0.26)):
        s.ellipse(x, y, 0.04, 0.025, P["cream"], stroke=None)
    return s


def food_hotdog():
    s = Sprite()
    s.rect(-0.8, -0.32, 0.8, 0.05, P["tan"], r=0.18)
    s.rect(-0.88, -0.12, 0.88, 0.18, shade(P["red"], 0.85), r=0.15)
    pts = [(-0.7 + i * 0.1, 0.03 + (0.06 if i % 2 == 0 else -0.03)) for i in range(15)]
    s.line(pts, P["yellow"], 0.06)
    s.rect(-0.8, -0.5, 0.8, -0.18, P["tan"], r=0.16)
    gloss(s, -0.3, -0.27, 0.25, 0.04)
    return s


def food_pizza():
    s = Sprite()
    s.poly([(-0.62, 0.62), (0.62, 0.62), (0.0, -0.8)], P["yellow"], r=0.08)
    s.rect(-0.7, 0.5, 0.7, 0.78, shade(P["tan"], 0.95), r=0.14)  # the crust
    for (x, y) in ((-0.2, 0.3), (0.22, 0.25), (0.0, -0.1), (0.05, -0.45)):
        s.circle(x, y, 0.11 if y > -0.3 else 0.07, P["red"], sw=DETAIL)
    s.circle(-0.25, 0.05, 0.04, P["green"], stroke=None)
    s.circle(0.2, 0.0, 0.04, P["green"], stroke=None)
    return s


def food_fries():
    s = Sprite()
    for i, x in enumerate((-0.34, -0.17, 0.0, 0.17, 0.34)):
        top = 0.72 - (0.12 if i % 2 else 0.0)
        s.rect(x - 0.07, -0.1, x + 0.07, top, P["yellow"], r=0.05, sw=DETAIL)
    s.poly([(-0.55, 0.15), (0.55, 0.15), (0.42, -0.82), (-0.42, -0.82)], P["red"], r=0.1)
    s.line([(-0.5, 0.15), (-0.25, 0.03), (0.0, 0.0), (0.25, 0.03), (0.5, 0.15)], shade(P["red"], 0.62), 0.04)
    s.star(0.0, -0.38, 0.2, P["white"], rr=0.02)
    return s


def food_donut():
    s = Sprite()
    s.circle(0.0, 0.0, 0.7, P["tan"])
    s.circle(0.0, 0.05, 0.6, P["pink"], sw=DETAIL)
    s.circle(0.0, 0.05, 0.22, P["white"], stroke=shade(P["pink"], 0.62))
    for i in range(9):
        a = math.radians(i * 40 + 10)
        r = 0.42 + 0.06 * (i % 2)
        x, y = r * math.cos(a), 0.05 + r * math.sin(a)
        c = (P["sky"], P["yellow"], P["white"])[i % 3]
        s.line([(x - 0.05, y - 0.03), (x + 0.05, y + 0.03)], c, 0.05)
    gloss(s, -0.3, 0.42, 0.18, 0.07)
    return s


# --- Milk ----------------------------------------------------------------------------------------
def milk_bottle():
    s = Sprite()
    s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f "
           "Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z" % (
               *tf((-0.14, 0.62)), *tf((-0.14, 0.35)), *tf((-0.38, 0.2)), *tf((-0.38, -0.05)),
               *tf((-0.38, -0.72)), *tf((-0.38, -0.84)), *tf((-0.25, -0.84)), *tf((0.25, -0.84)),
               *tf((0.38, -0.84)), *tf((0.38, -0.72)), *tf((0.38, -0.05)), *tf((0.38, 0.2)), *tf((0.14, 0.35)),
               *tf((0.14, 0.62))),
           [(-0.38, -0.84), (0.38, 0.62)], P["white"], stroke=shade(P["sky"], 0.6))
    s.rect(-0.2, 0.58, 0.2, 0.8, P["blue"], r=0.06)  # the cap
    s.rect(-0.38, -0.45, 0.38, -0.1, P["sky"], r=0.02, stroke=None)  # the label
    s.circle(0.0, -0.28, 0.1, P["white"], stroke=None)
    gloss(s, -0.2, 0.0, 0.05, 0.3)
    return s


def milk_carton():
    s = Sprite()
    s.rect(-0.42, -0.84, 0.42, 0.3, P["white"], r=0.06, stroke=shade(P["sky"], 0.6))
    s.poly([(-0.42, 0.3), (0.42, 0.3), (0.28, 0.62), (-0.28, 0.62)], shade(P["sky"], 1.2), r=0.05)
    s.rect(-0.3, 0.6, 0.3, 0.75, P["sky"], r=0.03, sw=DETAIL)
    s.rect(-0.42, -0.55, 0.42, -0.05, P["sky"], r=0.02, stroke=None)
    # A cow's spots on the label.
    s.ellipse(-0.15, -0.3, 0.12, 0.09, P["white"], stroke=None)
    s.ellipse(0.17, -0.22, 0.08, 0.07, P["white"], stroke=None)
    return s


def milk_glass():
    s = Sprite()
    s.poly([(-0.42, 0.7), (0.42, 0.7), (0.34, -0.84), (-0.34, -0.84)], P["glass"], r=0.06, stroke=shade(P["sky"], 0.6))
    s.poly([(-0.39, 0.42), (0.39, 0.42), (0.34, -0.8), (-0.34, -0.8)], P["white"], r=0.05, stroke=None)
    s.ellipse(0.0, 0.42, 0.39, 0.07, shade(P["white"], 0.95), stroke=None)
    s.line([(0.18, 0.55), (0.36, 0.95)], P["red"], 0.08)  # a straw
    gloss(s, -0.24, 0.0, 0.05, 0.3)
    return s


def milk_cheese():
    s = Sprite()
    s.poly([(-0.75, -0.5), (0.75, -0.5), (0.75, 0.1), (-0.75, 0.55)], P["yellow"], r=0.08)
    s.poly([(-0.75, 0.55), (0.75, 0.1), (0.55, 0.35)], shade(P["yellow"], 1.25), r=0.05)
    for (x, y, r) in ((-0.35, -0.1, 0.13), (0.2, -0.25, 0.1), (0.45, 0.0, 0.07), (-0.05, 0.15, 0.07)):
        s.circle(x, y, r, shade(P["yellow"], 0.8), stroke=None)
    return s


def milk_yoghurt():
    s = Sprite()
    s.poly([(-0.5, 0.35), (0.5, 0.35), (0.36, -0.8), (-0.36, -0.8)], P["pink"], r=0.08)
    s.rect(-0.58, 0.3, 0.58, 0.48, P["white"], r=0.08, stroke=shade(P["pink"], 0.62))
    s.line([(0.5, 0.46), (0.68, 0.62), (0.6, 0.8)], shade(P["pink"], 0.62), 0.06)  # the peeled lid's tab
    s.circle(0.0, -0.22, 0.22, P["white"], stroke=None)
    s.circle(0.0, -0.22, 0.1, P["red"], stroke=None)  # a strawberry mark
    gloss(s, -0.28, 0.0, 0.05, 0.22)
    return s


def choice_plate():
    """The plate a choice stands on: a 230 px rounded square, top-lit, with a thickness below."""
    s = Sprite()
    R = 1.1
    s.rect(-R, -R - 0.02, R, R - 0.1, shade(P["sky"], 0.6), r=0.4, stroke=None)
    g = s.linear((0, R), (0, -R), [(0, "#FFFFFF"), (1, shade(P["sky"], 1.7))])
    s.rect(-R + 0.04, -R + 0.08, R - 0.04, R - 0.02, g, r=0.36, stroke=shade(P["sky"], 0.6), sw=0.07)
    s.ellipse(-0.35, 0.8, 0.5, 0.1, "#FFFFFF", stroke=None, opacity=0.6)
    return s, (-1.15, -1.15, 1.15, 1.15)


SETS = {
    "icecream": [("cone", icecream_cone), ("double", icecream_double), ("lolly", icecream_lolly),
                 ("cup", icecream_cup), ("sandwich", icecream_sandwich)],
    "food": [("burger", food_burger), ("hotdog", food_hotdog), ("pizza", food_pizza), ("fries", food_fries),
             ("donut", food_donut)],
    "milk": [("bottle", milk_bottle), ("carton", milk_carton), ("glass", milk_glass), ("cheese", milk_cheese),
             ("yoghurt", milk_yoghurt)],
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "wishes")
    for group, kinds in SETS.items():
        for name, fn in kinds:
            fn().save(os.path.join(d, "%s_%s.svg" % (group, name)), box=BOX)
    s, box = choice_plate()
    s.save(os.path.join(root, "ui", "choice_plate.svg"), box=box)
    print("wishes: written")


if __name__ == "__main__":
    main()
