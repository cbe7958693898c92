#!/usr/bin/env python3
"""Draws the interface kit: round icon buttons, the title, coins, badges, the tutorial hand, the
speech cloud, the check mark, balloons, particles, the cup and the load screen.

    python3 tools/art/ui.py [ASSETS_DIR]

Writes assets/ui/ and assets/particles/. Sizes are in SVG pixels at the reference screen height
of 1080 (a 180 px button is 1/6 of the screen's height: about 11 mm on a 6-inch phone held
sideways, over the 9 mm minimum).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import P, Sprite, shade  # noqa: E402

# Interface art is drawn in pixel units: one "world unit" here is 100 px, as everywhere.
U = 0.01  # one pixel


def round_button(color, icon):
    """A 180 px round button: rim, face with a soft top highlight, a white icon with a dark edge."""
    s = Sprite()
    R = 0.9
    s.circle(0, -0.06, R - 0.02, shade(color, 0.6), stroke=None)  # the button's thickness
    g = s.linear((0, R), (0, -R), [(0, shade(color, 1.25)), (1, color)])
    s.circle(0, 0, R - 0.06, g, stroke=shade(color, 0.6), sw=0.08)
    s.ellipse(-0.1, 0.48, 0.5, 0.2, "#FFFFFF", stroke=None, opacity=0.35)
    icon(s, shade(color, 0.55))
    return s, (-R, -R, R, R)


def icon_play(s, edge):
    s.poly([(-0.28, -0.42), (0.46, 0.0), (-0.28, 0.42)], P["white"], r=0.1, stroke=edge, sw=0.07)


def icon_back(s, edge):
    s.poly([(0.1, 0.42), (-0.45, 0.0), (0.1, -0.42), (0.1, -0.18), (0.42, -0.18), (0.42, 0.18), (0.1, 0.18)],
           P["white"], r=0.07, stroke=edge, sw=0.07)


def icon_continue(s, edge):
    s.poly([(-0.1, 0.42), (0.45, 0.0), (-0.1, -0.42), (-0.1, -0.18), (-0.42, -0.18), (-0.42, 0.18), (-0.1, 0.18)],
           P["white"], r=0.07, stroke=edge, sw=0.07)


def icon_speed(s, edge):
    for dx in (-0.3, 0.12):
        s.poly([(dx - 0.16, -0.36), (dx + 0.34, 0.0), (dx - 0.16, 0.36)], P["white"], r=0.07, stroke=edge, sw=0.07)


def icon_speed_normal(s, edge):
    s.poly([(-0.22, -0.38), (0.38, 0.0), (-0.22, 0.38)], P["white"], r=0.08, stroke=edge, sw=0.07)
    s.rect(-0.45, -0.38, -0.3, 0.38, P["white"], r=0.05, stroke=edge, sw=0.07)


def icon_parents(s, edge):
    """A padlock: the parents' area is behind a question."""
    s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f L%.1f %.1f" % (
        *tf((-0.2, 0.0)), *tf((-0.2, 0.2)), 0.2 * k, 0.2 * k, *tf((0.2, 0.2)), *tf((0.2, 0.0))),
        [(-0.3, 0.0), (0.3, 0.5)], "none", stroke=edge, sw=0.2)
    s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f L%.1f %.1f" % (
        *tf((-0.2, 0.0)), *tf((-0.2, 0.2)), 0.2 * k, 0.2 * k, *tf((0.2, 0.2)), *tf((0.2, 0.0))),
        [(-0.3, 0.0), (0.3, 0.5)], "none", stroke=P["white"], sw=0.08)
    s.rect(-0.38, -0.42, 0.38, 0.08, P["white"], r=0.1, stroke=edge, sw=0.07)
    s.circle(0, -0.12, 0.08, edge, stroke=None)
    s.rect(-0.03, -0.3, 0.03, -0.12, edge, r=0.02, stroke=None)


