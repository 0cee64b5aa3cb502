#!/usr/bin/env python3
"""Draws the pictures of the Favorite window's pages, 16x16 each, into one folder.

Outline rows (used by the generated favorites and history pages):
  home.png       the first line of a page, a house
  folder.png     a closed folder
  folder_open.png  an opened folder, shown while its rows are unfolded
  afolder.png    a folder whose shortcuts open together (a folder with an arrow)
  iefile.png     one shortcut or visited address, a globe
  t.png, l.png   the outline's connector lines: a branch that goes on, the last branch
  search_button.gif  the favorites search button, a magnifier (GIF with a transparent colour)
Page selector:
  tab_fav.png (star), tab_search.png (magnifier), tab_yahoo.png (the letters Y!),
  tab_tr.png (two speech balloons), tab_soft.png (download arrow), tab_map.png (map pin),
  tab_history.png (clock), tab_textfind.png (page and magnifier), tab_hyper.png (globe and
  magnifier); the bulk-open page uses afolder.png.

Shapes are signed distances in pixels (negative inside), so edges are smooth. PNGs are 8-bit
RGBA. Usage: make_favorite_pictures.py OUTPUT_FOLDER. Standard library only; the output is the
same byte for byte on every run.
"""

import math
import os
import struct
import sys

from picture_kit import (Canvas, circle, clamp01, png_bytes, radial, rounded_rect, stroke, union,
                         vertical)

SIZE = 16

# One palette for all pictures: each hue has a body, a light and an edge shade.
FOLDER = (246, 200, 84)
FOLDER_LIGHT = (255, 226, 138)
FOLDER_BACK = (228, 172, 52)
FOLDER_EDGE = (176, 120, 22)
BLUE = (62, 132, 214)
BLUE_LIGHT = (150, 202, 248)
BLUE_EDGE = (26, 78, 152)
RED = (222, 58, 48)
RED_LIGHT = (246, 120, 100)
RED_EDGE = (150, 30, 24)
GREEN = (64, 168, 84)
GREEN_LIGHT = (132, 214, 140)
GREEN_EDGE = (30, 108, 46)
ORANGE = (244, 150, 40)
ORANGE_EDGE = (178, 92, 8)
GOLD = (255, 206, 56)
GOLD_LIGHT = (255, 236, 150)
GOLD_EDGE = (186, 120, 0)
PAPER = (255, 255, 255)
PAPER_SHADE = (232, 236, 242)
PAPER_EDGE = (112, 122, 138)
INK = (58, 66, 80)
INK_LIGHT = (150, 160, 174)
WALL = (250, 244, 226)
WALL_EDGE = (150, 124, 82)
DOOR = (150, 92, 46)
GLASS = (214, 236, 255)
LINE = (150, 158, 170)  # outline connectors
WHITE = (255, 255, 255)


# --- shapes: functions (x, y) -> signed distance in pixels -----------------------------------


