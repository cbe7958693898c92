#!/usr/bin/env python3
"""Draws every vehicle of the game (side view, facing right) and writes its vehicle.json.

    python3 tools/art/vehicles.py [ASSETS_DIR]

Chassis frame: world units, y up, origin halfway between the outermost axles at axle height.
Each vehicle gets assets/vehicles/<CarType>/: body.svg, glass.svg (see-through windows),
wheel*.svg, shadow.svg, one SVG per moving part, tracks.svg for tracked machines, vehicle.json.
See docs/vehicle-format.md.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade, OUTLINE, DETAIL, rect_pts  # noqa: E402

# A grown-up's head sits this much higher above the hip than a child's: the mother's seat is lower
# by as much, so her head shows in the same window (see tools/art/characters.py).
ADULT_DROP = 0.09

CATEGORIES = {"Service": 0, "Builders": 1, "Buses": 2, "Lightweight": 3, "Tractors": 4, "NewCars": 5}
CAR_TYPES = ["SchoolBus", "Police", "IceCream", "Taxi", "Doubledecker", "Mail", "Tractor", "FoodTruck",
             "MonstrTruck", "StickerCar", "Cola", "Pickup", "Ambulance", "ConcreteMixer", "FireEngine",
             "GarbageTruck", "SpiderCar", "LegoCar", "Bike", "Evacuator", "Milk", "Demolisher",
             "Bulldozer", "Avtocran", "Excavator"]


# ------------------------------------------------------------------------------------------------
# Wheels
# ------------------------------------------------------------------------------------------------
# How far a track belt (with its shoes) reaches beyond the rollers inside it: R + 0.1 in track_set.
TRACK_BELT = 0.22


def wheel(r, rim="#E4E9EE", style="car"):
    s = Sprite()
    tyre = P["dark"]
    if style == "monster" or style == "tractor":
        lugs = 14 if style == "monster" else 16
        pts = []
        for i in range(lugs * 4):
            a = 2 * math.pi * i / (lugs * 4)
            k = 1.0 if (i % 4) in (1, 2) else 0.9
            pts.append((r * k * math.cos(a), r * k * math.sin(a)))
        s.poly(pts, tyre, r=0.02, stroke=shade(tyre, 0.7), sw=DETAIL)
        s.circle(0, 0, r * 0.8, shade(tyre, 1.12), stroke=None)
        s.circle(0, 0, r * 0.52, rim)
    elif style == "bike":
        s.circle(0, 0, r - 0.05, tyre, stroke=shade(tyre, 0.7), sw=0.06)
        s.circle(0, 0, r * 0.78, "#FFFFFF", stroke=None, opacity=0.0)
        s.circle(0, 0, r * 0.74, shade(rim, 0.9), stroke=None)
        s.circle(0, 0, r * 0.64, P["glass"], stroke=None)
        for i in range(6):
            a = math.pi * i / 3
            s.line([(0, 0), (r * 0.66 * math.cos(a), r * 0.66 * math.sin(a))], shade(rim, 0.7), 0.05)
        s.circle(0, 0, r * 0.16, rim)
        return s
    elif style == "road":
        # A road wheel's radius reaches the outside of its track belt (the belt is what touches
        # the ground); the roller drawn inside the belt is that much smaller.
        s.circle(0, 0, r, "#FFFFFF", stroke=None, opacity=0.0)
        ri = r - TRACK_BELT
        s.circle(0, 0, ri - 0.02, P["steel"], sw=0.04)
        s.circle(0, 0, ri * 0.55, shade(P["steel"], 1.35), sw=0.03)
        s.circle(0, 0, ri * 0.18, P["dark"], stroke=None)
        return s
    else:
        s.circle(0, 0, r - OUTLINE / 2, tyre, stroke=shade(tyre, 0.7))
        s.circle(0, 0, r * 0.86, shade(tyre, 1.1), stroke=None)
        s.circle(0, 0, r * 0.56, rim, sw=DETAIL)
    s.circle(0, 0, r * 0.2, shade(rim, 0.75), stroke=None)
    for i in range(5):
        a = 2 * math.pi * i / 5 + math.pi / 2
        s.circle(r * 0.36 * math.cos(a), r * 0.36 * math.sin(a), r * 0.065, shade(rim, 0.7), stroke=None)
    # A highlight on the rim so the turning shows.
    s.ellipse(-r * 0.2, r * 0.28, r * 0.12, r * 0.07, "#FFFFFF", stroke=None, opacity=0.7)
    return s


def shadow(width, depth=0.34):
    """Soft ground shadow: stacked ellipses, faint at the rim and darker towards the middle."""
    s = Sprite()
    for i in range(6):
        k = 1.0 - i * 0.1
        s.ellipse(0, 0, width / 2 * k, depth / 2 * (1.0 - i * 0.08), "#1C2030", stroke=None, opacity=0.07)
    return s


# ------------------------------------------------------------------------------------------------
# The vehicle builder
# ------------------------------------------------------------------------------------------------
class Vehicle:
    def __init__(self, name, category, colors):
        self.name = name
        self.category = CATEGORIES[category]
        self.colors = colors
        self.body = Sprite()
        self.glass = Sprite()
        self.parts = []      # dicts: name, sprite, pivot, z, points, range
        self.wheels = []     # (x, y, r, file key)
        self.wheel_art = {}  # file key -> Sprite
        self.tracks = None
        self.shoe = None
        self.belt = None
        self.seat = (0.0, 0.0)
        self.driver = {"z": -1, "pose": "idle_car", "scale": 1.0, "facing": 1}
        self.passengers = []
        self.points = {}
        self.exit = None

    def add_wheel(self, x, y, r, key="wheel", rim="#E4E9EE", style="car"):
        if key in self.wheel_art and self.wheel_art[key][1] != r:
            key = "%s_%d" % (key, round(r * 100))  # a wheel picture is exactly 2 x radius across
        if key not in self.wheel_art:
            self.wheel_art[key] = (wheel(r, rim, style), r)
        self.wheels.append((x, y, r, key))

    def window(self, pts, r=0.08):
        """Glass over a window hole: a light tint with a highlight stripe."""
        self.glass.poly(pts, P["glass"], r=r, stroke=None, opacity=0.28)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        w = x1 - x0
        self.glass.poly([(x0 + w * 0.55, y1 - 0.04), (x0 + w * 0.75, y1 - 0.04), (x0 + w * 0.45, y0 + 0.04),
                         (x0 + w * 0.25, y0 + 0.04)], "#FFFFFF", r=0.02, stroke=None, opacity=0.35)

    def part(self, name, sprite, pivot, z=1, points=None, rng=(-30, 30)):
        self.parts.append({"name": name, "sprite": sprite, "pivot": pivot, "z": z,
                           "points": points or {}, "range": rng})

    # --- output --------------------------------------------------------------------------------
    def write(self, root):
        d = os.path.join(root, "vehicles", self.name)
        os.makedirs(d, exist_ok=True)
        for f in os.listdir(d):
            if f.endswith(".svg"):
                os.remove(os.path.join(d, f))

        def entry(sprite, fname, pivot, z):
            b = sprite.save(os.path.join(d, fname))
            w, h = b[2] - b[0], b[3] - b[1]
            if pivot is None:  # placed by its centre
                pivot = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
            return {"file": fname, "size": [round(w, 3), round(h, 3)],
                    "pivot": [round((pivot[0] - b[0]) / w, 4), round((pivot[1] - b[1]) / h, 4)],
                    "position": [round(pivot[0], 3), round(pivot[1], 3)], "z": z}

        out = {"type": self.name, "typeId": CAR_TYPES.index(self.name), "category": self.category,
               "pixelsPerUnit": self.body.ppu}
        body = entry(self.body, "body.svg", (0.0, 0.0), 0)
        x0 = body["position"][0] - body["pivot"][0] * body["size"][0]
        y0 = body["position"][1] - body["pivot"][1] * body["size"][1]
        out["size"] = body["size"]
        out["bounds"] = [round(x0, 3), round(y0, 3), round(x0 + body["size"][0], 3), round(y0 + body["size"][1], 3)]
        out["body"] = body
        if self.glass.items:
            out["glass"] = entry(self.glass, "glass.svg", None, 0.5)
        wheels = []
        for key, (sp, r) in self.wheel_art.items():
            sp.save(os.path.join(d, key + ".svg"), box=(-r, -r, r, r))
        for (x, y, r, key) in self.wheels:
            wheels.append({"file": key + ".svg", "position": [x, y], "radius": r, "z": 3})
        out["wheels"] = wheels
        lowest = min(y - r for (x, y, r, k) in self.wheels)
        xs = [x for (x, y, r, k) in self.wheels]
        sh = shadow(max(xs) - min(xs) + 1.6)
        e = entry(sh, "shadow.svg", (0.0, 0.0), -100)
        e["position"] = [round((max(xs) + min(xs)) / 2, 3), round(lowest, 3)]
        out["shadow"] = e
        if self.tracks is not None:
            out["tracks"] = [entry(self.tracks, "tracks.svg", (0.0, 0.0), 2)]
        if self.belt is not None:
            self.shoe.save(os.path.join(d, "track_shoe.svg"), box=(-0.05, -0.04, 0.05, 0.04), margin=0.0)
            out["belt"] = self.belt
        parts = []
        for p in self.parts:
            e = entry(p["sprite"], p["name"] + ".svg", p["pivot"], p["z"])
            e["name"] = p["name"]
            e["rotationRange"] = list(p["range"])
            if p["points"]:
                e["points"] = {k: [round(v[0] - p["pivot"][0], 3), round(v[1] - p["pivot"][1], 3)]
                               for k, v in p["points"].items()}
            parts.append(e)
        out["parts"] = parts
        drv = {"seat": [round(self.seat[0], 3), round(self.seat[1], 3)],
               "seatAdult": [round(self.seat[0], 3), round(self.seat[1] - ADULT_DROP, 3)]}
        drv.update(self.driver)
        out["driver"] = drv
        if self.passengers:
            out["passengerSeats"] = [[round(x, 3), round(y, 3)] for x, y in self.passengers]
        if self.points:
            out["points"] = {k: [round(v[0], 3), round(v[1], 3)] for k, v in self.points.items()}
        ex = self.exit or (self.seat[0] - 0.6, lowest)
        out["exit"] = [round(ex[0], 3), round(ex[1], 3)]
        out["colors"] = self.colors
        with open(os.path.join(d, "vehicle.json"), "w") as f:
            f.write(compact_json(out) + "\n")


class Scaled:
    """Draws into a sprite with every length multiplied by k (for a vehicle sized up as a whole)."""

    def __init__(self, sprite, k):
        self.s, self.k = sprite, k

    def _p(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def line(self, pts, color, w, **kw):
        self.s.line(self._p(pts), color, w * self.k, **kw)

    def poly(self, pts, fill, r=0.12, **kw):
        self.s.poly(self._p(pts), fill, r * self.k, **kw)

    def rect(self, x0, y0, x1, y1, fill, r=0.1, **kw):
        k = self.k
        self.s.rect(x0 * k, y0 * k, x1 * k, y1 * k, fill, r * k, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        k = self.k
        self.s.ellipse(cx * k, cy * k, rx * k, ry * k, fill, **kw)


def compact_json(obj):
    """Indented JSON with short number lists kept on one line."""
    import re
    text = json.dumps(obj, indent=2)
    return re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


# ------------------------------------------------------------------------------------------------
# Shared pieces
# ------------------------------------------------------------------------------------------------
def lights(s, front, rear, y, size=0.11):
    s.ellipse(front, y, size * 0.8, size, "#FFF4B0", sw=DETAIL)
    s.rect(rear - 0.06, y - size, rear + 0.06, y + size, P["red"], r=0.04, sw=DETAIL)


def bumpers(s, x0, x1, y, h=0.16):
    s.rect(x0 - 0.06, y, x0 + 0.3, y + h, P["grey"], r=0.07, sw=DETAIL)
    s.rect(x1 - 0.3, y, x1 + 0.06, y + h, P["grey"], r=0.07, sw=DETAIL)


def arches(v, bottom, extra=0.08):
    for (x, y, r, k) in v.wheels:
        v.body.arch(x, y, r + extra, bottom, P["dark"], opacity=0.9)


def stripe(s, x0, x1, y0, y1, color):
    s.rect(x0, y0, x1, y1, color, r=0.03, stroke=None)


def highlight(s, x0, x1, y):
    s.line([(x0, y), (x1, y)], "#FFFFFF", 0.06, opacity=0.45)


def beacon(s, x, y, color, w=0.22):
    s.rect(x - w / 2, y, x + w / 2, y + 0.16, color, r=0.07, sw=DETAIL)
    s.ellipse(x - w * 0.15, y + 0.1, w * 0.15, 0.03, "#FFFFFF", stroke=None, opacity=0.7)


def sedan(v, main, low=None, roof=None):
    """A rounded city car: cabin with two windows over a long low body."""
    s = v.body
    v.add_wheel(-1.3, 0, 0.5)
    v.add_wheel(1.35, 0, 0.5)
    rear_w = [(-1.38, 0.84), (-1.18, 1.34), (-0.42, 1.34), (-0.42, 0.84)]
    front_w = [(-0.28, 0.84), (-0.28, 1.34), (0.36, 1.34), (0.84, 0.84)]
    s.holed([(-1.68, 0.7), (-1.36, 1.48), (0.46, 1.48), (1.08, 0.7)], [rear_w, front_w], roof or main,
            r=[0.1, 0.28, 0.3, 0.1])
    v.window(rear_w)
    v.window(front_w)
    s.poly([(-2.05, -0.12), (2.12, -0.12), (2.18, 0.46), (1.98, 0.66), (1.0, 0.78), (-1.9, 0.8),
            (-2.08, 0.56)], low or main, r=[0.12, 0.12, 0.2, 0.3, 0.2, 0.2, 0.15])
    highlight(s, -1.7, 1.7, 0.62)
    arches(v, -0.12)
    s.line([(-0.35, 0.72), (-0.35, 0.05)], shade(low or main, 0.7), 0.03)
    s.rect(-0.2, 0.48, 0.05, 0.54, shade(low or main, 0.6), r=0.02, stroke=None)
    lights(s, 2.06, -1.98, 0.42)
    bumpers(s, -2.08, 2.16, -0.14)
    v.seat = (0.12, 0.45)


def van(v, main, x0=-2.2, x1=2.3, top=2.05, wr=0.5, wx=(-1.45, 1.5), window=True):
    s = v.body
    for x in wx:
        v.add_wheel(x, 0, wr)
    front = [(x1 - 0.95, 1.08), (x1 - 0.95, top - 0.3), (x1 - 0.6, top - 0.3), (x1 - 0.28, 1.08)]
    holes = [front]
    if window:
        side = [(x1 - 1.9, 1.08), (x1 - 1.9, top - 0.3), (x1 - 1.12, top - 0.3), (x1 - 1.12, 1.08)]
        holes.append(side)
    s.holed([(x0, -0.12), (x1, -0.12), (x1 + 0.04, 0.55), (x1 - 0.12, 0.95), (x1 - 0.45, top - 0.1),
             (x1 - 0.75, top), (x0, top)], holes, main, r=[0.12, 0.12, 0.2, 0.15, 0.35, 0.2, 0.2])
    for h in holes:
        v.window(h)
    highlight(s, x0 + 0.2, x1 - 0.3, top - 0.14)
    arches(v, -0.12)
    lights(s, x1 - 0.04, x0 + 0.08, 0.5)
    bumpers(s, x0, x1 + 0.02, -0.14)
    v.seat = (x1 - 0.82, 0.75)  # far enough back that no hair shows past the sloping windscreen


def truck_cab(v, main, x0=1.0, x1=2.5, top=2.0):
    """A truck's cab at the front, one window; returns nothing, sets the seat."""
    s = v.body
    win = [(x0 + 0.45, 1.1), (x0 + 0.45, top - 0.3), (x1 - 0.45, top - 0.3), (x1 - 0.22, 1.1)]
    s.holed([(x0, -0.1), (x1, -0.1), (x1 + 0.04, 0.62), (x1 - 0.08, 1.0), (x1 - 0.3, top - 0.08),
             (x1 - 0.5, top), (x0, top)], [win], main, r=[0.1, 0.12, 0.2, 0.12, 0.3, 0.2, 0.16])
    v.window(win)
    highlight(s, x0 + 0.15, x1 - 0.55, top - 0.14)
    s.rect(x0 + 0.18, 0.62, x0 + 0.38, 0.68, shade(main, 0.6), r=0.02, stroke=None)
    s.ellipse(x1 - 0.02, 0.5, 0.09, 0.11, "#FFF4B0", sw=DETAIL)
    s.rect(x1 - 0.3, -0.14, x1 + 0.07, 0.04, P["grey"], r=0.07, sw=DETAIL)
    v.seat = (x1 - 0.8, 0.8)


