#!/usr/bin/env python3
"""Draws the props of the builders' missions: the bulldozer's hole in the road (empty, filling, full)
and its sand heaps; the excavator's earth pile, a bucketful of earth, and the dump truck it loads
with the earth in its bed; the demolisher's wrecking ball on its chain and the old houses it
knocks down, stage by stage; the spider car's web gun, its web strand, and the broken bridge it
mends with webs.

    python3 tools/art/builders.py [ASSETS_DIR]

Every picture has its ground (the road's surface) at y 0 and its middle at x 0.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

SAND = P["tan"]
HOLE_W = 2.6    # the gap in the asphalt at the road's surface
HOLE_D = 0.95   # how deep the pit is below the surface
HOLE_BOX = (-1.75, -1.25, 1.75, 1.25)


def pit(s):
    """The pit: earth walls sloping in, dark at the bottom, a ragged asphalt lip at either side."""
    w, d = HOLE_W / 2, HOLE_D
    s.poly([(-w - 0.25, 0.02), (w + 0.25, 0.02), (w + 0.05, -0.25), (w - 0.2, -d), (-w + 0.2, -d),
            (-w - 0.05, -0.25)], P["earth"], r=0.12)
    s.poly([(-w + 0.05, -0.3), (w - 0.05, -0.3), (w - 0.28, -d + 0.06), (-w + 0.28, -d + 0.06)],
           shade(P["earth"], 0.72), r=0.1, stroke=None)
    for x, y, r in ((-0.7, -0.55, 0.09), (0.35, -0.7, 0.07), (0.8, -0.45, 0.06)):
        s.circle(x, y, r, shade(P["earth"], 0.55), stroke=None)
    # The broken edges of the asphalt over the pit's rim.
    for sign in (-1, 1):
        x0 = sign * (w + 0.25)
        x1 = sign * (w - 0.05)
        s.poly([(x0, 0.02), (x1, 0.02), (x1 + sign * 0.12, -0.12), (x0, -0.16)], P["asphalt"], r=0.04,
               sw=DETAIL)


def wall_x(y):
    """The pit's right wall at height y (the left is its mirror)."""
    w, d = HOLE_W / 2, HOLE_D
    if y <= -0.25:
        t = (y + d) / (d - 0.25)
        return (w - 0.2) + (0.25) * t
    t = min(1.0, (y + 0.25) / 0.27)
    return (w + 0.05) + 0.2 * t


def sand_layer(s, level):
    """Sand in the pit up to level (0..1 of its depth), following the walls; a full pit is level
    with the road and a little mounded."""
    d = HOLE_D
    top = -d + (d + 0.02) * level
    pts = [(-wall_x(top), top), (wall_x(top), top), (wall_x(-0.25), -0.25) if top > -0.25 else None,
           (wall_x(-d), -d), (-wall_x(-d), -d), (-wall_x(-0.25), -0.25) if top > -0.25 else None]
    pts = [p for p in pts if p is not None]
    # Right side goes down, left side up: order the outline round.
    outline = [pts[0], pts[1]] + [p for p in pts[2:] if p[0] > 0] + [p for p in pts[2:] if p[0] < 0]
    s.poly(outline, SAND, r=0.08)
    if level >= 1:
        w = HOLE_W / 2
        s.poly([(-w - 0.1, 0.0), (w + 0.1, 0.0), (w - 0.2, 0.12), (0.4, 0.2), (-0.4, 0.2), (-w + 0.2, 0.12)],
               SAND, r=0.1)
        for x in (-0.55, 0.0, 0.55):
            s.ellipse(x, -0.3, 0.12, 0.04, shade(SAND, 0.8), stroke=None)
        s.line([(-0.8, 0.1), (-0.2, 0.15)], "#FFFFFF", 0.05, opacity=0.45)
        return
    s.line([(-0.5, top - 0.1), (0.2, top - 0.1)], "#FFFFFF", 0.04, opacity=0.4)


def cone(s, x):
    """A small orange-and-white cone on the road beside the pit."""
    s.poly([(x - 0.22, 0.0), (x + 0.22, 0.0), (x + 0.07, 0.62), (x - 0.07, 0.62)], P["orange"], r=0.06)
    s.poly([(x - 0.15, 0.24), (x + 0.15, 0.24), (x + 0.12, 0.36), (x - 0.12, 0.36)], P["white"], r=0.02,
           stroke=None)
    s.rect(x - 0.3, -0.04, x + 0.3, 0.07, shade(P["orange"], 0.8), r=0.03, sw=DETAIL)


