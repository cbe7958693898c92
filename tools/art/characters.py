#!/usr/bin/env python3
"""Builds the drivers and the passengers as skeletal rigs of SVG parts.

    python3 tools/art/characters.py [ASSETS_DIR]

Each character gets assets/skeletons/<Name>/: <Name>.skeleton.json (bones, slots, skins and
animations in our skeleton format), parts/*.svg, and icons/<skin>.svg (the skin cells of the
selection screen). All rigs share one bone layout, so every animation below fits every figure:

    root (between the feet, on the ground)
      hip ── torso ── head
         │      ├── upper_arm_l ── forearm_l ── hand_l
         │      └── upper_arm_r ── forearm_r ── hand_r   (hand_r holds the cup and coins)
         ├── thigh_l ── shin_l
         └── thigh_r ── shin_r

"_l" is the figure's side on the viewer's left. Limbs hang down their bone's -y axis; the right
arm lifts with positive angles, the left with negative ones.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, shade, DETAIL  # noqa: E402
import svgkit  # noqa: E402


SKIN_TONES = {P["skin1"], P["skin2"], P["skin3"]}


def warm_outline(c):
    """Skin is outlined in a warm darker tone (a grey edge makes faces look dusty)."""
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * 0.68), int(g * 0.5), int(b * 0.42))


class _PartSprite(svgkit.Sprite):
    def _stroke(self, fill, stroke, sw):
        if stroke == "auto" and fill in SKIN_TONES:
            stroke = warm_outline(fill)
        return super()._stroke(fill, stroke, sw)


def Sprite():
    """Character parts are small: their outlines are half as wide as a vehicle's."""
    return _PartSprite(stroke_scale=0.55)

EASE = "easeInOutSine"


# ------------------------------------------------------------------------------------------------
# Proportions
# ------------------------------------------------------------------------------------------------
CHILD = {"thigh": 0.2, "shin": 0.2, "leg_w": 0.14, "hip_x": 0.075, "torso_h": 0.4, "shoulder_w": 0.46,
         "waist_w": 0.38, "arm_x": 0.25, "arm_y": 0.34, "upper_arm": 0.16, "forearm": 0.15, "arm_w": 0.12,
         "head_w": 0.66, "head_h": 0.62, "neck": 0.36}
ADULT = {"thigh": 0.34, "shin": 0.34, "leg_w": 0.15, "hip_x": 0.085, "torso_h": 0.5, "shoulder_w": 0.5,
         "waist_w": 0.38, "arm_x": 0.27, "arm_y": 0.44, "upper_arm": 0.24, "forearm": 0.22, "arm_w": 0.12,
         "head_w": 0.58, "head_h": 0.58, "neck": 0.47}


class Look:
    """What a figure wears and how it looks; every field is a colour or a style name."""

    def __init__(self, **kw):
        self.skin = P["skin1"]
        self.hair = "#8A5532"
        self.hair_style = "short"
        self.shirt = P["red"]
        self.shirt_detail = None     # (kind, colour): star, cross, stripe, buttons, vest, badge, bib, heart
        self.sleeve = None           # None: the shirt's colour
        self.long_sleeves = False
        self.legs = P["blue"]        # trousers colour
        self.shorts = False
        self.dress = None            # skirt colour: a dress over the thighs
        self.shoes = P["red"]
        self.hat = None              # helmet, fire_helmet, hard_hat, police_cap, chef_hat, straw_hat, cap, headband
        self.hat_color = None
        self.animal = None           # bear, bunny
        self.moustache = False
        self.glasses = False
        self.__dict__.update(kw)


# ------------------------------------------------------------------------------------------------
# Parts (each in its bone's frame: the bone's origin is (0, 0), y up)
# ------------------------------------------------------------------------------------------------
def part_thigh(pr, color):
    s = Sprite()
    w = pr["leg_w"]
    s.rect(-w / 2, -pr["thigh"] - 0.04, w / 2, 0.04, color, r=w * 0.45)
    return s


def part_shin(pr, color, shoe, animal=False):
    s = Sprite()
    w = pr["leg_w"] * 0.92
    L = pr["shin"]
    s.rect(-w / 2, -L + 0.06, w / 2, 0.03, color, r=w * 0.45)
    if animal:
        s.ellipse(0, -L + 0.05, w * 0.72, 0.065, shade(color, 0.85))
    else:
        s.poly([(-w * 0.7, -L), (w * 0.9, -L), (w * 0.85, -L + 0.1), (-w * 0.6, -L + 0.11)], shoe, r=0.05)
        s.rect(-w * 0.7, -L, w * 0.9, -L + 0.025, shade(shoe, 1.5), r=0.012, stroke=None)
    return s


def part_upper_arm(pr, color):
    s = Sprite()
    w = pr["arm_w"]
    s.rect(-w / 2, -pr["upper_arm"] - 0.03, w / 2, 0.05, color, r=w * 0.45)
    return s


def part_forearm(pr, color):
    s = Sprite()
    w = pr["arm_w"] * 0.85
    s.rect(-w / 2, -pr["forearm"], w / 2, 0.03, color, r=w * 0.45)
    return s


def part_hand(pr, color):
    s = Sprite()
    s.circle(0, -0.015, pr["arm_w"] * 0.5, color)
    return s