def chassis(s, x0, x1, y0=-0.12, y1=0.28):
    s.rect(x0, y0, x1, y1, P["steel"], r=0.06)


# ------------------------------------------------------------------------------------------------
# The 25 vehicles
# ------------------------------------------------------------------------------------------------
def school_bus():
    v = Vehicle("SchoolBus", "Buses", {"primary": P["yellow"], "secondary": P["dark"], "accent": P["red"]})
    s = v.body
    v.add_wheel(-2.0, 0, 0.52, rim=P["dark"])
    v.add_wheel(2.0, 0, 0.52, rim=P["dark"])
    wins = []
    for i in range(5):
        x = -2.85 + i * 0.82
        wins.append([(x, 1.12), (x, 1.78), (x + 0.62, 1.78), (x + 0.62, 1.12)])
    drv = [(1.35, 1.12), (1.35, 1.78), (1.95, 1.78), (2.1, 1.12)]
    s.holed([(-3.15, -0.12), (2.2, -0.12), (2.2, 2.08), (-3.15, 2.08)], wins + [drv], P["yellow"],
            r=[0.15, 0.1, 0.3, 0.3])
    for w in wins + [drv]:
        v.window(w)
    # The short bonnet in front of the driver.
    s.poly([(2.1, -0.12), (3.15, -0.12), (3.2, 0.55), (3.0, 1.0), (2.1, 1.05)], P["yellow"], r=[0.1, 0.12, 0.25, 0.2, 0.1])
    s.rect(2.7, 0.55, 3.1, 0.9, shade(P["yellow"], 0.75), r=0.06, sw=DETAIL)
    for y in (0.62, 0.72, 0.82):
        s.line([(2.76, y), (3.04, y)], shade(P["yellow"], 0.5), 0.025)
    stripe(s, -3.1, 2.15, 0.78, 0.88, P["dark"])
    stripe(s, -3.1, 3.1, 0.28, 0.36, P["dark"])
    highlight(s, -2.95, 2.0, 1.95)
    arches(v, -0.12)
    # The stop sign folded at the side.
    s.poly([(-0.2 + 0.16 * math.cos(math.radians(a)), 0.58 + 0.16 * math.sin(math.radians(a)))
            for a in range(22, 382, 45)], P["red"], r=0.02, sw=DETAIL)
    s.rect(-0.3, 0.56, -0.1, 0.6, "#FFFFFF", r=0.02, stroke=None)
    s.ellipse(3.12, 0.42, 0.08, 0.1, "#FFF4B0", sw=DETAIL)
    s.rect(-3.2, 0.4, -3.08, 0.62, P["red"], r=0.04, sw=DETAIL)
    bumpers(s, -3.2, 3.2, -0.14)
    beacon(s, -2.6, 2.08, P["orange"], 0.18)
    beacon(s, 1.8, 2.08, P["orange"], 0.18)
    v.seat = (1.68, 0.8)
    v.passengers = [(-2.54 + i * 0.82, 0.8) for i in range(5)]
    v.exit = (0.8, -0.52)
    return v


