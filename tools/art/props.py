#!/usr/bin/env python3
"""Draws small mission props that carry meaning: the cola crates (colour *and* symbol), the shop
they are delivered to, the mailboxes and parcels (colour and symbol again), the pumpkins of three
sizes and the patch they grow in (the pickup's), the vegetables, their field and the trailer with
a crate for each (the tractor's), the concrete mixer's moulds, their concrete and a pour, and the
trash can of the garbage truck.

    python3 tools/art/props.py [ASSETS_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402


def crate(color, symbol):
    """A 0.9 x 0.7 crate with four bottle tops and a big symbol on the front; ground at y 0."""
    s = Sprite()
    for i in range(4):
        x = -0.3 + i * 0.2
        s.rect(x - 0.06, 0.55, x + 0.06, 0.85, shade(color, 1.35), r=0.04, sw=DETAIL)
        s.rect(x - 0.07, 0.82, x + 0.07, 0.88, P["grey"], r=0.02, sw=DETAIL)
    s.rect(-0.45, 0, 0.45, 0.7, color, r=0.1)
    s.rect(-0.35, 0.55, 0.35, 0.62, shade(color, 0.7), r=0.03, stroke=None)
    cx, cy, r = 0.0, 0.28, 0.19
    if symbol == "circle":
        s.circle(cx, cy, r, P["white"], stroke=shade(color, 0.55))
    elif symbol == "triangle":
        s.poly([(cx - r * 1.1, cy - r * 0.85), (cx + r * 1.1, cy - r * 0.85), (cx, cy + r * 1.05)], P["white"],
               r=0.04, stroke=shade(color, 0.55))
    else:
        s.rect(cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9, P["white"], r=0.04, stroke=shade(color, 0.55))
    return s


def cola_shop():
    """A corner shop, 3.4 wide and 3.3 tall, ground at y 0: cream walls, a striped awning, an open
    door and a big bottle sign on the roof, so a child sees where the crates go."""
    s = Sprite()
    s.rect(-1.7, 0, 1.7, 2.4, P["cream"], r=0.14)
    s.rect(-1.8, -0.05, 1.8, 0.18, P["grey"], r=0.06)
    # Shop window with bottles on a shelf, and the open door.
    s.rect(-1.35, 0.55, 0.15, 1.75, P["glass"], r=0.1, stroke=shade(P["glass"], 0.6))
    s.rect(-1.25, 0.95, 0.05, 1.02, P["brown"], r=0.02, stroke=None)
    for i, c in enumerate((P["yellow"], P["blue"], P["green"], P["red"])):
        x = -1.05 + i * 0.32
        s.rect(x - 0.08, 1.02, x + 0.08, 1.4, c, r=0.05, sw=DETAIL)
        s.rect(x - 0.04, 1.4, x + 0.04, 1.52, c, r=0.02, sw=DETAIL)
    s.line([(-1.15, 1.6), (-0.85, 1.25)], "#FFFFFF", 0.06, opacity=0.6)
    s.rect(0.5, 0.18, 1.35, 1.85, P["brown"], r=0.1)
    s.rect(0.62, 0.3, 1.23, 1.73, shade(P["brown"], 0.6), r=0.07, stroke=None)
    s.circle(1.1, 1.0, 0.06, P["yellow"], stroke=None)
    # The striped awning.
    for i in range(6):
        x0 = -1.85 + i * 0.62
        s.poly([(x0, 2.45), (x0 + 0.62, 2.45), (x0 + 0.62, 2.0), (x0, 2.0)], P["red"] if i % 2 == 0 else P["white"],
               r=0.06, sw=DETAIL)
    s.rect(-1.9, 2.4, 1.9, 2.6, shade(P["red"], 0.85), r=0.08)
    # A big bottle on the roof.
    s.rect(-0.22, 2.6, 0.22, 3.05, P["red"], r=0.12)
    s.rect(-0.1, 3.0, 0.1, 3.3, P["red"], r=0.05)
    s.rect(-0.13, 3.26, 0.13, 3.36, P["grey"], r=0.03, sw=DETAIL)
    s.rect(-0.22, 2.75, 0.22, 2.88, P["white"], r=0.03, stroke=None)
    return s


def symbol(s, cx, cy, r, kind, color):
    """A white symbol with the colour's dark rim: the shape that tells the colours apart."""
    rim = shade(color, 0.55)
    if kind == "circle":
        s.circle(cx, cy, r, P["white"], stroke=rim)
    elif kind == "triangle":
        s.poly([(cx - r * 1.1, cy - r * 0.85), (cx + r * 1.1, cy - r * 0.85), (cx, cy + r * 1.05)], P["white"],
               r=0.04, stroke=rim)
    else:
        s.rect(cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9, P["white"], r=0.04, stroke=rim)