def icon_home(s, edge):
    s.poly([(-0.45, 0.02), (0.0, 0.45), (0.45, 0.02), (0.3, 0.02), (0.3, -0.4), (-0.3, -0.4), (-0.3, 0.02)],
           P["white"], r=0.06, stroke=edge, sw=0.07)


def icon_check(s, edge, w=0.16):
    pts = [(-0.38, 0.02), (-0.1, -0.28), (0.42, 0.3)]
    s.line(pts, edge, w + 0.1)
    s.line(pts, P["white"], w)


def icon_close(s, edge):
    for a, b in (((-0.3, -0.3), (0.3, 0.3)), ((-0.3, 0.3), (0.3, -0.3))):
        s.line([a, b], edge, 0.26)
    for a, b in (((-0.3, -0.3), (0.3, 0.3)), ((-0.3, 0.3), (0.3, -0.3))):
        s.line([a, b], P["white"], 0.16)


BUTTONS = {
    "btn_play": (P["green"], icon_play),
    "btn_back": (P["orange"], icon_back),
    "btn_parents": (P["purple"], icon_parents),
    "btn_continue": (P["green"], icon_continue),
    "btn_speed_up": (P["sky"], icon_speed),
    "btn_speed_normal": (P["sky"], icon_speed_normal),
    "btn_home": (P["blue"], icon_home),
    "btn_ok": (P["green"], icon_check),
    "btn_close": (P["red"], icon_close),
}


# --- Title: "Busy Road" as thick rounded strokes -----------------------------------------------
def letter_paths(ch):
    """Stroke paths of a chunky letter in a cell 1 wide, baseline 0, x-height 0.9, caps 1.4."""
    q = lambda *p: ("Q", p)
    if ch == "B":
        return 1.1, [[(0, 0), (0, 1.4), (0.5, 1.4), q((1.0, 1.4), (1.0, 1.05)), q((1.0, 0.72), (0.5, 0.72)),
                      (0.05, 0.72)], [(0.5, 0.72), q((1.08, 0.72), (1.08, 0.36)), q((1.08, 0.0), (0.5, 0.0)), (0, 0)]]
    if ch == "u":
        return 0.95, [[(0, 0.9), (0, 0.38), q((0, 0), (0.4, 0)), q((0.8, 0), (0.8, 0.38))], [(0.8, 0.9), (0.8, 0)]]
    if ch == "s":
        return 0.85, [[(0.72, 0.78), q((0.42, 0.98), (0.12, 0.8)), q((-0.08, 0.55), (0.38, 0.46)),
                       q((0.86, 0.36), (0.66, 0.1)), q((0.38, -0.1), (0.04, 0.1))]]
    if ch == "y":
        return 0.95, [[(0, 0.9), (0.4, 0.15)], [(0.8, 0.9), (0.35, -0.32), q((0.25, -0.5), (0.05, -0.45))]]
    if ch == "R":
        return 1.05, [[(0, 0), (0, 1.4), (0.45, 1.4), q((0.92, 1.4), (0.92, 1.03)), q((0.92, 0.66), (0.45, 0.66)),
                       (0.05, 0.66)], [(0.45, 0.66), (0.92, 0)]]
    if ch == "o":
        return 0.95, [("circle", 0.4, 0.45, 0.42)]
    if ch == "a":
        return 1.0, [("circle", 0.4, 0.45, 0.42), [(0.82, 0.9), (0.82, 0)]]
    if ch == "d":
        return 1.0, [("circle", 0.4, 0.45, 0.42), [(0.82, 1.4), (0.82, 0)]]
    return 0.5, []


