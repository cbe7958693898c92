#!/usr/bin/env python3
"""The garage's pictures: the bays, the platform and its gears, the shelf, the arrows, the
extras of the bays and four more wheel designs. Run from the repository root:
    python3 assets/garage/make_art.py
Flat shapes with outlines in a darker shade of their own fill (see assets/STYLE.md)."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)))
DEEP = (0x28, 0x2C, 0x3C)


def hexrgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def outline(h, k=0.62):
    r, g, b = hexrgb(h)
    return '#%02X%02X%02X' % tuple(round(c + (d - c) * k) for c, d in zip((r, g, b), DEEP))


def lighter(h, k=0.35):
    r, g, b = hexrgb(h)
    return '#%02X%02X%02X' % tuple(round(c + (255 - c) * k) for c in (r, g, b))


def svg(w, h, body, defs=''):
    d = '<defs>%s</defs>\n' % defs if defs else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s%s\n</svg>\n'
            % (w, h, w, h, d, '\n'.join(body)))


def save(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def rrect(x, y, w, h, r, fill, stroke=None, sw=6, extra=''):
    s = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" ry="%.1f" fill="%s"' % (x, y, w, h, r, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%.1f" stroke-linejoin="round"' % (stroke, sw)
    return s + extra + '/>'


def circle(cx, cy, r, fill, stroke=None, sw=6, extra=''):
    s = '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"' % (cx, cy, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%.1f"' % (stroke, sw)
    return s + extra + '/>'


def poly(points, fill, stroke=None, sw=6):
    d = 'M' + ' L'.join('%.1f %.1f' % p for p in points) + ' Z'
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)
    return s + '/>'


def gear_points(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- buttons -------------------------------------------------------------------------------------
def arrow_button(direction):
    base = '#2F6FD1'
    o = outline(base)
    defs = ('<linearGradient id="g1" gradientUnits="userSpaceOnUse" x1="90" y1="0" x2="90" y2="180">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (lighter(base, 0.3), base))
    pts = [(52, 72), (98, 72), (98, 46), (140, 90), (98, 134), (98, 108), (52, 108)]
    if direction < 0:
        pts = [(180 - x, y) for x, y in pts]
    body = [circle(90, 96, 88, o), circle(90, 90, 84, 'url(#g1)', o, 8),
            '<ellipse cx="80" cy="42" rx="50" ry="20" fill="#FFFFFF" opacity="0.35"/>',
            poly(pts, '#FAFAF5', outline('#FAFAF5', 0.55), 7)]
    return svg(180, 180, body, defs)


save('ui/btn_arrow_right.svg', arrow_button(1))
save('ui/btn_arrow_left.svg', arrow_button(-1))

# --- the shelf and its cubbies ------------------------------------------------------------------
wood = '#E3B27A'
board = '#BFD4E6'
body = [rrect(10, 10, 1280, 280, 36, board, outline(board), 10)]
for row in range(4):
    for col in range(30):
        body.append(circle(52 + col * 41.5, 52 + row * 56, 6, outline(board, 0.35)))
body.append(rrect(0, 270, 1300, 52, 20, wood, outline(wood), 8))
body.append('<rect x="30" y="280" width="1240" height="10" rx="5" fill="#FFFFFF" opacity="0.4"/>')
for x in (120, 1180):
    body.append(rrect(x - 18, 300, 36, 28, 8, outline(wood, 0.3), outline(wood), 6))
save('ui/shelf.svg', svg(1300, 330, body))

spot = '#FAFAF5'
body = [circle(125, 125, 116, '#6C7A89', None, 0, ' opacity="0.18"'),
        circle(125, 120, 112, spot, outline(spot, 0.45), 8),
        circle(125, 120, 92, '#EAF2F8'),
        rrect(105, 4, 40, 26, 10, '#9AA5B1', outline('#9AA5B1'), 5)]
save('ui/slot_frame.svg', svg(250, 250, body))

# --- the bays -------------------------------------------------------------------------------------
ACCENTS = ['#F27BA7', '#8A5CC9', '#46A9E8', '#F7922E']
for i, acc in enumerate(ACCENTS):
    W, H = 2200, 1080
    wall = '#FFF1D0'
    body = [rrect(0, 0, W, H, 0, wall)]
    # brick courses, soft
    for row in range(9):
        y = 40 + row * 80
        off = 0 if row % 2 == 0 else 90
        for col in range(-1, 13):
            x = 40 + col * 180 + off
            body.append(rrect(x, y, 160, 62, 14, lighter(wall, -0.0) if False else '#F7E3B8'))
    # the workshop's coloured band and a window strip
    body.append(rrect(0, 720, W, 130, 0, acc))
    body.append('<rect x="0" y="720" width="%d" height="14" fill="%s"/>' % (W, outline(acc, 0.3)))
    body.append('<rect x="0" y="836" width="%d" height="14" fill="%s"/>' % (W, outline(acc, 0.3)))
    for x in range(60, W, 220):
        body.append(rrect(x, 748, 150, 74, 18, lighter(acc, 0.55), outline(acc, 0.4), 6))
    # pillars at the bay's edges
    steel = '#9AA5B1'
    for x in (0, W - 90):
        body.append(rrect(x, -20, 90, H + 40, 10, steel, outline(steel), 8))
        for y in range(60, H, 140):
            body.append(circle(x + 45, y, 9, outline(steel, 0.3)))
    # lamps hanging from the ceiling
    for x in (560, 1640):
        body.append('<rect x="%d" y="0" width="8" height="70" fill="#6C7A89"/>' % (x - 4))
        body.append(poly([(x - 70, 120), (x - 40, 70), (x + 40, 70), (x + 70, 120)], '#FFCB2F', outline('#FFCB2F'), 6))
        body.append('<ellipse cx="%d" cy="130" rx="48" ry="14" fill="#FFF6C8" opacity="0.9"/>' % x)
    save('scene/wall_%d.svg' % i, svg(W, H, body))

# floor: concrete with a hazard strip along the platform's rails
W, H = 2200, 240
con = '#C9CED6'
body = [rrect(0, 0, W, H, 0, con), '<rect x="0" y="0" width="%d" height="16" fill="%s"/>' % (W, outline(con, 0.3))]
body.append('<rect x="0" y="40" width="%d" height="120" fill="#6B7078"/>' % W)
for x in range(0, W, 80):
    body.append(poly([(x, 40), (x + 40, 40), (x + 10, 64), (x - 30, 64)], '#FFCB2F'))
body.append('<rect x="0" y="64" width="%d" height="96" fill="#4E5463"/>' % W)
body.append('<rect x="0" y="148" width="%d" height="12" fill="#9AA5B1"/>' % W)
for x in range(60, W, 300):
    body.append(rrect(x, 190, 180, 24, 12, outline(con, 0.15)))
save('scene/floor.svg', svg(W, H, body))

# the platform's slab
W, H = 800, 90
steel = '#6C7A89'
body = [rrect(6, 6, W - 12, H - 12, 22, steel, outline(steel), 10),
        rrect(24, 14, W - 48, 18, 9, '#FFFFFF', None, 0, ' opacity="0.35"')]
for x in range(60, W - 40, 90):
    body.append(circle(x, 60, 8, outline(steel, 0.3)))
for x in range(30, W - 40, 60):
    body.append(poly([(x, 40), (x + 30, 40), (x + 14, 52), (x - 16, 52)], '#FFCB2F'))
save('scene/platform.svg', svg(W, H, body))

# a gear
o = '#F7922E'
body = [poly(gear_points(75, 75, 70, 56, 10), o, outline(o), 7),
        circle(75, 75, 36, lighter(o, 0.3), outline(o), 6), circle(75, 75, 13, '#3B4252')]
for k in range(5):
    a = 2 * math.pi * k / 5
    body.append(circle(75 + 24 * math.cos(a), 75 + 24 * math.sin(a), 6, outline(o, 0.3)))
save('scene/gear.svg', svg(150, 150, body))

# the bays' signs
def sign(accent, icon):
    b = [circle(130, 134, 122, outline(accent)), circle(130, 128, 118, accent, outline(accent), 8),
         '<ellipse cx="112" cy="62" rx="64" ry="24" fill="#FFFFFF" opacity="0.35"/>'] + icon
    return svg(260, 260, b)


w = '#FAFAF5'
ow = outline(w, 0.5)
save('scene/sign_paint.svg', sign(ACCENTS[0], [
    rrect(108, 40, 44, 110, 16, '#A8683B', outline('#A8683B'), 6),
    rrect(96, 140, 68, 34, 10, '#9AA5B1', outline('#9AA5B1'), 6),
    poly([(98, 172), (162, 172), (150, 222), (130, 232), (110, 222)], w, ow, 6)]))
save('scene/sign_stickers.svg', sign(ACCENTS[1], [poly(star_points(130, 134, 80, 36), '#FFCB2F', outline('#FFCB2F'), 7)]))
save('scene/sign_wheels.svg', sign(ACCENTS[2], [
    circle(130, 130, 78, '#3B4252', outline('#3B4252', 0.3), 6), circle(130, 130, 44, '#E4E9EE', '#9CA1AA', 6),
    circle(130, 130, 14, '#9AA5B1')]))
save('scene/sign_kits.svg', sign(ACCENTS[3], [
    '<path d="M80 190 L150 120" stroke="%s" stroke-width="40" stroke-linecap="round"/>' % ow,
    '<path d="M80 190 L150 120" stroke="%s" stroke-width="28" stroke-linecap="round"/>' % w,
    circle(162, 104, 40, w, ow, 6), circle(176, 90, 18, ACCENTS[3])]))

# the bays' extras: a box of stickers, a stack of tyres, a toolbox
body = [rrect(20, 90, 200, 130, 18, '#A8683B', outline('#A8683B'), 8),
        rrect(10, 70, 220, 40, 12, '#C98C5E', outline('#C98C5E'), 8),
        poly(star_points(80, 150, 30, 13), '#FFCB2F', outline('#FFCB2F'), 5),
        circle(160, 150, 26, '#F27BA7', outline('#F27BA7'), 5)]
save('scene/merch_1.svg', svg(240, 240, body))
body = []
for k, y in enumerate((168, 118, 68)):
    body.append('<ellipse cx="120" cy="%d" rx="100" ry="34" fill="#3B4252" stroke="%s" stroke-width="8"/>' % (y, outline('#3B4252', 0.3)))
    body.append('<ellipse cx="120" cy="%d" rx="46" ry="14" fill="#9AA5B1"/>' % (y - 4))
body.append('<ellipse cx="120" cy="64" rx="30" ry="9" fill="#4E5463"/>')
save('scene/merch_2.svg', svg(240, 240, body))
r = '#E8473B'
body = [rrect(20, 90, 200, 130, 16, r, outline(r), 8), rrect(20, 90, 200, 40, 14, lighter(r, 0.2), outline(r), 8),
        '<path d="M80 90 L80 60 Q80 48 92 48 L148 48 Q160 48 160 60 L160 90" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % outline(r),
        rrect(104, 122, 32, 20, 6, '#9AA5B1', outline('#9AA5B1'), 5)]
save('scene/merch_3.svg', svg(240, 240, body))


# --- more wheel designs (400 x 400, the tyre fills the picture) ----------------------------------
def tyre(rim_fill, rim_stroke, hub):
    return [circle(200, 200, 195, '#3B4252', '#353B4B', 10), circle(200, 200, 172, '#4E5463'),
            circle(200, 200, 120, rim_fill, rim_stroke, 8)] + hub + [
        '<ellipse cx="150" cy="130" rx="26" ry="14" fill="#FFFFFF" opacity="0.55"/>']


flower = []
for k in range(6):
    a = 2 * math.pi * k / 6
    flower.append(circle(200 + 58 * math.cos(a), 200 + 58 * math.sin(a), 38, '#F27BA7', outline('#F27BA7'), 6))
flower.append(circle(200, 200, 36, '#FFCB2F', outline('#FFCB2F'), 6))
save('wheels/wheel_9.svg', svg(400, 400, tyre('#FAFAF5', '#A8ABB0', flower)))

star = [poly(star_points(200, 200, 100, 44), '#FFCB2F', outline('#FFCB2F'), 7), circle(200, 200, 20, '#F7922E')]
save('wheels/wheel_10.svg', svg(400, 400, tyre('#2F6FD1', outline('#2F6FD1'), star)))

# a knobby off-road tyre: blocks around the rim
knobs = []
for k in range(16):
    a = 2 * math.pi * k / 16
    cx, cy = 200 + 183 * math.cos(a), 200 + 183 * math.sin(a)
    knobs.append('<rect x="%.1f" y="%.1f" width="34" height="24" rx="6" fill="#3B4252" stroke="#353B4B" stroke-width="5" transform="rotate(%.1f %.1f %.1f)"/>'
                 % (cx - 17, cy - 12, math.degrees(a) + 90, cx, cy))
hub = [circle(200, 200, 60, '#9BD13F', outline('#9BD13F'), 6)]
for k in range(6):
    a = 2 * math.pi * k / 6
    hub.append(circle(200 + 88 * math.cos(a), 200 + 88 * math.sin(a), 12, '#6C7A89'))
hub.append(circle(200, 200, 22, '#3B4252'))
body = [circle(200, 200, 176, '#3B4252', '#353B4B', 10), circle(200, 200, 152, '#4E5463')] + knobs + [
    circle(200, 200, 110, '#E4E9EE', '#9CA1AA', 8)] + hub
save('wheels/wheel_11.svg', svg(400, 400, body))

rainbow = []
cols = ['#E8473B', '#F7922E', '#FFCB2F', '#9BD13F', '#46A9E8', '#8A5CC9']
for k, c in enumerate(cols):
    a0, a1 = 2 * math.pi * k / 6, 2 * math.pi * (k + 1) / 6
    p0 = (200 + 112 * math.cos(a0), 200 + 112 * math.sin(a0))
    p1 = (200 + 112 * math.cos(a1), 200 + 112 * math.sin(a1))
    rainbow.append('<path d="M200 200 L%.1f %.1f A112 112 0 0 1 %.1f %.1f Z" fill="%s"/>' % (p0 + p1 + (c,)))
rainbow += [circle(200, 200, 40, '#FAFAF5', '#A8ABB0', 6), circle(200, 200, 14, '#9AA5B1')]
save('wheels/wheel_12.svg', svg(400, 400, [circle(200, 200, 195, '#3B4252', '#353B4B', 10), circle(200, 200, 172, '#4E5463'),
                                          circle(200, 200, 116, '#FAFAF5')] + rainbow + [
    '<ellipse cx="150" cy="130" rx="26" ry="14" fill="#FFFFFF" opacity="0.55"/>']))