def mailbox(color, kind):
    """A mailbox on its post, 1.0 wide and 2.1 tall, ground at y 0: a round-topped box in the
    colour, its slot, its symbol on the front and a little flag."""
    s = Sprite()
    s.rect(-0.08, 0, 0.08, 1.1, P["steel"], r=0.04)
    s.rect(-0.3, -0.02, 0.3, 0.1, P["grey"], r=0.04)
    s.rect(-0.5, 1.05, 0.5, 1.85, color, r=0.12)
    s.ellipse(0.0, 1.85, 0.5, 0.25, color)
    s.rect(-0.32, 1.62, 0.32, 1.72, P["dark"], r=0.04, stroke=None)
    symbol(s, 0.0, 1.32, 0.18, kind, color)
    s.rect(0.5, 1.45, 0.58, 1.95, P["red"], r=0.03, sw=DETAIL)
    s.rect(0.58, 1.75, 0.85, 1.95, P["red"], r=0.04, sw=DETAIL)
    return s


def parcel(color, kind):
    """A parcel 0.9 x 0.7 wrapped in the colour, with a white ribbon and the symbol big on a label
    where the ribbons cross; centred on (0, 0)."""
    s = Sprite()
    s.rect(-0.45, -0.35, 0.45, 0.35, color, r=0.08)
    s.rect(-0.06, -0.35, 0.06, 0.35, P["white"], r=0.02, stroke=None)
    s.rect(-0.45, -0.05, 0.45, 0.05, P["white"], r=0.02, stroke=None)
    s.ellipse(-0.12, 0.42, 0.13, 0.08, P["white"], sw=DETAIL)
    s.ellipse(0.12, 0.42, 0.13, 0.08, P["white"], sw=DETAIL)
    s.rect(-0.2, -0.2, 0.2, 0.2, P["white"], r=0.06, sw=DETAIL)
    symbol(s, 0.0, 0.0, 0.13, kind, color)
    s.line([(-0.35, 0.25), (-0.2, 0.25)], "#FFFFFF", 0.05, opacity=0.5)
    return s


PUMPKIN_SIZES = {"small": 0.62, "middle": 0.86, "big": 1.14}


def pumpkin(width):
    """A round orange pumpkin width wide (its ribs, a green stem and a leaf), sitting on the ground
    at y 0; the three sizes differ by a third or more, so size alone tells them apart."""
    s = Sprite()
    h = width * 0.78
    cy = h * 0.5
    rib = shade(P["orange"], 0.72)
    # Five lobes, the outer ones first, so the middle lobe sits in front.
    for dx, k in ((-0.2, 0.3), (0.2, 0.3), (-0.1, 0.33), (0.1, 0.33)):
        s.ellipse(dx * width, cy, k * width, h * 0.5, shade(P["orange"], 0.92))
    s.ellipse(0.0, cy, 0.2 * width, h * 0.5, P["orange"])
    s.line([(-0.1 * width, cy + h * 0.28), (-0.06 * width, cy + h * 0.08)], "#FFFFFF", 0.035 + 0.03 * width,
           opacity=0.5)
    # The stem and a leaf.
    s.rect(-0.05 * width, h - 0.05, 0.05 * width, h + 0.14 * width, P["green"], r=0.03, sw=DETAIL)
    s.ellipse(0.16 * width, h + 0.02, 0.13 * width, 0.06 * width + 0.02, P["lime"], sw=DETAIL)
    s.line([(0.06 * width, h + 0.02), (0.26 * width, h + 0.02)], shade(P["lime"], 0.6), 0.025)
    return s