def police():
    v = Vehicle("Police", "Service", {"primary": P["blue"], "secondary": P["white"], "accent": P["red"]})
    sedan(v, P["white"], low=P["blue"], roof=P["white"])
    s = v.body
    s.rect(-1.2, 0.1, 0.9, 0.5, P["white"], r=0.12, sw=DETAIL)
    s.star(-0.12, 0.3, 0.15, P["yellow"])
    # The light bar: red and blue halves, also shaped differently (round / square) for colour-blind eyes.
    s.rect(-0.8, 1.46, 0.1, 1.54, P["dark"], r=0.03, stroke=None)
    s.rect(-0.78, 1.52, -0.38, 1.72, P["red"], r=0.1, sw=DETAIL)
    s.rect(-0.3, 1.52, 0.08, 1.72, P["sky"], r=0.03, sw=DETAIL)
    v.points = {"sirenRed": (-0.58, 1.62), "sirenBlue": (-0.11, 1.62)}
    return v


def ice_cream():
    v = Vehicle("IceCream", "Buses", {"primary": P["pink"], "secondary": P["cream"], "accent": P["sky"]})
    van(v, P["cream"], x0=-2.4, x1=2.3, top=2.1, window=False)
    s = v.body
    s.rect(-2.35, -0.08, 2.25, 0.55, P["pink"], r=0.1, stroke=None)
    # Serving hatch with an awning.
    s.rect(-1.6, 0.85, 0.4, 1.75, shade(P["pink"], 0.75), r=0.1, sw=DETAIL)
    s.rect(-1.5, 0.95, 0.3, 1.65, P["glass"], r=0.06, stroke=None)
    aw = []
    for i in range(5):
        x = -1.75 + i * 0.46
        col = P["pink"] if i % 2 == 0 else P["white"]
        s.poly([(x, 2.0), (x + 0.46, 2.0), (x + 0.46, 1.75), (x + 0.23, 1.62), (x, 1.75)], col, r=0.05, sw=DETAIL)
        aw.append(x)
    s.rect(-1.5, 0.88, 0.3, 0.98, shade(P["tan"], 0.9), r=0.04, sw=DETAIL)
    # A giant cone on the roof.
    s.poly([(-0.6, 2.12), (-0.15, 2.12), (-0.375, 2.9)], P["tan"], r=0.05)
    s.poly([(-0.375, 2.9), (-0.6, 2.12), (-0.15, 2.12)], P["tan"], r=0.05)
    s.line([(-0.52, 2.34), (-0.28, 2.62)], shade(P["tan"], 0.7), 0.03)
    s.line([(-0.25, 2.34), (-0.45, 2.62)], shade(P["tan"], 0.7), 0.03)
    s.circle(-0.375, 3.02, 0.3, P["pink"])
    s.circle(-0.28, 3.3, 0.2, P["cream"])
    s.circle(-0.2, 3.5, 0.07, P["red"])
    for i, c in enumerate([P["sky"], P["yellow"], P["lime"]]):
        s.circle(-0.5 + i * 0.42, 0.24, 0.13, c, sw=DETAIL)
    v.points = {"hatch": (-0.6, 1.3)}
    return v


def taxi():
    v = Vehicle("Taxi", "Buses", {"primary": P["yellow"], "secondary": P["dark"], "accent": P["white"]})
    sedan(v, P["yellow"])
    s = v.body
    stripe(s, -1.95, 2.05, 0.28, 0.52, P["white"])
    for i in range(36):
        x = -1.95 + i * 0.111
        for j in range(2):
            if (i + j) % 2 == 0:
                s.rect(x, 0.28 + j * 0.12, x + 0.111, 0.40 + j * 0.12, P["dark"], r=0.0, stroke=None)
    # Roof sign.
    s.rect(-0.75, 1.46, 0.15, 1.78, P["white"], r=0.1)
    for i in range(4):
        s.rect(-0.62 + i * 0.18, 1.56, -0.53 + i * 0.18, 1.66, P["dark"] if i % 2 == 0 else P["yellow"], r=0.02, stroke=None)
    v.passengers = [(-0.9, 0.45)]
    return v


def doubledecker():
    v = Vehicle("Doubledecker", "Buses", {"primary": P["red"], "secondary": P["cream"], "accent": P["dark"]})
    s = v.body
    v.add_wheel(-2.0, 0, 0.52)
    v.add_wheel(2.0, 0, 0.52)
    wins = []
    for row, y in enumerate((1.0, 2.35)):
        for i in range(5):
            x = -2.8 + i * 0.95
            if row == 0 and i == 4:
                continue
            wins.append([(x, y), (x, y + 0.72), (x + 0.75, y + 0.72), (x + 0.75, y)])
    drv = [(1.15, 1.0), (1.15, 1.72), (2.35, 1.72), (2.55, 1.0)]
    top = [(1.95, 2.35), (1.95, 3.07), (2.55, 3.07), (2.55, 2.35)]
    s.holed([(-3.1, -0.12), (2.85, -0.12), (2.9, 0.6), (2.8, 3.2), (2.5, 3.45), (-2.85, 3.45), (-3.1, 3.2)],
            wins + [drv, top], P["red"], r=[0.15, 0.12, 0.2, 0.2, 0.35, 0.35, 0.2])
    for w in wins + [drv, top]:
        v.window(w)
    stripe(s, -3.05, 2.85, 1.92, 2.12, P["cream"])
    highlight(s, -2.8, 2.4, 3.3)
    arches(v, -0.12)
    s.ellipse(2.82, 0.4, 0.09, 0.11, "#FFF4B0", sw=DETAIL)
    s.rect(-3.14, 0.35, -3.02, 0.6, P["orange"], r=0.04, sw=DETAIL)
    bumpers(s, -3.12, 2.9, -0.14)
    v.seat = (1.75, 0.7)
    v.passengers = [(-2.42 + i * 0.95, 0.7) for i in range(4)] + [(-2.42 + i * 0.95, 2.05) for i in range(5)]
    v.exit = (0.6, -0.52)
    return v


def mail():
    v = Vehicle("Mail", "Service", {"primary": P["yellow"], "secondary": P["blue"], "accent": P["white"]})
    van(v, P["yellow"])
    s = v.body
    stripe(s, -2.15, 2.25, 0.25, 0.4, P["blue"])
    s.rect(-1.5, 0.7, -0.1, 1.6, P["white"], r=0.08, sw=DETAIL)
    s.line([(-1.45, 1.55), (-0.8, 1.1), (-0.15, 1.55)], P["blue"], 0.06)
    s.circle(-0.8, 1.1, 0.12, P["red"], sw=DETAIL)
    v.points = {"door": (-2.2, 0.8)}
    return v