def part_body(pr, look):
    s = Sprite()
    H, ws, ww = pr["torso_h"], pr["shoulder_w"], pr["waist_w"]
    shirt = look.shirt
    if not look.dress:
        s.rect(-ww / 2 - 0.01, -0.09, ww / 2 + 0.01, 0.12, look.legs, r=0.06)  # trousers' seat
    s.rect(-0.06, H - 0.06, 0.06, H + 0.04, look.skin, r=0.03, sw=DETAIL)  # neck
    s.poly([(-ww / 2, -0.02), (ww / 2, -0.02), (ws / 2, H - 0.08), (ws / 2 - 0.06, H), (-ws / 2 + 0.06, H),
            (-ws / 2, H - 0.08)], shirt, r=[0.06, 0.06, 0.06, 0.08, 0.08, 0.06])
    if look.dress:
        s.poly([(-ww / 2 + 0.01, 0.06), (ww / 2 - 0.01, 0.06), (ww / 2 + 0.09, -0.24), (-ww / 2 - 0.09, -0.24)],
               look.dress, r=[0.03, 0.03, 0.06, 0.06])
        s.line([(-ww / 2 - 0.05, -0.19), (ww / 2 + 0.05, -0.19)], shade(look.dress, 1.3), 0.03)
    # Collar.
    s.poly([(-0.09, H - 0.005), (0.09, H - 0.005), (0.0, H - 0.09)], shade(shirt, 1.25), r=0.02, sw=DETAIL)
    kind, c = look.shirt_detail or (None, None)
    cy = H * 0.5
    if kind == "star":
        s.star(0, cy, 0.09, c)
    elif kind == "heart":
        s.circle(-0.035, cy + 0.02, 0.045, c, stroke=None)
        s.circle(0.035, cy + 0.02, 0.045, c, stroke=None)
        s.poly([(-0.078, cy + 0.005), (0.078, cy + 0.005), (0, cy - 0.08)], c, r=0.02, stroke=None)
    elif kind == "cross":
        s.rect(-0.025, cy - 0.07, 0.025, cy + 0.07, c, r=0.01, stroke=None)
        s.rect(-0.07, cy - 0.025, 0.07, cy + 0.025, c, r=0.01, stroke=None)
    elif kind == "stripe":
        s.rect(-ww / 2 + 0.02, cy - 0.03, ww / 2 - 0.02, cy + 0.03, c, r=0.01, stroke=None)
    elif kind == "buttons":
        for k in range(3):
            s.circle(0, H * 0.25 + k * H * 0.2, 0.018, c, stroke=None)
    elif kind == "vest":
        s.poly([(-ww / 2 + 0.01, 0.0), (-0.05, 0.0), (-0.06, H - 0.02), (-ws / 2 + 0.07, H - 0.02)], c, r=0.03, sw=DETAIL)
        s.poly([(ww / 2 - 0.01, 0.0), (0.05, 0.0), (0.06, H - 0.02), (ws / 2 - 0.07, H - 0.02)], c, r=0.03, sw=DETAIL)
        s.rect(-ww / 2 + 0.02, H * 0.3, -0.06, H * 0.36, "#F3F0E2", r=0.0, stroke=None)
        s.rect(0.06, H * 0.3, ww / 2 - 0.02, H * 0.36, "#F3F0E2", r=0.0, stroke=None)
    elif kind == "bib":  # overalls
        s.rect(-0.1, 0.0, 0.1, H * 0.62, c, r=0.03, sw=DETAIL)
        s.line([(-0.09, H * 0.6), (-0.14, H - 0.01)], c, 0.035)
        s.line([(0.09, H * 0.6), (0.14, H - 0.01)], c, 0.035)
        s.circle(-0.07, H * 0.55, 0.015, P["yellow"], stroke=None)
        s.circle(0.07, H * 0.55, 0.015, P["yellow"], stroke=None)
    elif kind == "badge":
        s.star(0.09, H * 0.62, 0.045, P["yellow"], sw=0.02)
        s.line([(-ww / 2 + 0.02, 0.06), (ww / 2 - 0.02, 0.06)], shade(look.shirt, 0.6), 0.04)
    elif kind == "belly":
        s.ellipse(0, H * 0.42, ws * 0.3, H * 0.36, c, stroke=None)
    elif kind == "zip":
        s.line([(0, 0.02), (0, H - 0.08)], c, 0.025)
        s.rect(-ww / 2 + 0.01, H * 0.15, ww / 2 - 0.01, H * 0.22, c, r=0.0, stroke=None)
    return s


def hair_back(pr, look):
    """Hair that hangs behind the body (long hair); None for short styles."""
    if look.hair_style != "long":
        return None
    s = Sprite()
    hw = pr["head_w"]
    s.rect(-hw * 0.55, -0.28, hw * 0.55, pr["head_h"] * 0.6, look.hair, r=0.18)
    return s


def part_head(pr, look):
    s = Sprite()
    hw, hh = pr["head_w"], pr["head_h"]
    cy = hh * 0.5
    skin = look.skin
    if look.animal == "bunny":
        for side in (-1, 1):
            s.poly([(side * 0.06, hh * 0.8), (side * 0.2, hh * 0.8), (side * 0.2, hh * 1.55), (side * 0.08, hh * 1.55)], skin,
                   r=0.07)
            s.rect(side * 0.13 - 0.028, hh * 0.9, side * 0.13 + 0.028, hh * 1.45, P["pink"], r=0.028, stroke=None)
    elif look.animal == "coyote":
        # Tall pointed ears, pink inside.
        for side in (-1, 1):
            s.poly([(side * hw * 0.12, hh * 0.86), (side * hw * 0.52, hh * 1.42), (side * hw * 0.5, hh * 0.62)], skin, r=0.05)
            s.poly([(side * hw * 0.22, hh * 0.86), (side * hw * 0.45, hh * 1.24), (side * hw * 0.44, hh * 0.76)], P["pink"],
                   r=0.03, stroke=None)
    elif look.animal == "bear":
        for side in (-1, 1):
            s.circle(side * hw * 0.36, hh * 0.88, 0.1, skin)
            s.circle(side * hw * 0.36, hh * 0.88, 0.05, shade(skin, 1.3), stroke=None)
    else:
        if look.hair_style == "puffs":
            for side in (-1, 1):
                s.circle(side * hw * 0.46, hh * 0.82, 0.13, look.hair)
        elif look.hair_style == "bun":
            s.circle(0, hh * 1.02, 0.12, look.hair)
        for side in (-1, 1):  # ears
            s.ellipse(side * hw * 0.48, cy - 0.01, 0.055, 0.07, skin)
    s.ellipse(0, cy, hw / 2, hh / 2, skin)
    if look.animal == "coyote":
        # A long light muzzle with a big round nose; a grin of a rascal, not of a wolf.
        s.ellipse(0, cy - hh * 0.2, hw * 0.3, hh * 0.2, shade(skin, 1.4))
        s.ellipse(0, cy - hh * 0.08, 0.065, 0.05, P["dark"], stroke=None)
        s.circle(-0.02, cy - hh * 0.06, 0.015, "#FFFFFF", stroke=None)
    elif look.animal:
        s.ellipse(0, cy - hh * 0.16, hw * 0.22, hh * 0.15, shade(skin, 1.35), stroke=None)
        s.ellipse(0, cy - hh * 0.1, 0.04, 0.03, P["dark"], stroke=None)
    else:
        hair = look.hair
        st = look.hair_style
        top = hh
        if st == "short" or st == "spiky":
            pts = [(-hw * 0.5, cy + 0.02), (-hw * 0.47, cy + hh * 0.25)]
            n = 6 if st == "spiky" else 4
            for i in range(n + 1):
                x = -hw * 0.42 + i * hw * 0.84 / n
                yy = top + (0.06 if st == "spiky" and i % 2 == 0 else 0.0)
                pts.append((x, yy - (0.0 if i % 2 == 0 else 0.04)))
            pts += [(hw * 0.47, cy + hh * 0.25), (hw * 0.5, cy + 0.02), (hw * 0.3, cy + hh * 0.28), (-hw * 0.1, cy + hh * 0.26)]
            s.poly(pts, hair, r=0.05)
        elif st == "curly":
            for i in range(9):
                a = math.radians(180 - i * 180 / 8)
                s.circle(hw * 0.44 * math.cos(a), cy + hh * 0.12 + hh * 0.4 * math.sin(a), 0.085, hair)
            s.ellipse(0, cy + hh * 0.3, hw * 0.42, hh * 0.18, hair, stroke=None)
        elif st in ("puffs", "bun", "long"):
            s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
                *tf((-hw * 0.5, cy + 0.0)), *tf((-hw * 0.52, top + 0.03)), *tf((0, top + 0.01)),
                *tf((hw * 0.52, top + 0.03)), *tf((hw * 0.5, cy)), *tf((0.02, cy + hh * 0.35)), *tf((-hw * 0.5, cy))),
                [(-hw * 0.52, cy), (hw * 0.52, top + 0.03)], hair)
        elif st == "bald":
            for side in (-1, 1):
                s.ellipse(side * hw * 0.44, cy + 0.05, 0.06, 0.11, hair)
    # Cheeks and nose.
    for side in (-1, 1):
        s.ellipse(side * hw * 0.3, cy - hh * 0.12, 0.06, 0.035, P["pink"], stroke=None, opacity=0.55)
    if not look.animal:
        s.ellipse(0, cy - hh * 0.06, 0.028, 0.022, shade(skin, 0.8), stroke=None)
    if look.moustache:
        for side in (-1, 1):
            s.ellipse(side * 0.045, cy - hh * 0.15, 0.06, 0.028, look.hair, sw=0.02)
    return s