def pumpkin_box(width):
    """The picture's frame: ground at y 0 is 0.04 above its bottom edge (the pivot the game uses)."""
    return (-0.55 * width, -0.04, 0.55 * width, width * 0.78 + 0.14 * width + 0.08)


def pumpkin_patch():
    """The pumpkins' field by the road, 4.4 wide, ground at y 0: a low mound of earth with
    furrows, vines and big leaves at its ends and a little fence post sign with a pumpkin."""
    s = Sprite()
    s.poly([(-2.2, 0.0), (2.2, 0.0), (1.9, 0.34), (-1.9, 0.34)], P["earth"], r=0.14)
    for x in (-1.4, -0.5, 0.4, 1.3):
        s.line([(x - 0.3, 0.17), (x + 0.3, 0.17)], shade(P["earth"], 0.75), 0.04)
    s.line([(-2.0, 0.36), (-1.0, 0.5), (0.0, 0.38), (1.0, 0.52), (2.0, 0.36)], P["green"], 0.06)
    for x, k in ((-2.0, 1.0), (-1.55, 0.8), (1.6, 0.85), (2.05, 1.0)):
        s.ellipse(x, 0.42 * k + 0.1, 0.3 * k, 0.2 * k, P["green"])
        s.line([(x - 0.15 * k, 0.42 * k + 0.1), (x + 0.15 * k, 0.42 * k + 0.1)], shade(P["green"], 0.7), 0.025)
    # The sign: a post with a board showing a pumpkin.
    s.rect(-2.62, 0.0, -2.5, 1.25, P["brown"], r=0.04)
    s.rect(-2.95, 0.85, -2.15, 1.45, P["tan"], r=0.1)
    s.merge(pumpkin(0.4), -2.55, 0.98)
    return s


def carrot():
    """A carrot pulled up: a long orange root pointing down and a tuft of green leaves; its root's
    tip at y 0, 1.0 tall."""
    s = Sprite()
    for dx, tilt in ((-0.12, -0.1), (0.0, 0.0), (0.12, 0.1)):
        s.poly([(dx - 0.06, 0.62), (dx + 0.06, 0.62), (dx + tilt + 0.07, 1.0), (dx + tilt - 0.07, 1.0)], P["green"],
               r=0.05, sw=DETAIL)
    s.poly([(-0.2, 0.66), (0.2, 0.66), (0.0, 0.0)], P["orange"], r=0.1)
    for y in (0.22, 0.38, 0.52):
        w = 0.2 * (y / 0.66) + 0.02
        s.line([(-w * 0.5, y), (w * 0.1, y)], shade(P["orange"], 0.72), 0.03)
    s.line([(0.08, 0.55), (0.03, 0.3)], "#FFFFFF", 0.05, opacity=0.45)
    return s


def cabbage():
    """A round cabbage: a pale green head wrapped in three darker leaves; it sits on y 0, 0.8 wide."""
    s = Sprite()
    s.circle(0.0, 0.38, 0.38, P["lime"])
    s.ellipse(-0.22, 0.32, 0.2, 0.3, P["green"])
    s.ellipse(0.22, 0.32, 0.2, 0.3, P["green"])
    s.ellipse(0.0, 0.2, 0.3, 0.2, P["green"])
    for dx in (-0.22, 0.22):
        s.line([(dx, 0.1), (dx * 0.8, 0.5)], shade(P["green"], 0.7), 0.03)
    s.line([(-0.08, 0.62), (0.06, 0.68)], "#FFFFFF", 0.05, opacity=0.5)
    return s