def draw_letter(s, ch, x0, y0, k, rot, color, width, pass_):
    adv, strokes = letter_paths(ch)
    c, sn = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    cx = 0.45

    def T(p):
        x, y = p[0] - cx, p[1] - 0.6
        return (x0 + (x * c - y * sn + cx) * k, y0 + (x * sn + y * c + 0.6) * k)
    col = {0: "#FFFFFF", 1: shade(color, 0.55)}.get(pass_, color)
    w = width * {0: 2.3, 1: 1.55}.get(pass_, 1.0)
    for st in strokes:
        if isinstance(st, tuple) and st[0] == "circle":
            _, ccx, ccy, r = st
            px, py = T((ccx, ccy))
            s.circle(px, py, r * k, "none", stroke=col, sw=w)
            continue
        pts = []
        for p in st:
            if isinstance(p, tuple) and p and p[0] == "Q":
                pts.append(("Q", T(p[1][0]), T(p[1][1])))
            else:
                pts.append(T(p))

        def d(tf, scale, pts=pts):
            out = []
            for i, p in enumerate(pts):
                if isinstance(p, tuple) and p[0] == "Q":
                    out.append("Q%.1f %.1f %.1f %.1f" % (*tf(p[1]), *tf(p[2])))
                else:
                    out.append(("M" if i == 0 else "L") + "%.1f %.1f" % tf(p))
            return " ".join(out)
        bounds = [p if not (isinstance(p, tuple) and p[0] == "Q") else p[2] for p in pts]
        s.path(d, bounds, "none", stroke=col, sw=w)
    return adv


def title():
    """The game's name as chunky rainbow letters: a white sticker edge, a dark shade, the colour."""
    s = Sprite()
    word1, word2 = "Busy", "Road"
    colors = [P["red"], P["orange"], P["yellow"], P["green"], P["sky"], P["blue"], P["purple"], P["pink"]]
    k = 1.7
    width = 0.36
    rots = [-6, 5, -4, 6, 5, -5, 4, -6]
    for pass_ in (0, 1, 2):
        x = 0.0
        for i, ch in enumerate(word1):
            x += draw_letter(s, ch, x, 1.5, k, rots[i], colors[i], width, pass_) * k + 0.32
        x = 0.9
        for i, ch in enumerate(word2):
            x += draw_letter(s, ch, x, -1.75, k, rots[4 + i], colors[4 + i], width, pass_) * k + 0.3
    return s


# --- Coins ---------------------------------------------------------------------------------------
def digit_strokes(d):
    q = lambda a, b: ("Q", (a, b))
    return {
        "1": [[(-0.12, 0.45), (0.08, 0.6), (0.08, -0.6)]],
        "5": [[(0.32, 0.6), (-0.22, 0.6), (-0.26, 0.08), q((0.3, 0.22), (0.3, -0.2)), q((0.28, -0.62), (-0.3, -0.5))]],
        "0": [("ellipse", 0, 0, 0.26, 0.56)],
    }[d]


def draw_number(s, text, cx, cy, k, color, width):
    adv = 0.62 * k
    x = cx - adv * (len(text) - 1) / 2
    for ch in text:
        for st in digit_strokes(ch):
            if isinstance(st, tuple):
                _, ex, ey, rx, ry = st
                s.ellipse(x + ex * k, cy + ey * k, rx * k, ry * k, "none", stroke=color, sw=width)
                continue
            pts = [("Q", (x + p[1][0][0] * k, cy + p[1][0][1] * k), (x + p[1][1][0] * k, cy + p[1][1][1] * k))
                   if isinstance(p, tuple) and p[0] == "Q" else (x + p[0] * k, cy + p[1] * k) for p in st]

            def d(tf, scale, pts=pts):
                out = []
                for i, p in enumerate(pts):
                    if p[0] == "Q":
                        out.append("Q%.1f %.1f %.1f %.1f" % (*tf(p[1]), *tf(p[2])))
                    else:
                        out.append(("M" if i == 0 else "L") + "%.1f %.1f" % tf(p))
                return " ".join(out)
            s.path(d, [p if p[0] != "Q" else p[2] for p in pts], "none", stroke=color, sw=width)
        x += adv