def tractor():
    v = Vehicle("Tractor", "Tractors", {"primary": P["green"], "secondary": P["yellow"], "accent": P["dark"]})
    s = v.body
    v.add_wheel(-1.0, 0.25, 0.85, key="wheel_rear", rim=P["yellow"], style="tractor")
    v.add_wheel(1.4, -0.1, 0.5, key="wheel_front", rim=P["yellow"], style="tractor")
    # Open cab frame (the driver sits in front of the back wall).
    s.rect(-1.75, 0.7, -0.1, 0.95, P["green"], r=0.08)
    s.rect(-1.55, 0.9, -1.4, 2.3, P["dark"], r=0.05)
    s.rect(-0.35, 0.9, -0.2, 2.3, P["dark"], r=0.05)
    s.rect(-1.75, 2.2, 0.05, 2.42, P["green"], r=0.1)
    # Engine bonnet.
    s.poly([(-0.3, 0.2), (2.0, 0.2), (2.08, 0.6), (1.95, 1.25), (-0.3, 1.3)], P["green"], r=[0.1, 0.12, 0.2, 0.25, 0.1])
    for i in range(4):
        s.rect(1.4 + i * 0.12, 0.55, 1.46 + i * 0.12, 1.05, shade(P["green"], 0.6), r=0.03, stroke=None)
    s.ellipse(2.0, 0.9, 0.08, 0.1, "#FFF4B0", sw=DETAIL)
    highlight(s, -0.1, 1.7, 1.15)
    s.rect(0.55, 1.25, 0.7, 1.9, P["steel"], r=0.05)
    s.rect(0.52, 1.85, 0.73, 1.95, P["dark"], r=0.03, stroke=None)
    s.rect(-1.85, 0.95, -0.05, 1.08, P["green"], r=0.05)  # rear mudguard
    s.poly([(-1.95, 0.9), (-1.85, 1.3), (-0.1, 1.3), (0.0, 0.9)], P["green"], r=0.15)
    s.rect(0.85, 0.3, 2.0, 0.45, shade(P["green"], 0.8), r=0.05, sw=DETAIL)
    v.seat = (-0.85, 1.3)
    v.driver["z"] = 1
    v.points = {"exhaust": (0.62, 1.95), "hitch": (-1.95, 0.3)}
    v.exit = (-2.3, -0.6)
    return v


def food_truck():
    v = Vehicle("FoodTruck", "NewCars", {"primary": P["orange"], "secondary": P["red"], "accent": P["yellow"]})
    s = v.body
    v.add_wheel(-1.5, 0, 0.5)
    v.add_wheel(1.6, 0, 0.5)
    s.rect(-2.4, -0.1, 0.95, 2.25, P["orange"], r=0.15)
    s.rect(-2.05, 0.95, 0.6, 1.8, shade(P["orange"], 0.7), r=0.08, sw=DETAIL)
    s.rect(-1.95, 1.05, 0.5, 1.7, P["cream"], r=0.06, stroke=None)
    s.rect(-2.15, 0.85, 0.7, 1.0, P["tan"], r=0.05, sw=DETAIL)
    for i in range(6):
        col = P["red"] if i % 2 == 0 else P["white"]
        x = -2.2 + i * 0.47
        s.poly([(x, 2.22), (x + 0.47, 2.22), (x + 0.47, 1.95), (x + 0.235, 1.82), (x, 1.95)], col, r=0.05, sw=DETAIL)
    truck_cab(v, P["red"], x0=0.9, x1=2.45, top=1.9)
    arches(v, -0.1)
    # The burger sign.
    s.rect(-1.1, 2.22, -0.95, 2.5, P["steel"], r=0.02)
    s.ellipse(-1.02, 2.62, 0.5, 0.16, P["tan"])
    s.rect(-1.5, 2.72, -0.55, 2.82, P["green"], r=0.05, sw=DETAIL)
    s.rect(-1.48, 2.82, -0.57, 2.95, P["brown"], r=0.06, sw=DETAIL)
    s.poly([(-1.52, 2.94), (-0.52, 2.94), (-0.6, 3.15), (-1.02, 3.3), (-1.44, 3.15)], P["tan"], r=0.12)
    for dx in (-0.2, 0.0, 0.2):
        s.ellipse(-1.02 + dx, 3.13, 0.03, 0.018, P["cream"], stroke=None)
    s.rect(-2.46, 0.4, -2.34, 0.62, P["red"], r=0.04, sw=DETAIL)
    s.rect(-2.45, -0.14, -2.1, 0.04, P["grey"], r=0.07, sw=DETAIL)
    v.points = {"hatch": (-0.7, 1.35)}
    return v


def monster_truck():
    v = Vehicle("MonstrTruck", "Tractors", {"primary": P["purple"], "secondary": P["lime"], "accent": P["orange"]})
    s = v.body
    v.add_wheel(-1.35, 0, 0.95, rim=P["lime"], style="monster")
    v.add_wheel(1.35, 0, 0.95, rim=P["lime"], style="monster")
    # Suspension and frame between the big wheels.
    s.rect(-1.7, 0.2, 1.7, 0.5, P["steel"], r=0.08)
    for x in (-1.35, 1.35):
        s.line([(x - 0.3, 0.1), (x - 0.05, 0.9)], P["orange"], 0.12)
        s.line([(x + 0.3, 0.1), (x + 0.05, 0.9)], P["orange"], 0.12)
    win = [(0.05, 1.6), (0.05, 2.15), (0.7, 2.15), (1.05, 1.6)]
    s.holed([(-0.8, 1.4), (-0.65, 2.3), (0.75, 2.3), (1.3, 1.4)], [win], P["purple"], r=[0.1, 0.25, 0.25, 0.1])
    v.window(win)
    s.poly([(-2.2, 0.75), (2.25, 0.75), (2.3, 1.35), (2.1, 1.5), (1.0, 1.58), (-2.1, 1.6), (-2.25, 1.4)],
           P["purple"], r=[0.15, 0.15, 0.2, 0.3, 0.2, 0.2, 0.15])
    highlight(s, -1.9, 1.9, 1.45)
    # Flames.
    fl = [(-1.6, 1.0), (-0.9, 1.0), (-0.3, 0.95), (0.2, 1.08), (-0.25, 1.15), (0.35, 1.28), (-0.4, 1.3),
          (-0.1, 1.45), (-0.8, 1.35), (-1.6, 1.35)]
    s.poly(fl, P["orange"], r=0.06, sw=DETAIL)
    s.poly([(-1.5, 1.08), (-0.7, 1.08), (-0.35, 1.16), (-0.75, 1.26), (-1.5, 1.26)], P["yellow"], r=0.05, stroke=None)
    s.ellipse(2.22, 1.2, 0.08, 0.1, "#FFF4B0", sw=DETAIL)
    s.rect(-2.28, 1.05, -2.16, 1.3, P["red"], r=0.04, sw=DETAIL)
    s.rect(-0.3, 2.3, 0.5, 2.4, P["dark"], r=0.03)
    for i in range(3):
        s.circle(-0.15 + i * 0.26, 2.47, 0.08, P["yellow"], sw=DETAIL)
    v.seat = (0.38, 1.2)  # back from the sloping windscreen, so no hair shows past it
    v.exit = (-0.4, -0.95)
    return v


def sticker_car():
    v = Vehicle("StickerCar", "Lightweight", {"primary": P["sky"], "secondary": P["pink"], "accent": P["yellow"]})
    s = v.body
    v.add_wheel(-1.1, 0, 0.48, rim=P["pink"])
    v.add_wheel(1.2, 0, 0.48, rim=P["pink"])
    front = [(0.55, 0.95), (0.55, 1.6), (0.95, 1.6), (1.4, 0.95)]
    rear = [(-0.55, 0.95), (-0.55, 1.6), (0.4, 1.6), (0.4, 0.95)]
    s.holed([(-1.85, -0.12), (1.95, -0.12), (2.0, 0.55), (1.75, 0.85), (1.05, 1.82), (-1.6, 1.9), (-1.85, 1.65)],
            [front, rear], P["sky"], r=[0.15, 0.15, 0.2, 0.2, 0.4, 0.4, 0.3])
    v.window(front)
    v.window(rear)
    highlight(s, -1.5, 0.9, 1.72)
    arches(v, -0.12)
    # Stickers.
    s.star(-1.3, 1.1, 0.22, P["yellow"], rot=100)
    s.circle(-0.4, 0.45, 0.17, P["pink"], sw=DETAIL)
    s.circle(-0.4, 0.45, 0.08, P["white"], stroke=None)
    s.poly([(0.55, 0.55), (0.7, 0.7), (0.85, 0.55), (0.7, 0.3)], P["red"], r=0.06, sw=DETAIL)
    s.circle(0.62, 0.62, 0.08, P["red"], stroke=None)
    s.circle(0.78, 0.62, 0.08, P["red"], stroke=None)
    s.star(1.35, 0.5, 0.14, P["lime"], points=4, inner=0.45)
    lights(s, 1.93, -1.78, 0.45)
    bumpers(s, -1.88, 1.98, -0.14)
    v.seat = (0.8, 0.6)
    return v