def corn():
    """A corn cob: a yellow cob with rows of kernels, in two green husk leaves; it stands on y 0,
    1.0 tall."""
    s = Sprite()
    s.ellipse(0.0, 0.56, 0.17, 0.42, P["yellow"])
    for y in (0.3, 0.45, 0.6, 0.75):
        s.line([(-0.12, y), (0.12, y)], shade(P["yellow"], 0.75), 0.025)
    s.line([(0.0, 0.2), (0.0, 0.92)], shade(P["yellow"], 0.75), 0.025)
    s.poly([(-0.05, 0.0), (-0.26, 0.2), (-0.3, 0.62), (-0.1, 0.34)], P["green"], r=0.05, sw=DETAIL)
    s.poly([(0.05, 0.0), (0.26, 0.2), (0.3, 0.62), (0.1, 0.34)], P["green"], r=0.05, sw=DETAIL)
    s.line([(-0.06, 0.8), (-0.05, 0.55)], "#FFFFFF", 0.04, opacity=0.5)
    return s


VEGETABLES = {"carrot": carrot, "cabbage": cabbage, "corn": corn}


def veg_field():
    """The tractor's field by the road, 4.6 wide, ground at y 0: ploughed earth in furrows with
    little green shoots, a straw edge and a scarecrow's post at its far end."""
    s = Sprite()
    s.poly([(-2.3, 0.0), (2.3, 0.0), (2.1, 0.26), (-2.1, 0.26)], P["earth"], r=0.1)
    for i in range(5):
        x = -1.8 + i * 0.9
        s.ellipse(x, 0.24, 0.38, 0.09, shade(P["earth"], 0.85), sw=DETAIL)
    for x in (-2.05, -1.35, 1.35, 2.05):
        s.line([(x, 0.26), (x - 0.08, 0.48)], P["green"], 0.05)
        s.line([(x, 0.26), (x + 0.09, 0.45)], P["lime"], 0.05)
    # The scarecrow: a post, a cross bar with a shirt and a straw hat.
    s.rect(2.48, 0.0, 2.6, 1.6, P["brown"], r=0.04)
    s.rect(2.2, 1.05, 2.88, 1.15, P["brown"], r=0.04)
    s.rect(2.3, 0.75, 2.78, 1.2, P["red"], r=0.1)
    s.circle(2.54, 1.42, 0.2, P["tan"])
    s.ellipse(2.54, 1.58, 0.32, 0.07, P["yellow"], sw=DETAIL)
    s.rect(2.4, 1.6, 2.68, 1.76, P["yellow"], r=0.06, sw=DETAIL)
    return s


TRAILER_CRATES = (-2.95, -3.95, -4.95)  # the crates' middles, in the tractor body's frame


def trailer():
    """The tractor's trailer in the tractor body's frame (its hitch at x -1.95, y 0.3; the ground
    at y -0.6): a drawbar, a flat red bed on one wheel, and a crate for each vegetable standing on
    the bed with the vegetable painted on its front, so the child sees where each goes."""
    s = Sprite()
    s.rect(-2.5, 0.22, -1.9, 0.36, P["steel"], r=0.05)
    s.rect(-5.5, 0.08, -2.4, 0.38, P["red"], r=0.08)
    s.circle(-3.95, -0.15, 0.45, P["dark"])
    s.circle(-3.95, -0.15, 0.2, P["grey"], sw=DETAIL)
    for x, name in zip(TRAILER_CRATES, ("carrot", "cabbage", "corn")):
        s.rect(x - 0.46, 0.36, x + 0.46, 1.0, P["tan"], r=0.08)
        s.line([(x - 0.4, 0.68), (x + 0.4, 0.68)], shade(P["tan"], 0.7), 0.03)
        s.circle(x, 0.68, 0.24, P["white"], sw=DETAIL)
        k = 0.36  # the painted vegetable, small on the crate's white plate
        s.merge(scaled(VEGETABLES[name](), k), x, 0.68 - 0.5 * k)
    return s