def coin(value):
    """1: copper, small, round; 5: silver-blue, medium, with a notched rim; 10: gold, large, star rim."""
    s = Sprite()
    spec = {1: ("#E08A3C", 0.5, 0), 5: ("#B7C7D9", 0.6, 12), 10: ("#FFC83D", 0.72, 16)}
    color, R, notches = spec[value]
    edge = shade(color, 0.55)
    if notches:
        pts = []
        for i in range(notches * 2):
            a = math.pi * i / notches
            rr = R if i % 2 == 0 else R * 0.93
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        s.poly(pts, shade(color, 0.85), r=0.03, stroke=edge, sw=0.05)
    else:
        s.circle(0, 0, R, shade(color, 0.85), stroke=edge, sw=0.05)
    s.circle(0, 0, R * 0.8, color, stroke=shade(color, 0.7), sw=0.03)
    s.ellipse(-R * 0.3, R * 0.42, R * 0.3, R * 0.12, "#FFFFFF", stroke=None, opacity=0.5)
    k = R * (0.95 if value < 10 else 0.72)
    draw_number(s, str(value), 0, 0, k, edge, 0.3 * k)
    draw_number(s, str(value), 0, 0, k, "#FFFFFF", 0.17 * k)
    return s, (-R - 0.03, -R - 0.03, R + 0.03, R + 0.03)


# --- Other pieces --------------------------------------------------------------------------------
def badge(color):
    s = Sprite()
    s.circle(0, 0, 0.36, color, stroke="#FFFFFF", sw=0.08)
    s.ellipse(-0.08, 0.16, 0.16, 0.07, "#FFFFFF", stroke=None, opacity=0.4)
    return s, (-0.42, -0.42, 0.42, 0.42)


def badge_pill():
    s = Sprite()
    s.rect(-0.7, -0.32, 0.7, 0.32, P["white"], r=0.32, stroke=shade(P["sky"], 0.6), sw=0.07)
    return s, (-0.76, -0.38, 0.76, 0.38)


def coin_tray():
    """The plate the fare's coins lie on over the taxi: white, a little see-through, in world units
    at 100 pixels each (the coins sit 1.7 apart, the 10 reaching 0.8 from its centre)."""
    s = Sprite()
    s.rect(-2.75, -1.0, 2.95, 1.15, P["white"], r=0.55, stroke=shade(P["sky"], 0.6), sw=0.07, opacity=0.88)
    return s, (-2.81, -1.06, 3.01, 1.21)


def hand():
    """Tutorial pointer: a friendly white-gloved hand pointing up; the fingertip is at the top."""
    s = Sprite()
    col = P["white"]
    edge = shade(P["sky"], 0.45)
    s.rect(-0.13, -0.1, 0.13, 1.1, col, r=0.13, stroke=edge, sw=0.05)  # index finger
    s.rect(-0.24, -0.72, 0.62, 0.3, col, r=0.26, stroke=edge, sw=0.05)  # fist
    for y0, y1 in ((0.08, 0.32), (-0.18, 0.06), (-0.44, -0.2)):  # curled fingers, knuckles to the right
        s.rect(0.12, y0, 0.68, y1, col, r=0.12, stroke=edge, sw=0.04)
    s.poly([(-0.3, -0.05), (-0.5, 0.22), (-0.38, 0.34), (-0.05, 0.05), (-0.05, -0.25)], col, r=0.1, stroke=edge, sw=0.05)  # thumb
    s.line([(-0.13, -0.1), (0.13, -0.1)], col, 0.06)  # joins the finger to the fist
    s.rect(-0.18, -0.98, 0.58, -0.68, P["sky"], r=0.1, stroke=edge, sw=0.05)  # cuff
    s.line([(-0.04, 1.0), (-0.04, 0.8)], P["sky"], 0.035, opacity=0.6)  # a glint on the fingertip
    return s