def hole(stage, stages=3):
    """The hole at one stage: 0 empty with cones either side, stages full (no cones)."""
    s = Sprite()
    pit(s)
    if stage > 0:
        sand_layer(s, min(1.0, stage / stages))
    if stage < stages:
        cone(s, -HOLE_W / 2 - 0.22)
        cone(s, HOLE_W / 2 + 0.22)
    return s


def heap():
    """A sand heap about 1.3 wide and 0.75 tall: round lumps with a few pebbles and one highlight."""
    s = Sprite()
    s.poly([(-0.68, 0.0), (0.68, 0.0), (0.5, 0.32), (0.18, 0.72), (-0.2, 0.7), (-0.5, 0.34)], SAND, r=0.22)
    s.ellipse(-0.28, 0.22, 0.16, 0.06, shade(SAND, 0.8), stroke=None)
    s.ellipse(0.3, 0.3, 0.12, 0.05, shade(SAND, 0.8), stroke=None)
    for x, y, r in ((-0.1, 0.12, 0.05), (0.42, 0.1, 0.04)):
        s.circle(x, y, r, P["grey"], sw=DETAIL)
    s.line([(-0.3, 0.5), (-0.05, 0.62)], "#FFFFFF", 0.05, opacity=0.5)
    return s


EARTH = P["earth"]


def earth_pile():
    """A pile of dug earth about 2.0 wide and 1.0 tall, lumpy, with a stone and a highlight."""
    s = Sprite()
    s.poly([(-1.0, 0.0), (1.0, 0.0), (0.8, 0.4), (0.35, 0.95), (-0.25, 1.0), (-0.75, 0.5)], EARTH, r=0.3)
    for x, y, rx in ((-0.45, 0.35, 0.2), (0.3, 0.55, 0.16), (0.55, 0.2, 0.14)):
        s.ellipse(x, y, rx, rx * 0.4, shade(EARTH, 0.78), stroke=None)
    s.circle(-0.1, 0.18, 0.08, P["grey"], sw=DETAIL)
    s.line([(-0.45, 0.7), (-0.15, 0.86)], "#FFFFFF", 0.05, opacity=0.45)
    return s


def bucket_earth():
    """A bucketful of earth, 0.7 wide, centred on (0, 0)."""
    s = Sprite()
    s.poly([(-0.35, -0.1), (0.35, -0.1), (0.28, 0.12), (0.05, 0.25), (-0.2, 0.2)], EARTH, r=0.1)
    s.ellipse(0.05, 0.05, 0.1, 0.04, shade(EARTH, 0.78), stroke=None)
    return s


def truck_load():
    """The earth heaped in the dump truck's bed, 2.5 wide, its bottom at y 0 (scaled up as it fills)."""
    s = Sprite()
    s.poly([(-1.25, 0.0), (1.25, 0.0), (1.0, 0.3), (0.4, 0.55), (-0.4, 0.55), (-1.0, 0.3)], EARTH, r=0.2)
    for x in (-0.6, 0.1, 0.7):
        s.ellipse(x, 0.22, 0.16, 0.06, shade(EARTH, 0.78), stroke=None)
    return s


