#!/usr/bin/env python3
"""Draws the pictures of the Res folder: the toolbar and menu picture strips, the Go button, the
pictures of the two auto-hide strips and the backgrounds of the top bar and the tab area.

Every file is a Windows bitmap (BITMAPINFOHEADER, 24 bits per pixel, bottom-up), so that strips
a user brings from Windows can replace them. A strip is one row of cells; cell i belongs to the
i-th command of its list below. Magenta RGB(255,0,255) is the transparent colour of every strip.
Menu cells are 16 x 15 pixels; toolbar cells (and the Go button) 16 x 16, the height that tells
the program the button size, with the picture in the top 15 rows.

The pictures are drawn from shapes given by their signed distance (negative inside), which gives
hand-tuned antialiasing on slanted and round edges and crisp edges on whole pixels. Each shape
is painted with a 1-pixel dark outline of its own hue and a flat fill with a slight shine.

Usage: make_res_strips.py OUTPUT_FOLDER. Standard library only; the output is the same byte for
byte on every run.
"""

import math
import os
import struct
import sys

from picture_kit import blend_pixel, clamp01, coverage, vertical

MAGENTA = (255, 0, 255)
# Edge pixels are mixed with a light menu colour; pixels mostly uncovered become transparent.
EDGE_BACKGROUND = (240, 240, 240)
TRANSPARENT_BELOW = 0.45

MENU_CELL = (16, 15)
TOOLBAR_CELL = (16, 16)

# --- colours: (shine, body, outline) per hue --------------------------------------------------

BLUE = ((128, 184, 240), (58, 128, 212), (24, 70, 138))
SKY = ((214, 234, 252), (170, 208, 244), (52, 100, 160))
GREEN = ((140, 212, 120), (64, 164, 64), (26, 96, 30))
RED = ((246, 120, 110), (222, 52, 44), (140, 22, 18))
YELLOW = ((255, 236, 130), (250, 198, 40), (166, 112, 0))
ORANGE = ((255, 184, 96), (240, 128, 20), (150, 70, 0))
BROWN = ((212, 162, 108), (170, 114, 62), (98, 62, 28))
GREY = ((212, 218, 226), (160, 168, 180), (78, 86, 98))
PAPER = ((255, 255, 255), (244, 246, 250), (100, 108, 122))
PURPLE = ((184, 150, 236), (128, 88, 200), (66, 36, 122))
TEAL = ((120, 214, 214), (20, 160, 168), (0, 88, 96))
DARK = ((110, 118, 130), (70, 76, 88), (36, 40, 48))

INK = (52, 58, 70)
TEXT_LINE = (168, 180, 198)
WHITE = (255, 255, 255)
HIGHLIGHT = (255, 226, 60)


# --- shapes ------------------------------------------------------------------------------------


class Shape:
    """A region given by its signed distance function and a bounding box (x0, y0, x1, y1)."""

    __slots__ = ("dist", "box")

    def __init__(self, dist, box):
        self.dist = dist
        self.box = box

    def __or__(self, other):
        a, b = self.dist, other.dist
        box = (min(self.box[0], other.box[0]), min(self.box[1], other.box[1]),
               max(self.box[2], other.box[2]), max(self.box[3], other.box[3]))
        return Shape(lambda x, y: min(a(x, y), b(x, y)), box)

    def __and__(self, other):
        a, b = self.dist, other.dist
        box = (max(self.box[0], other.box[0]), max(self.box[1], other.box[1]),
               min(self.box[2], other.box[2]), min(self.box[3], other.box[3]))
        return Shape(lambda x, y: max(a(x, y), b(x, y)), box)

    def __sub__(self, other):
        a, b = self.dist, other.dist
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.box)

    def grown(self, by):
        a = self.dist
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: a(x, y) - by, (x0 - by, y0 - by, x1 + by, y1 + by))


def rect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def dist(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return Shape(dist, (x0, y0, x1, y1))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    def dist(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        f = u * u + v * v - 1.0
        g = 2.0 * math.hypot(u / rx, v / ry)
        return f / g if g > 1e-9 else -min(rx, ry)

    return Shape(dist, (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r, width):
    """A circular band whose outer radius is r."""
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - (r - width / 2)) - width / 2,
                 (cx - r, cy - r, cx + r, cy + r))


def segment_distance(x, y, x0, y0, x1, y1):
    ex, ey = x1 - x0, y1 - y0
    length2 = ex * ex + ey * ey
    t = clamp01(((x - x0) * ex + (y - y0) * ey) / length2) if length2 else 0.0
    return math.hypot(x - x0 - ex * t, y - y0 - ey * t)


def line(x0, y0, x1, y1, width):
    """A stroke with round ends."""
    h = width / 2
    return Shape(lambda x, y: segment_distance(x, y, x0, y0, x1, y1) - h,
                 (min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h))


def polygon(points):
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)

    def dist(x, y):
        best = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            ex, ey = pts[j][0] - xi, pts[j][1] - yi
            wx, wy = x - xi, y - yi
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            below, above_next, left = y >= yi, y < pts[j][1], ex * wy > ey * wx
            if (below and above_next and left) or (not below and not above_next and not left):
                sign = -sign
            j = i
        return sign * math.sqrt(best)

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(dist, (min(xs), min(ys), max(xs), max(ys)))


def bar(x0, y0, x1, y1, width):
    """A stroke with square ends, flush with its end points."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def polar(cx, cy, r, degrees):
    """The point at the angle, counted clockwise from twelve o'clock."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def arc(cx, cy, r, width, start, end):
    """A band along the circle of radius r from angle start clockwise to end, square ends."""
    span = (end - start) % 360 or 360
    inner, outer = r - width / 2, r + width / 2
    ends = [(polar(cx, cy, inner, a), polar(cx, cy, outer, a)) for a in (start, end)]

    def dist(x, y):
        angle = math.degrees(math.atan2(x - cx, cy - y)) % 360
        radial = abs(math.hypot(x - cx, y - cy) - r) - width / 2
        if (angle - start) % 360 <= span:
            return radial
        return max(radial, min(segment_distance(x, y, *a, *b) for a, b in ends))

    return Shape(dist, (cx - outer, cy - outer, cx + outer, cy + outer))


def arrow(tip, direction, length, head_length, head_half, shaft_half):
    """A straight arrow as one polygon; direction is a vector along which it points."""
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    nx, ny = -dy, dx
    tx, ty = tip
    hx, hy = tx - dx * head_length, ty - dy * head_length
    ex, ey = tx - dx * length, ty - dy * length
    return polygon([
        (tx, ty),
        (hx + nx * head_half, hy + ny * head_half),
        (hx + nx * shaft_half, hy + ny * shaft_half),
        (ex + nx * shaft_half, ey + ny * shaft_half),
        (ex - nx * shaft_half, ey - ny * shaft_half),
        (hx - nx * shaft_half, hy - ny * shaft_half),
        (hx - nx * head_half, hy - ny * head_half),
    ])