def scaled(sprite, k):
    """A copy of a sprite drawn k times as large about its origin."""
    out = Sprite()
    for f in sprite.defs:
        out.defs.append(lambda tf, sc, f=f: f(lambda p: tf((p[0] * k, p[1] * k)), sc * k))
    for f in sprite.items:
        out.items.append(lambda tf, sc, f=f: f(lambda p: tf((p[0] * k, p[1] * k)), sc * k))
    b = sprite.box
    if b[0] < math.inf:
        out._ext([(b[0] * k, b[1] * k), (b[2] * k, b[3] * k)])
    return out


def mould_frame():
    """A wooden mould set on the ground, 1.3 wide and 0.9 tall, ground at y 0, seen from the side
    with its front left open: two posts, a bottom board and a rim line that shows how full is
    full. The concrete (below) rises between the posts."""
    s = Sprite()
    s.rect(-0.65, 0.0, 0.65, 0.14, P["brown"], r=0.05)
    for x in (-0.65, 0.53):
        s.rect(x, 0.0, x + 0.12, 0.9, P["tan"], r=0.04)
        s.line([(x + 0.06, 0.12), (x + 0.06, 0.78)], shade(P["tan"], 0.7), 0.025)
    s.line([(-0.5, 0.8), (0.5, 0.8)], P["white"], 0.04, opacity=0.8)
    return s


def concrete_fill():
    """The concrete in a mould: a grey slab 1.06 wide and 0.66 tall (its bottom at y 0, scaled up as
    it fills), with a smooth lighter top and a few grains."""
    s = Sprite()
    s.rect(-0.53, 0.0, 0.53, 0.66, P["grey"], r=0.06)
    s.rect(-0.49, 0.52, 0.49, 0.62, P["white"], r=0.04, stroke=None, opacity=0.45)
    for x, y in ((-0.3, 0.2), (0.1, 0.35), (0.32, 0.15), (-0.05, 0.12)):
        s.circle(x, y, 0.035, shade(P["grey"], 0.75), stroke=None)
    return s


def concrete_pour():
    """A dollop of wet concrete on its way from the chute, about 0.5 across, centred on (0, 0)."""
    s = Sprite()
    s.ellipse(0.0, 0.0, 0.26, 0.2, P["grey"])
    s.ellipse(0.12, 0.12, 0.1, 0.08, P["grey"], sw=DETAIL)
    s.line([(-0.12, 0.06), (0.0, 0.1)], "#FFFFFF", 0.04, opacity=0.5)
    return s


def trash_can():
    s = Sprite()
    s.rect(-0.35, 0, 0.35, 0.85, P["green"], r=0.08)
    for x in (-0.18, 0.0, 0.18):
        s.rect(x - 0.03, 0.12, x + 0.03, 0.72, shade(P["green"], 0.75), r=0.02, stroke=None)
    s.rect(-0.4, 0.82, 0.4, 0.96, shade(P["green"], 0.85), r=0.06)
    s.rect(-0.1, 0.95, 0.1, 1.02, P["dark"], r=0.03)
    s.circle(-0.25, 0.0, 0.07, P["dark"], stroke=None)
    return s