def dump_truck():
    """A dump truck 4.4 long facing right, ground at y 0: an orange cab with a big window, a steel
    tipper bed open at the top (the excavator tips earth into it), two big wheels."""
    s = Sprite()
    s.rect(-2.1, 0.55, 2.15, 0.85, P["dark"], r=0.08)
    # The bed: a tub higher at the back, with two ribs.
    s.poly([(-2.2, 0.8), (0.55, 0.8), (0.6, 1.75), (-2.25, 1.75)], P["yellow"], r=0.12)
    s.rect(-2.05, 0.95, 0.4, 1.6, shade(P["yellow"], 0.85), r=0.08, stroke=None)
    for x in (-1.4, -0.5):
        s.rect(x - 0.05, 0.9, x + 0.05, 1.7, shade(P["yellow"], 0.7), r=0.03, stroke=None)
    s.rect(-2.3, 1.68, 0.68, 1.82, shade(P["yellow"], 0.8), r=0.05, sw=DETAIL)
    # The cab.
    s.holed([(0.7, 0.7), (2.15, 0.7), (2.2, 1.3), (1.85, 2.15), (0.75, 2.15)],
            [[(1.0, 1.35), (1.75, 1.35), (1.95, 1.95), (1.0, 1.95)]], P["orange"], r=0.16, hr=0.08)
    s.poly([(1.0, 1.35), (1.75, 1.35), (1.95, 1.95), (1.0, 1.95)], P["glass"], r=0.08, stroke=None, opacity=0.6)
    s.rect(1.95, 0.85, 2.2, 1.05, P["yellow"], r=0.04, sw=DETAIL)
    s.line([(1.1, 1.85), (1.35, 1.85)], "#FFFFFF", 0.05, opacity=0.5)
    for x in (-1.35, 1.45):
        s.circle(x, 0.5, 0.5, P["dark"])
        s.circle(x, 0.5, 0.22, P["grey"], sw=DETAIL)
    return s


CHAIN = 1.6     # the wrecking ball's chain, from the arm's tip to the ball's middle
BALL_R = 0.42


def wrecking_ball():
    """The ball on its chain, hanging from (0, 0): links down to a dark iron ball with a ring and
    one highlight."""
    s = Sprite()
    n = 7
    for i in range(n):
        y = -0.1 - i * (CHAIN - BALL_R - 0.05) / n
        if i % 2 == 0:
            s.ellipse(0.0, y - 0.08, 0.06, 0.12, "none", stroke=P["steel"], sw=0.045)
        else:
            s.rect(-0.025, y - 0.19, 0.025, y + 0.03, P["steel"], r=0.02, sw=DETAIL)
    s.rect(-0.1, -CHAIN + BALL_R - 0.08, 0.1, -CHAIN + BALL_R + 0.06, P["steel"], r=0.04, sw=DETAIL)
    s.circle(0.0, -CHAIN, BALL_R, P["dark"])
    s.ellipse(-0.14, -CHAIN + 0.16, 0.12, 0.07, "#FFFFFF", stroke=None, opacity=0.35)
    return s


HOUSE_WALLS = [P["cream"], P["pink"], P["tan"]]
HOUSE_ROOFS = [P["brown"], P["purple"], P["teal"]]


def old_house(variant, stage):
    """An old house 2.6 wide, ground at y 0, beside the road: stage 0 whole but cracked with a
    boarded window, 1 the roof knocked off, 2 one wall left standing, 3 a heap of rubble."""
    wall, roof = HOUSE_WALLS[variant % 3], HOUSE_ROOFS[variant % 3]
    s = Sprite()
    crack = shade(wall, 0.55)
    if stage == 0:
        s.rect(-1.3, 0.0, 1.3, 2.2, wall, r=0.1)
        s.poly([(-1.55, 2.1), (1.55, 2.1), (0.0, 3.2)], roof, r=0.12)
        s.rect(-0.9, 1.0, -0.2, 1.7, P["glass"], r=0.06, stroke=shade(P["glass"], 0.6))
        for y in (1.15, 1.5):
            s.rect(-1.0, y - 0.07, -0.1, y + 0.07, P["brown"], r=0.03, sw=DETAIL)
        s.rect(0.35, 0.0, 0.95, 1.3, P["brown"], r=0.06)
        s.line([(0.9, 1.9), (0.7, 1.6), (0.85, 1.4)], crack, 0.035)
        s.line([(-1.2, 0.6), (-0.95, 0.45), (-1.05, 0.25)], crack, 0.035)
    elif stage == 1:
        s.poly([(-1.3, 0.0), (1.3, 0.0), (1.3, 1.9), (0.8, 2.2), (0.2, 1.7), (-0.5, 2.1), (-1.3, 1.8)], wall, r=0.08)
        s.rect(-0.9, 1.0, -0.2, 1.6, P["dark"], r=0.06)
        s.rect(0.35, 0.0, 0.95, 1.3, P["brown"], r=0.06)
        s.poly([(0.9, 2.25), (1.6, 2.0), (1.5, 2.3)], roof, r=0.05, sw=DETAIL)
        s.line([(0.2, 1.65), (0.0, 1.2), (0.15, 0.9)], crack, 0.035)
    elif stage == 2:
        s.poly([(-1.3, 0.0), (-0.1, 0.0), (-0.2, 1.2), (-0.6, 1.7), (-1.3, 1.4)], wall, r=0.08)
        s.rect(-1.0, 0.7, -0.5, 1.15, P["dark"], r=0.05)
        s.poly([(-0.2, 0.0), (1.4, 0.0), (1.1, 0.45), (0.3, 0.55)], shade(wall, 0.85), r=0.12)
        for x, y in ((0.5, 0.2), (0.95, 0.15)):
            s.rect(x - 0.15, y - 0.08, x + 0.15, y + 0.08, P["brown"], r=0.03, sw=DETAIL)
    if stage >= 2:
        s.poly([(-1.4, 0.0), (1.45, 0.0), (1.1, 0.4), (0.4, 0.6 if stage == 3 else 0.35), (-0.5, 0.55 if stage == 3
                else 0.3), (-1.15, 0.3)], shade(wall, 0.8), r=0.14)
        for x, y, c in ((-0.8, 0.25, P["brown"]), (0.2, 0.35, roof), (0.9, 0.2, P["grey"])):
            s.rect(x - 0.18, y - 0.08, x + 0.18, y + 0.08, c, r=0.04, sw=DETAIL)
    return s