def arc_arrow(cx, cy, r, width, start, end, head_half, head_length):
    """A band along a circle, clockwise from start to end, with an arrow head at the end."""
    band = arc(cx, cy, r, width, start, end)
    a = math.radians(end)
    tangent = (math.cos(a), math.sin(a))
    inner, outer = polar(cx, cy, r - head_half, end), polar(cx, cy, r + head_half, end)
    mx, my = polar(cx, cy, r, end)
    tip = (mx + tangent[0] * head_length, my + tangent[1] * head_length)
    return band | polygon([inner, outer, tip])


def arc_arrow_ccw(cx, cy, r, width, start, end, head_half, head_length):
    """As arc_arrow, but anticlockwise from start to end."""
    band = arc(cx, cy, r, width, end, start)
    a = math.radians(end)
    tangent = (-math.cos(a), -math.sin(a))
    inner, outer = polar(cx, cy, r - head_half, end), polar(cx, cy, r + head_half, end)
    mx, my = polar(cx, cy, r, end)
    tip = (mx + tangent[0] * head_length, my + tangent[1] * head_length)
    return band | polygon([inner, outer, tip])


def star_shape(cx, cy, outer, inner):
    return polygon([polar(cx, cy, outer if i % 2 == 0 else inner, i * 36) for i in range(10)])


def pixel_shape(rows, x0, y0, mark="#"):
    """Whole pixels marked in rows of text, as a shape (for hand-drawn glyphs)."""
    cells = {(x0 + i, y0 + j)
             for j, row in enumerate(rows) for i, ch in enumerate(row) if ch == mark}

    def dist(x, y):
        fx, fy = math.floor(x), math.floor(y)
        if (fx, fy) in cells:
            return -0.5
        best = 3.0
        for cx_, cy_ in cells:
            if abs(cx_ - fx) <= 2 and abs(cy_ - fy) <= 2:
                qx = max(cx_ - x, 0.0, x - cx_ - 1)
                qy = max(cy_ - y, 0.0, y - cy_ - 1)
                best = min(best, math.hypot(qx, qy))
        return best

    width = max(len(r) for r in rows)
    return Shape(dist, (x0, y0, x0 + width, y0 + len(rows)))


# --- canvas ------------------------------------------------------------------------------------


def shade(hue, box):
    """The usual fill of a hue over a box: shine at the top, body below."""
    return vertical(hue[0], hue[1], box[1] + 0.5, box[3] - 0.5)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        blend_pixel(self.pixels, x, y, colour, alpha)

    def area(self, shape, margin):
        x0, y0, x1, y1 = shape.box
        xs = range(max(0, math.floor(x0 - margin)), min(self.width, math.ceil(x1 + margin)))
        ys = range(max(0, math.floor(y0 - margin)), min(self.height, math.ceil(y1 + margin)))
        return xs, ys

    def fill(self, shape, colour):
        xs, ys = self.area(shape, 1)
        for y in ys:
            for x in xs:
                a = coverage(shape.dist(x + 0.5, y + 0.5))
                if a > 0.0:
                    self.blend(x, y, colour(x + 0.5, y + 0.5) if callable(colour) else colour, a)

    def paint(self, shape, hue, halo=False, fill=None):
        """Fills the shape with its hue inside a 1-pixel outline: inside its edge, or around it
        when halo is set (for strokes too thin to hold an outline of their own)."""
        body = fill if fill is not None else shade(hue, shape.box)
        grow = 1.0 if halo else 0.0
        xs, ys = self.area(shape, 1 + grow)
        for y in ys:
            for x in xs:
                d = shape.dist(x + 0.5, y + 0.5)
                outer = coverage(d - grow)
                if outer <= 0.0:
                    continue
                self.blend(x, y, hue[2], outer)
                inner = coverage(d + 1.0 - grow)
                if inner > 0.0:
                    self.blend(x, y, body(x + 0.5, y + 0.5) if callable(body) else body, inner)

    def separate(self, shape, by=1.0):
        """Lightens what is already drawn around a shape, so that a badge painted on top of a
        picture stands apart from it; bare pixels stay bare."""
        xs, ys = self.area(shape, by + 1)
        for y in ys:
            for x in xs:
                a = coverage(shape.dist(x + 0.5, y + 0.5) - by)
                r, g, b, alpha = self.pixels[y][x]
                if a > 0.0 and alpha > 0.0:
                    self.pixels[y][x] = (r + (255 - r) * a, g + (255 - g) * a, b + (255 - b) * a,
                                         alpha)

    def pixel_art(self, rows, x0, y0, colours):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in colours and 0 <= x0 + i < self.width and 0 <= y0 + j < self.height:
                    self.blend(x0 + i, y0 + j, colours[ch], 1.0)

    def rgb_rows(self, background=None):
        """Rows of (r, g, b): magenta where nothing was drawn, or the given background."""
        rows = []
        for row in self.pixels:
            out = []
            for r, g, b, a in row:
                if background is not None:
                    out.append(tuple(int(round(c * a + e * (1.0 - a)))
                                     for c, e in zip((r, g, b), background)))
                elif a < TRANSPARENT_BELOW:
                    out.append(MAGENTA)
                else:
                    pixel = tuple(int(round(c * a + e * (1.0 - a)))
                                  for c, e in zip((r, g, b), EDGE_BACKGROUND))
                    out.append((254, 0, 255) if pixel == MAGENTA else pixel)
            rows.append(out)
        return rows


# --- lettering ---------------------------------------------------------------------------------

# Capitals and digits three pixels wide and five high.
SMALL_FONT = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", ".#."],
    "L": ["#..", "#..", "#..", "#..", "###"], "M": ["#.#", "###", "###", "#.#", "#.#"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"], "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "P": ["##.", "#.#", "##.", "#..", "#.."], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"], "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"], "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "##."],
    "!": ["#", "#", "#", ".", "#"], ".": [".", ".", ".", ".", "#"],
}

# Letters seven pixels high (x-height five) for the labels of the auto-hide strips.
LABEL_FONT = {
    "F": ["####", "#...", "#...", "###.", "#...", "#...", "#..."],
    "D": ["###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."],
    "a": ["....", "....", ".##.", "...#", ".###", "#..#", ".###"],
    "c": ["...", "...", ".##", "#..", "#..", "#..", ".##"],
    "e": ["....", "....", ".##.", "#..#", "####", "#...", ".###"],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "m": [".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "n": ["....", "....", "###.", "#..#", "#..#", "#..#", "#..#"],
    "o": ["....", "....", ".##.", "#..#", "#..#", "#..#", ".##."],
    "r": ["...", "...", "#.#", "##.", "#..", "#..", "#.."],
    "t": ["...", ".#.", "###", ".#.", ".#.", ".#.", "..#"],
    "u": ["....", "....", "#..#", "#..#", "#..#", "#..#", ".###"],
    "v": [".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
}


def text_rows(text, font):
    """The text set in the font as rows of "#" and ".", one pixel between letters."""
    height = len(next(iter(font.values())))
    rows = [""] * height
    for i, ch in enumerate(text):
        glyph = font[ch]
        for y in range(height):
            rows[y] += ("." if i else "") + glyph[y]
    return rows


def lettering(c, text, x, y, colour, halo=None, font=SMALL_FONT):
    rows = text_rows(text, font)
    if halo is not None:
        around = set()
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    around.update((x + i + dx, y + j + dy)
                                  for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        for px, py in sorted(around):
            if 0 <= px < c.width and 0 <= py < c.height:
                c.blend(px, py, halo, 1.0)
    c.pixel_art(rows, x, y, {"#": colour})


def text_width(text, font=SMALL_FONT):
    return len(text_rows(text, font)[0])


# --- motifs ------------------------------------------------------------------------------------


def band(shape, width=1.0):
    """The line of the given width along the edge of a shape."""
    d = shape.dist
    return Shape(lambda x, y: abs(d(x, y)) - width / 2, shape.grown(width / 2).box)


def page(c, x0, y0, x1, y1, fold=4, lines=(), hue=PAPER):
    c.paint(polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]), hue,
            fill=vertical(WHITE, hue[1], y0, y1))
    c.paint(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), hue,
            fill=GREY[0])
    for ly in lines:
        c.fill(rect(x0 + 2, ly, (x1 - 2) if ly >= y0 + fold else (x1 - fold - 1), ly + 1),
               TEXT_LINE)


