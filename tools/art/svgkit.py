"""Small SVG kit for Busy Road's art generators (standard library only).

Shapes are given in world units with y up (the game's frame); a Sprite collects them, works out
its bounding box and writes an SVG at PPU pixels per unit with y down, as SDL_image expects.
Only what SDL_image's rasteriser draws is used: paths, circles, ellipses, rects, flat fills,
strokes, opacity and linear/radial gradients; no text, filters, masks, clips, <use> or CSS.
"""
import math
import os

PPU = 100  # SVG pixels per world unit

# The palette (see assets/STYLE.md). Outlines are the fill darkened, never black.
P = {
    "red": "#E8473B", "orange": "#F7922E", "yellow": "#FFCB2F", "lime": "#9BD13F",
    "green": "#3DAA5C", "teal": "#25B5A8", "sky": "#46A9E8", "blue": "#2F6FD1",
    "navy": "#2B3F8C", "purple": "#8A5CC9", "pink": "#F27BA7", "brown": "#A8683B",
    "tan": "#E3B27A", "cream": "#FFF1D0", "white": "#FAFAF5", "grey": "#9AA5B1",
    "steel": "#6C7A89", "dark": "#3B4252", "glass": "#BFE6F7", "black": "#2A2F3A",
    "grass": "#5DBB4A", "earth": "#B5793F", "asphalt": "#6B7078", "skin1": "#F5C9A0",
    "skin2": "#C98C5E", "skin3": "#8D5A3B",
}

OUTLINE = 0.05  # world units: main outline width
DETAIL = 0.035  # world units: outline of small details


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def shade(c, k):
    """k < 1 darkens towards a deep blue-grey, k > 1 lightens towards white."""
    r, g, b = _hex(c)
    if k <= 1:
        base = (40, 44, 60)
        r, g, b = (int(base[i] + (v - base[i]) * k) for i, v in enumerate((r, g, b)))
    else:
        t = min(1.0, k - 1)
        r, g, b = (int(v + (255 - v) * t) for v in (r, g, b))
    return "#%02X%02X%02X" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def outline_of(fill):
    return shade(fill, 0.62)


def rounded_path(pts, r, tf):
    """Path data of a closed polygon with rounded corners (r: one radius or one per vertex)."""
    n = len(pts)
    rs = r if isinstance(r, (list, tuple)) else [r] * n
    segs = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0 = math.hypot(p0[0] - p1[0], p0[1] - p1[1]) or 1e-9
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1]) or 1e-9
        rr = min(rs[i], d0 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) / d0 * rr, p1[1] + (p0[1] - p1[1]) / d0 * rr)
        b = (p1[0] + (p2[0] - p1[0]) / d2 * rr, p1[1] + (p2[1] - p1[1]) / d2 * rr)
        segs.append((a, p1, b))
    out = []
    for i, (a, p, b) in enumerate(segs):
        ax, ay = tf(a)
        px, py = tf(p)
        bx, by = tf(b)
        out.append(("M" if i == 0 else "L") + "%.1f %.1f" % (ax, ay))
        out.append("Q%.1f %.1f %.1f %.1f" % (px, py, bx, by))
    out.append("Z")
    return " ".join(out)