def cola():
    v = Vehicle("Cola", "NewCars", {"primary": P["red"], "secondary": P["white"], "accent": P["steel"]})
    s = v.body
    v.add_wheel(-1.55, 0, 0.5)
    v.add_wheel(1.65, 0, 0.5)
    chassis(s, -2.55, 1.1)
    # Open flatbed with side posts: the crates are props loaded on it.
    s.rect(-2.6, 0.25, 0.9, 0.5, P["red"], r=0.06)
    for x in (-2.55, -1.4, -0.2, 0.8):
        s.rect(x, 0.45, x + 0.1, 1.25, P["white"], r=0.04, sw=DETAIL)
    s.rect(-2.6, 1.15, 0.9, 1.25, P["white"], r=0.04, sw=DETAIL)
    truck_cab(v, P["red"], x0=0.95, x1=2.5, top=1.95)
    # A bottle on the cab door.
    s.poly([(1.3, 0.78), (1.46, 0.78), (1.46, 1.05), (1.41, 1.15), (1.41, 1.3), (1.35, 1.3), (1.35, 1.15), (1.3, 1.05)],
           P["white"], r=0.04, sw=DETAIL)
    arches(v, -0.1)
    s.rect(-2.66, 0.3, -2.56, 0.5, P["red"], r=0.04, sw=DETAIL)
    v.points = {"bed": (-0.85, 0.5), "bedLeft": (-2.5, 0.5), "bedRight": (0.8, 0.5)}
    return v


def pickup():
    v = Vehicle("Pickup", "Lightweight", {"primary": P["teal"], "secondary": P["white"], "accent": P["dark"]})
    s = v.body
    v.add_wheel(-1.45, 0, 0.55)
    v.add_wheel(1.5, 0, 0.55)
    win = [(0.1, 1.0), (0.1, 1.58), (0.75, 1.58), (1.1, 1.0)]
    s.holed([(-0.45, 0.8), (-0.4, 1.75), (0.85, 1.75), (1.4, 0.8)], [win], P["teal"], r=[0.1, 0.2, 0.25, 0.1])
    v.window(win)
    s.poly([(-2.25, -0.1), (2.25, -0.1), (2.3, 0.55), (2.1, 0.8), (1.2, 0.92), (-2.25, 0.95)], P["teal"],
           r=[0.12, 0.12, 0.2, 0.25, 0.15, 0.15])
    s.rect(-2.3, 0.92, -0.45, 1.1, P["teal"], r=0.06)  # bed rim
    s.rect(-2.1, 0.35, -0.7, 0.75, shade(P["teal"], 0.82), r=0.08, stroke=None)
    highlight(s, -2.0, 1.9, 0.78)
    arches(v, -0.1)
    stripe(s, -2.2, 2.2, 0.2, 0.3, P["white"])
    lights(s, 2.22, -2.18, 0.58)
    bumpers(s, -2.28, 2.3, -0.14)
    v.seat = (0.55, 0.62)
    v.points = {"bed": (-1.35, 0.95)}
    return v


def ambulance():
    v = Vehicle("Ambulance", "Service", {"primary": P["white"], "secondary": P["red"], "accent": P["sky"]})
    van(v, P["white"], x0=-2.35, x1=2.35, top=2.15, window=False)
    s = v.body
    stripe(s, -2.3, 2.3, 0.3, 0.45, P["red"])
    # Cross (also read by shape, not just colour).
    cx, cy = -0.8, 1.25
    s.poly([(cx - 0.12, cy - 0.42), (cx + 0.12, cy - 0.42), (cx + 0.12, cy - 0.12), (cx + 0.42, cy - 0.12),
            (cx + 0.42, cy + 0.12), (cx + 0.12, cy + 0.12), (cx + 0.12, cy + 0.42), (cx - 0.12, cy + 0.42),
            (cx - 0.12, cy + 0.12), (cx - 0.42, cy + 0.12), (cx - 0.42, cy - 0.12), (cx - 0.12, cy - 0.12)],
           P["red"], r=0.04)
    s.line([(-2.35, 0.2), (-2.35, 2.0)], shade(P["white"], 0.7), 0.03)
    beacon(s, 1.1, 2.15, P["sky"])
    beacon(s, -2.0, 2.15, P["red"])
    v.points = {"door": (-2.4, 0.6), "siren": (1.1, 2.25)}
    return v


def concrete_mixer():
    v = Vehicle("ConcreteMixer", "Builders", {"primary": P["orange"], "secondary": P["white"], "accent": P["grey"]})
    s = v.body
    v.add_wheel(-1.95, 0, 0.5)
    v.add_wheel(-0.85, 0, 0.5)
    v.add_wheel(1.75, 0, 0.5)
    chassis(s, -2.9, 1.1)
    s.poly([(-2.6, 0.25), (-2.35, 1.0), (-2.1, 0.25)], P["steel"], r=0.05)
    s.poly([(0.3, 0.25), (0.55, 1.2), (0.8, 0.25)], P["steel"], r=0.05)
    truck_cab(v, P["orange"], x0=1.0, x1=2.55, top=2.0)
    arches(v, -0.1)
    s.poly([(-3.0, 1.55), (-2.65, 1.3), (-2.35, 1.75)], P["grey"], r=0.05)  # chute
    # The drum turns about its centre.
    d = Sprite()
    cx, cy = -1.05, 1.45
    d.ellipse(cx, cy, 1.55, 0.85, P["white"])
    for i in range(4):
        x = cx - 1.1 + i * 0.62
        d.poly([(x, cy - 0.7), (x + 0.22, cy - 0.7), (x + 0.55, cy + 0.7), (x + 0.33, cy + 0.7)], P["orange"],
               r=0.06, stroke=None)
    d.ellipse(cx, cy, 1.55, 0.85, "none", stroke=shade(P["white"], 0.62))
    d.ellipse(cx - 0.3, cy + 0.45, 0.6, 0.12, "#FFFFFF", stroke=None, opacity=0.6)
    v.part("drum", d, (cx, cy), z=-0.5, rng=(-360, 360))
    v.points = {"chute": (-2.9, 1.5)}
    return v


def fire_engine():
    v = Vehicle("FireEngine", "Service", {"primary": P["red"], "secondary": P["white"], "accent": P["yellow"]})
    s = v.body
    v.add_wheel(-1.8, 0, 0.52)
    v.add_wheel(1.7, 0, 0.52)
    s.rect(-2.8, -0.1, 1.05, 1.85, P["red"], r=0.15)
    for i in range(3):
        x = -2.6 + i * 1.15
        s.rect(x, 0.45, x + 0.95, 1.6, shade(P["red"], 0.8), r=0.08, sw=DETAIL)
        s.line([(x + 0.1, 1.2), (x + 0.85, 1.2)], shade(P["red"], 0.6), 0.03)
        s.rect(x + 0.38, 0.8, x + 0.57, 0.86, P["grey"], r=0.02, stroke=None)
    stripe(s, -2.75, 1.0, 0.22, 0.36, P["yellow"])
    truck_cab(v, P["red"], x0=1.0, x1=2.6, top=2.1)
    stripe(s, 1.05, 2.55, 0.22, 0.36, P["yellow"])
    arches(v, -0.1)
    # Ladder on the roof.
    s.rect(-2.7, 1.95, 0.6, 2.03, P["white"], r=0.03, sw=DETAIL)
    s.rect(-2.7, 2.22, 0.6, 2.3, P["white"], r=0.03, sw=DETAIL)
    for i in range(9):
        x = -2.6 + i * 0.38
        s.rect(x, 1.98, x + 0.06, 2.27, P["white"], r=0.02, stroke=None)
    s.rect(-2.0, 1.82, -1.85, 1.98, P["steel"], r=0.02)
    s.rect(0.2, 1.82, 0.35, 1.98, P["steel"], r=0.02)
    beacon(s, 1.75, 2.1, P["sky"])
    # Hose reel at the back.
    s.circle(-2.25, 1.05, 0.32, P["yellow"], sw=DETAIL)
    s.circle(-2.25, 1.05, 0.12, P["steel"], sw=DETAIL)
    # The water cannon turns on its mount above the cab's back.
    h = Sprite()
    px, py = 0.8, 2.1
    h.rect(px - 0.12, py - 0.1, px + 0.12, py + 0.15, P["steel"], r=0.05)
    h.poly([(px - 0.05, py + 0.02), (px + 0.95, py + 0.06), (px + 0.95, py + 0.2), (px - 0.05, py + 0.2)],
           P["yellow"], r=0.05)
    h.rect(px + 0.85, py + 0.0, px + 1.1, py + 0.26, P["steel"], r=0.05)
    h.circle(px, py + 0.08, 0.12, P["grey"], sw=DETAIL)
    v.part("hose", h, (px, py + 0.08), z=1, points={"nozzle": (px + 1.1, py + 0.13)}, rng=(-10, 60))
    v.points = {"hoseReel": (-2.25, 1.05)}
    return v