def window(c, x0, y0, x1, y1, title=BLUE, body=WHITE, title_height=2):
    c.paint(rect(x0, y0, x1, y1), (body, body, title[2]))
    c.fill(rect(x0 + 1, y0 + 1, x1 - 1, y0 + 1 + title_height),
           vertical(title[0], title[1], y0 + 1, y0 + title_height))


def folder(c, x0, y0, x1, y1, opened=False):
    c.paint(rect(x0, y0, x0 + 6, y0 + 4, 1.0) | rect(x0, y0 + 2, x1, y1), YELLOW, fill=YELLOW[1])
    if opened:
        c.paint(polygon([(x0 + 3, y0 + 5), (x1 + 1, y0 + 5), (x1 - 1, y1), (x0, y1)]), YELLOW)
    else:
        c.paint(rect(x0, y0 + 4, x1, y1), YELLOW)


def globe(c, cx, cy, r):
    c.paint(circle(cx, cy, r), BLUE)
    grid = (196, 226, 252)
    inside = circle(cx, cy, r - 1.2)
    c.fill(rect(cx - r, cy - 0.5, cx + r, cy + 0.5) & inside, grid)
    c.fill(band(ellipse(cx, cy, r * 0.45, r - 0.5), 0.9) & inside, grid)
    c.fill(band(ellipse(cx, cy, r - 0.6, r * 0.42), 0.0) & inside, grid)  # a hairline


def star(c, cx, cy, r, hue=YELLOW):
    c.paint(star_shape(cx, cy, r, r * 0.5), hue)


def magnifier(c, cx, cy, r, handle=4.0):
    k = r * 0.68
    grip = line(cx + k, cy + k, cx + k + handle, cy + k + handle, 3.0)
    c.separate(grip | circle(cx, cy, r))
    c.paint(grip, DARK)
    c.paint(circle(cx, cy, r), DARK, fill=GREY[1])
    c.fill(circle(cx, cy, r - 1.6), vertical((236, 246, 255), (168, 206, 242), cy - r, cy + r))
    c.fill(arc(cx, cy, r - 3.0, 1.0, 290, 350), WHITE)


def padlock(c, x0, y0, x1, y1, hue=YELLOW):
    """A closed padlock in the box; the body takes the lower 55 %."""
    cx = (x0 + x1) / 2
    body_top = y0 + round((y1 - y0) * 0.45)
    r = (x1 - x0) * 0.3
    w = max(1.8, (x1 - x0) * 0.2)
    top = y0 + r + w / 2
    shackle = (arc(cx, top, r, w, 270, 90) | rect(cx - r - w / 2, top, cx - r + w / 2, body_top + 1)
               | rect(cx + r - w / 2, top, cx + r + w / 2, body_top + 1))
    c.separate(shackle | rect(x0, body_top, x1, y1))
    c.paint(shackle, GREY)
    c.paint(rect(x0, body_top, x1, y1, 1.0), hue)
    kx, ky = math.floor(cx), body_top + (y1 - body_top) // 2 - 1
    c.fill(rect(kx, ky, kx + 1, ky + 2), hue[2])


def clock(c, cx, cy, r, hue=BLUE):
    c.separate(circle(cx, cy, r))
    c.paint(circle(cx, cy, r), hue, fill=hue[1])
    c.fill(circle(cx, cy, r - 1.5), vertical(WHITE, (226, 234, 244), cy - r, cy + r))
    c.fill(line(cx, cy, cx, cy - r * 0.62, 1.3), INK)
    c.fill(line(cx, cy, cx + r * 0.5, cy + r * 0.08, 1.3), INK)


def gear(c, cx, cy, r, teeth=8, hue=GREY, hole=None):
    shape = circle(cx, cy, r - 1.6)
    for i in range(teeth):
        a = i * 360 / teeth + 180 / teeth
        shape = shape | bar(*polar(cx, cy, r - 2.5, a), *polar(cx, cy, r, a), r * 0.42)
    c.separate(shape)
    c.paint(shape - circle(cx, cy, hole if hole is not None else r * 0.32), hue)


def reload_arrow(c, cx, cy, r, hue=GREEN, width=2.6):
    c.paint(arc_arrow(cx, cy, r, width, 70, 330, width * 1.25, width * 1.15), hue)


def plus_badge(c, cx, cy, hue=GREEN):
    shape = (rect(cx - 1.5, cy - 3.5, cx + 1.5, cy + 3.5)
             | rect(cx - 3.5, cy - 1.5, cx + 3.5, cy + 1.5))
    c.separate(shape)
    c.paint(shape, hue)


def cross_badge(c, x0, y0, big=True, hue=RED):
    """A bold red cross drawn on whole pixels, 7 (or 5) pixels square from (x0, y0)."""
    rows = (["##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"] if big
            else ["#...#", "##.##", ".###.", "##.##", "#...#"])
    c.separate(pixel_shape(rows, x0, y0))
    c.pixel_art(rows, x0, y0, {"#": hue[1]})


def prohibited_badge(c, cx, cy, r, hue=RED):
    """The round no-entry sign: a red ring with a slash on white."""
    c.separate(circle(cx, cy, r))
    c.fill(circle(cx, cy, r), WHITE)
    slash = line(*polar(cx, cy, r - 1.2, 315), *polar(cx, cy, r - 1.2, 135), 1.9)
    sign = ring(cx, cy, r, 1.9) | slash
    c.fill(sign, hue[1])


def small_arrow(c, tip, direction, hue=GREEN, length=6.0):
    shape = arrow(tip, direction, length, length * 0.55, length * 0.55, length * 0.22)
    c.separate(shape)
    c.paint(shape, hue)


# --- pictures, one per command; each fits 16 x 15 pixels ---------------------------------------

PICTURES = {}


def picture(name):
    def register(draw):
        PICTURES[name] = draw
        return draw

    return register


@picture("new")
def _(c):
    page(c, 2, 0, 13, 15, lines=(6, 8, 10))
    plus_badge(c, 12.5, 11.5)


