#!/usr/bin/env python3
"""Draws Res/Fer.avi, the busy animation: a slowly turning globe beside the name "Ferulo".

Writes an 8-bit RLE8-compressed AVI (the kind the animation widgets read) to the path given as
the only argument. Standard library only; the output is the same byte for byte on every run.
"""

import math
import struct
import sys

WIDTH, HEIGHT = 160, 48
FRAMES = 24
MICROSEC_PER_FRAME = 75000

BACKGROUND = (255, 255, 255)
INK = (44, 70, 104)
OCEAN_LIGHT = (196, 226, 247)
OCEAN_DARK = (62, 125, 190)
GRID = (255, 255, 255)
RING = (150, 175, 205)
RING_ON_GLOBE = (232, 241, 250)
SATELLITE = (236, 150, 72)
TRAIL = (250, 214, 168)

GLOBE_X, GLOBE_Y, GLOBE_R = 25.0, 24.0, 15.5
AXIS_TILT = math.radians(22)
MERIDIAN_STEP = math.radians(30)
PARALLELS = [math.radians(a) for a in (-50, -25, 0, 25, 50)]
RING_A, RING_B, RING_ANGLE = 22.0, 6.5, math.radians(-18)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(distance, half_width):
    """Share of a pixel covered by a stroke, from the distance of its centre to the stroke."""
    return clamp(half_width - distance + 0.5)


# --- the name, drawn with round-ended strokes ----------------------------------------------

STROKE = 1.7  # half the stroke width
CAP, XH = 21.0, 13.5  # cap height and x-height above the baseline
BASELINE = 34.5


def segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    t = clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy or 1.0))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def arc_distance(px, py, cx, cy, r, start, end):
    """Distance to the arc from `start` to `end` degrees, counter-clockwise, y pointing up."""
    angle = math.degrees(math.atan2(cy - py, px - cx)) % 360
    span = (end - start) % 360 or 360
    if (angle - start) % 360 <= span:
        return abs(math.hypot(px - cx, py - cy) - r)
    ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
            for a in (start, end)]
    return min(math.hypot(px - x, py - y) for x, y in ends)


def glyphs():
    """Each letter as (advance, strokes); coordinates from the letter's left edge, y up from the
    baseline."""
    s, r = STROKE, (XH - 2 * STROKE) / 2
    bowl = r + 0.4
    return [
        (12.0, [("seg", s, s, s, CAP - s), ("seg", s, CAP - s, 11.0, CAP - s),
                ("seg", s, CAP / 2 + 0.5, 9.5, CAP / 2 + 0.5)]),
        (2 * bowl + 2 * s, [("seg", s, XH / 2, s + 2 * bowl, XH / 2),
                            ("arc", s + bowl, XH / 2, bowl, 0, 318)]),
        (9.5, [("seg", s, s, s, XH - s), ("arc", s + 5.6, XH - s - 5.6, 5.6, 62, 180)]),
        (2 * r + 2 * s, [("seg", s, XH - s, s, s + r), ("arc", s + r, s + r, r, 180, 360),
                         ("seg", s + 2 * r, XH - s, s + 2 * r, s)]),
        (2 * s, [("seg", s, s, s, CAP - s)]),
        (2 * bowl + 2 * s, [("arc", s + bowl, XH / 2, bowl, 0, 360)]),
    ]


def text_layer():
    """Coverage of the name at every pixel, centred in the space right of the globe."""
    letters = glyphs()
    spacing = 3.2
    width = sum(advance for advance, _ in letters) + spacing * (len(letters) - 1)
    left_edge = GLOBE_X + GLOBE_R + 8
    x = left_edge + (WIDTH - 4 - left_edge - width) / 2
    strokes = []
    for advance, parts in letters:
        for kind, *values in parts:
            strokes.append((kind, x, values))
        x += advance + spacing
    layer = [[0.0] * WIDTH for _ in range(HEIGHT)]
    for py in range(HEIGHT):
        for px in range(WIDTH):
            cx, cy = px + 0.5, py + 0.5
            best = 99.0
            for kind, ox, v in strokes:
                if kind == "seg":
                    d = segment_distance(cx, cy, ox + v[0], BASELINE - v[1], ox + v[2],
                                         BASELINE - v[3])
                else:
                    d = arc_distance(cx, cy, ox + v[0], BASELINE - v[1], v[2], v[3], v[4])
                best = min(best, d)
            layer[py][px] = coverage(best, STROKE)
    return layer


# --- the globe -------------------------------------------------------------------------------

def sphere_point(px, py):
    """The visible point of the globe under a screen position, or None off the globe."""
    nx, ny = (px - GLOBE_X) / GLOBE_R, (GLOBE_Y - py) / GLOBE_R
    rr = nx * nx + ny * ny
    if rr >= 1.0:
        return None
    return nx, ny, math.sqrt(1.0 - rr)