def part_eyes(pr, kind, animal=False):
    s = Sprite()
    hw, hh = pr["head_w"], pr["head_h"]
    y = hh * 0.56
    for side in (-1, 1):
        x = side * hw * 0.2
        if kind == "open":
            s.ellipse(x, y, 0.052, 0.07, P["dark"], stroke=None)
            s.circle(x - 0.015, y + 0.025, 0.02, "#FFFFFF", stroke=None)
        elif kind == "closed":
            s.line([(x - 0.05, y - 0.005), (x, y - 0.025), (x + 0.05, y - 0.005)], P["dark"], 0.025)
        else:  # happy: upturned arcs
            s.line([(x - 0.05, y - 0.015), (x, y + 0.025), (x + 0.05, y - 0.015)], P["dark"], 0.028)
    return s


def part_mouth(pr, kind):
    s = Sprite()
    hh = pr["head_h"]
    y = hh * 0.3
    if kind == "smile":
        s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (*tf((-0.07, y + 0.02)), *tf((0, y - 0.05)), *tf((0.07, y + 0.02))),
               [(-0.07, y - 0.03), (0.07, y + 0.02)], "none", stroke="#9B4A3A", sw=0.022)
    elif kind == "open":
        s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            *tf((-0.075, y + 0.02)), *tf((0.075, y + 0.02)), *tf((0, y - 0.1)), *tf((-0.075, y + 0.02))),
            [(-0.075, y - 0.06), (0.075, y + 0.02)], "#B0413E", stroke="#7E2E2C", sw=0.015)
        s.ellipse(0, y - 0.025, 0.035, 0.018, P["pink"], stroke=None)
    else:  # "o": surprise or no
        s.ellipse(0, y - 0.01, 0.032, 0.038, "#B0413E", stroke="#7E2E2C", sw=0.012)
    return s


def part_glasses(pr):
    s = Sprite()
    hw, hh = pr["head_w"], pr["head_h"]
    y = hh * 0.56
    for side in (-1, 1):
        s.circle(side * hw * 0.2, y, 0.085, "none", stroke=P["navy"], sw=0.025)
    s.line([(-hw * 0.2 + 0.085, y), (hw * 0.2 - 0.085, y)], P["navy"], 0.02)
    return s


def part_hat(pr, kind, color):
    s = Sprite()
    hw, hh = pr["head_w"], pr["head_h"]
    top = hh
    if kind == "helmet":
        c = color or P["orange"]
        s.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (*tf((-hw * 0.56, hh * 0.68)), hw * 0.56 * k, hh * 0.42 * k, *tf((hw * 0.56, hh * 0.68))),
               [(-hw * 0.56, hh * 0.68), (hw * 0.56, top + 0.1)], c)
        s.rect(-hw * 0.07, hh * 0.72, hw * 0.07, top + 0.06, P["white"], r=0.02, stroke=None)
    elif kind == "fire_helmet":
        c = color or P["red"]
        s.ellipse(0, hh * 0.76, hw * 0.62, 0.06, c)
        s.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (*tf((-hw * 0.45, hh * 0.76)), hw * 0.45 * k, hh * 0.34 * k, *tf((hw * 0.45, hh * 0.76))),
               [(-hw * 0.45, hh * 0.76), (hw * 0.45, top + 0.08)], c)
        s.star(0, hh * 0.92, 0.06, P["yellow"], sw=0.02)
    elif kind == "hard_hat":
        c = color or P["yellow"]
        s.rect(-hw * 0.6, hh * 0.74, hw * 0.6, hh * 0.8, c, r=0.03)
        s.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (*tf((-hw * 0.45, hh * 0.78)), hw * 0.45 * k, hh * 0.32 * k, *tf((hw * 0.45, hh * 0.78))),
               [(-hw * 0.45, hh * 0.78), (hw * 0.45, top + 0.08)], c)
        s.rect(-0.03, hh * 0.8, 0.03, top + 0.06, shade(c, 0.8), r=0.02, stroke=None)
    elif kind == "police_cap":
        c = color or P["navy"]
        s.rect(-hw * 0.5, hh * 0.8, hw * 0.5, top + 0.1, c, r=0.08)
        s.rect(-hw * 0.52, hh * 0.76, hw * 0.52, hh * 0.84, P["dark"], r=0.03)
        s.star(0, hh * 0.98, 0.05, P["yellow"], sw=0.02)
    elif kind == "chef_hat":
        s.rect(-hw * 0.38, hh * 0.78, hw * 0.38, hh * 0.98, P["white"], r=0.04)
        for x, r in ((-0.13, 0.12), (0.0, 0.15), (0.13, 0.12)):
            s.circle(x, hh * 1.08, r, P["white"])
        s.rect(-hw * 0.36, hh * 0.96, hw * 0.36, hh * 1.04, P["white"], r=0.0, stroke=None)
    elif kind == "straw_hat":
        c = color or P["tan"]
        s.ellipse(0, hh * 0.8, hw * 0.8, 0.07, c)
        s.rect(-hw * 0.35, hh * 0.8, hw * 0.35, top + 0.06, c, r=0.1)
        s.rect(-hw * 0.35, hh * 0.82, hw * 0.35, hh * 0.9, P["red"], r=0.0, stroke=None)
    elif kind == "cap":
        c = color or P["pink"]
        s.path(lambda tf, k: "M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (*tf((-hw * 0.48, hh * 0.78)), hw * 0.48 * k, hh * 0.3 * k, *tf((hw * 0.48, hh * 0.78))),
               [(-hw * 0.48, hh * 0.78), (hw * 0.48, top + 0.06)], c)
        s.rect(-hw * 0.15, hh * 0.72, hw * 0.62, hh * 0.8, shade(c, 0.85), r=0.04)
        s.circle(0, top + 0.05, 0.03, shade(c, 0.8), stroke=None)
    elif kind == "headband":
        s.rect(-hw * 0.48, hh * 0.8, hw * 0.48, hh * 0.88, P["white"], r=0.03, sw=DETAIL)
        s.circle(0, hh * 0.87, 0.08, P["grey"], sw=DETAIL)
        s.circle(0, hh * 0.87, 0.04, "#FFFFFF", stroke=None)
    elif kind == "flat_cap":
        c = color or P["brown"]
        s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (*tf((-hw * 0.5, hh * 0.78)), *tf((0, top + 0.14)), *tf((hw * 0.52, hh * 0.8))),
               [(-hw * 0.5, hh * 0.78), (hw * 0.52, top + 0.05)], c)
        s.rect(0.0, hh * 0.74, hw * 0.6, hh * 0.8, shade(c, 0.85), r=0.03)
    return s