@picture("new_blank")
def _(c):
    page(c, 1, 0, 13, 15)
    sparkle = polygon([(11.5, 4.5), (12.6, 8.4), (16, 9.5), (12.6, 10.6), (11.5, 14.5),
                       (10.4, 10.6),
                       (7, 9.5), (10.4, 8.4)])
    c.separate(sparkle)
    c.paint(sparkle, YELLOW)


@picture("new_this")
def _(c):
    page(c, 1, 0, 10, 11, fold=3, hue=PAPER)
    page(c, 5, 3, 15, 15, fold=3, lines=(8, 10, 12))
    plus_badge(c, 4.5, 11.5)


@picture("new_home")
def _(c):
    page(c, 1, 0, 11, 14, fold=3, lines=(5, 7))
    house(c, 5, 6, 16, 15)


@picture("new_clipboard")
def _(c):
    page(c, 1, 0, 11, 14, fold=3, lines=(5, 7))
    clipboard(c, 7, 5, 15, 15)


def house(c, x0, y0, x1, y1):
    w = x1 - x0
    cx = (x0 + x1) / 2
    roof_bottom = y0 + w * 0.45
    c.paint(rect(x0 + 1.5 if w < 12 else x0 + 2, roof_bottom - 1, x1 - (1.5 if w < 12 else 2), y1),
            PAPER, fill=vertical(WHITE, (236, 228, 214), roof_bottom, y1))
    c.paint(polygon([(cx, y0), (x1, roof_bottom), (x0, roof_bottom)]), RED)
    door = w * 0.13
    c.paint(rect(math.floor(cx - door), y1 - w * 0.4, math.ceil(cx + door), y1), BROWN)


def clipboard(c, x0, y0, x1, y1):
    cx = (x0 + x1) / 2
    c.paint(rect(x0, y0 + 1, x1, y1, 1.0), BROWN)
    c.paint(rect(x0 + 2, y0 + 3, x1 - 2, y1 - 1), PAPER)
    for ly in range(y0 + 5, y1 - 2, 2):
        c.fill(rect(x0 + 3, ly, x1 - 3, ly + 1), TEXT_LINE)
    half = max(2, (x1 - x0) // 4)
    c.paint(rect(math.floor(cx) - half, y0, math.ceil(cx) + half, y0 + 3, 0.8), GREY)


@picture("home")
def _(c):
    house(c, 0, 0, 16, 15)


@picture("save_as")
def _(c):
    disk(c, 0, 0, 13, 13)
    pencil(c, 15.5, 5.5, 8.5, 12.5)


def disk(c, x0, y0, x1, y1, hue=BLUE):
    c.paint(polygon([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)]), hue)
    w = x1 - x0
    c.paint(rect(x0 + 3, y0, x1 - 3, y0 + round(w * 0.35)), GREY, fill=GREY[0])
    c.fill(rect(x1 - 5, y0 + 1, x1 - 4, y0 + round(w * 0.35) - 1), GREY[2])
    c.paint(rect(x0 + 2, y1 - round(w * 0.42), x1 - 2, y1), PAPER)


