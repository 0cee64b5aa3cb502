#!/usr/bin/env python3
"""Draws Res/progress_status.bmp, the row pictures of the Document window.

Eleven 8x8 pictures side by side (88x8, 24 bits per pixel) on the colour RGB(0,128,128), which
the program treats as transparent:
  0 new row (grey dot), 1 loading (orange spinner), 2 loaded in the background (blue dot),
  3 closed (dark grey cross), 4 active (green dot), 5 stopped (red no-entry sign),
  6 warning (yellow triangle), 7 marked (purple diamond), 8 done (blue tick),
  9 not loaded: put off or discarded (hollow grey ring), 10 frozen (pale blue snowflake).
Writes the file given as the only argument. Standard library only; the output is the same byte
for byte on every run.
"""

import math
import struct
import sys

SIZE = 8
TRANSPARENT = (0, 128, 128)

# One letter a colour; "." is the transparent colour.
COLOURS = {
    "k": (40, 40, 40),
    "w": (255, 255, 255),
    # grey
    "G": (92, 92, 92),
    "g": (168, 168, 168),
    "h": (214, 214, 214),
    # orange, from the spinner's faint tail to its bright head
    "1": (246, 192, 124),
    "2": (242, 162, 72),
    "3": (232, 128, 24),
    "4": (210, 100, 0),
    "5": (170, 72, 0),
    # blue
    "B": (22, 70, 150),
    "b": (60, 130, 220),
    "c": (150, 196, 245),
    # cross
    "X": (64, 64, 64),
    "x": (140, 140, 140),
    # green
    "E": (20, 110, 40),
    "e": (50, 180, 70),
    "f": (150, 230, 150),
    # red
    "R": (150, 20, 20),
    "r": (220, 50, 40),
    # yellow
    "Y": (150, 110, 0),
    "y": (250, 200, 30),
    # purple
    "P": (90, 40, 130),
    "p": (150, 90, 200),
    "q": (205, 170, 235),
    # tick
    "T": (24, 44, 104),
    "t": (110, 150, 215),
    # snowflake
    "S": (40, 110, 170),
    "s": (150, 205, 240),
}

DOT = [
    "..OOOO..",
    ".OIHIIO.",
    "OIHHIIIO",
    "OIHIIIIO",
    "OIIIIIIO",
    "OIIIIIIO",
    ".OIIIIO.",
    "..OOOO..",
]


def dot(outline, inside, shine):
    return [row.replace("O", outline).replace("I", inside).replace("H", shine) for row in DOT]


def spinner():
    """A thick ring with a gap at the top right, fading from its head towards its tail."""
    rows = []
    for y in range(SIZE):
        row = ""
        for x in range(SIZE):
            dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
            distance = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dx, -dy)) % 360  # clockwise from the top
            if not 1.6 <= distance <= 4.1 or angle < 75:
                row += "."
            else:
                row += "12345"[min(4, int((angle - 75) / (285 / 5)))]
        rows.append(row)
    return rows


PICTURES = [
    dot("G", "g", "h"),
    spinner(),
    dot("B", "b", "c"),
    [
        "........",
        ".Xx..xX.",
        ".xXxxXx.",
        "..xXXx..",
        "..xXXx..",
        ".xXxxXx.",
        ".Xx..xX.",
        "........",
    ],
    dot("E", "e", "f"),
    [
        "..RRRR..",
        ".RrrrrR.",
        "RrrrrrrR",
        "RwwwwwwR",
        "RwwwwwwR",
        "RrrrrrrR",
        ".RrrrrR.",
        "..RRRR..",
    ],
    [
        "...YY...",
        "...yy...",
        "..YkkY..",
        "..ykky..",
        ".Yykkyy.",
        ".yyyyyY.",
        "YyykkyyY",
        "YYYYYYYY",
    ],
    [
        "...PP...",
        "..PqpP..",
        ".PqppPP.",
        "PqpppppP",
        "PpppppPP",
        ".PpppPP.",
        "..PpPP..",
        "...PP...",
    ],
    [
        "........",
        "......tT",
        ".....tTT",
        "t...tTT.",
        "Tt.tTT..",
        "TTtTT...",
        ".TTT....",
        "..T.....",
    ],
    [
        "..GGGG..",
        ".Gh..hG.",
        "Gh....hG",
        "G......G",
        "G......G",
        "Gh....hG",
        ".Gh..hG.",
        "..GGGG..",
    ],
    [
        "s..S..s.",
        ".s.S.s..",
        "..sSs...",
        "SSSsSSS.",
        "..sSs...",
        ".s.S.s..",
        "s..S..s.",
        "........",
    ],
]


def pixel(letter):
    return TRANSPARENT if letter == "." else COLOURS[letter]


def strip_rows():
    """The strip's rows from the top, each a list of (r, g, b)."""
    for picture in PICTURES:
        assert len(picture) == SIZE and all(len(row) == SIZE for row in picture), picture
    return [[pixel(picture[y][x]) for picture in PICTURES for x in range(SIZE)]
            for y in range(SIZE)]


def bmp_bytes(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_res_pictures.py OUTPUT.bmp")
    with open(sys.argv[1], "wb") as f:
        f.write(bmp_bytes(strip_rows()))


if __name__ == "__main__":
    main()