# ------------------------------------------------------------------------------------------------
# Rig
# ------------------------------------------------------------------------------------------------
SLOTS = [  # draw order, back to front: (slot, bone)
    ("hair_back", "head"), ("arm_back_l", "upper_arm_l"), ("thigh_l", "thigh_l"), ("shin_l", "shin_l"),
    ("thigh_r", "thigh_r"), ("shin_r", "shin_r"), ("body", "torso"),
    ("upper_arm_l", "upper_arm_l"), ("forearm_l", "forearm_l"), ("hand_l", "hand_l"),
    ("upper_arm_r", "upper_arm_r"), ("forearm_r", "forearm_r"), ("hand_r", "hand_r"),
    ("head", "head"), ("eyes", "head"), ("mouth", "head"), ("glasses", "head"), ("hat", "head"),
]


def bones(pr):
    hip_y = pr["thigh"] + pr["shin"]
    return [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": round(hip_y, 3), "length": 0.05},
        {"name": "torso", "parent": "hip", "length": pr["torso_h"]},
        {"name": "head", "parent": "torso", "y": pr["neck"], "length": pr["head_h"]},
        {"name": "upper_arm_l", "parent": "torso", "x": -pr["arm_x"], "y": pr["arm_y"], "rotation": -10, "length": pr["upper_arm"]},
        {"name": "forearm_l", "parent": "upper_arm_l", "y": -pr["upper_arm"], "length": pr["forearm"]},
        {"name": "hand_l", "parent": "forearm_l", "y": -pr["forearm"]},
        {"name": "upper_arm_r", "parent": "torso", "x": pr["arm_x"], "y": pr["arm_y"], "rotation": 10, "length": pr["upper_arm"]},
        {"name": "forearm_r", "parent": "upper_arm_r", "y": -pr["upper_arm"], "length": pr["forearm"]},
        {"name": "hand_r", "parent": "forearm_r", "y": -pr["forearm"]},
        {"name": "thigh_l", "parent": "hip", "x": -pr["hip_x"], "length": pr["thigh"]},
        {"name": "shin_l", "parent": "thigh_l", "y": -pr["thigh"], "length": pr["shin"]},
        {"name": "thigh_r", "parent": "hip", "x": pr["hip_x"], "length": pr["thigh"]},
        {"name": "shin_r", "parent": "thigh_r", "y": -pr["thigh"], "length": pr["shin"]},
    ]


class Figure:
    def __init__(self, name, pr, looks, kind="driver"):
        self.name = name
        self.pr = pr
        self.looks = looks  # skin name -> Look ("original" first)
        self.kind = kind

    def build(self, root):
        d = os.path.join(root, "skeletons", self.name)
        pd = os.path.join(d, "parts")
        os.makedirs(pd, exist_ok=True)
        for sub in (pd, os.path.join(d, "icons")):
            if os.path.isdir(sub):
                for f in os.listdir(sub):
                    if f.endswith(".svg"):
                        os.remove(os.path.join(sub, f))
        written = {}

        def att(sprite, fname):
            if sprite is None or not sprite.items:
                return None
            key = sprite.svg()
            if key in written:  # the same picture is shared, not written twice
                fname = written[key]
            else:
                b = sprite.save(os.path.join(pd, fname))
                written[key] = fname
            b = sprite.bounds()
            import math as _m
            w = _m.ceil((b[2] - b[0]) * sprite.ppu) / sprite.ppu
            h = _m.ceil((b[3] - b[1]) * sprite.ppu) / sprite.ppu
            return {"image": "parts/" + fname, "width": round(w, 3), "height": round(h, 3),
                    "pivot": [round(-b[0] / w, 4), round(-b[1] / h, 4)]}

        pr = self.pr
        skins = {}
        base = None
        for skin_name, look in self.looks.items():
            sfx = "" if skin_name == "original" else "_" + skin_name
            sl = look.sleeve or look.shirt
            parts = {
                "hair_back": ("hair", att(hair_back(pr, look), "hair_back%s.svg" % sfx)),
                "thigh_l": ("thigh", att(part_thigh(pr, look.skin if (look.shorts or look.dress) else look.legs), "thigh%s.svg" % sfx)),
                "shin_l": ("shin", att(part_shin(pr, look.legs if (look.long_legs if hasattr(look, "long_legs") else not (look.shorts or look.dress)) else look.skin, look.shoes, bool(look.animal)), "shin%s.svg" % sfx)),
                "body": ("body", att(part_body(pr, look), "body%s.svg" % sfx)),
                "upper_arm_l": ("upper_arm", att(part_upper_arm(pr, sl), "upper_arm%s.svg" % sfx)),
                "forearm_l": ("forearm", att(part_forearm(pr, sl if look.long_sleeves else look.skin), "forearm%s.svg" % sfx)),
                "hand_l": ("hand", att(part_hand(pr, look.skin), "hand%s.svg" % sfx)),
                "head": ("head", att(part_head(pr, look), "head%s.svg" % sfx)),
                "hat": ("hat", att(part_hat(pr, look.hat, look.hat_color), "hat%s.svg" % sfx) if look.hat else None),
                "glasses": ("glasses", att(part_glasses(pr), "glasses.svg") if look.glasses else None),
            }
            for side in ("r",):
                for k in ("thigh", "shin", "upper_arm", "forearm", "hand"):
                    parts[k + "_" + side] = parts[k + "_l"]
            skin = {}
            for slot, (name, a) in parts.items():
                if a is not None:
                    skin[slot] = {name: a}
            if skin_name == "original":
                skin["eyes"] = {e: att(part_eyes(pr, e.split("_")[1]), e + ".svg") for e in ("eyes_open", "eyes_closed", "eyes_happy")}
                skin["mouth"] = {m: att(part_mouth(pr, m.split("_")[1]), m + ".svg") for m in ("mouth_smile", "mouth_open", "mouth_o")}
                base = skin
                skins[skin_name] = skin
            else:
                # Only what differs from the original; the rest falls back to it.
                skins[skin_name] = {k: v for k, v in skin.items() if base.get(k) != v}
                # An outfit without a hat must not inherit one.
            self.write_icon(d, skin_name, look)
        slots = []
        for slot, bone in SLOTS:
            setup = {"hair_back": "hair", "eyes": "eyes_open", "mouth": "mouth_smile"}.get(slot)
            if setup is None:
                setup = {"thigh_l": "thigh", "thigh_r": "thigh", "shin_l": "shin", "shin_r": "shin", "body": "body",
                         "upper_arm_l": "upper_arm", "upper_arm_r": "upper_arm", "forearm_l": "forearm",
                         "forearm_r": "forearm", "hand_l": "hand", "hand_r": "hand", "head": "head", "hat": "hat",
                         "glasses": "glasses"}.get(slot)
            if slot == "arm_back_l":
                continue
            entry = {"name": slot, "bone": bone}
            if setup:
                entry["attachment"] = setup
            slots.append(entry)
        data = {"skeleton": {"name": self.name, "format": 1, "height": round(self.height(), 3),
                             "handBone": "hand_r", "kind": self.kind},
                "bones": bones(pr), "slots": slots, "skins": skins,
                "animations": animations(pr, self.kind)}
        with open(os.path.join(d, self.name + ".skeleton.json"), "w") as f:
            f.write(compact(data) + "\n")

    def height(self):
        pr = self.pr
        return pr["thigh"] + pr["shin"] + pr["neck"] + pr["head_h"]

    def write_icon(self, d, skin_name, look):
        pr = self.pr
        s = Sprite()
        s.circle(0, 0.0, 0.6, shade(look.shirt, 1.55), stroke=shade(look.shirt, 0.7), sw=0.05)
        body = part_body(pr, look)
        head = part_head(pr, look)
        k = 0.0
        hb = hair_back(pr, look)
        if hb is not None:
            s.merge(hb, 0, -0.58 + pr["neck"] + k)
        s.merge(body, 0, -0.58 + k)
        s.merge(head, 0, -0.58 + pr["neck"] + k)
        s.merge(part_eyes(pr, "open"), 0, -0.58 + pr["neck"])
        s.merge(part_mouth(pr, "smile"), 0, -0.58 + pr["neck"])
        if look.glasses:
            s.merge(part_glasses(pr), 0, -0.58 + pr["neck"])
        if look.hat:
            s.merge(part_hat(pr, look.hat, look.hat_color), 0, -0.58 + pr["neck"])
        s.save(os.path.join(d, "icons", skin_name + ".svg"), box=(-0.66, -0.66, 0.66, 0.66))


