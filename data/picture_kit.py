"""What the picture scripts share: shapes as signed distances, colour ramps, an anti-aliased
RGBA canvas and the PNG encoder. Only the standard library, so the build needs nothing more."""

import math
import struct
import zlib


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


# --- shapes: functions (x, y) -> signed distance in pixels -----------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def dist(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return dist


def stroke(x0, y0, x1, y1, width):
    """A straight stroke with round ends."""
    ex, ey = x1 - x0, y1 - y0
    length2 = ex * ex + ey * ey

    def dist(x, y):
        t = clamp01(((x - x0) * ex + (y - y0) * ey) / length2) if length2 else 0.0
        return math.hypot(x - x0 - ex * t, y - y0 - ey * t) - width / 2

    return dist


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def coverage(d):
    return clamp01(0.5 - d)


# --- colours ---------------------------------------------------------------------------------


def vertical(top, bottom, y0, y1):
    """A fill that runs from one colour at y0 to another at y1."""

    def colour(x, y):
        t = clamp01((y - y0) / (y1 - y0)) if y1 > y0 else 0.0
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))

    return colour


def radial(inner, outer, cx, cy, r):
    def colour(x, y):
        t = clamp01(math.hypot(x - cx, y - cy) / r)
        return tuple(a + (b - a) * t for a, b in zip(inner, outer))

    return colour


# --- canvas ----------------------------------------------------------------------------------


def blend_pixel(pixels, x, y, colour, alpha):
    """Lays `colour` over the pixel with `alpha`; pixels hold (r, g, b, a), a from 0 to 1."""
    if alpha <= 0.0:
        return
    r, g, b, a = pixels[y][x]
    keep = a * (1.0 - alpha)
    out = alpha + keep
    pixels[y][x] = ((colour[0] * alpha + r * keep) / out, (colour[1] * alpha + g * keep) / out,
                    (colour[2] * alpha + b * keep) / out, out)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def blend(self, x, y, colour, alpha):
        blend_pixel(self.pixels, x, y, colour, alpha)

    def pixel(self, x, y, colour, alpha=1.0):
        self.blend(x, y, colour, alpha)

    def each(self):
        for y in range(self.size):
            for x in range(self.size):
                yield x, y, x + 0.5, y + 0.5

    def fill(self, shape, colour, opacity=1.0):
        for x, y, px, py in self.each():
            a = coverage(shape(px, py)) * opacity
            if a > 0.0:
                self.blend(x, y, colour(px, py) if callable(colour) else colour, a)

    def paint(self, shape, body, edge, edge_width=1.0):
        """The shape filled with body inside an edge of the given width along its border."""
        for x, y, px, py in self.each():
            d = shape(px, py)
            outer = coverage(d)
            if outer <= 0.0:
                continue
            self.blend(x, y, edge, outer)
            inner = coverage(d + edge_width)
            if inner > 0.0:
                self.blend(x, y, body(px, py) if callable(body) else body, inner)

    def soft_shadow(self, shape, colour, blur, opacity, clip=None):
        """A shadow that fades out over `blur` pixels beyond the shape's edge."""
        for x, y, px, py in self.each():
            if clip is not None and coverage(clip(px, py)) <= 0.0:
                continue
            a = clamp01(0.5 - shape(px, py) / blur) * opacity
            if clip is not None:
                a *= coverage(clip(px, py))
            self.blend(x, y, colour, a)

    def rgba_rows(self):
        return [[(round(r), round(g), round(b), round(a * 255)) if a > 0.0 else (0, 0, 0, 0)
                 for r, g, b, a in row] for row in self.pixels]


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))