def pencil(c, x0, y0, x1, y1):
    """A pencil from its blunt end (x0, y0) to its point (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy * 1.6, ux * 1.6
    sx, sy = x1 - ux * 3, y1 - uy * 3
    c.paint(polygon([(x0 + px, y0 + py), (sx + px, sy + py), (sx - px, sy - py),
                     (x0 - px, y0 - py)]),
            ORANGE)
    c.paint(polygon([(sx + px, sy + py), (x1, y1), (sx - px, sy - py)]), BROWN,
            fill=(244, 214, 170))
    c.fill(line(x1 - ux * 0.9, y1 - uy * 0.9, x1 - ux * 0.2, y1 - uy * 0.2, 1.1), INK)
    c.paint(polygon([(x0 + px, y0 + py), (x0 + ux * 2 + px, y0 + uy * 2 + py),
                     (x0 + ux * 2 - px, y0 + uy * 2 - py), (x0 - px, y0 - py)]), RED)


@picture("open")
def _(c):
    folder(c, 0, 2, 14, 14, opened=True)


@picture("goto")
def _(c):
    globe(c, 6.5, 6.5, 6.5)
    small_arrow(c, (16, 11.5), (1, 0), length=8)


@picture("print")
def _(c):
    printer(c, 0, 0, 16, 15)


def printer(c, x0, y0, x1, y1):
    c.paint(rect(x0 + 3, y0, x1 - 3, y0 + 7), PAPER)
    c.paint(rect(x0, y0 + 5, x1, y1 - 3, 1.5), GREY)
    c.fill(rect(x1 - 4, y0 + 7, x1 - 2, y0 + 8), GREEN[1])
    c.paint(rect(x0 + 3, y1 - 5, x1 - 3, y1), PAPER)
    c.fill(rect(x0 + 5, y1 - 3, x1 - 5, y1 - 2), TEXT_LINE)


@picture("print_preview")
def _(c):
    c.paint(rect(3, 0, 10, 5), PAPER)
    c.paint(rect(0, 3, 13, 10, 1.0), GREY)
    c.paint(rect(3, 8, 10, 13), PAPER)
    magnifier(c, 10.5, 8.5, 3.8, handle=2.6)


@picture("page_setup")
def _(c):
    page(c, 2, 0, 14, 15, fold=4)
    c.fill(rect(4, 5, 12, 6) | rect(4, 12, 12, 13), (96, 150, 220))
    c.fill(rect(4, 6, 5, 12) | rect(11, 6, 12, 12), (96, 150, 220))
    c.fill(rect(6, 7, 10, 8) | rect(6, 9, 10, 10), TEXT_LINE)


@picture("cut")
def _(c):
    blades = line(4.5, 0.5, 10.2, 9.2, 1.6) | line(11.5, 0.5, 5.8, 9.2, 1.6)
    c.paint(blades, GREY, halo=True, fill=GREY[0])
    c.fill(circle(8, 6.6, 0.8), GREY[2])
    for hx in (4.0, 12.0):
        c.fill(ring(hx, 11.5, 3.4, 1.7), RED[1])
        c.fill(band(circle(hx, 11.5, 3.4), 0.6), RED[2])


@picture("copy")
def _(c):
    page(c, 0, 0, 10, 11, fold=3, lines=(4, 6, 8))
    page(c, 5, 4, 15, 15, fold=3, lines=(8, 10, 12))


@picture("copy_text")
def _(c):
    page(c, 0, 0, 10, 11, fold=3, lines=(4, 6, 8))
    page(c, 5, 4, 15, 15, fold=3)
    c.pixel_art(["#####", "#.#.#", "..#..", "..#..", "..#..", ".###."], 8, 8, {"#": BLUE[2]})


@picture("paste")
def _(c):
    clipboard(c, 1, 0, 15, 15)


@picture("page_edit")
def _(c):
    page(c, 0, 0, 12, 15, lines=(6, 8, 10, 12))
    pencil(c, 15.5, 1.5, 7.5, 12.5)


@picture("select_all")
def _(c):
    c.fill(rect(1, 1, 15, 14), (200, 222, 248))
    for x in range(1, 15):
        if x % 2 == 0:
            c.fill(rect(x, 1, x + 1, 2) | rect(x, 13, x + 1, 14), BLUE[2])
    for y in range(1, 14):
        if y % 2 == 0:
            c.fill(rect(1, y, 2, y + 1) | rect(14, y, 15, y + 1), BLUE[2])
    for ly, x1 in ((4, 12), (7, 11), (10, 12)):
        c.fill(rect(4, ly, x1, ly + 1), BLUE[1])


def code_mark(c, x0, y0, hue=PURPLE):
    """The "</>" sign, 16 pixels wide and 8 high, from (x0, y0)."""
    w = 1.6
    shape = (line(x0 + 4.5, y0 + 1, x0 + 1.2, y0 + 4, w)
             | line(x0 + 1.2, y0 + 4, x0 + 4.5, y0 + 7, w)
             | line(x0 + 11.5, y0 + 1, x0 + 14.8, y0 + 4, w)
             | line(x0 + 14.8, y0 + 4, x0 + 11.5, y0 + 7, w)
             | line(x0 + 9.3, y0 + 0.5, x0 + 6.7, y0 + 7.5, w))
    c.separate(shape.grown(0.6))
    c.fill(shape, hue[2])


@picture("source")
def _(c):
    page(c, 1, 0, 15, 15, lines=(2, 4, 13))
    code_mark(c, 0, 6)


@picture("selection_source")
def _(c):
    c.fill(rect(0, 0, 16, 15), (200, 222, 248))
    for x in range(0, 16, 2):
        c.fill(rect(x, 0, x + 1, 1) | rect(x + 1, 14, x + 2, 15), BLUE[2])
    for y in range(0, 15, 2):
        c.fill(rect(0, y, 1, y + 1) | rect(15, y + 1, 16, y + 2), BLUE[2])
    c.fill(rect(3, 3, 12, 4), BLUE[1])
    code_mark(c, 0, 6)


@picture("comment")
def _(c):
    bubble = rect(0, 0, 16, 11, 3.0) | polygon([(3, 9), (8, 9), (3, 14.5)])
    c.paint(bubble, (WHITE, (255, 246, 200), (150, 120, 20)))
    for x in (4, 7, 10):
        c.fill(rect(x, 5, x + 2, 7), (150, 120, 20))


@picture("back")
def _(c):
    round_button(c, -1)


@picture("forward")
def _(c):
    round_button(c, 1)


def stop_sign(c, cx, cy, r, hue=RED):
    k = r * 0.414
    shape = polygon([(cx - k, cy - r), (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy + k),
                     (cx + k, cy + r), (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy - k)])
    c.separate(shape)
    c.paint(shape, hue)
    s = r * 0.38
    c.fill(line(cx - s, cy - s, cx + s, cy + s, max(1.2, r * 0.3))
           | line(cx - s, cy + s, cx + s, cy - s, max(1.2, r * 0.3)), WHITE)


@picture("stop")
def _(c):
    stop_sign(c, 8, 7.5, 7.5)


@picture("stop_all")
def _(c):
    stacked_windows(c)
    stop_sign(c, 11, 10.5, 4.5)


@picture("reload")
def _(c):
    reload_arrow(c, 8, 7.5, 5.6)


@picture("reload_all")
def _(c):
    stacked_windows(c)
    reload_badge(c, 11.5, 10.5, r=3.6)


@picture("parent_dir")
def _(c):
    folder(c, 0, 3, 15, 15)
    small_arrow(c, (8.5, 4), (0, -1), length=10)


@picture("font_size")
def _(c):
    c.paint(polygon([(5, 0.5), (7.5, 0.5), (12.5, 14), (9.8, 14), (8.7, 10.6), (3.8, 10.6),
                     (2.7, 14),
                     (0, 14)]) - polygon([(6.25, 3.6), (7.9, 8.4), (4.6, 8.4)]), DARK)
    c.pixel_art([".#.", "#.#", "###", "#.#"], 13, 10, {"#": BLUE[2]})


@picture("favorites")
def _(c):
    star(c, 8, 8, 8)


@picture("web_search")
def _(c):
    globe(c, 6.5, 6.5, 6.5)
    magnifier(c, 10, 9.5, 3.6, handle=2.6)


@picture("search")
def _(c):
    magnifier(c, 6, 6, 5.5, handle=5)


@picture("nav_lock")
def _(c):
    padlock(c, 2, 0, 14, 15)


@picture("domain_lock")
def _(c):
    globe(c, 6.5, 6.5, 6.5)
    padlock(c, 8, 5, 16, 15)


@picture("auto_reload")
def _(c):
    c.paint(arc_arrow(8, 7.5, 6.3, 2.2, 70, 330, 2.8, 2.6), GREEN)
    clock(c, 8, 7.5, 3.6)


@picture("page_search")
def _(c):
    page(c, 0, 0, 12, 15, lines=(6, 8, 10, 12))
    magnifier(c, 9.5, 7.5, 4.3, handle=2.8)


@picture("popup_block")
def _(c):
    window(c, 0, 1, 12, 11)
    c.fill(rect(2, 6, 9, 7) | rect(2, 8, 7, 9), TEXT_LINE)
    prohibited_badge(c, 11.5, 10.5, 4.5)


@picture("settings")
def _(c):
    gear(c, 8, 7.5, 7.5, teeth=8)


@picture("inet_options")
def _(c):
    globe(c, 6.5, 6.5, 6.5)
    gear(c, 11, 10, 5, teeth=7, hole=1.4)


@picture("close")
def _(c):
    window(c, 0, 0, 14, 12)
    c.fill(rect(2, 5, 9, 6) | rect(2, 7, 7, 8) | rect(2, 9, 6, 10), TEXT_LINE)
    cross_badge(c, 8, 7)


def closed_tab(c, x0, x1):
    window(c, x0, 2, x1, 15, title=GREY, body=GREY[0])


def kept_tab(c, x0, x1):
    window(c, x0, 0, x1, 15)
    for ly in (6, 8, 10):
        c.fill(rect(x0 + 2, ly, x1 - 2, ly + 1), TEXT_LINE)


@picture("close_others")
def _(c):
    closed_tab(c, 0, 6)
    closed_tab(c, 10, 16)
    kept_tab(c, 5, 11)
    cross_badge(c, 0, 7, big=False)
    cross_badge(c, 11, 7, big=False)


@picture("close_left")
def _(c):
    closed_tab(c, 0, 9)
    kept_tab(c, 8, 16)
    cross_badge(c, 1, 6)


@picture("close_right")
def _(c):
    closed_tab(c, 7, 16)
    kept_tab(c, 0, 8)
    cross_badge(c, 8, 6)


@picture("close_all")
def _(c):
    window(c, 4, 0, 16, 9, title=GREY)
    window(c, 2, 2, 14, 11, title=GREY)
    window(c, 0, 4, 12, 14)
    cross_badge(c, 8, 7)


@picture("exit")
def _(c):
    c.paint(rect(2, 0, 11, 15), GREY, fill=(236, 236, 236))
    c.paint(polygon([(3, 1), (8, 2.5), (8, 15), (3, 14)]), BROWN)
    c.fill(rect(6, 8, 7, 9), YELLOW[1])
    small_arrow(c, (16, 7.5), (1, 0), length=8)


@picture("prev_window")
def _(c):
    window(c, 0, 0, 12, 9, title=GREY)
    window(c, 4, 2, 16, 11)
    small_arrow(c, (0.5, 11.5), (-1, 0), hue=BLUE, length=9)


@picture("next_window")
def _(c):
    window(c, 4, 0, 16, 9, title=GREY)
    window(c, 0, 2, 12, 11)
    small_arrow(c, (15.5, 11.5), (1, 0), hue=BLUE, length=9)


@picture("cascade")
def _(c):
    window(c, 0, 0, 10, 8)
    window(c, 3, 3, 13, 11)
    window(c, 6, 6, 16, 14)


@picture("tile_stacked")
def _(c):
    window(c, 0, 0, 16, 7)
    window(c, 0, 8, 16, 15)


@picture("tile_side")
def _(c):
    window(c, 0, 0, 8, 15)
    window(c, 8, 0, 16, 15)


@picture("favorite_window")
def _(c):
    window(c, 0, 0, 16, 15)
    c.fill(rect(1, 3, 7, 14), (255, 244, 196))
    c.fill(rect(7, 3, 8, 14), BLUE[2])
    c.fill(star_shape(4, 8, 2.8, 1.3), YELLOW[1])
    for ly in (5, 7, 9, 11):
        c.fill(rect(9, ly, 14, ly + 1), TEXT_LINE)


@picture("document_window")
def _(c):
    window(c, 0, 0, 16, 15)
    c.fill(rect(1, 3, 7, 14), (222, 236, 252))
    c.fill(rect(7, 3, 8, 14), BLUE[2])
    for ly in (5, 7, 9, 11):
        c.fill(rect(2, ly, 3, ly + 1), GREEN[1])
        c.fill(rect(4, ly, 6, ly + 1), BLUE[1])
        c.fill(rect(9, ly, 14, ly + 1), TEXT_LINE)


def sized_window(c, label, child):
    """A window with its size written under it: a tab window inside a frame, or the frame."""
    if child:
        c.paint(rect(0, 0, 16, 9), (WHITE, (236, 240, 246), GREY[2]))
        window(c, 3, 2, 13, 9)
    else:
        window(c, 0, 0, 16, 9)
    if label:
        lettering(c, label, (16 - text_width(label)) // 2, 10, INK)
    else:
        both_ways = (arrow((15.5, 12.5), (1, 0), 8, 3.5, 2.5, 0.8)
                     | arrow((0.5, 12.5), (-1, 0), 8, 3.5, 2.5, 0.8))
        c.paint(both_ways, BLUE)


@picture("child_1024")
def _(c):
    sized_window(c, "1024", True)


@picture("child_800")
def _(c):
    sized_window(c, "800", True)


@picture("child_custom")
def _(c):
    sized_window(c, None, True)


@picture("frame_1024")
def _(c):
    sized_window(c, "1024", False)


@picture("frame_800")
def _(c):
    sized_window(c, "800", False)


@picture("frame_custom")
def _(c):
    sized_window(c, None, False)


@picture("images")
def _(c):
    c.paint(rect(0, 1, 16, 14), GREY, fill=vertical((150, 204, 250), (212, 236, 252), 1, 14))
    c.fill(circle(11.5, 5, 2), YELLOW[1])
    c.fill(polygon([(1, 13), (5.5, 6.5), (9, 11), (11, 9), (15, 13)]), GREEN[1])


@picture("sound")
def _(c):
    c.paint(polygon([(0.5, 5), (3.5, 5), (7.5, 1), (7.5, 14), (3.5, 10), (0.5, 10)]), DARK)
    c.fill(arc(7, 7.5, 3.4, 1.3, 50, 130) | arc(7, 7.5, 6.2, 1.3, 45, 135), BLUE[1])


@picture("video")
def _(c):
    c.paint(rect(0, 1, 16, 14, 1.0), DARK, fill=DARK[1])
    for x in range(2, 15, 3):
        c.fill(rect(x, 2, x + 1.5, 3), WHITE)
        c.fill(rect(x, 12, x + 1.5, 13), WHITE)
    c.fill(rect(1, 4, 15, 11), vertical((120, 180, 240), (60, 110, 190), 4, 11))
    c.fill(polygon([(6, 4.8), (11, 7.5), (6, 10.2)]), WHITE)


@picture("script")
def _(c):
    c.paint(rect(1, 0, 15, 15, 1.5), YELLOW, fill=vertical(YELLOW[0], YELLOW[1], 0, 15))
    c.pixel_art(["..##...##..", ".##.....##.", ".##.....##.", "##.......##", ".##.....##.",
                 ".##.....##.", "..##...##.."], 2, 4, {"#": INK})
    c.fill(rect(6, 9, 7, 10) | rect(8, 9, 9, 10) | rect(10, 9, 11, 10), INK)


@picture("java")
def _(c):
    c.paint(ring(11.5, 10, 3.2, 1.6) - rect(8, 5, 11, 15), BROWN, halo=True, fill=WHITE)
    c.paint(rect(1, 6, 12, 15, 2.0) - rect(1, 5, 12, 7), BROWN, fill=WHITE)
    c.fill(rect(2, 7, 11, 8.5), (132, 84, 48))
    c.pixel_art(["#...#", ".#...#", ".#...#", "#...#", "#...#"], 4, 0, {"#": GREY[1]})


def puzzle_piece(c, x0, y0, hue=BLUE):
    shape = (rect(x0, y0 + 3, x0 + 9, y0 + 12) | circle(x0 + 4.5, y0 + 2.5, 2.2)
             | circle(x0 + 9.5, y0 + 7.5, 2.2))
    c.paint(shape - circle(x0, y0 + 7.5, 2.0), hue)


@picture("activex_run")
def _(c):
    puzzle_piece(c, 1, 0)
    c.paint(polygon([(9, 7), (16, 11), (9, 15)]), GREEN)


@picture("activex_download")
def _(c):
    puzzle_piece(c, 1, 0)
    small_arrow(c, (12, 15), (0, 1), length=8)


@picture("dialogs")
def _(c):
    window(c, 0, 0, 13, 11)
    c.paint(polygon([(4, 3.5), (7.5, 10), (0.5, 10)]), YELLOW)
    c.fill(rect(3.5, 5.5, 4.5, 8) | rect(3.5, 8.5, 4.5, 9.5), INK)
    prohibited_badge(c, 12, 11, 4)


@picture("no_cache")
def _(c):
    for y in (9, 5, 1):
        drum = (ellipse(6.5, y + 1.5, 6, 2) | rect(0.5, y + 1.5, 12.5, y + 3.5)
                | ellipse(6.5, y + 3.5, 6, 2))
        c.paint(drum, GREY)
    c.paint(ellipse(6.5, 2.5, 6, 2), GREY, fill=GREY[0])
    prohibited_badge(c, 12, 11, 4)


@picture("keyword_highlight")
def _(c):
    page(c, 0, 0, 12, 15, lines=(5, 11, 13))
    c.fill(rect(1, 7, 11, 10), HIGHLIGHT)
    c.fill(rect(2, 8, 9, 9), (120, 100, 0))
    body = bar(15.2, 1.2, 11, 6.6, 3.8)
    tip = polygon([(9.5, 4.8), (12.5, 8.1), (9, 10), (7.6, 9.6)])
    c.separate(body | tip)
    c.paint(tip, YELLOW, fill=(236, 180, 0))
    c.paint(body, YELLOW)
    c.fill(bar(15.2, 1.2, 14.2, 2.5, 3.0), GREY[1])


@picture("find_dialog")
def _(c):
    for cx in (4, 12):
        outer = -1 if cx == 4 else 1
        c.paint(rect(cx - 1 + 2 * min(outer, 0), 1, cx + 1 + 2 * max(outer, 0), 8, 1.0), DARK)
        c.paint(circle(cx, 10.5, 4), DARK, fill=DARK[1])
        c.fill(circle(cx, 10.5, 2.4), vertical((200, 226, 252), (100, 160, 226), 8, 13))
    c.paint(rect(6, 4, 10, 10), DARK)


@picture("fav_add")
def _(c):
    star(c, 7, 7.5, 7.5)
    plus_badge(c, 12.5, 11.5)


@picture("fav_organize")
def _(c):
    folder(c, 4, 4, 16, 15)
    c.separate(star_shape(6, 6, 6, 3))
    star(c, 6, 6, 6)


@picture("fav_reload")
def _(c):
    star(c, 7, 7.5, 7.5)
    reload_badge(c, 12, 11)


def reload_badge(c, cx, cy, r=3.0):
    shape = arc_arrow(cx, cy, r, 2.0, 70, 330, 2.4, 2.0)
    c.separate(circle(cx, cy, r + 1.0))
    c.paint(shape, GREEN)


@picture("history")
def _(c):
    clock(c, 8, 7.5, 7.5, hue=BROWN)
    c.fill(arc(8, 7.5, 5.2, 1.0, 200, 250), BROWN[0])


@picture("history_reload")
def _(c):
    clock(c, 7, 7, 7, hue=BROWN)
    reload_badge(c, 12, 11)


@picture("open_all")
def _(c):
    folder(c, 0, 4, 13, 15, opened=True)
    c.paint(arrow((15.5, 0.5), (1, -1), 8, 4.2, 3.2, 1.2), GREEN)


def tile(c, hue, rows, x0=None, y0=None, colour=WHITE):
    """A rounded tile with a hand-drawn letter on it, standing for a named site."""
    c.paint(rect(1, 0, 15, 15, 3.0), hue)
    height, width = len(rows), max(len(r) for r in rows)
    c.pixel_art(rows, x0 if x0 is not None else (16 - width) // 2,
                y0 if y0 is not None else (15 - height) // 2 + 1, {"#": colour})


@picture("yahoo")
def _(c):
    tile(c, PURPLE, ["##..##.#", "##..##.#", ".####..#", "..##...#", "..##....", "..##...#",
                     "..##...#"], x0=3)


@picture("google")
def _(c):
    tile(c, BLUE, [".####.", "##..##", "##....", "##.###", "##..##", "##..##", ".####."])


@picture("infoseek")
def _(c):
    tile(c, TEAL, ["##", "..", "##", "##", "##", "##", "##", "##"])


@picture("lycos")
def _(c):
    tile(c, ORANGE, ["##....", "##....", "##....", "##....", "##....", "######", "######"])


@picture("goo")
def _(c):
    tile(c, GREEN, [".#####", "##..##", "##..##", ".#####", "....##", "##..##", ".####."], y0=4)


@picture("excite")
def _(c):
    tile(c, RED, [".####.", "##..##", "######", "##....", ".####."])


@picture("dictionary")
def _(c):
    c.paint(rect(1, 0, 14, 15, 1.0), (BLUE[1], BLUE[1], BLUE[2]))
    c.fill(rect(12, 1, 13, 14), (236, 236, 230))
    c.fill(rect(2, 1, 3, 14), BLUE[2])
    c.pixel_art([".###.", "#...#", "#...#", "#####", "#...#", "#...#"], 5, 4, {"#": WHITE})


@picture("translate")
def _(c):
    c.paint(rect(0, 0, 10, 9, 2.0) | polygon([(2, 7), (5, 7), (2, 11)]), BLUE)
    c.pixel_art([".#.", "#.#", "###", "#.#", "#.#"], 4, 2, {"#": WHITE})
    c.paint(rect(6, 5, 16, 13, 2.0) | polygon([(11, 11), (14, 11), (14, 15)]), ORANGE)
    c.pixel_art(["..#..", "#####", "..#..", ".###.", "#.#.#", ".#.#."], 8, 6, {"#": WHITE})


@picture("soft_search")
def _(c):
    c.paint(circle(6.5, 6.5, 6.5) - circle(6.5, 6.5, 1.4), GREY,
            fill=vertical((240, 240, 250), (190, 200, 220), 0, 13))
    c.fill(arc(6.5, 6.5, 4.3, 1.2, 280, 350), (255, 200, 240))
    c.fill(arc(6.5, 6.5, 4.3, 1.2, 100, 170), (190, 240, 255))
    magnifier(c, 10.5, 9.5, 3.4, handle=2.6)


@picture("map")
def _(c):
    c.paint(polygon([(0, 2), (5, 0.5), (10, 2), (15.5, 0.5), (15.5, 13), (10, 14.5), (5, 13),
                     (0, 14.5)]),
            GREEN, fill=vertical((200, 236, 190), (160, 214, 150), 0, 15))
    c.fill(bar(5, 0.8, 5, 13, 1.0) | bar(10, 2, 10, 14, 1.0), GREEN[2])
    c.fill(line(1, 10, 14, 5, 1.2), (250, 250, 240))
    c.paint(circle(11, 5, 2.8) | polygon([(8.6, 6.4), (13.4, 6.4), (11, 11)]), RED)
    c.fill(circle(11, 5, 1.0), WHITE)


@picture("hyper_search")
def _(c):
    magnifier(c, 6, 6, 5.5, handle=5)
    c.paint(polygon([(12, 0), (15.5, 0), (13.5, 4), (16, 4), (10.5, 11), (12, 6), (10, 6)]), YELLOW)


def stacked_windows(c):
    window(c, 3, 0, 15, 8, title=GREY)
    window(c, 0, 3, 12, 12)


@picture("save_windows")
def _(c):
    stacked_windows(c)
    disk(c, 8, 7, 16, 15)


@picture("restore_windows")
def _(c):
    stacked_windows(c)
    shape = arc_arrow_ccw(11.5, 10.5, 3.0, 2.0, 120, 330, 2.4, 2.0)
    c.separate(circle(11.5, 10.5, 4.0))
    c.paint(shape, GREEN)


@picture("restore_last")
def _(c):
    stacked_windows(c)
    clock(c, 12, 11, 4.2, hue=BROWN)


@picture("go")
def _(c):
    c.paint(arrow((15.5, 7.5), (1, 0), 14, 7, 7, 2.6), GREEN)


def round_button(c, direction):
    c.paint(circle(8, 7.5, 7.5), BLUE)
    tip = 8 + 5 * direction
    c.fill(arrow((tip, 7.5), (direction, 0), 10, 5, 4.5, 1.6), WHITE)


# --- the files ---------------------------------------------------------------------------------

# The toolbar's buttons in their default order, separators left out.
TOOLBAR = [
    (32790, "new"), (32851, "save_as"), (36012, "open"),
    (32832, "print"), (57635, "cut"), (57634, "copy"), (57637, "paste"), (36011, "page_edit"),
    (32854, "source"), (32855, "selection_source"), (32867, "comment"),
    (1013, "back"), (1014, "forward"), (1016, "stop"), (36046, "stop_all"), (1017, "reload"),
    (36047, "reload_all"), (1015, "home"), (1044, "parent_dir"),
    (1042, "font_size"), (36039, "favorites"), (1082, "web_search"), (1038, "nav_lock"),
    (1100, "domain_lock"), (1036, "auto_reload"), (36288, "page_search"), (36001, "popup_block"),
    (32772, "settings"), (32771, "inet_options"),
    (1061, "close"), (1062, "close_others"), (36262, "close_left"), (36263, "close_right"),
    (1063, "close_all"),
    (1050, "prev_window"), (1053, "next_window"),
    (1058, "cascade"), (1059, "tile_stacked"), (1060, "tile_side"),
    (32816, "favorite_window"), (32817, "document_window"), (36279, "images"), (36280, "sound"),
    (36281, "video"), (36275, "script"), (36276, "java"), (36277, "activex_run"),
    (36278, "activex_download"), (36287, "dialogs"), (36286, "no_cache"),
]

# The Favorite window's pages, in the order of both command lists that share fav_tabs.bmp.
FAVORITE_PAGES = ["favorites", "open_all", "web_search", "yahoo", "translate", "soft_search", "map",
                  "history", "page_search", "hyper_search"]

MENU_STRIPS = {
    "new_page.bmp": [(1066, "new_this"), (1067, "new_home"), (1065, "new_clipboard"),
                     (1064, "new_blank")],
    "file_open.bmp": [(36012, "open"), (36013, "goto")],
    "file_save.bmp": [(32851, "save_as"), (32793, "save_windows"), (32794, "restore_windows"),
                      (32865, "restore_last")],
    "file_edit.bmp": [(32833, "page_setup"), (32831, "print_preview"), (32832, "print"),
                      (36011, "page_edit"), (57635, "cut"), (32856, "copy_text"), (57634, "copy"),
                      (57637, "paste"), (57642, "select_all")],
    "page_find.bmp": [(36290, "page_search"), (1057, "keyword_highlight"), (1068, "find_dialog")],
    "view_src.bmp": [(32854, "source"), (32855, "selection_source"), (32867, "comment")],
    "fav_tabs.bmp": list(zip([36039, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089],
                             FAVORITE_PAGES)),
    "window.bmp": [(1058, "cascade"), (1059, "tile_stacked"), (1060, "tile_side"),
                   (32816, "favorite_window"), (32817, "document_window"), (36020, "child_1024"),
                   (36021, "child_800"), (36022, "child_custom"), (36023, "frame_1024"),
                   (36024, "frame_800"), (36025, "frame_custom")],
    "window_close.bmp": [(1061, "close"), (1063, "close_all"), (1062, "close_others"),
                         (57665, "exit"), (36262, "close_left"), (36263, "close_right")],
    "reload.bmp": [(32858, "fav_add"), (32859, "fav_organize"), (32860, "fav_reload"),
                   (36026, "history_reload")],
    "function.bmp": [(1038, "nav_lock"), (1036, "auto_reload"), (1044, "parent_dir"),
                     (36001, "popup_block"), (1100, "domain_lock")],
    "setting.bmp": [(32771, "inet_options"), (32772, "settings")],
    "browser_function.bmp": [(1013, "back"), (1014, "forward"), (1016, "stop"),
                             (36046, "stop_all"), (1017, "reload"), (36047, "reload_all"),
                             (1015, "home")],
    "new_page_parent.bmp": [(0, "new")],
    "fontsize_parent.bmp": [(0, "font_size")],
    "reloadtime_parent.bmp": [(0, "auto_reload")],
    "popup_menu.bmp": [(1061, "close"), (1062, "close_others"), (32858, "fav_add"),
                       (36001, "popup_block"), (36290, "page_search"),
                       (1074, "keyword_highlight"), (1076, "print_preview"), (32832, "print"),
                       (36262, "close_left"), (36263, "close_right")],
    "ext_popup_menu.bmp": [(32837, "copy_text"), (32850, "copy"), (57637, "paste"),
                           (57635, "cut"), (32855, "selection_source"), (32838, "search"),
                           (32840, "dictionary"), (32846, "yahoo"), (32844, "google"),
                           (32845, "infoseek"), (32847, "lycos"), (32848, "goo"),
                           (32849, "excite")],
}


def draw_picture(name, cell):
    c = Canvas(*cell)
    PICTURES[name](c)
    return c.rgb_rows()


def strip(names, cell):
    cells = [draw_picture(name, cell) for name in names]
    return [[p for picture in cells for p in picture[y]] for y in range(cell[1])]


def side_label(icon, text, height=64):
    """The picture of an auto-hide strip: an icon over a label that reads downwards."""
    c = Canvas(16, height)
    icon(c)
    rows = text_rows(text, LABEL_FONT)
    turned = ["".join(rows[len(rows) - 1 - x][y] for x in range(len(rows)))
              for y in range(len(rows[0]))]
    top = 16 + (height - 16 - len(turned)) // 2
    c.pixel_art(turned, (16 - len(turned[0])) // 2, top, {"#": INK})
    return c.rgb_rows()


def favorite_strip_icon(c):
    star(c, 8, 8, 7.5)


def document_strip_icon(c):
    page(c, 2, 1, 14, 15, lines=(6, 8, 10, 12))


def tab_area_background(size=32):
    """A calm tile for the empty tab area: a pale blue-grey with a faint staggered dot."""
    base, dot = (226, 231, 238), (214, 220, 229)
    rows = [[base] * size for _ in range(size)]
    for y in range(0, size, 8):
        for x in range(0, size, 8):
            rows[y][(x + (4 if (y // 8) % 2 else 0)) % size] = dot
    return rows


def top_bar_background(width=16, height=64):
    top, bottom = (252, 253, 255), (222, 228, 237)
    return [[tuple(round(a + (b - a) * y / (height - 1)) for a, b in zip(top, bottom))] * width
            for y in range(height)]


def bmp_bytes(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line_bytes = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line_bytes + b"\0" * (stride - len(line_bytes))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def all_files():
    """(file name, rows) of every picture this script draws."""
    yield "toolbar.bmp", strip([name for _, name in TOOLBAR], TOOLBAR_CELL)
    yield "Go.bmp", strip(["go"], TOOLBAR_CELL)
    for file_name, cells in MENU_STRIPS.items():
        yield file_name, strip([name for _, name in cells], MENU_CELL)
    yield "favhv.bmp", side_label(favorite_strip_icon, "Favorite")
    yield "dochv.bmp", side_label(document_strip_icon, "Document")
    yield "fr_bg.bmp", tab_area_background()
    yield "rebarbg.bmp", top_bar_background()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_res_strips.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for file_name, rows in all_files():
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