def compact(obj):
    import re
    text = json.dumps(obj, indent=1)
    # Keys and small objects on one line: keep the file readable but short.
    text = re.sub(r"\{\s*([^{}\[\]]*?)\s*\}", lambda m: "{" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "}", text)
    text = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text


# ------------------------------------------------------------------------------------------------
# Animations
# ------------------------------------------------------------------------------------------------
class Anim:
    def __init__(self, duration):
        self.duration = duration
        self.bones = {}
        self.slots = {}
        self.events = []

    def _keys(self, bone, prop, keys, fmt):
        out = []
        for i, k in enumerate(keys):
            e = {"time": round(k[0], 3)}
            e.update(fmt(k))
            if i < len(keys) - 1:
                e["curve"] = EASE
            out.append(e)
        self.bones.setdefault(bone, {})[prop] = out
        return self

    def rot(self, bone, keys):
        return self._keys(bone, "rotate", keys, lambda k: {"angle": k[1]})

    def move(self, bone, keys):
        return self._keys(bone, "translate", keys, lambda k: {"x": k[1], "y": k[2]})

    def scale(self, bone, keys):
        return self._keys(bone, "scale", keys, lambda k: {"x": k[1], "y": k[2]})

    def att(self, slot, keys):
        self.slots.setdefault(slot, {})["attachment"] = [{"time": round(t, 3), "name": n} for t, n in keys]
        return self

    def event(self, t, name, string=None):
        e = {"time": t, "name": name}
        if string:
            e["string"] = string
        self.events.append(e)
        return self

    def json(self):
        out = {"duration": self.duration, "bones": self.bones}
        if self.slots:
            out["slots"] = self.slots
        if self.events:
            out["events"] = self.events
        return out


def hold(a, bone, prop, values):
    """A constant pose for the whole animation (two equal keys, so loops stay seamless)."""
    d = a.duration
    if prop == "rotate":
        a.rot(bone, [(0, values), (d, values)])
    elif prop == "translate":
        a.move(bone, [(0, *values), (d, *values)])
    else:
        a.scale(bone, [(0, *values), (d, *values)])


def seated(a, pr, lean=0.0):
    """Sitting: legs pointing at the viewer (foreshortened) and hands on the wheel."""
    for side in ("l", "r"):
        hold(a, "thigh_" + side, "scale", (1.1, 0.35))
        hold(a, "shin_" + side, "scale", (1.0, 0.4))
    hold(a, "upper_arm_l", "rotate", -12 + lean)
    hold(a, "upper_arm_r", "rotate", 12 - lean)
    hold(a, "forearm_l", "rotate", 105)
    hold(a, "forearm_r", "rotate", -105)


def blink(a, at):
    a.att("eyes", [(0, "eyes_open"), (at, "eyes_closed"), (at + 0.12, "eyes_open")])