def school():
    """The school at the end of the bus's road: a cream house with a red roof, a bell tower with a
    clock face, big windows and a wide green door; it stands on the ground at y 0, 5 units wide."""
    s = Sprite()
    s.rect(-0.35, 3.1, 0.35, 4.1, P["cream"], r=0.08)  # the tower
    s.poly([(-0.5, 4.05), (0.5, 4.05), (0.0, 4.75)], P["red"], r=0.08)
    s.circle(0.0, 3.6, 0.26, P["white"], stroke=shade(P["brown"], 0.7), sw=0.04)
    s.line([(0.0, 3.6), (0.0, 3.78)], P["dark"], 0.04)
    s.line([(0.0, 3.6), (0.12, 3.55)], P["dark"], 0.04)
    s.rect(-2.5, 0.0, 2.5, 3.0, P["cream"], r=0.12)
    s.poly([(-2.75, 2.9), (2.75, 2.9), (2.2, 3.55), (-2.2, 3.55)], P["red"], r=0.1)
    for x in (-1.9, -1.1, 0.8, 1.6):
        for y in (0.55, 1.75):
            s.rect(x, y, x + 0.55, y + 0.7, P["glass"], r=0.06, stroke=shade(P["sky"], 0.6), sw=0.04)
            s.line([(x + 0.275, y), (x + 0.275, y + 0.7)], shade(P["sky"], 0.6), 0.03)
    s.rect(-0.45, 0.0, 0.45, 1.45, P["green"], r=[0.02, 0.02, 0.3, 0.3] if False else 0.2)
    s.line([(0.0, 0.05), (0.0, 1.35)], shade(P["green"], 0.6), 0.03)
    s.circle(-0.12, 0.7, 0.05, P["yellow"], stroke=None)
    s.circle(0.12, 0.7, 0.05, P["yellow"], stroke=None)
    s.rect(-0.3, 1.7, 0.3, 2.5, P["yellow"], r=0.1, sw=0.035)  # a sign with a star over the door
    s.star(0.0, 2.1, 0.22, P["red"])
    return s


def bus_door():
    """The school bus's folding door (closed): two tall glass panes in a yellow frame, 0.3 x 1.75."""
    s = Sprite()
    s.rect(-0.15, 0.0, 0.15, 1.75, P["yellow"], r=0.05, sw=0.035)
    for x0 in (-0.12, 0.01):
        s.rect(x0, 0.15, x0 + 0.11, 1.62, P["glass"], r=0.03, stroke=shade(P["yellow"], 0.62), sw=0.025)
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props")
    for name, color, symbol in (("yellow", P["yellow"], "circle"), ("blue", P["blue"], "square"),
                                ("green", P["green"], "triangle")):
        crate(color, symbol).save(os.path.join(d, "cola_crate_%s.svg" % name))
    cola_shop().save(os.path.join(d, "cola_shop.svg"))
    for name, color, kind in (("yellow", P["yellow"], "circle"), ("blue", P["blue"], "square"),
                              ("green", P["green"], "triangle")):
        mailbox(color, kind).save(os.path.join(d, "mailbox_%s.svg" % name), box=(-0.6, -0.06, 0.9, 2.16), margin=0.0)
        parcel(color, kind).save(os.path.join(d, "parcel_%s.svg" % name), box=(-0.5, -0.5, 0.5, 0.5), margin=0.0)
    for name, width in PUMPKIN_SIZES.items():
        pumpkin(width).save(os.path.join(d, "pumpkin_%s.svg" % name), box=pumpkin_box(width), margin=0.0)
    pumpkin_patch().save(os.path.join(d, "pumpkin_patch.svg"))
    for name, draw in VEGETABLES.items():
        draw().save(os.path.join(d, "veg_%s.svg" % name), box=(-0.5, -0.04, 0.5, 1.06), margin=0.0)
    veg_field().save(os.path.join(d, "veg_field.svg"), box=(-2.4, -0.04, 3.0, 1.86), margin=0.0)
    trailer().save(os.path.join(d, "tractor_trailer.svg"), box=(-5.6, -0.66, -1.8, 1.1), margin=0.0)
    mould_frame().save(os.path.join(d, "mould_frame.svg"), box=(-0.7, -0.04, 0.7, 0.96), margin=0.0)
    concrete_fill().save(os.path.join(d, "concrete_fill.svg"), box=(-0.56, -0.03, 0.56, 0.69), margin=0.0)
    concrete_pour().save(os.path.join(d, "concrete_pour.svg"), box=(-0.3, -0.24, 0.3, 0.24), margin=0.0)
    trash_can().save(os.path.join(d, "trash_can.svg"))
    school().save(os.path.join(d, "school.svg"))
    bus_door().save(os.path.join(d, "bus_door.svg"))
    print("props: written")


if __name__ == "__main__":
    main()