def grid_value(point, phase):
    """Angular distance (radians) to the nearest grid line, and a fade for lines near the poles
    and the rim, where they would crowd together."""
    nx, ny, nz = point
    # Tip the axis towards the viewer so that the parallels show as ellipses.
    wy = ny * math.cos(AXIS_TILT) + nz * math.sin(AXIS_TILT)
    wz = nz * math.cos(AXIS_TILT) - ny * math.sin(AXIS_TILT)
    lat = math.asin(clamp(wy, -1.0, 1.0))
    lon = math.atan2(nx, wz) + phase
    to_meridian = abs((lon + MERIDIAN_STEP / 2) % MERIDIAN_STEP - MERIDIAN_STEP / 2)
    meridian = to_meridian * math.cos(lat)
    parallel = min(abs(lat - p) for p in PARALLELS)
    return min(meridian, parallel), clamp(nz * 2.2) * clamp(math.cos(lat) * 3.0)


def globe_colour(px, py, phase):
    point = sphere_point(px, py)
    if point is None:
        return None
    nx, ny, nz = point
    light = clamp(-0.45 * nx + 0.55 * ny + 0.70 * nz)
    colour = mix(OCEAN_DARK, OCEAN_LIGHT, light ** 1.4)
    value, fade = grid_value(point, phase)
    # Convert the angular distance to pixels with the local rate of change of the grid value.
    eps = 0.25
    neighbours = [sphere_point(px + eps, py), sphere_point(px, py + eps)]
    if all(neighbours):
        gx = (grid_value(neighbours[0], phase)[0] - value) / eps
        gy = (grid_value(neighbours[1], phase)[0] - value) / eps
        slope = math.hypot(gx, gy) or 1e-6
        line = coverage(value / slope, 0.45) * fade * 0.75
        colour = mix(colour, GRID, line)
    return colour


def ring_point(theta):
    x, y = RING_A * math.cos(theta), RING_B * math.sin(theta)
    c, s = math.cos(RING_ANGLE), math.sin(RING_ANGLE)
    return GLOBE_X + x * c - y * s, GLOBE_Y + x * s + y * c


def ring_distance(px, py):
    """Distance to the orbit ellipse and whether the nearest part passes in front of the globe."""
    best, front = 99.0, False
    for i in range(96):
        theta = 2 * math.pi * i / 96
        x0, y0 = ring_point(theta)
        x1, y1 = ring_point(theta + 2 * math.pi / 96)
        d = segment_distance(px, py, x0, y0, x1, y1)
        if d < best:
            best, front = d, math.sin(theta) > 0
    return best, front


def satellite_cover(cx, cy, theta, in_front):
    """The satellite and its fading trail along the orbit, on one side of the globe."""
    best = (0.0, SATELLITE)
    for k in range(7):
        t = theta - 0.07 * k
        if (math.sin(t) > 0) != in_front:
            continue
        x, y = ring_point(t)
        weight = 1.0 if k == 0 else 0.45 * (1 - k / 7)
        cover = coverage(math.hypot(cx - x, cy - y), 1.9 - 0.12 * k) * weight
        if cover > best[0]:
            best = (cover, SATELLITE if k == 0 else TRAIL)
    return best


def frame_pixels(frame, text, ring):
    phase = MERIDIAN_STEP * frame / FRAMES
    theta = 2 * math.pi * frame / FRAMES + math.pi * 0.15
    pixels = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            colour = mix(BACKGROUND, INK, text[py][px])
            cx, cy = px + 0.5, py + 0.5
            if ring[py][px] is not None:
                ring_d, ring_front = ring[py][px]
                inside = clamp(GLOBE_R - math.hypot(cx - GLOBE_X, cy - GLOBE_Y) + 0.5)
                ring_cov = coverage(ring_d, 0.4) * 0.85
                if not ring_front:
                    colour = mix(colour, RING, ring_cov * (1 - inside))
                cover, tint = satellite_cover(cx, cy, theta, False)
                colour = mix(colour, tint, cover * (1 - inside))
                if inside > 0:
                    colour = mix(colour, globe_colour(cx, cy, phase) or OCEAN_DARK, inside)
                if ring_front:
                    colour = mix(colour, mix(RING, RING_ON_GLOBE, inside), ring_cov)
                cover, tint = satellite_cover(cx, cy, theta, True)
                colour = mix(colour, tint, cover)
            row.append(tuple(int(round(c)) for c in colour))
        pixels.append(row)
    return pixels


# --- colour table ----------------------------------------------------------------------------

def median_cut(histogram, count):
    """Up to `count` colours that stand for the histogram, split at weighted medians."""
    boxes = [sorted(histogram.items())]
    while len(boxes) < count:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spread = max(max(c[ch] for c, _ in box) - min(c[ch] for c, _ in box)
                         for ch in range(3))
            score = spread * math.sqrt(sum(n for _, n in box))
            if best is None or score > best[0]:
                best = (score, i)
        if best is None:
            break
        box = boxes.pop(best[1])
        channel = max(range(3), key=lambda ch: max(c[ch] for c, _ in box) -
                      min(c[ch] for c, _ in box))
        box.sort(key=lambda item: (item[0][channel], item[0]))
        half, seen, cut = sum(n for _, n in box) / 2, 0, 1
        for i, (_, n) in enumerate(box[:-1]):
            seen += n
            cut = i + 1
            if seen >= half:
                break
        boxes[best[1]:best[1]] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[ch] * n for c, n in box) / total))
                             for ch in range(3)))
    return palette