def animations(pr, kind):
    A = {}
    # idle: breathing, a slow head tilt, a blink.
    a = Anim(2.0)
    a.scale("torso", [(0, 1, 1), (1, 1.0, 1.03), (2, 1, 1)])
    a.rot("head", [(0, -2.5), (1, 2.5), (2, -2.5)])
    a.rot("upper_arm_l", [(0, -4), (1, -8), (2, -4)])
    a.rot("upper_arm_r", [(0, 4), (1, 8), (2, 4)])
    blink(a, 1.55)
    A["idle"] = a
    # walk: a bouncy waddle, one leg lifting after the other; steps as events.
    a = Anim(0.8)
    a.move("hip", [(0, 0, 0), (0.2, 0, 0.035), (0.4, 0, 0), (0.6, 0, 0.035), (0.8, 0, 0)])
    a.move("thigh_l", [(0, 0, 0), (0.2, 0, 0.07), (0.4, 0, 0), (0.8, 0, 0)])
    a.move("thigh_r", [(0, 0, 0), (0.4, 0, 0), (0.6, 0, 0.07), (0.8, 0, 0)])
    a.rot("shin_l", [(0, 0), (0.2, -14), (0.4, 0), (0.8, 0)])
    a.rot("shin_r", [(0, 0), (0.4, 0), (0.6, 14), (0.8, 0)])
    a.rot("torso", [(0, 0), (0.2, 3), (0.4, 0), (0.6, -3), (0.8, 0)])
    a.rot("head", [(0, 0), (0.2, -2), (0.4, 0), (0.6, 2), (0.8, 0)])
    a.rot("upper_arm_l", [(0, -6), (0.2, -22), (0.4, -6), (0.6, 8), (0.8, -6)])
    a.rot("upper_arm_r", [(0, 6), (0.2, -8), (0.4, 6), (0.6, 22), (0.8, 6)])
    a.event(0.2, "step", "left").event(0.6, "step", "right")
    A["walk"] = a
    # jump: crouch, take off at 0.2 s (the road character waits 0.2 s), tuck, land, stand.
    a = Anim(1.0)
    a.move("hip", [(0, 0, 0), (0.18, 0, -0.08), (0.3, 0, 0.04), (0.55, 0, 0.02), (0.85, 0, -0.06), (1.0, 0, 0)])
    for side, sgn in (("l", -1), ("r", 1)):
        a.scale("thigh_" + side, [(0, 1, 1), (0.18, 1.05, 0.75), (0.3, 1, 1), (0.55, 1, 0.7), (0.85, 1.05, 0.8), (1.0, 1, 1)])
        a.rot("upper_arm_" + side, [(0, 0), (0.18, sgn * 25), (0.3, sgn * 150), (0.55, sgn * 130), (0.85, sgn * 30), (1.0, 0)])
        a.rot("thigh_" + side, [(0, 0), (0.3, 0), (0.55, sgn * 12), (0.85, 0), (1.0, 0)])
    a.att("mouth", [(0, "mouth_smile"), (0.2, "mouth_open"), (0.9, "mouth_smile")])
    a.event(0.2, "takeoff").event(0.8, "land")
    A["jump"] = a
    # hi: the right arm up, waving.
    a = Anim(1.3)
    a.rot("upper_arm_r", [(0, 0), (0.25, 150), (1.05, 150), (1.3, 0)])
    a.rot("forearm_r", [(0, 0), (0.25, 10), (0.45, -25), (0.65, 20), (0.85, -25), (1.05, 10), (1.3, 0)])
    a.rot("head", [(0, 0), (0.3, 6), (1.0, 6), (1.3, 0)])
    a.rot("torso", [(0, 0), (0.3, -2), (1.0, -2), (1.3, 0)])
    a.att("mouth", [(0, "mouth_smile"), (0.2, "mouth_open"), (1.1, "mouth_smile")])
    a.event(0.25, "hi")
    A["hi"] = a
    # money: hold a coin out with the right hand, then back.
    a = Anim(1.0)
    a.rot("upper_arm_r", [(0, 0), (0.3, 75), (0.7, 75), (1.0, 0)])
    a.rot("forearm_r", [(0, 0), (0.3, 25), (0.7, 25), (1.0, 0)])
    a.rot("head", [(0, 0), (0.3, -5), (0.7, -5), (1.0, 0)])
    a.att("mouth", [(0, "mouth_smile"), (0.3, "mouth_open"), (0.75, "mouth_smile")])
    a.event(0.5, "pay")
    A["money"] = a
    # no: a head shake (a driver's wrong answer, a buyer handed the wrong thing).
    a = Anim(1.0)
    a.rot("head", [(0, 0), (0.2, 12), (0.4, -12), (0.6, 12), (0.8, -12), (1.0, 0)])
    a.rot("upper_arm_l", [(0, 0), (0.2, -30), (0.8, -30), (1.0, 0)])
    a.rot("upper_arm_r", [(0, 0), (0.2, 30), (0.8, 30), (1.0, 0)])
    a.att("mouth", [(0, "mouth_smile"), (0.1, "mouth_o"), (0.9, "mouth_smile")])
    A["no"] = a
    if kind in ("driver", "thief"):
        # happy: both arms up, two hops, eyes closed in a grin.
        a = Anim(1.2)
        a.move("hip", [(0, 0, 0), (0.3, 0, 0.1), (0.45, 0, 0), (0.65, 0, 0.1), (0.8, 0, 0), (1.2, 0, 0)])
        a.rot("upper_arm_l", [(0, 0), (0.2, -150), (0.9, -150), (1.2, 0)])
        a.rot("upper_arm_r", [(0, 0), (0.2, 150), (0.9, 150), (1.2, 0)])
        a.rot("forearm_l", [(0, 0), (0.2, -15), (0.5, 10), (0.9, -15), (1.2, 0)])
        a.rot("forearm_r", [(0, 0), (0.2, 15), (0.5, -10), (0.9, 15), (1.2, 0)])
        a.att("eyes", [(0, "eyes_open"), (0.15, "eyes_happy"), (1.05, "eyes_open")])
        a.att("mouth", [(0, "mouth_smile"), (0.15, "mouth_open"), (1.05, "mouth_smile")])
        A["happy"] = a
        # throw: wind up over the head, release at 0.45 s.
        a = Anim(0.8)
        a.rot("upper_arm_r", [(0, 0), (0.3, 165), (0.45, 60), (0.8, 0)])
        a.rot("forearm_r", [(0, 0), (0.3, 40), (0.45, -10), (0.8, 0)])
        a.rot("torso", [(0, 0), (0.3, -5), (0.45, 5), (0.8, 0)])
        a.att("mouth", [(0, "mouth_smile"), (0.3, "mouth_open"), (0.7, "mouth_smile")])
        a.event(0.45, "release")
        A["throw"] = a
        # Seated loops: at the wheel, at the start, braking, going uphill.
        a = Anim(2.0)
        seated(a, pr)
        a.move("hip", [(0, 0, 0), (1.0, 0, 0.012), (2.0, 0, 0)])
        a.rot("head", [(0, -2), (1.0, 2), (2.0, -2)])
        blink(a, 1.5)
        A["idle_car"] = a
        a = Anim(1.0)
        seated(a, pr)
        a.move("hip", [(0, 0, 0), (0.25, 0, 0.04), (0.5, 0, 0), (0.75, 0, 0.04), (1.0, 0, 0)])
        a.att("mouth", [(0, "mouth_open"), (1.0, "mouth_open")])
        A["idle_start"] = a
        a = Anim(1.0)
        seated(a, pr, lean=-10)
        a.move("head", [(0, 0, -0.02), (0.5, 0, -0.03), (1.0, 0, -0.02)])
        a.rot("head", [(0, 4), (0.5, -4), (1.0, 4)])
        a.att("mouth", [(0, "mouth_o"), (1.0, "mouth_o")])
        A["idle_stop"] = a
        a = Anim(1.0)
        seated(a, pr, lean=8)
        a.move("head", [(0, 0, 0.02), (0.5, 0, 0.03), (1.0, 0, 0.02)])
        a.scale("torso", [(0, 1, 1.02), (0.5, 1, 1.04), (1.0, 1, 1.02)])
        a.att("mouth", [(0, "mouth_open"), (1.0, "mouth_open")])
        A["idle_up"] = a
        # moto: astride the bike, hands up on the bars.
        a = Anim(1.0)
        hold(a, "thigh_l", "rotate", -40)
        hold(a, "thigh_r", "rotate", 40)
        hold(a, "shin_l", "rotate", 55)
        hold(a, "shin_r", "rotate", -55)
        # Arms out and forearms up: the hands at chest height, wide on the bars.
        hold(a, "upper_arm_l", "rotate", -70)
        hold(a, "upper_arm_r", "rotate", 70)
        hold(a, "forearm_l", "rotate", -45)
        hold(a, "forearm_r", "rotate", 45)
        a.move("hip", [(0, 0, 0), (0.5, 0, 0.02), (1.0, 0, 0)])
        a.rot("head", [(0, -3), (0.5, 3), (1.0, -3)])
        A["moto"] = a
        # cup: lift the cup (in hand_r) over the head; ends where cup_idle begins.
        a = Anim(1.0)
        a.rot("upper_arm_r", [(0, 0), (0.5, 160), (1.0, 160)])
        a.rot("forearm_r", [(0, 0), (0.5, -15), (1.0, -15)])
        a.rot("upper_arm_l", [(0, 0), (0.5, -40), (1.0, -130)])
        a.att("eyes", [(0, "eyes_open"), (0.5, "eyes_happy")])
        a.att("mouth", [(0, "mouth_smile"), (0.5, "mouth_open")])
        a.event(0.5, "lift")
        A["cup"] = a
        a = Anim(1.6)
        a.rot("upper_arm_r", [(0, 160), (0.8, 150), (1.6, 160)])
        a.rot("forearm_r", [(0, -15), (0.8, -5), (1.6, -15)])
        a.rot("upper_arm_l", [(0, -130), (0.4, -145), (0.8, -130), (1.2, -145), (1.6, -130)])
        a.move("hip", [(0, 0, 0), (0.4, 0, 0.06), (0.8, 0, 0), (1.2, 0, 0.06), (1.6, 0, 0)])
        a.att("eyes", [(0, "eyes_happy"), (1.6, "eyes_happy")])
        a.att("mouth", [(0, "mouth_open"), (1.6, "mouth_open")])
        A["cup_idle"] = a
        # select_bar: arriving in front of the turntable: a hop with open arms.
        a = Anim(1.0)
        a.move("hip", [(0, 0, 0), (0.3, 0, 0.1), (0.5, 0, 0), (1.0, 0, 0)])
        a.rot("upper_arm_l", [(0, 0), (0.3, -60), (0.7, -60), (1.0, 0)])
        a.rot("upper_arm_r", [(0, 0), (0.3, 60), (0.7, 60), (1.0, 0)])
        a.scale("torso", [(0, 1, 1), (0.2, 1.05, 0.95), (0.4, 1, 1.03), (1.0, 1, 1)])
        a.att("mouth", [(0, "mouth_smile"), (0.2, "mouth_open"), (0.8, "mouth_smile")])
        A["select_bar"] = a
    else:
        # Passengers sit in the taxi and the buses too.
        a = Anim(2.0)
        seated(a, pr)
        hold(a, "forearm_l", "rotate", 40)
        hold(a, "forearm_r", "rotate", -40)
        a.rot("head", [(0, -3), (1.0, 3), (2.0, -3)])
        blink(a, 1.2)
        A["idle_car"] = a
    return {k: v.json() for k, v in A.items()}