def rect_pts(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


class Sprite:
    def __init__(self, ppu=PPU, stroke_scale=1.0):
        self.ppu = ppu
        self.stroke_scale = stroke_scale  # outlines of small pictures (character parts) are thinner
        self.items = []  # callables (tf, scale) -> svg element string
        self.defs = []   # callables (tf, scale) -> svg def string
        self.box = [math.inf, math.inf, -math.inf, -math.inf]
        self._gid = 0

    # --- bounds --------------------------------------------------------------------------------
    def _ext(self, pts, pad=0.0):
        for x, y in pts:
            self.box[0] = min(self.box[0], x - pad)
            self.box[1] = min(self.box[1], y - pad)
            self.box[2] = max(self.box[2], x + pad)
            self.box[3] = max(self.box[3], y + pad)

    @staticmethod
    def _paint(fill, stroke, sw, opacity, scale):
        s = 'fill="%s"' % fill
        if stroke:
            s += ' stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, sw * scale)
        if opacity < 1:
            s += ' opacity="%.2f"' % opacity
        return s

    def _stroke(self, fill, stroke, sw):
        if stroke == "auto":
            stroke = outline_of(fill) if fill.startswith("#") else P["dark"]
        return stroke, (sw * self.stroke_scale if stroke else 0)

    # --- gradients -----------------------------------------------------------------------------
    def linear(self, p0, p1, stops):
        """A userSpaceOnUse linear gradient from world point p0 to p1; stops: [(offset, colour[, opacity])]."""
        self._gid += 1
        gid = "g%d" % self._gid

        def d(tf, scale):
            (x0, y0), (x1, y1) = tf(p0), tf(p1)
            st = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.2f"/>' % (
                s[0], s[1], s[2] if len(s) > 2 else 1.0) for s in stops)
            return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%.1f" y1="%.1f" '
                    'x2="%.1f" y2="%.1f">%s</linearGradient>' % (gid, x0, y0, x1, y1, st))
        self.defs.append(d)
        return "url(#%s)" % gid

    def radial(self, c, r, stops):
        self._gid += 1
        gid = "g%d" % self._gid

        def d(tf, scale):
            cx, cy = tf(c)
            st = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.2f"/>' % (
                s[0], s[1], s[2] if len(s) > 2 else 1.0) for s in stops)
            return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%.1f" cy="%.1f" '
                    'r="%.1f" fx="%.1f" fy="%.1f">%s</radialGradient>' % (gid, cx, cy, r * scale, cx, cy, st))
        self.defs.append(d)
        return "url(#%s)" % gid

    # --- shapes --------------------------------------------------------------------------------
    def poly(self, pts, fill, r=0.12, stroke="auto", sw=OUTLINE, opacity=1.0):
        stroke, sw = self._stroke(fill, stroke, sw)
        self._ext(pts, sw / 2)
        pts = list(pts)
        self.items.append(lambda tf, s: '<path d="%s" %s/>' % (
            rounded_path(pts, r, tf), self._paint(fill, stroke, sw, opacity, s)))

    def rect(self, x0, y0, x1, y1, fill, r=0.1, stroke="auto", sw=OUTLINE, opacity=1.0):
        self.poly(rect_pts(min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)), fill, r, stroke, sw, opacity)

    def holed(self, outer, holes, fill, r=0.12, hr=0.08, stroke="auto", sw=OUTLINE):
        """A polygon with polygon holes (even-odd), e.g. a cabin with see-through windows."""
        stroke, sw = self._stroke(fill, stroke, sw)
        self._ext(outer, sw / 2)

        def item(tf, s):
            d = rounded_path(outer, r, tf) + " " + " ".join(rounded_path(h, hr, tf) for h in holes)
            return '<path d="%s" fill-rule="evenodd" %s/>' % (d, self._paint(fill, stroke, sw, 1.0, s))
        self.items.append(item)

    def circle(self, cx, cy, r, fill, stroke="auto", sw=OUTLINE, opacity=1.0):
        stroke, sw = self._stroke(fill, stroke, sw)
        self._ext([(cx - r, cy - r), (cx + r, cy + r)], sw / 2)

        def item(tf, s):
            x, y = tf((cx, cy))
            return '<circle cx="%.1f" cy="%.1f" r="%.1f" %s/>' % (x, y, r * s, self._paint(fill, stroke, sw, opacity, s))
        self.items.append(item)

    def ellipse(self, cx, cy, rx, ry, fill, stroke="auto", sw=OUTLINE, opacity=1.0):
        stroke, sw = self._stroke(fill, stroke, sw)
        self._ext([(cx - rx, cy - ry), (cx + rx, cy + ry)], sw / 2)

        def item(tf, s):
            x, y = tf((cx, cy))
            return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" %s/>' % (
                x, y, rx * s, ry * s, self._paint(fill, stroke, sw, opacity, s))
        self.items.append(item)

    def line(self, pts, color, w, opacity=1.0):
        self._ext(pts, w / 2)
        pts = list(pts)

        def item(tf, s):
            d = " ".join(("M" if i == 0 else "L") + "%.1f %.1f" % tf(p) for i, p in enumerate(pts))
            op = ' opacity="%.2f"' % opacity if opacity < 1 else ""
            return ('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
                    'stroke-linejoin="round"%s/>' % (d, color, w * s, op))
        self.items.append(item)

    def path(self, d_fn, pts_for_bounds, fill, stroke="auto", sw=OUTLINE, opacity=1.0, evenodd=False):
        """Raw path: d_fn(tf, scale) returns path data in pixels; pts_for_bounds extend the box."""
        stroke, sw = self._stroke(fill, stroke, sw)
        self._ext(pts_for_bounds, sw / 2)
        fr = ' fill-rule="evenodd"' if evenodd else ""
        self.items.append(lambda tf, s: '<path d="%s"%s %s/>' % (d_fn(tf, s), fr, self._paint(fill, stroke, sw, opacity, s)))

    def arch(self, cx, cy, r, bottom, fill, opacity=1.0):
        """A wheel arch: the upper half of a circle at (cx, cy) extended down to y = bottom."""
        def d(tf, s):
            x0, yb = tf((cx - r, bottom))
            x1, _ = tf((cx + r, bottom))
            _, yc = tf((cx, cy))
            return "M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f L%.1f %.1f Z" % (
                x0, yb, x0, yc, r * s, r * s, x1, yc, x1, yb)
        self.path(d, [(cx - r, bottom), (cx + r, cy + r)], fill, stroke=None, sw=0, opacity=opacity)

    def star(self, cx, cy, r, fill, points=5, inner=0.5, rot=90, rr=0.03, stroke="auto", sw=DETAIL):
        pts = []
        for i in range(points * 2):
            a = math.radians(rot + i * 180.0 / points)
            rad = r if i % 2 == 0 else r * inner
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
        self.poly(pts, fill, rr, stroke, sw)

    def merge(self, other, dx=0.0, dy=0.0):
        """Draws another sprite's shapes into this one (same frame, shifted)."""
        for f in other.defs:
            self.defs.append(lambda tf, s, f=f: f(lambda p: tf((p[0] + dx, p[1] + dy)), s))
        for f in other.items:
            self.items.append(lambda tf, s, f=f: f(lambda p: tf((p[0] + dx, p[1] + dy)), s))
        b = other.box
        if b[0] < math.inf:
            self._ext([(b[0] + dx, b[1] + dy), (b[2] + dx, b[3] + dy)])

    # --- output --------------------------------------------------------------------------------
    def bounds(self, margin=0.04):
        b = self.box
        return (b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin)

    def svg(self, box=None, margin=0.04):
        """SVG text; box = (x0, y0, x1, y1) in world units (default: the shapes' bounds)."""
        x0, y0, x1, y1 = box or self.bounds(margin)
        s = self.ppu
        tf = lambda p: ((p[0] - x0) * s, (y1 - p[1]) * s)
        w, h = max(1, round((x1 - x0) * s)), max(1, round((y1 - y0) * s))
        defs = "".join(d(tf, s) for d in self.defs)
        body = "\n".join(i(tf, s) for i in self.items)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '%s%s\n</svg>\n' % (w, h, w, h, "<defs>%s</defs>\n" % defs if defs else "", body))

    def save(self, path, box=None, margin=0.04):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        b = box or self.bounds(margin)
        # Whole pixels: the box grows to a pixel multiple so sizes in data match the file.
        w = math.ceil((b[2] - b[0]) * self.ppu) / self.ppu
        h = math.ceil((b[3] - b[1]) * self.ppu) / self.ppu
        b = (b[0], b[1], b[0] + w, b[1] + h)
        with open(path, "w") as f:
            f.write(self.svg(b))
        return b