def build_palette(frames):
    histogram = {}
    for frame in frames:
        for row in frame:
            for colour in row:
                if colour != BACKGROUND:
                    histogram[colour] = histogram.get(colour, 0) + 1
    # The background keeps index 0 exactly, so a cleared picture is the background too.
    return [BACKGROUND] + median_cut(histogram, 255)


def index_frames(frames, palette):
    nearest = {BACKGROUND: 0}

    def lookup(colour):
        if colour not in nearest:
            nearest[colour] = min(
                range(1, len(palette)),
                key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))
        return nearest[colour]

    return [[[lookup(c) for c in row] for row in frame] for frame in frames]


# --- RLE8 ------------------------------------------------------------------------------------

def encode_span(values):
    """Runs for repeated colours, absolute blocks (padded to 16 bits) for the rest."""
    out = bytearray()
    i = 0
    while i < len(values):
        run = 1
        while i + run < len(values) and run < 255 and values[i + run] == values[i]:
            run += 1
        if run >= 3 or len(values) - i < 3:
            run = run if run >= 3 else min(run, len(values) - i)
            out += bytes((run, values[i]))
            i += run
            continue
        j = i
        while j < len(values) and j - i < 255:
            if j + 2 < len(values) and values[j] == values[j + 1] == values[j + 2]:
                break
            j += 1
        block = values[i:j]
        if len(block) < 3:
            for v in block:
                out += bytes((1, v))
        else:
            out += bytes((0, len(block))) + bytes(block)
            if len(block) % 2:
                out.append(0)
        i = j
    return out


def changed_spans(row, previous):
    """Column ranges to repaint; short unchanged gaps are repainted rather than skipped."""
    if previous is None:
        return [(0, len(row))]
    spans = []
    for x, (a, b) in enumerate(zip(row, previous)):
        if a == b:
            continue
        if spans and x - spans[-1][1] <= 4:
            spans[-1] = (spans[-1][0], x + 1)
        else:
            spans.append((x, x + 1))
    return spans


def encode_rle8(frame, previous):
    """One frame, bottom row first; later frames paint only what changed since `previous`."""
    out = bytearray()
    pen_x, pen_y = 0, 0
    for y in range(HEIGHT):
        source_row = HEIGHT - 1 - y
        row = frame[source_row]
        prev_row = None if previous is None else previous[source_row]
        for start, end in changed_spans(row, prev_row):
            if y > pen_y and start < pen_x:
                out += bytes((0, 0))  # end of line: back to the left edge, one row up
                pen_x, pen_y = 0, pen_y + 1
            while (start, y) != (pen_x, pen_y):
                dx, dy = min(start - pen_x, 255), min(y - pen_y, 255)
                out += bytes((0, 2, dx, dy))
                pen_x, pen_y = pen_x + dx, pen_y + dy
            out += encode_span(row[start:end])
            pen_x = end
    out += bytes((0, 1))
    return bytes(out)


# --- AVI -------------------------------------------------------------------------------------

def chunk(fourcc, body):
    return fourcc + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff_list(kind, body):
    return chunk(b"LIST", kind + body)


def write_avi(path, encoded, palette):
    biggest = max(len(e) for e in encoded)
    avih = struct.pack("<10I16x", MICROSEC_PER_FRAME, biggest * 1000000 // MICROSEC_PER_FRAME,
                       0, 0x10, len(encoded), 0, 1, biggest, WIDTH, HEIGHT)
    strh = b"vids" + b"mrle" + struct.pack("<IHHIIIIIIII4h", 0, 0, 0, 0, MICROSEC_PER_FRAME,
                                           1000000, 0, len(encoded), biggest, 0xFFFFFFFF, 0,
                                           0, 0, WIDTH, HEIGHT)
    colours = b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in palette)
    strf = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, biggest, 0, 0,
                       len(palette), 0) + colours
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) +
                     riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    frames, index, offset = b"", b"", 4
    for i, data in enumerate(encoded):
        key = 0x10 if i == 0 else 0
        index += b"00dc" + struct.pack("<III", key, offset, len(data))
        piece = chunk(b"00dc", data)
        frames += piece
        offset += len(piece)
    body = b"AVI " + hdrl + riff_list(b"movi", frames) + chunk(b"idx1", index)
    with open(path, "wb") as f:
        f.write(chunk(b"RIFF", body))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_fer_avi.py OUTPUT.avi")
    text = text_layer()
    ring = [[ring_distance(px + 0.5, py + 0.5) if abs(px + 0.5 - GLOBE_X) < RING_A + 4 else None
             for px in range(WIDTH)] for py in range(HEIGHT)]
    pictures = [frame_pixels(i, text, ring) for i in range(FRAMES)]
    palette = build_palette(pictures)
    frames = index_frames(pictures, palette)
    encoded = [encode_rle8(f, frames[i - 1] if i else None) for i, f in enumerate(frames)]
    write_avi(sys.argv[1], encoded, palette)


if __name__ == "__main__":
    main()