def garbage_truck():
    v = Vehicle("GarbageTruck", "Service", {"primary": P["green"], "secondary": P["lime"], "accent": P["grey"]})
    s = v.body
    v.add_wheel(-1.6, 0, 0.52)
    v.add_wheel(1.65, 0, 0.52)
    chassis(s, -2.6, 1.1)
    s.poly([(-2.7, 0.25), (0.95, 0.25), (0.95, 2.0), (-2.3, 2.1), (-2.75, 1.7)], P["green"], r=[0.1, 0.1, 0.15, 0.3, 0.2])
    for i in range(4):
        x = -2.2 + i * 0.75
        s.rect(x, 0.55, x + 0.12, 1.8, shade(P["green"], 0.75), r=0.05, stroke=None)
    s.rect(-1.2, 0.8, 0.2, 1.45, P["lime"], r=0.12, sw=DETAIL)
    # Recycling sign: three arrows chasing round a triangle.
    cx, cy, R = -0.5, 1.1, 0.24
    corners = [(cx + R * math.cos(math.radians(90 + i * 120)), cy + R * math.sin(math.radians(90 + i * 120))) for i in range(3)]
    for i in range(3):
        (ax, ay), (bx, by) = corners[i], corners[(i + 1) % 3]
        mx, my = ax + (bx - ax) * 0.72, ay + (by - ay) * 0.72
        s.line([(ax + (bx - ax) * 0.12, ay + (by - ay) * 0.12), (mx, my)], P["white"], 0.06)
        ux, uy = (bx - ax), (by - ay)
        L = math.hypot(ux, uy)
        ux, uy = ux / L, uy / L
        s.poly([(mx + ux * 0.1, my + uy * 0.1), (mx - uy * 0.08, my + ux * 0.08), (mx + uy * 0.08, my - ux * 0.08)],
               P["white"], r=0.01, stroke=None)
    truck_cab(v, P["lime"], x0=0.95, x1=2.5, top=2.0)
    arches(v, -0.1)
    # The loader at the back lifts a can over the hopper.
    ld = Sprite()
    px, py = -2.7, 1.55
    ld.poly([(px + 0.05, py), (px - 0.15, py - 0.12), (px - 0.45, py - 1.15), (px - 0.25, py - 1.25), (px + 0.1, py - 0.2)],
            P["grey"], r=0.06)
    ld.rect(px - 0.7, py - 1.35, px - 0.2, py - 1.2, P["steel"], r=0.04)
    ld.rect(px - 0.75, py - 1.05, px - 0.62, py - 0.85, P["steel"], r=0.03)
    ld.circle(px, py, 0.1, P["dark"], sw=DETAIL)
    v.part("loader", ld, (px, py), z=1, points={"fork": (px - 0.45, py - 1.28)}, rng=(-150, 0))
    v.points = {"hopper": (-2.3, 1.9)}
    return v


def spider_car():
    v = Vehicle("SpiderCar", "Lightweight", {"primary": P["red"], "secondary": P["blue"], "accent": P["white"]})
    s = v.body
    v.add_wheel(-1.25, 0, 0.52, rim=P["blue"])
    v.add_wheel(1.3, 0, 0.52, rim=P["blue"])
    win = [(-0.4, 0.95), (-0.4, 1.45), (0.35, 1.45), (0.8, 0.95)]
    s.holed([(-1.2, 0.75), (-0.75, 1.62), (0.5, 1.62), (1.15, 0.75)], [win], P["blue"], r=[0.1, 0.3, 0.3, 0.1])
    v.window(win)
    s.poly([(-2.05, -0.12), (2.15, -0.12), (2.2, 0.4), (1.9, 0.75), (-1.9, 0.85), (-2.1, 0.55)], P["red"],
           r=[0.12, 0.12, 0.25, 0.3, 0.3, 0.15])
    # A web drawn over the body: spokes and rings round the front.
    cx, cy = 0.0, 0.35
    for i in range(7):
        a = math.radians(i * 180 / 6)
        s.line([(cx, cy), (cx + 1.7 * math.cos(a), cy + 0.45 * math.sin(a))], shade(P["red"], 0.55), 0.025)
    for k in (0.35, 0.7, 1.05):
        pts = [(cx + 1.7 * k * math.cos(math.radians(i * 30)), cy + 0.45 * k * math.sin(math.radians(i * 30))) for i in range(7)]
        s.line(pts, shade(P["red"], 0.55), 0.025)
    arches(v, -0.12)
    # Big friendly eyes on the front (white + pupil) and legs behind the body.
    s.ellipse(1.7, 0.5, 0.18, 0.13, P["white"], sw=DETAIL)
    s.circle(1.78, 0.5, 0.06, P["dark"], stroke=None)
    # The spider emblem on the door.
    ex, ey = -0.55, 0.42
    for side in (-1, 1):
        for k in range(4):
            a = math.radians(-50 + k * 33)
            kx, ky = ex + side * 0.22 * math.cos(a), ey + 0.22 * math.sin(a) + 0.06
            s.line([(ex, ey), (kx, ky), (kx + side * 0.08, ky - 0.1)], P["dark"], 0.035)
    s.ellipse(ex, ey - 0.03, 0.1, 0.13, P["dark"], stroke=None)
    s.circle(ex, ey + 0.12, 0.07, P["dark"], stroke=None)
    s.rect(-2.1, 0.5, -1.98, 0.7, P["yellow"], r=0.04, sw=DETAIL)
    s.poly([(-2.2, 0.85), (-1.6, 0.85), (-1.7, 1.05), (-2.25, 1.05)], P["blue"], r=0.05)  # spoiler
    bumpers(s, -2.08, 2.18, -0.14)
    v.seat = (0.15, 0.5)
    return v


def lego_car():
    v = Vehicle("LegoCar", "Lightweight", {"primary": P["yellow"], "secondary": P["red"], "accent": P["blue"]})
    s = v.body
    v.add_wheel(-1.35, 0, 0.5, rim=P["red"])
    v.add_wheel(1.45, 0.05, 0.55, rim=P["red"])
    # A racer built from bricks: square blocks with studs on top.
    def brick(x0, y0, x1, y1, c):
        s.rect(x0, y0, x1, y1, c, r=0.05)
        n = max(1, int(round((x1 - x0) / 0.4)))
        for i in range(n):
            x = x0 + (i + 0.5) * (x1 - x0) / n
            s.rect(x - 0.12, y1 - 0.02, x + 0.12, y1 + 0.1, c, r=0.03, sw=DETAIL)
    brick(-2.1, -0.1, 2.2, 0.35, P["yellow"])
    brick(-2.1, 0.35, -1.0, 0.7, P["red"])
    s.rect(-1.85, 0.7, -1.7, 1.05, P["dark"], r=0.03)  # wing post
    brick(-2.35, 1.0, -1.3, 1.2, P["blue"])  # rear wing
    s.rect(-1.0, 0.35, -0.7, 0.95, P["blue"], r=0.05)  # seat back: the driver sits in an open cockpit
    # A low wedge nose and a slanted windscreen.
    s.poly([(0.35, 0.33), (2.2, 0.33), (2.22, 0.5), (0.35, 0.78)], P["red"], r=[0.04, 0.05, 0.08, 0.06])
    for i in range(3):
        x = 0.55 + i * 0.4
        s.rect(x - 0.12, 0.75 - i * 0.1, x + 0.12, 0.85 - i * 0.1, P["red"], r=0.03, sw=DETAIL)
    s.poly([(0.2, 0.35), (0.38, 0.35), (0.22, 0.95), (0.1, 0.95)], P["dark"], r=0.03, stroke=None)
    v.glass.poly([(0.24, 0.78), (0.36, 0.4), (0.5, 0.4), (0.36, 0.8)], P["glass"], r=0.03, stroke=None, opacity=0.5)
    arches(v, -0.1, extra=0.05)
    s.circle(0.0, 0.12, 0.17, P["white"], sw=DETAIL)  # racing roundel with a "1"
    s.rect(-0.025, 0.02, 0.035, 0.22, P["dark"], r=0.02, stroke=None)
    s.line([(-0.07, 0.17), (0.0, 0.22)], P["dark"], 0.05)
    s.ellipse(2.15, 0.2, 0.06, 0.09, "#FFF4B0", sw=DETAIL)
    v.seat = (-0.4, 0.2)
    v.driver["z"] = -1
    return v


def bike():
    v = Vehicle("Bike", "Lightweight", {"primary": P["orange"], "secondary": P["dark"], "accent": P["steel"]})
    s = Scaled(v.body, 1.3)  # a motorbike sized for a child rider
    K = 1.3
    v.add_wheel(-0.85 * K, 0, 0.45 * K, rim=P["orange"], style="bike")
    v.add_wheel(0.85 * K, 0, 0.45 * K, rim=P["orange"], style="bike")
    s.line([(0.85, 0.0), (0.55, 0.95)], P["steel"], 0.09)  # front fork
    s.line([(-0.85, 0.0), (-0.2, 0.45)], P["steel"], 0.09)  # swing arm
    s.line([(0.55, 0.95), (0.35, 1.2)], P["dark"], 0.07)  # handlebar
    s.line([(0.3, 1.2), (0.48, 1.22)], P["dark"], 0.1)
    s.poly([(-0.5, 0.35), (0.1, 0.2), (0.55, 0.85), (0.15, 0.95), (-0.55, 0.8)], P["orange"], r=0.15)  # tank/body
    s.rect(-0.2, 0.15, 0.25, 0.45, P["steel"], r=0.08)  # engine
    s.rect(-0.95, 0.78, 0.05, 0.92, P["dark"], r=0.07)  # seat
    s.poly([(-1.2, 0.55), (-0.75, 0.68), (-0.55, 0.82), (-1.15, 0.75)], P["orange"], r=0.08)  # rear fender
    s.line([(-0.3, 0.2), (-1.1, 0.3)], P["grey"], 0.08)  # exhaust
    s.ellipse(0.62, 0.88, 0.07, 0.09, "#FFF4B0", sw=DETAIL)
    v.seat = (-0.35 * K, 0.9 * K)
    v.driver.update({"z": 1, "pose": "moto"})
    v.points = {"handlebar": (0.4 * K, 1.21 * K)}
    v.exit = (-0.6 * K, -0.45 * K)
    return v