# ------------------------------------------------------------------------------------------------
# The cast
# ------------------------------------------------------------------------------------------------
def cast():
    brom = {
        "original": Look(skin=P["skin1"], hair="#B5562B", hair_style="spiky", shirt=P["red"], shirt_detail=("star", P["yellow"]),
                         legs=P["blue"], shorts=True, shoes=P["sky"]),
        "racer": Look(skin=P["skin1"], hair="#B5562B", hair_style="short", shirt=P["orange"], long_sleeves=True,
                      shirt_detail=("zip", P["white"]), legs=P["orange"], shoes=P["dark"], hat="helmet", hat_color=P["red"]),
        "fireman": Look(skin=P["skin1"], hair="#B5562B", hair_style="short", shirt=P["red"], long_sleeves=True,
                        shirt_detail=("vest", P["yellow"]), legs=P["navy"], shoes=P["dark"], hat="fire_helmet"),
    }
    pellin = {
        "original": Look(skin=P["skin2"], hair="#3A2A24", hair_style="puffs", shirt=P["yellow"], shirt_detail=("heart", P["red"]),
                         dress=P["pink"], shoes=P["purple"]),
        "doctor": Look(skin=P["skin2"], hair="#3A2A24", hair_style="puffs", shirt=P["white"], long_sleeves=True,
                       shirt_detail=("cross", P["red"]), legs=P["teal"], shoes=P["white"], hat="headband"),
        "builder": Look(skin=P["skin2"], hair="#3A2A24", hair_style="puffs", shirt=P["sky"], legs=P["blue"],
                        shirt_detail=("vest", P["orange"]), shoes=P["brown"], hat="hard_hat"),
    }
    oska = {
        "original": Look(skin=P["skin3"], hair="#2A2220", hair_style="curly", shirt=P["green"], long_sleeves=True,
                         shirt_detail=("stripe", P["lime"]), legs=P["steel"], shoes=P["orange"], glasses=True),
        "police": Look(skin=P["skin3"], hair="#2A2220", hair_style="curly", shirt=P["blue"], long_sleeves=True,
                       shirt_detail=("badge", P["yellow"]), legs=P["navy"], shoes=P["dark"], hat="police_cap", glasses=True),
        "chef": Look(skin=P["skin3"], hair="#2A2220", hair_style="curly", shirt=P["white"], long_sleeves=True,
                     shirt_detail=("buttons", P["red"]), legs=P["dark"], shoes=P["dark"], hat="chef_hat", glasses=True),
    }
    mother = {
        "original": Look(skin=P["skin1"], hair="#E0A23C", hair_style="long", shirt=P["purple"], shirt_detail=("buttons", P["white"]),
                         legs=P["blue"], shoes=P["red"]),
        "farmer": Look(skin=P["skin1"], hair="#E0A23C", hair_style="long", shirt=P["red"], shirt_detail=("bib", P["blue"]),
                       legs=P["blue"], shoes=P["brown"], hat="straw_hat"),
        "sport": Look(skin=P["skin1"], hair="#E0A23C", hair_style="long", shirt=P["pink"], long_sleeves=True,
                      shirt_detail=("zip", P["white"]), legs=P["pink"], shoes=P["white"], hat="cap", hat_color=P["sky"]),
    }
    grandpa = {"original": Look(skin=P["skin1"], hair="#D8D8D8", hair_style="bald", shirt=P["green"], long_sleeves=True,
                                shirt_detail=("buttons", P["cream"]), legs=P["brown"], shoes=P["dark"], moustache=True,
                                hat="flat_cap", hat_color=P["steel"])}
    auntie = {"original": Look(skin=P["skin3"], hair="#2A2220", hair_style="bun", shirt=P["teal"], shirt_detail=("heart", P["yellow"]),
                               dress=P["teal"], shoes=P["red"], glasses=True)}
    bear = {"original": Look(skin=P["brown"], animal="bear", shirt=P["brown"], shirt_detail=("belly", P["tan"]), legs=P["brown"],
                             shorts=True, long_sleeves=True, hair_style="none")}
    bunny = {"original": Look(skin="#ECEFF4", animal="bunny", shirt=P["sky"], shirt_detail=("stripe", P["white"]),
                              legs="#ECEFF4", shorts=True, hair_style="none")}
    coyote = {"original": Look(skin="#C98C5E", animal="coyote", shirt=P["navy"], shirt_detail=("stripe", P["white"]),
                               long_sleeves=True, legs="#C98C5E", shorts=True, shoes=P["dark"], hair_style="none",
                               hat="cap", hat_color=P["dark"])}
    child = dict(CHILD)
    adult = dict(ADULT)
    small = dict(CHILD, head_w=0.6, head_h=0.56)
    animal = dict(CHILD, head_w=0.62, head_h=0.56, shoulder_w=0.5, waist_w=0.44)
    return [
        Figure("Brom", child, brom), Figure("Pellin", child, pellin), Figure("Oska", small, oska),
        Figure("Mother", adult, mother),
        Figure("Grandpa", dict(ADULT, waist_w=0.46), grandpa, "passenger"),
        Figure("Auntie", adult, auntie, "passenger"),
        Figure("Bear", animal, bear, "passenger"), Figure("Bunny", animal, bunny, "passenger"),
        Figure("Coyote", dict(animal, head_w=0.6, head_h=0.6), coyote, "thief"),
    ]


