#!/usr/bin/env python3
"""Draws the program's icon in the freedesktop hicolor sizes.

The emblem is a fennel umbel: a white stalk that opens into rays, each ending in a yellow flower
head, on a green rounded square. The small sizes are drawn, not shrunk: three rays and thicker
strokes up to 32 pixels, five rays with heads of florets above, and shadows only where they have
room.

Shapes are given by their signed distance in pixels (negative inside), which gives smooth edges
at every size. Writes OUTPUT_FOLDER/<n>x<n>/apps/ferulo.png for each size as 8-bit RGBA PNG.

Usage: make_app_icon.py OUTPUT_FOLDER. Standard library only; the output is the same byte for
byte on every run.
"""

import math
import os
import sys

from picture_kit import (Canvas, circle, png_bytes, radial, rounded_rect, shifted, stroke, union,
                         vertical)

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
NAME = "ferulo.png"

# The rounded square in pixels: (left/top, right/bottom) per size, on whole pixels so that its
# straight edges stay crisp; 24 keeps the 22 drawing in its middle, as the theme expects.
BODY = {16: (1, 15), 22: (1, 21), 24: (2, 22), 32: (2, 30), 48: (3, 45), 64: (4, 60),
        128: (8, 120), 256: (16, 240)}

FIELD_TOP = (104, 190, 96)
FIELD_BOTTOM = (26, 118, 76)
FIELD_EDGE = (14, 78, 50)
STALK = (252, 252, 240)
STALK_EDGE = (176, 206, 168)
FLOWER_SHINE = (255, 244, 170)
FLOWER = (255, 204, 40)
FLOWER_EDGE = (176, 116, 0)
SHADOW = (0, 40, 20)


# --- the icon --------------------------------------------------------------------------------


def flower_head(cx, cy, r, florets):
    """A round head; in the large sizes a tight cluster of florets, as the plant has."""
    if not florets:
        return circle(cx, cy, r)
    small = r * 0.42
    ring = r - small
    around = [circle(cx + ring * math.sin(math.radians(a)), cy - ring * math.cos(math.radians(a)),
                     small) for a in range(0, 360, 60)]
    return union(circle(cx, cy, small * 1.1), *around)


def draw_icon(size):
    c = Canvas(size)
    lo, hi = BODY[size]
    side = hi - lo
    small = size <= 32
    radius = max(2.0, side * 0.2)
    body = rounded_rect(lo, lo, hi, hi, radius)

    def at(u, v):
        """A point of the emblem given in the square's own units, 0 to 1."""
        return lo + u * side, lo + v * side

    # The square, lifted off the desktop by a soft shadow where there is room for one.
    if size >= 48:
        c.soft_shadow(shifted(body, 0, side * 0.02), SHADOW, side * 0.04, 0.35)
    c.paint(body, vertical(FIELD_TOP, FIELD_BOTTOM, lo, hi), FIELD_EDGE, max(1.0, side / 128))

    # The umbel: rays of equal length from one node, fanned upwards, over a stalk.
    if small:
        node, foot = at(0.5, 0.62), at(0.5, 0.84)
        angles, reach, head, width = (-48, 0, 48), 0.38, 0.125, side * 0.13
    else:
        node, foot = at(0.5, 0.6), at(0.5, 0.9)
        angles, reach, head, width = (-64, -32, 0, 32, 64), 0.34, 0.085, side * 0.06
    reach *= side
    head *= side
    tips = [(node[0] + reach * math.sin(math.radians(a)),
             node[1] - reach * math.cos(math.radians(a))) for a in angles]
    stem = union(*[stroke(*node, *foot, width * 1.25)] +
                 [stroke(*node, *tip, width) for tip in tips])
    flowers = union(*[flower_head(*tip, head, size >= 128) for tip in tips])

    edge = 0.0 if small else max(1.0, side / 96)
    if size >= 32:
        emblem = union(stem, flowers)
        c.soft_shadow(shifted(emblem, side * 0.015, side * 0.025), SHADOW, side * 0.03, 0.3,
                      clip=body)
    if edge:
        c.paint(stem, STALK, STALK_EDGE, edge)
    else:
        c.fill(stem, STALK)
    for tip in tips:
        shine = radial(FLOWER_SHINE, FLOWER, tip[0] - head * 0.35, tip[1] - head * 0.35, head * 1.3)
        flower = flower_head(*tip, head, size >= 128)
        if size <= 16:
            c.fill(flower, FLOWER)  # an outline would leave no yellow in a head this small
        else:
            c.paint(flower, shine if not small else FLOWER, FLOWER_EDGE, max(1.0, side / 96))
    return c.rgba_rows()


# --- PNG -------------------------------------------------------------------------------------


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_app_icon.py OUTPUT_FOLDER")
    for size in SIZES:
        folder = os.path.join(sys.argv[1], "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, NAME), "wb") as f:
            f.write(png_bytes(draw_icon(size)))


if __name__ == "__main__":
    main()
