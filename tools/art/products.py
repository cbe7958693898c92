#!/usr/bin/env python3
"""Draws the shop products of the sticker car's belt, each about 1 x 1 unit around its centre, and
for each its place outline: the same silhouette in a pale grey with a grey rim, so a child matches
a product to its place by shape. Also the belt and the plate that holds the places.

    python3 tools/art/products.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, DETAIL  # noqa: E402

PALE, RIM = "#E4E8EE", "#9AA5B1"


class Pen:
    """Draws in colour, or (silhouette) every shape pale with a grey rim and no small details."""

    def __init__(self, sil):
        self.sil = sil
        self.s = Sprite()

    def fill(self, c):
        return PALE if self.sil else c

    def stroke(self, c):
        return RIM if self.sil else "auto"

    def circle(self, x, y, r, c, detail=False):
        if detail and self.sil:
            return
        self.s.circle(x, y, r, self.fill(c), stroke=self.stroke(c), sw=DETAIL if detail else 0.05)

    def rect(self, x0, y0, x1, y1, c, r=0.08, detail=False):
        if detail and self.sil:
            return
        self.s.rect(x0, y0, x1, y1, self.fill(c), r=r, stroke=self.stroke(c), sw=DETAIL if detail else 0.05)

    def poly(self, pts, c, r=0.06, detail=False):
        if detail and self.sil:
            return
        self.s.poly(pts, self.fill(c), r=r, stroke=self.stroke(c), sw=DETAIL if detail else 0.05)

    def ellipse(self, x, y, rx, ry, c, detail=False):
        if detail and self.sil:
            return
        self.s.ellipse(x, y, rx, ry, self.fill(c), stroke=self.stroke(c), sw=DETAIL if detail else 0.05)

    def gloss(self, pts, w=0.07):
        if not self.sil:
            self.s.line(pts, "#FFFFFF", w, opacity=0.55)


def apple(p):
    p.rect(-0.03, 0.3, 0.05, 0.5, P["brown"], r=0.03)
    p.poly([(0.05, 0.38), (0.32, 0.5), (0.1, 0.56)], P["green"], r=0.08)
    p.circle(-0.16, 0.0, 0.36, P["red"])
    p.circle(0.16, 0.0, 0.36, P["red"])
    p.ellipse(0.0, -0.08, 0.4, 0.34, P["red"])
    p.gloss([(-0.3, 0.12), (-0.2, 0.24)])


def banana(p):
    pts = [(-0.48, 0.22), (-0.3, -0.12), (0.0, -0.3), (0.3, -0.28), (0.5, -0.12), (0.42, -0.06),
           (0.2, -0.14), (-0.05, -0.1), (-0.28, 0.06), (-0.4, 0.3)]
    p.poly(pts, P["yellow"], r=0.08)
    p.rect(-0.52, 0.24, -0.38, 0.36, P["brown"], r=0.04)
    p.gloss([(-0.2, -0.1), (0.1, -0.2)], 0.05)


def carrot(p):
    for dx, h in ((-0.12, 0.3), (0.0, 0.38), (0.12, 0.3)):
        p.poly([(dx - 0.06, 0.3), (dx + 0.06, 0.3), (dx + 0.02, 0.3 + h), (dx - 0.02, 0.3 + h)], P["green"], r=0.03)
    p.poly([(-0.22, 0.34), (0.22, 0.34), (0.02, -0.5), (-0.02, -0.5)], P["orange"], r=0.08)
    for y in (0.12, -0.1):
        p.rect(-0.1, y, 0.02, y + 0.03, shade(P["orange"], 0.7), r=0.015, detail=True)


def milk(p):
    p.rect(-0.28, -0.48, 0.28, 0.2, P["white"], r=0.06)
    p.poly([(-0.28, 0.2), (0.28, 0.2), (0.18, 0.42), (-0.18, 0.42)], P["white"], r=0.05)
    p.rect(-0.1, 0.4, 0.1, 0.5, P["blue"], r=0.03)
    p.rect(-0.28, -0.28, 0.28, 0.0, P["sky"], r=0.03, detail=True)
    p.circle(0.0, -0.14, 0.08, P["white"], detail=True)


def bread(p):
    p.rect(-0.46, -0.32, 0.46, 0.06, P["tan"], r=0.12)
    p.ellipse(0.0, 0.06, 0.46, 0.26, P["tan"])
    for x in (-0.22, 0.0, 0.22):
        p.poly([(x - 0.08, 0.04), (x + 0.08, 0.22), (x + 0.11, 0.19), (x - 0.05, 0.01)], shade(P["tan"], 1.3),
               r=0.02, detail=True)


def cheese(p):
    p.poly([(-0.48, -0.3), (0.48, -0.3), (0.48, 0.1), (-0.48, 0.36)], P["yellow"], r=0.06)
    for x, y, r in ((-0.18, -0.08, 0.08), (0.2, -0.14, 0.06), (0.26, 0.02, 0.05)):
        p.circle(x, y, r, shade(P["yellow"], 0.8), detail=True)


def fish(p):
    p.poly([(0.22, 0.0), (0.5, 0.26), (0.5, -0.26)], P["sky"], r=0.06)
    p.ellipse(-0.08, 0.0, 0.38, 0.24, P["sky"])
    p.circle(-0.26, 0.05, 0.06, P["white"], detail=True)
    p.circle(-0.26, 0.05, 0.03, P["dark"], detail=True)
    p.gloss([(-0.1, 0.14), (0.08, 0.14)], 0.05)


def cupcake(p):
    p.poly([(-0.32, 0.0), (0.32, 0.0), (0.22, -0.46), (-0.22, -0.46)], P["tan"], r=0.05)
    p.ellipse(0.0, 0.08, 0.38, 0.2, P["pink"])
    p.ellipse(0.0, 0.22, 0.26, 0.16, P["pink"])
    p.circle(0.0, 0.42, 0.09, P["red"])
    for x in (-0.12, 0.0, 0.12):
        p.rect(x - 0.02, -0.4, x + 0.02, -0.06, shade(P["tan"], 0.75), r=0.01, detail=True)


PRODUCTS = [("apple", apple), ("banana", banana), ("carrot", carrot), ("milk", milk), ("bread", bread),
            ("cheese", cheese), ("fish", fish), ("cupcake", cupcake)]
BOX = (-0.56, -0.56, 0.56, 0.56)  # every product's picture is this square, so all share one pivot


def belt():
    """A conveyor 26 units long and 1.3 tall, centred: a dark band on rollers with a steel rim."""
    s = Sprite()
    s.rect(-13.0, -0.65, 13.0, 0.65, P["steel"], r=0.3)
    s.rect(-12.8, -0.25, 12.8, 0.5, P["dark"], r=0.2, stroke=None)
    for i in range(27):
        x = -12.6 + i * 0.97
        s.circle(x, -0.42, 0.13, P["grey"], sw=DETAIL)
    return s


def places_plate():
    """The plate the three places sit on: 7 x 2 units, centred."""
    s = Sprite()
    s.rect(-3.5, -1.0, 3.5, 1.0, P["white"], r=0.45, stroke=shade(P["sky"], 0.8))
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    d = os.path.join(root, "props", "products")
    os.makedirs(d, exist_ok=True)
    items = []
    for name, draw in PRODUCTS:
        for sil, suffix in ((False, ""), (True, "_place")):
            pen = Pen(sil)
            draw(pen)
            pen.s.save(os.path.join(d, name + suffix + ".svg"), box=BOX, margin=0.0)
        items.append({"name": name, "item": "props/products/%s.svg" % name,
                      "place": "props/products/%s_place.svg" % name})
    belt().save(os.path.join(d, "belt.svg"))
    places_plate().save(os.path.join(d, "places_plate.svg"))
    with open(os.path.join(d, "products.json"), "w") as f:
        json.dump({"size": BOX[2] - BOX[0], "products": items}, f, indent=1)
        f.write("\n")
    print("products: written")


if __name__ == "__main__":
    main()