def evacuator():
    v = Vehicle("Evacuator", "Service", {"primary": P["orange"], "secondary": P["dark"], "accent": P["yellow"]})
    s = v.body
    v.add_wheel(-1.6, 0, 0.52)
    v.add_wheel(1.6, 0, 0.52)
    chassis(s, -2.6, 1.0)
    s.rect(-2.4, 0.25, 0.9, 0.75, P["orange"], r=0.1)
    for i in range(5):
        x = -2.3 + i * 0.6
        s.poly([(x, 0.3), (x + 0.25, 0.3), (x + 0.5, 0.7), (x + 0.25, 0.7)], P["yellow"], r=0.02, stroke=None)
    s.rect(-0.8, 0.75, -0.4, 1.4, P["steel"], r=0.06)  # arm mount
    truck_cab(v, P["orange"], x0=0.9, x1=2.45, top=1.95)
    beacon(s, 1.55, 1.95, P["orange"])
    arches(v, -0.1)
    # The tow arm pivots on the mount and reaches back with its hook.
    a = Sprite()
    px, py = -0.6, 1.3
    a.poly([(px + 0.15, py - 0.1), (px + 0.15, py + 0.12), (px - 2.25, py + 0.45), (px - 2.35, py + 0.25)], P["yellow"], r=0.08)
    a.rect(px - 2.5, py + 0.15, px - 2.2, py + 0.55, P["steel"], r=0.06)
    # The hook hanging from the arm's end.
    hx, hy = px - 2.35, py + 0.15
    a.line([(hx, hy), (hx, hy - 0.35)], P["dark"], 0.05)
    a.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f" % (
        *tf((hx, hy - 0.35)), 0.12 * k, 0.12 * k, *tf((hx - 0.2, hy - 0.42))),
        [(hx - 0.25, hy - 0.62), (hx + 0.13, hy - 0.35)], "none", stroke=P["steel"], sw=0.07)
    a.circle(px, py, 0.12, P["dark"], sw=DETAIL)
    v.part("arm", a, (px, py), z=1, points={"hook": (hx, hy - 0.55)}, rng=(-20, 35))
    return v


def milk():
    v = Vehicle("Milk", "Tractors", {"primary": P["white"], "secondary": P["sky"], "accent": P["dark"]})
    s = v.body
    v.add_wheel(-1.55, 0, 0.5)
    v.add_wheel(1.65, 0, 0.5)
    chassis(s, -2.6, 1.1)
    # The tank, with cow spots.
    s.rect(-2.65, 0.3, 0.85, 1.85, P["white"], r=0.75)
    for (x, y, rx, ry) in ((-2.0, 1.3, 0.3, 0.22), (-1.1, 0.75, 0.35, 0.2), (-0.3, 1.4, 0.28, 0.25), (0.35, 0.8, 0.18, 0.15)):
        s.ellipse(x, y, rx, ry, P["dark"], stroke=None)
    s.ellipse(-1.1, 1.6, 1.4, 0.1, "#FFFFFF", stroke=None, opacity=0.6)
    s.rect(-0.9, 1.85, -0.5, 1.98, P["steel"], r=0.04)
    # Milk drop sign.
    s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        *tf((-1.55, 1.45)), *tf((-1.95, 0.9)), *tf((-1.55, 0.85)), *tf((-1.15, 0.9)), *tf((-1.55, 1.45))),
        [(-1.9, 0.85), (-1.2, 1.45)], P["sky"], sw=DETAIL)
    truck_cab(v, P["sky"], x0=0.95, x1=2.5, top=1.95)
    arches(v, -0.1)
    s.rect(-2.8, 0.5, -2.6, 0.7, P["steel"], r=0.04)  # tap
    v.points = {"tap": (-2.8, 0.6)}
    return v


def track_set(v, x0, x1, y, r, n, color=P["dark"]):
    """Road wheels for physics and a track belt around them. r is the rollers' radius; the wheels'
    radius (the colliders') reaches the belt's outside, so the belt stands on the road."""
    for i in range(n):
        v.add_wheel(round(x0 + (x1 - x0) * i / (n - 1), 3), y, r + TRACK_BELT, key="roller", style="road")
    t = Sprite()
    R = r + 0.12
    def d(tf, k):
        a = tf((x0, y + R))
        b = tf((x1, y + R))
        c = tf((x1, y - R))
        e = tf((x0, y - R))
        return "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (
            *a, *b, R * k, R * k, *c, *e, R * k, R * k, *a)
    t.path(d, [(x0 - R, y - R), (x1 + R, y + R)], shade(color, 1.25), stroke=color, sw=0.14)
    v.tracks = t
    # The track shoes go round the belt as the machine drives (the game moves them): one shoe,
    # and where the belt runs (its straight from x0 to x1 at y, its ends of radius R).
    shoe = Sprite()
    shoe.rect(-0.05, -0.04, 0.05, 0.04, color, r=0.02, stroke=None)
    v.shoe = shoe
    v.belt = {"x0": x0, "x1": x1, "y": y, "radius": round(R + 0.06, 3), "spacing": 0.25, "file": "track_shoe.svg"}


def demolisher():
    v = Vehicle("Demolisher", "Builders", {"primary": P["yellow"], "secondary": P["dark"], "accent": P["red"]})
    s = v.body
    track_set(v, -1.5, 1.3, 0.0, 0.32, 5)
    s.rect(-1.9, 0.45, 1.55, 0.85, P["dark"], r=0.1)
    win = [(0.05, 1.25), (0.05, 2.0), (0.75, 2.0), (0.95, 1.25)]
    s.holed([(-0.25, 0.85), (-0.25, 2.25), (0.85, 2.25), (1.25, 1.0), (1.25, 0.85)], [win], P["yellow"], r=[0.1, 0.15, 0.2, 0.15, 0.1])
    v.window(win)
    s.rect(-2.1, 0.85, -0.2, 1.6, P["yellow"], r=0.15)
    s.rect(-2.05, 1.0, -1.1, 1.45, P["dark"], r=0.1)  # counterweight
    for i in range(4):
        x = -1.95 + i * 0.22
        s.poly([(x, 1.05), (x + 0.1, 1.05), (x + 0.2, 1.4), (x + 0.1, 1.4)], P["yellow"], r=0.01, stroke=None)
    s.rect(-0.75, 1.6, -0.6, 2.0, P["steel"], r=0.04)
    v.seat = (0.45, 1.0)
    # Long arm from the cab's side, and the crusher jaw at its end.
    arm = Sprite()
    px, py = 1.1, 1.3
    arm.poly([(px - 0.15, py - 0.12), (px + 0.2, py + 0.1), (px + 1.4, py + 1.6), (px + 1.2, py + 1.8), (px - 0.1, py + 0.2)], P["yellow"], r=0.12)
    arm.poly([(px + 1.2, py + 1.55), (px + 1.5, py + 1.72), (px + 2.2, py + 0.9), (px + 2.0, py + 0.75)], P["yellow"], r=0.1)
    arm.line([(px + 0.4, py + 0.5), (px + 1.1, py + 1.35)], P["steel"], 0.09)
    arm.circle(px, py, 0.12, P["dark"], sw=DETAIL)
    arm.circle(px + 1.32, py + 1.68, 0.1, P["dark"], sw=DETAIL)
    tip = (px + 2.1, py + 0.82)
    v.part("arm", arm, (px, py), z=1, points={"tip": tip}, rng=(-25, 35))
    jaw = Sprite()
    jx, jy = tip
    jaw.poly([(jx - 0.15, jy + 0.1), (jx + 0.15, jy + 0.1), (jx + 0.3, jy - 0.35), (jx + 0.05, jy - 0.75), (jx - 0.05, jy - 0.45)], P["steel"], r=0.06)
    jaw.poly([(jx - 0.15, jy + 0.05), (jx - 0.35, jy - 0.35), (jx - 0.2, jy - 0.75), (jx - 0.1, jy - 0.4)], shade(P["steel"], 0.85), r=0.06)
    jaw.circle(jx, jy, 0.09, P["dark"], sw=DETAIL)
    v.part("claw", jaw, tip, z=1.5, rng=(-40, 40))
    v.exit = (-0.4, -0.44)
    return v