def speech_cloud():
    s = Sprite()
    fill = P["white"]
    edge = shade(P["sky"], 0.55)
    blobs = [(-0.9, 0.0, 0.55), (-0.35, 0.4, 0.6), (0.35, 0.42, 0.62), (0.9, 0.05, 0.55), (0.4, -0.35, 0.55),
             (-0.4, -0.35, 0.55)]
    for bx, by, r in blobs:
        s.circle(bx, by, r + 0.06, edge, stroke=None)
    s.poly([(-0.55, -0.6), (-0.15, -0.6), (-0.8, -1.25)], edge, r=0.05, stroke=None)
    for bx, by, r in blobs:
        s.circle(bx, by, r, fill, stroke=None)
    s.poly([(-0.5, -0.5), (-0.2, -0.5), (-0.72, -1.12)], fill, r=0.04, stroke=None)
    s.circle(0, 0, 0.7, fill, stroke=None)
    return s


def check_mark():
    s = Sprite()
    s.circle(0, 0, 0.5, P["green"], stroke=shade(P["green"], 0.6), sw=0.06)
    pts = [(-0.24, 0.0), (-0.06, -0.2), (0.27, 0.2)]
    s.line(pts, "#FFFFFF", 0.12)
    return s


def balloon(color):
    s = Sprite()
    s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f" % (
        *tf((0, -0.72)), *tf((0.12, -1.0)), *tf((0, -1.25)), *tf((-0.12, -1.5)), *tf((0.02, -1.8))),
        [(-0.12, -1.8), (0.12, -0.72)], "none", stroke=P["grey"], sw=0.03)
    s.poly([(-0.08, -0.74), (0.08, -0.74), (0.0, -0.6)], shade(color, 0.8), r=0.02, sw=0.03)
    s.path(lambda tf, k: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" % (
        *tf((0, -0.62)), *tf((-0.75, -0.2)), *tf((-0.55, 0.72)), *tf((0, 0.72)),
        *tf((0.55, 0.72)), *tf((0.75, -0.2)), *tf((0, -0.62))), [(-0.6, -0.62), (0.6, 0.72)], color)
    s.ellipse(-0.2, 0.35, 0.1, 0.18, "#FFFFFF", stroke=None, opacity=0.6)
    return s


def firework(color):
    s = Sprite()
    for i in range(12):
        a = 2 * math.pi * i / 12
        s.line([(0.25 * math.cos(a), 0.25 * math.sin(a)), (0.62 * math.cos(a), 0.62 * math.sin(a))], color, 0.07)
        s.circle(0.72 * math.cos(a), 0.72 * math.sin(a), 0.06, shade(color, 1.3), stroke=None)
    s.star(0, 0, 0.22, "#FFFFFF", points=4, inner=0.35, stroke=None)
    return s, (-0.8, -0.8, 0.8, 0.8)


def sparkle():
    s = Sprite()
    s.star(0, 0, 0.4, P["yellow"], points=4, inner=0.3, rr=0.02, stroke=shade(P["yellow"], 0.7), sw=0.03)
    return s, (-0.42, -0.42, 0.42, 0.42)


def dust():
    s = Sprite()
    g = s.radial((0, 0), 0.4, [(0, "#D9C3A5", 0.9), (0.7, "#D9C3A5", 0.55), (1, "#D9C3A5", 0.0)])
    s.circle(0, 0, 0.4, g, stroke=None)
    for bx, by, r in ((-0.14, 0.05, 0.16), (0.12, 0.1, 0.14), (0.0, -0.1, 0.15)):
        s.circle(bx, by, r, "#E8D8C0", stroke=None, opacity=0.8)
    return s, (-0.4, -0.4, 0.4, 0.4)