GAP_W = 6.0     # the gap in the road the spider car mends
GAP_DEPTH = 2.6


def web_gun():
    """The web gun on the spider car's roof, pointing along +x from its pivot at (0, 0): a round
    base and a barrel with a white web mark."""
    s = Sprite()
    s.rect(-0.05, -0.11, 0.75, 0.11, P["red"], r=0.08)
    s.rect(0.62, -0.15, 0.8, 0.15, P["dark"], r=0.05, sw=DETAIL)
    s.circle(0.0, 0.0, 0.22, P["blue"])
    s.line([(-0.1, 0.0), (0.1, 0.0)], P["white"], 0.035)
    s.line([(0.0, -0.1), (0.0, 0.1)], P["white"], 0.035)
    return s


def web_strand():
    """A web strand 1 unit long from (0, 0) along +x (stretched to its length): a white thread with
    little knots."""
    s = Sprite()
    s.line([(0.0, 0.0), (1.0, 0.0)], P["white"], 0.06)
    for x in (0.25, 0.5, 0.75):
        s.circle(x, 0.0, 0.045, P["white"], stroke=None)
    return s


def bridge_gap():
    """The broken bridge: a ravine GAP_W wide cut through the road (its far wall of dark earth,
    water at the bottom), broken plank ends at either side and three posts with web anchors (near,
    a pillar in the middle, far). The road's surface is at y 0."""
    s = Sprite()
    w = GAP_W / 2
    s.poly([(-w, 0.5), (w, 0.5), (w, -GAP_DEPTH), (-w, -GAP_DEPTH)], shade(P["earth"], 0.7), r=0.0, stroke=None)
    for x, y, rx in ((-1.8, -0.6, 0.5), (0.9, -1.1, 0.6), (2.2, -0.3, 0.35)):
        s.ellipse(x, y, rx, rx * 0.35, shade(P["earth"], 0.6), stroke=None)
    s.rect(-w, -GAP_DEPTH, w, -GAP_DEPTH + 0.75, P["sky"], r=0.0, stroke=None)
    for x in (-2.0, -0.4, 1.3):
        s.line([(x, -GAP_DEPTH + 0.45), (x + 0.6, -GAP_DEPTH + 0.45)], P["white"], 0.05, opacity=0.6)
    # The cliff edges, ragged.
    for sign in (-1, 1):
        x0 = sign * w
        s.poly([(x0, 0.5), (x0 - sign * 0.35, 0.5), (x0 - sign * 0.2, -0.4), (x0 - sign * 0.4, -1.3),
                (x0 - sign * 0.15, -GAP_DEPTH + 0.7), (x0, -GAP_DEPTH + 0.7)], P["earth"], r=0.1)
        # A broken plank sticking out.
        s.poly([(x0 - sign * 0.3, -0.05), (x0 + sign * 0.35, -0.05), (x0 + sign * 0.5, -0.25),
                (x0 - sign * 0.3, -0.22)], P["tan"], r=0.04, sw=DETAIL)
    return s