def bulldozer():
    v = Vehicle("Bulldozer", "Builders", {"primary": P["yellow"], "secondary": P["dark"], "accent": P["steel"]})
    s = v.body
    track_set(v, -1.4, 1.0, 0.0, 0.34, 4)
    s.rect(-1.7, 0.45, 1.3, 1.2, P["yellow"], r=0.12)
    win = [(-1.2, 1.35), (-1.2, 2.05), (-0.35, 2.05), (-0.35, 1.35)]
    s.holed([(-1.45, 1.1), (-1.45, 2.3), (-0.1, 2.3), (-0.1, 1.1)], [win], P["yellow"], r=0.12)
    v.window(win)
    for i in range(4):
        s.rect(0.25 + i * 0.22, 0.7, 0.33 + i * 0.22, 1.05, shade(P["yellow"], 0.65), r=0.03, stroke=None)
    s.rect(0.6, 1.2, 0.75, 1.75, P["steel"], r=0.05)
    s.rect(0.57, 1.7, 0.78, 1.8, P["dark"], r=0.03, stroke=None)
    s.poly([(-2.1, 0.2), (-1.7, 0.55), (-1.7, 0.35)], P["steel"], r=0.04)  # ripper
    highlight(s, -1.5, 1.1, 1.08)
    v.seat = (-0.75, 1.15)
    # The blade, on arms pivoting at the tracks' middle.
    b = Sprite()
    px, py = 0.2, 0.55
    b.poly([(px - 0.1, py - 0.1), (px + 0.1, py + 0.12), (px + 1.55, py + 0.05), (px + 1.5, py - 0.18)], P["steel"], r=0.06)
    b.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        *tf((px + 1.65, py + 0.75)), *tf((px + 1.35, py + 0.15)), *tf((px + 1.75, py - 0.6)),
        *tf((px + 2.0, py - 0.55)), *tf((px + 1.65, py + 0.15)), *tf((px + 1.9, py + 0.75))),
        [(px + 1.35, py - 0.6), (px + 2.0, py + 0.75)], P["yellow"])
    b.rect(px + 1.7, py - 0.62, px + 2.05, py - 0.5, P["steel"], r=0.03, sw=DETAIL)
    b.circle(px, py, 0.1, P["dark"], sw=DETAIL)
    v.part("blade", b, (px, py), z=1, points={"edge": (px + 1.85, py - 0.6)}, rng=(-10, 20))
    v.exit = (-1.6, -0.46)
    return v


def avtocran():
    v = Vehicle("Avtocran", "Builders", {"primary": P["yellow"], "secondary": P["red"], "accent": P["dark"]})
    s = v.body
    v.add_wheel(-2.0, 0, 0.5)
    v.add_wheel(-0.9, 0, 0.5)
    v.add_wheel(1.8, 0, 0.5)
    chassis(s, -2.9, 1.2)
    s.rect(-2.6, 0.25, 0.6, 0.65, P["yellow"], r=0.08)
    for i in range(6):
        x = -2.5 + i * 0.5
        s.poly([(x, 0.3), (x + 0.2, 0.3), (x + 0.4, 0.6), (x + 0.2, 0.6)], P["dark"], r=0.02, stroke=None)
    s.rect(-2.85, -0.05, -2.7, 0.35, P["steel"], r=0.04)  # outrigger
    # Turret.
    s.poly([(-1.8, 0.65), (0.3, 0.65), (0.3, 1.3), (-1.5, 1.3)], P["red"], r=0.1)
    s.rect(-0.35, 0.85, 0.15, 1.2, P["glass"], r=0.06, sw=DETAIL)
    truck_cab(v, P["yellow"], x0=1.1, x1=2.6, top=1.9)
    beacon(s, 1.6, 1.9, P["orange"])
    arches(v, -0.1)
    # The boom: pivot at the turret's back, tip far ahead; the rope hangs from the tip.
    bm = Sprite()
    px, py = -1.45, 1.25
    L = 4.2
    ang = math.radians(14)
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    w0, w1 = 0.26, 0.14
    pts = [(px - nx * w0 - ux * 0.15, py - ny * w0 - uy * 0.15), (px + ux * L - nx * w1, py + uy * L - ny * w1),
           (px + ux * L + nx * w1, py + uy * L + ny * w1), (px + nx * w0 - ux * 0.15, py + ny * w0 - uy * 0.15)]
    bm.poly(pts, P["yellow"], r=0.08)
    for i in range(1, 9):
        t = i / 9
        x, y = px + ux * L * t, py + uy * L * t
        w = w0 + (w1 - w0) * t
        bm.line([(x - nx * w * 0.6, y - ny * w * 0.6), (x + ux * 0.2 + nx * w * 0.6, y + uy * 0.2 + ny * w * 0.6)],
                shade(P["yellow"], 0.6), 0.03)
    tipx, tipy = px + ux * (L - 0.05), py + uy * (L - 0.05)
    bm.circle(tipx, tipy, 0.12, P["dark"], sw=DETAIL)
    bm.circle(px, py, 0.13, P["dark"], sw=DETAIL)
    v.part("boom", bm, (px, py), z=1, points={"tip": (tipx, tipy)}, rng=(0, 60))
    # The hook the rope carries.
    hk = Sprite()
    hx, hy = tipx, tipy - 1.2
    hk.rect(hx - 0.15, hy - 0.22, hx + 0.15, hy, P["red"], r=0.06)
    hk.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f" % (
        *tf((hx, hy - 0.22)), *tf((hx, hy - 0.42)), 0.14 * k, 0.14 * k, *tf((hx - 0.22, hy - 0.47))),
        [(hx - 0.28, hy - 0.72), (hx + 0.2, hy - 0.22)], "none", stroke=P["steel"], sw=0.07)
    v.part("hook", hk, (hx, hy), z=1, points={"hook": (hx, hy - 0.6)}, rng=(0, 0))
    v.points = {"ropeStart": (tipx, tipy)}
    return v


def excavator():
    v = Vehicle("Excavator", "Builders", {"primary": P["orange"], "secondary": P["dark"], "accent": P["steel"]})
    s = v.body
    track_set(v, -1.4, 1.2, 0.0, 0.32, 5)
    s.rect(-1.3, 0.42, 1.1, 0.7, P["dark"], r=0.08)
    s.rect(-1.95, 0.7, 0.9, 1.3, P["orange"], r=0.15)
    win = [(0.0, 1.5), (0.0, 2.15), (0.55, 2.15), (0.75, 1.5)]
    s.holed([(-0.3, 1.2), (-0.3, 2.35), (0.7, 2.35), (1.05, 1.35), (1.05, 1.2)], [win], P["orange"], r=[0.1, 0.15, 0.2, 0.15, 0.1])
    v.window(win)
    s.rect(-1.95, 0.8, -1.45, 1.25, shade(P["orange"], 0.8), r=0.1, sw=DETAIL)
    s.rect(-1.0, 1.3, -0.85, 1.7, P["steel"], r=0.04)
    highlight(s, -1.75, 0.7, 1.18)
    v.seat = (0.3, 1.25)
    # Arm (boom and stick in one bent piece) and bucket.
    arm = Sprite()
    px, py = 0.95, 1.1
    arm.poly([(px - 0.1, py - 0.15), (px + 0.2, py + 0.05), (px + 1.25, py + 1.65), (px + 1.0, py + 1.85), (px - 0.2, py + 0.15)], P["orange"], r=0.12)
    arm.poly([(px + 1.0, py + 1.65), (px + 1.3, py + 1.85), (px + 2.05, py + 0.35), (px + 1.85, py + 0.25)], P["orange"], r=0.1)
    arm.line([(px + 0.35, py + 0.45), (px + 1.0, py + 1.45)], P["steel"], 0.09)
    arm.circle(px, py, 0.12, P["dark"], sw=DETAIL)
    arm.circle(px + 1.15, py + 1.75, 0.1, P["dark"], sw=DETAIL)
    tip = (px + 1.95, py + 0.3)
    v.part("arm", arm, (px, py), z=1, points={"tip": tip}, rng=(-30, 40))
    bk = Sprite()
    bx, by = tip
    bk.poly([(bx - 0.12, by + 0.08), (bx + 0.12, by + 0.12), (bx + 0.45, by - 0.2), (bx + 0.35, by - 0.6),
             (bx - 0.1, by - 0.6), (bx - 0.3, by - 0.3)], P["steel"], r=[0.06, 0.06, 0.15, 0.05, 0.05, 0.15])
    for i in range(3):
        x = bx - 0.05 + i * 0.14
        bk.poly([(x, by - 0.58), (x + 0.09, by - 0.58), (x + 0.045, by - 0.72)], P["grey"], r=0.01, sw=DETAIL)
    bk.circle(bx, by, 0.09, P["dark"], sw=DETAIL)
    v.part("bucket", bk, tip, z=1.5, points={"mouth": (bx + 0.1, by - 0.4)}, rng=(-60, 90))
    v.exit = (-0.6, -0.44)
    return v


BUILDERS = [school_bus, police, ice_cream, taxi, doubledecker, mail, tractor, food_truck, monster_truck,
            sticker_car, cola, pickup, ambulance, concrete_mixer, fire_engine, garbage_truck, spider_car,
            lego_car, bike, evacuator, milk, demolisher, bulldozer, avtocran, excavator]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    names = []
    for b in BUILDERS:
        v = b()
        v.write(root)
        names.append(v.name)
    assert sorted(names) == sorted(CAR_TYPES), "every CarType needs a vehicle"
    print("vehicles: %d written" % len(names))


if __name__ == "__main__":
    main()