def leaf():
    s = Sprite()
    s.path(lambda tf, k: "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        *tf((-0.3, 0)), *tf((0, 0.3)), *tf((0.3, 0)), *tf((0, -0.3)), *tf((-0.3, 0))), [(-0.3, -0.15), (0.3, 0.15)], P["lime"], sw=0.03)
    return s, (-0.33, -0.2, 0.33, 0.2)


def cup():
    """The trophy: the base's bottom centre is the pivot (0, 0)."""
    s = Sprite()
    gold = "#FFC83D"
    edge = shade(gold, 0.55)
    for side in (-1, 1):
        s.path(lambda tf, k, side=side: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" % (
            *tf((side * 0.42, 1.5)), *tf((side * 0.85, 1.55)), *tf((side * 0.8, 0.95)), *tf((side * 0.3, 1.0))),
            [(side * 0.85, 0.95), (side * 0.3, 1.55)], "none", stroke=edge, sw=0.16)
        s.path(lambda tf, k, side=side: "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" % (
            *tf((side * 0.42, 1.5)), *tf((side * 0.85, 1.55)), *tf((side * 0.8, 0.95)), *tf((side * 0.3, 1.0))),
            [(side * 0.85, 0.95), (side * 0.3, 1.55)], "none", stroke=gold, sw=0.08)
    s.rect(-0.45, 0.0, 0.45, 0.22, P["brown"], r=0.06)
    s.rect(-0.3, 0.22, 0.3, 0.35, gold, r=0.05, stroke=edge)
    s.rect(-0.08, 0.35, 0.08, 0.72, gold, r=0.03, stroke=edge)
    s.path(lambda tf, k: "M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        *tf((-0.52, 1.7)), *tf((0.52, 1.7)), *tf((0.5, 0.75)), *tf((0.0, 0.72)), *tf((-0.5, 0.75)), *tf((-0.52, 1.7))),
        [(-0.52, 0.72), (0.52, 1.7)], gold, stroke=edge)
    s.ellipse(0, 1.7, 0.52, 0.09, shade(gold, 0.85), stroke=edge, sw=0.04)
    s.star(0, 1.2, 0.2, "#FFFFFF", stroke=None)
    s.rect(-0.35, 1.35, -0.25, 1.6, "#FFFFFF", r=0.04, stroke=None, opacity=0.5)
    return s


def load_screen():
    """Full-screen load picture (1920 x 1080): sky, hills, road and a spinning wheel slot."""
    s = Sprite()
    W, H = 19.2, 10.8
    g = s.linear((0, H), (0, 0), [(0, "#5DB7EE"), (0.7, "#BDE6FA"), (1, "#E6F6FD")])
    s.rect(0, 0, W, H, g, r=0, stroke=None)
    n = 96
    pts = [(W * i / n, 3.6 + 0.6 * math.sin(2 * math.pi * i / n * 2 + 0.5) + 0.3 * math.sin(2 * math.pi * i / n * 5))
           for i in range(n + 1)]
    s.poly([(0, 0)] + pts + [(W, 0)], "#A9D8B8", r=0, stroke=None)
    pts = [(W * i / n, 2.6 + 0.5 * math.sin(2 * math.pi * i / n * 3 + 2.0)) for i in range(n + 1)]
    s.poly([(0, 0)] + pts + [(W, 0)], P["grass"], r=0, stroke=None)
    s.rect(0, 0, W, 1.5, P["asphalt"], r=0, stroke=None)
    s.rect(0, 1.42, W, 1.58, shade(P["grass"], 0.8), r=0, stroke=None)
    for i in range(8):
        s.rect(0.5 + i * 2.4, 0.7, 1.7 + i * 2.4, 0.82, "#F3F0E2", r=0.05, stroke=None)
    for x, y, k in ((3.0, 8.6, 1.3), (9.5, 9.2, 1.0), (15.5, 8.3, 1.5)):
        for bx, by, r in ((-0.9, 0, 0.55), (-0.3, 0.35, 0.7), (0.45, 0.3, 0.6), (1.0, 0, 0.45)):
            s.circle(x + bx * k, y + by * k, r * k, "#FFFFFF", stroke=None)
    return s, (0, 0, W, H)