def bridge_post(tall):
    """A wooden post with a web anchor ring at its top; ground at y 0."""
    s = Sprite()
    s.rect(-0.14, 0.0, 0.14, tall, P["brown"], r=0.06)
    s.circle(0.0, tall + 0.12, 0.2, P["white"], stroke=P["steel"], sw=DETAIL)
    s.circle(0.0, tall + 0.12, 0.08, P["sky"], stroke=None)
    return s


def web_deck(stage, stages=3):
    """The web bridge across the gap, woven strand by strand: stage 1..stages; full, a white
    lattice deck with hand lines to the posts."""
    s = Sprite()
    w = GAP_W / 2
    k = stage / stages
    x1 = -w - 0.2 + (GAP_W + 0.4) * k
    s.line([(-w - 0.2, 0.0), (x1, 0.0 if stage >= stages else -0.25 * k)], P["white"], 0.08)
    s.line([(-w - 0.2, -0.2), (x1, -0.2 if stage >= stages else -0.45 * k)], P["white"], 0.06)
    n = int(12 * k)
    for i in range(n + 1):
        x = -w - 0.2 + (GAP_W + 0.4) * i / 12
        s.line([(x, 0.0), (x + 0.25, -0.2)], P["white"], 0.04, opacity=0.9)
        s.line([(x + 0.25, 0.0), (x, -0.2)], P["white"], 0.04, opacity=0.9)
    if stage >= stages:
        s.line([(-w, 1.2), (0.0, 0.4), (w, 1.2)], P["white"], 0.05, opacity=0.9)
        for x in (-2.0, -1.0, 1.0, 2.0):
            yy = 0.4 + 0.8 * abs(x) / w
            s.line([(x, yy), (x, 0.0)], P["white"], 0.035, opacity=0.8)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props", "builders")
    for stage in range(4):
        hole(stage).save(os.path.join(d, "sand_hole_%d.svg" % stage), box=HOLE_BOX, margin=0.0)
    heap().save(os.path.join(d, "sand_heap.svg"), box=(-0.75, -0.05, 0.75, 0.8), margin=0.0)
    earth_pile().save(os.path.join(d, "earth_pile.svg"), box=(-1.1, -0.05, 1.1, 1.1), margin=0.0)
    bucket_earth().save(os.path.join(d, "bucket_earth.svg"), box=(-0.4, -0.15, 0.4, 0.3), margin=0.0)
    truck_load().save(os.path.join(d, "truck_load.svg"), box=(-1.3, -0.05, 1.3, 0.6), margin=0.0)
    dump_truck().save(os.path.join(d, "dump_truck.svg"), box=(-2.4, -0.05, 2.3, 2.25), margin=0.0)
    wrecking_ball().save(os.path.join(d, "wrecking_ball.svg"), box=(-0.5, -CHAIN - 0.5, 0.5, 0.05), margin=0.0)
    for v in range(3):
        for stage in range(4):
            old_house(v, stage).save(os.path.join(d, "old_house_%d_%d.svg" % (v, stage)), box=(-1.7, -0.05, 1.7, 3.3),
                                     margin=0.0)
    web_gun().save(os.path.join(d, "web_gun.svg"), box=(-0.3, -0.3, 0.9, 0.3), margin=0.0)
    web_strand().save(os.path.join(d, "web_strand.svg"), box=(-0.05, -0.08, 1.05, 0.08), margin=0.0)
    bridge_gap().save(os.path.join(d, "bridge_gap.svg"), box=(-GAP_W / 2 - 0.6, -GAP_DEPTH - 0.05, GAP_W / 2 + 0.6, 0.55),
                      margin=0.0)
    bridge_post(1.0).save(os.path.join(d, "bridge_post.svg"), box=(-0.3, -0.05, 0.3, 1.4), margin=0.0)
    bridge_post(3.0).save(os.path.join(d, "bridge_pillar.svg"), box=(-0.3, -0.05, 0.3, 3.4), margin=0.0)
    for stage in (1, 2, 3):
        web_deck(stage).save(os.path.join(d, "web_deck_%d.svg" % stage), box=(-GAP_W / 2 - 0.4, -0.6, GAP_W / 2 + 0.4, 1.35),
                             margin=0.0)
    print("builders: written")


if __name__ == "__main__":
    main()