def ellipse(cx, cy, rx, ry):
    """Close enough to a distance near the edge, which is all the coverage needs."""
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def polygon(points):
    n = len(points)

    def dist(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = clamp01(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    return dist


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# --- pictures --------------------------------------------------------------------------------


def folder_back(c):
    back = union(rounded_rect(1, 2, 7.5, 6, 1.2), rounded_rect(1, 3.5, 15, 14, 1.2))
    c.paint(back, FOLDER_BACK, FOLDER_EDGE)


def draw_folder():
    c = Canvas(SIZE)
    folder_back(c)
    c.paint(rounded_rect(1, 5.5, 15, 14, 1.2), vertical(FOLDER_LIGHT, FOLDER, 6, 14), FOLDER_EDGE)
    return c


def draw_folder_open():
    c = Canvas(SIZE)
    folder_back(c)
    # A sheet inside, then the front flap tipped forward.
    c.paint(rounded_rect(3, 4, 13, 11, 0.6), PAPER, PAPER_EDGE)
    front = polygon([(3.6, 7.2), (15.6, 7.2), (13.2, 14), (1.0, 14)])
    c.paint(front, vertical(FOLDER_LIGHT, FOLDER, 7.5, 14), FOLDER_EDGE)
    return c


def draw_afolder():
    c = draw_folder()
    # A round badge with an arrow pointing out of the folder: everything in it opens.
    c.paint(circle(11.4, 11.2, 4.5), vertical(GREEN_LIGHT, GREEN, 7, 15.5), GREEN_EDGE)
    c.fill(stroke(9.3, 13.3, 12.2, 10.4, 1.7), WHITE)
    c.fill(polygon([(10.0, 8.4), (14.2, 8.4), (14.2, 12.6)]), WHITE)
    return c


def globe(c, cx, cy, r):
    ball = circle(cx, cy, r)
    c.paint(ball, radial(BLUE_LIGHT, BLUE, cx - r * 0.4, cy - r * 0.45, r * 1.6), BLUE_EDGE)
    inside = circle(cx, cy, r - 1.0)
    lines = union(
        stroke(cx - r, cy, cx + r, cy, 0.9),                      # equator
        stroke(cx, cy - r, cx, cy + r, 0.9),                      # meridian
        subtract(ellipse(cx, cy, r * 0.5, r), ellipse(cx, cy, r * 0.5 - 0.9, r - 0.9)),
        stroke(cx - r, cy - r * 0.5, cx + r, cy - r * 0.5, 0.8),  # latitudes
        stroke(cx - r, cy + r * 0.5, cx + r, cy + r * 0.5, 0.8),
    )
    c.fill(intersect(lines, inside), WHITE, 0.62)


def draw_iefile():
    c = Canvas(SIZE)
    globe(c, 8, 8, 6.8)
    return c


def draw_home():
    c = Canvas(SIZE)
    c.paint(rounded_rect(10.5, 2, 13, 7, 0.3), RED, RED_EDGE)  # chimney
    c.paint(rounded_rect(2.5, 7, 13.5, 15, 0.6), WALL, WALL_EDGE)
    c.paint(rounded_rect(6.5, 9.5, 9.5, 15, 0.4), DOOR, (96, 56, 24))
    roof = union(stroke(1.6, 8.2, 8, 1.8, 2.6), stroke(8, 1.8, 14.4, 8.2, 2.6))
    c.paint(roof, vertical(RED_LIGHT, RED, 1, 9), RED_EDGE)
    return c


def draw_connector(last):
    """Crisp one-pixel lines: down the middle (to the row's middle for the last branch) and
    across to the right, ending a pixel before the next picture."""
    c = Canvas(SIZE)
    for y in range(0, 8 if last else SIZE):
        c.pixel(7, y, LINE)
    for x in range(8, 15):
        c.pixel(x, 7, LINE)
    return c


def magnifier(c, cx, cy, r, handle_to, glass=GLASS):
    ring = circle(cx, cy, r)
    hx, hy = handle_to
    k = (r - 0.4) / math.hypot(hx - cx, hy - cy)
    c.fill(stroke(cx + (hx - cx) * k, cy + (hy - cy) * k, hx, hy, 2.8), INK)
    c.paint(ring, (60, 70, 86), (60, 70, 86))
    c.fill(circle(cx, cy, r - 1.6), radial(WHITE, glass, cx - r * 0.4, cy - r * 0.4, r * 1.2))
    # a glint on the glass
    c.fill(intersect(subtract(circle(cx, cy, r - 2.4), circle(cx + 0.7, cy + 0.7, r - 2.4)),
                     circle(cx, cy, r - 1.6)), WHITE, 0.9)


def draw_search():
    c = Canvas(SIZE)
    magnifier(c, 6.6, 6.6, 5.6, (14.6, 14.6))
    return c


def draw_star():
    c = Canvas(SIZE)
    cx, cy, outer, inner = 8, 8.6, 7.6, 3.3
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + 36 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.paint(polygon(points), radial(GOLD_LIGHT, GOLD, 7, 6, 7), GOLD_EDGE)
    return c


def draw_yahoo():
    c = Canvas(SIZE)
    y_letter = union(stroke(2.2, 3.2, 5.6, 8.4, 2.5), stroke(9.0, 3.2, 5.6, 8.4, 2.5),
                     stroke(5.6, 8.4, 5.6, 13.6, 2.6))
    bang = union(polygon([(11.2, 2.2), (14.6, 2.2), (13.5, 10.4), (12.3, 10.4)]),
                 circle(12.9, 13.2, 1.45))
    c.fill(y_letter, RED_EDGE)
    c.fill(lambda x, y: y_letter(x, y) + 0.45, RED)
    c.fill(bang, RED_EDGE)
    c.fill(lambda x, y: bang(x, y) + 0.45, RED)
    return c


def draw_translate():
    c = Canvas(SIZE)
    back = union(rounded_rect(0.5, 1, 10.5, 8.5, 2), polygon([(2.5, 7.5), (6, 7.5), (2, 11)]))
    c.paint(back, vertical(BLUE_LIGHT, BLUE, 1, 9), BLUE_EDGE)
    # "A" on the first balloon
    c.fill(union(stroke(3.3, 6.6, 5.5, 2.5, 1.2), stroke(5.5, 2.5, 7.7, 6.6, 1.2),
                 stroke(4.2, 5.2, 6.8, 5.2, 1.0)), WHITE)
    front = union(rounded_rect(5.5, 6, 15.5, 13.5, 2),
                  polygon([(13.5, 12.5), (10, 12.5), (14, 15.6)]))
    c.paint(front, vertical((255, 200, 120), ORANGE, 6, 14), ORANGE_EDGE)
    # two written lines on the second
    c.fill(union(stroke(8, 8.7, 13, 8.7, 1.1), stroke(8, 11, 11.5, 11, 1.1)), WHITE)
    return c


def draw_software():
    c = Canvas(SIZE)
    tray = union(stroke(1.8, 10, 1.8, 14, 1.9), stroke(1.8, 14, 14.2, 14, 1.9),
                 stroke(14.2, 14, 14.2, 10, 1.9))
    c.fill(tray, INK)
    arrow = union(rounded_rect(5.8, 1, 10.2, 8, 0.6), polygon([(2.6, 6.6), (13.4, 6.6), (8, 12.2)]))
    c.paint(arrow, vertical(GREEN_LIGHT, GREEN, 1, 12), GREEN_EDGE)
    return c


def draw_map():
    c = Canvas(SIZE)
    # a folded map under the pin
    sheet = polygon([(0.8, 9.5), (5.3, 8.2), (10.7, 9.5), (15.2, 8.2), (15.2, 14.6), (10.7, 15.8),
                     (5.3, 14.6), (0.8, 15.8)])
    c.paint(sheet, (214, 236, 200), (120, 150, 110))
    c.fill(union(stroke(5.3, 8.6, 5.3, 14.4, 0.8), stroke(10.7, 9.8, 10.7, 15.5, 0.8)),
           (120, 150, 110), 0.7)
    pin = union(circle(8, 5.6, 4.8), polygon([(4.3, 8.4), (11.7, 8.4), (8, 13.8)]))
    c.paint(pin, radial(RED_LIGHT, RED, 6.6, 4, 6), RED_EDGE)
    c.fill(circle(8, 5.6, 1.8), WHITE)
    return c


def draw_history():
    c = Canvas(SIZE)
    c.paint(circle(8, 8, 7.2), BLUE_EDGE, BLUE_EDGE)
    c.fill(circle(8, 8, 5.7), radial(WHITE, (226, 236, 248), 6.5, 6.5, 7))
    for i in range(12):
        a = math.radians(30 * i)
        r0 = 4.4 if i % 3 else 3.9
        c.fill(stroke(8 + r0 * math.sin(a), 8 - r0 * math.cos(a),
                      8 + 5.0 * math.sin(a), 8 - 5.0 * math.cos(a), 0.7 if i % 3 else 1.0),
               INK_LIGHT if i % 3 else INK)
    c.fill(union(stroke(8, 8, 8, 3.8, 1.4), stroke(8, 8, 11, 9.6, 1.3)), INK)
    c.fill(circle(8, 8, 1.1), RED)
    return c


def page(c, x0, y0, x1, y1):
    fold = 3.2
    sheet = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    c.paint(sheet, vertical(PAPER, PAPER_SHADE, y0, y1), PAPER_EDGE)
    c.paint(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), PAPER_SHADE,
            PAPER_EDGE, 0.8)


def draw_textfind():
    c = Canvas(SIZE)
    page(c, 1.5, 0.5, 12, 15.5)
    c.fill(union(stroke(3.6, 4.5, 7.2, 4.5, 0.9), stroke(3.6, 6.8, 9.6, 6.8, 0.9),
                 stroke(3.6, 9.1, 6.2, 9.1, 0.9)), INK_LIGHT)
    magnifier(c, 9.6, 10.2, 3.9, (15.2, 15.4), (255, 236, 150))
    return c


def draw_hyper():
    c = Canvas(SIZE)
    globe(c, 6.6, 6.6, 5.9)
    magnifier(c, 10.4, 10.4, 3.9, (15.4, 15.4))
    return c


PNG_PICTURES = {
    "home.png": draw_home,
    "folder.png": draw_folder,
    "folder_open.png": draw_folder_open,
    "afolder.png": draw_afolder,
    "iefile.png": draw_iefile,
    "t.png": lambda: draw_connector(False),
    "l.png": lambda: draw_connector(True),
    "tab_fav.png": draw_star,
    "tab_search.png": draw_search,
    "tab_yahoo.png": draw_yahoo,
    "tab_tr.png": draw_translate,
    "tab_soft.png": draw_software,
    "tab_map.png": draw_map,
    "tab_history.png": draw_history,
    "tab_textfind.png": draw_textfind,
    "tab_hyper.png": draw_hyper,
}
GIF_PICTURES = {
    "search_button.gif": draw_search,
}


# --- GIF -------------------------------------------------------------------------------------


def gif_indexed(rows, matte=WHITE, threshold=96):
    """Palette and indices: pixels below the alpha threshold become the transparent index 0,
    the others are laid on the page's white, which is where the button sits."""
    palette = [matte]
    index_of = {}
    indices = []
    for row in rows:
        for r, g, b, a in row:
            if a < threshold:
                indices.append(0)
                continue
            t = a / 255.0
            colour = tuple(round(v * t + m * (1.0 - t)) for v, m in zip((r, g, b), matte))
            if colour not in index_of:
                index_of[colour] = len(palette)
                palette.append(colour)
            indices.append(index_of[colour])
    if len(palette) > 256:
        raise SystemExit("too many colours for a GIF")
    return palette, indices


def lzw(indices, min_code_size):
    """GIF's variable-length LZW, starting over with a clear code whenever the table is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    code_size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = (indices[0],)
    for value in indices[1:]:
        extended = current + (value,)
        if extended in table:
            current = extended
            continue
        emit(table[current])
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            code_size = min_code_size + 1
        current = (value,)
    emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif_bytes(rows):
    height, width = len(rows), len(rows[0])
    palette, indices = gif_indexed(rows)
    depth = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << depth) - len(palette))
    min_code_size = max(2, depth)
    data = lzw(indices, min_code_size)
    blocks = b"".join(bytes((len(data[i:i + 255]),)) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (depth - 1), 0, 0) +
            b"".join(bytes(c) for c in palette) +
            # graphic control: transparent colour index 0
            b"\x21\xF9\x04\x01\x00\x00\x00\x00" +
            b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) +
            bytes((min_code_size,)) + blocks + b"\x00" + b"\x3B")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_favorite_pictures.py OUTPUT_FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, draw in PNG_PICTURES.items():
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(png_bytes(draw().rgba_rows()))
    for name, draw in GIF_PICTURES.items():
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(gif_bytes(draw().rgba_rows()))


if __name__ == "__main__":
    main()