def build_bush(root):
    """The roadside bush with eyes: it idles, and rustles and blinks after a fast wheel."""
    d = os.path.join(root, "skeletons", "EyesBush")
    pd = os.path.join(d, "parts")
    os.makedirs(pd, exist_ok=True)

    def save(sprite, name):
        b = sprite.save(os.path.join(pd, name))
        w, h = b[2] - b[0], b[3] - b[1]
        return {"image": "parts/" + name, "width": round(w, 3), "height": round(h, 3),
                "pivot": [round(-b[0] / w, 4), round(-b[1] / h, 4)]}
    def blob(sprite, circles, color):
        # One outline round the whole cluster: dark discs first, then the fills on top.
        for x, y, r in circles:
            sprite.circle(x, y, r + 0.03, shade(color, 0.62), stroke=None)
        for x, y, r in circles:
            sprite.circle(x, y, r, color, stroke=None)
    back = Sprite()
    blob(back, ((-0.55, 0.35, 0.38), (0.55, 0.35, 0.38), (-0.25, 0.62, 0.42), (0.28, 0.6, 0.42), (0.0, 0.35, 0.45)), P["green"])
    back.circle(-0.5, 0.66, 0.1, shade(P["green"], 1.3), stroke=None)
    front = Sprite()
    # The front leaves reach to 0.45: the eyes (0.62 +- 0.15, 1.15 times that when they widen) peek
    # out over them whole.
    blob(front, ((-0.7, 0.18, 0.25), (-0.3, 0.14, 0.28), (0.15, 0.14, 0.28), (0.62, 0.18, 0.26)), P["lime"])

    def eyes(kind):
        e = Sprite()
        for side in (-1, 1):
            x = side * 0.17
            if kind == "open":
                e.ellipse(x, 0, 0.12, 0.15, P["white"], sw=0.03)
                e.circle(x + 0.03, -0.02, 0.06, P["dark"], stroke=None)
                e.circle(x + 0.01, 0.01, 0.02, "#FFFFFF", stroke=None)
            else:
                e.line([(x - 0.1, 0.0), (x, -0.04), (x + 0.1, 0.0)], P["dark"], 0.04)
        return e
    skin = {"bush_back": {"bush_back": save(back, "bush_back.svg")},
            "eyes": {"eyes_open": save(eyes("open"), "eyes_open.svg"), "eyes_closed": save(eyes("closed"), "eyes_closed.svg")},
            "bush_front": {"bush_front": save(front, "bush_front.svg")}}
    long = Anim(4.0)
    long.scale("bush", [(0, 1, 1), (2.0, 1.02, 0.98), (4.0, 1, 1)])
    long.move("eyes", [(0, 0, 0), (0.8, -0.08, 0), (1.6, -0.08, 0), (2.2, 0.08, 0.02), (3.2, 0.08, 0.02), (4.0, 0, 0)])
    long.att("eyes", [(0, "eyes_open"), (2.9, "eyes_closed"), (3.05, "eyes_open")])
    quick = Anim(1.2)
    quick.rot("bush", [(0, 0), (0.1, 6), (0.2, -6), (0.3, 5), (0.4, -4), (0.55, 2), (0.7, 0), (1.2, 0)])
    quick.scale("eyes", [(0, 1, 1), (0.15, 1.15, 1.15), (0.8, 1.15, 1.15), (1.2, 1, 1)])
    quick.att("eyes", [(0, "eyes_open"), (0.3, "eyes_closed"), (0.42, "eyes_open"), (0.6, "eyes_closed"),
                       (0.72, "eyes_open")])
    quick.event(0.05, "leaves")
    data = {"skeleton": {"name": "EyesBush", "format": 1, "kind": "prop"},
            "bones": [{"name": "root"}, {"name": "bush", "parent": "root"}, {"name": "eyes", "parent": "bush", "y": 0.62}],
            "slots": [{"name": "bush_back", "bone": "bush", "attachment": "bush_back"},
                      {"name": "eyes", "bone": "eyes", "attachment": "eyes_open"},
                      {"name": "bush_front", "bone": "bush", "attachment": "bush_front"}],
            "skins": {"original": skin},
            "animations": {"1_long_animation": long.json(), "2_quick_animation_blinking_eyes": quick.json()}}
    with open(os.path.join(d, "EyesBush.skeleton.json"), "w") as f:
        f.write(compact(data) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    figs = cast()
    for f in figs:
        f.build(root)
    build_bush(root)
    print("characters: %d rigs and the bush written" % len(figs))


if __name__ == "__main__":
    main()