def load_wheel():
    """The load screen's spinner: a big friendly wheel."""
    s = Sprite()
    s.circle(0, 0, 0.95, P["dark"], stroke=shade(P["dark"], 0.7), sw=0.06)
    s.circle(0, 0, 0.55, P["yellow"], stroke=shade(P["yellow"], 0.6), sw=0.05)
    for i in range(5):
        a = 2 * math.pi * i / 5 + math.pi / 2
        s.circle(0.32 * math.cos(a), 0.32 * math.sin(a), 0.08, shade(P["yellow"], 0.6), stroke=None)
    s.circle(0, 0, 0.14, P["orange"], stroke=None)
    for i in range(12):
        a = 2 * math.pi * i / 12
        s.rect(0.8 * math.cos(a) - 0.05, 0.8 * math.sin(a) - 0.05, 0.8 * math.cos(a) + 0.05, 0.8 * math.sin(a) + 0.05,
               shade(P["dark"], 1.3), r=0.03, stroke=None)
    return s, (-1.0, -1.0, 1.0, 1.0)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    ui = os.path.join(root, "ui")
    pa = os.path.join(root, "particles")
    for name, (color, icon) in BUTTONS.items():
        sp, box = round_button(color, icon)
        sp.save(os.path.join(ui, name + ".svg"), box=box)
    title().save(os.path.join(ui, "title.svg"), margin=0.1)
    for v in (1, 5, 10):
        sp, box = coin(v)
        sp.save(os.path.join(ui, "coin_%d.svg" % v), box=box)
    for name, c in (("badge", P["red"]), ("badge_green", P["green"])):
        sp, box = badge(c)
        sp.save(os.path.join(ui, name + ".svg"), box=box)
    sp, box = badge_pill()
    sp.save(os.path.join(ui, "badge_pill.svg"), box=box)
    sp, box = coin_tray()
    sp.save(os.path.join(ui, "coin_tray.svg"), box=box)
    def frac(box, x, y):
        return [round((x - box[0]) / (box[2] - box[0]), 4), round((y - box[1]) / (box[3] - box[1]), 4)]
    points = {}
    b = hand().save(os.path.join(ui, "tutorial_hand.svg"))
    points["tutorial_hand.svg"] = {"tip": frac(b, 0.0, 1.1)}
    b = speech_cloud().save(os.path.join(ui, "speech_cloud.svg"))
    points["speech_cloud.svg"] = {"tail": frac(b, -0.8, -1.25), "content": frac(b, 0.0, 0.05)}
    check_mark().save(os.path.join(ui, "check_mark.svg"))
    b = cup().save(os.path.join(ui, "cup.svg"))
    points["cup.svg"] = {"base": frac(b, 0.0, 0.0)}
    for name in BUTTONS:
        points[name + ".svg"] = {"diameterAt1080": 180}
    # Named points of the interface pictures, as fractions of their size from the bottom-left.
    import json
    with open(os.path.join(ui, "ui.json"), "w") as f:
        json.dump({"points": points}, f, indent=1, sort_keys=True)
        f.write("\n")
    sp, box = load_screen()
    sp.save(os.path.join(ui, "load_screen.svg"), box=box)
    sp, box = load_wheel()
    sp.save(os.path.join(ui, "load_wheel.svg"), box=box)
    for name, c in (("red", P["red"]), ("yellow", P["yellow"]), ("blue", P["sky"]), ("green", P["lime"]),
                    ("purple", P["purple"]), ("pink", P["pink"])):
        balloon(c).save(os.path.join(pa, "balloon_%s.svg" % name))
    for name, c in (("red", P["red"]), ("yellow", P["yellow"]), ("blue", P["sky"])):
        sp, box = firework(c)
        sp.save(os.path.join(pa, "firework_%s.svg" % name), box=box)
    for name, fn in (("sparkle", sparkle), ("dust", dust), ("leaf", leaf)):
        sp, box = fn()
        sp.save(os.path.join(pa, name + ".svg"), box=box)
    print("ui: written")


if __name__ == "__main__":
    main()
