#!/usr/bin/env python3
"""Draws the plug-in's icons (simple pictograms) into icones/, at 1x and 2x. Standard library only."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, size, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * size:(y + 1) * size] for c in px) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, shapes):
    """shapes: list of (distance function of (x, y) in 0..1 units, rgb). Later shapes cover earlier ones."""
    pixels = []
    aa = 1.0 / size
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            r = g = b = a = 0.0
            for dist, rgb in shapes:
                cover = max(0.0, min(1.0, 0.5 - dist(x, y) / aa))
                if cover <= 0:
                    continue
                r = rgb[0] * cover + r * (1 - cover)
                g = rgb[1] * cover + g * (1 - cover)
                b = rgb[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                pixels.append((int(min(255, r / a)), int(min(255, g / a)), int(min(255, b / a)), int(a * 255)))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def box(x0, y0, x1, y1):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    def dist(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0)
    return dist


def union(*dists):
    return lambda x, y: min(d(x, y) for d in dists)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def arc(cx, cy, radius, width, gap_from, gap_to):
    base = ring(cx, cy, radius, width)
    def dist(x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return base(x, y) if not (gap_from <= angle <= gap_to) else 1.0
    return dist


def triangle(p0, p1, p2):
    """Distance to a triangle, exact enough for drawing: the largest distance past an edge."""
    def edge(a, b, x, y):
        ex, ey = b[0] - a[0], b[1] - a[1]
        return ((x - a[0]) * ey - (y - a[1]) * ex) / math.hypot(ex, ey)
    cx, cy = (p0[0] + p1[0] + p2[0]) / 3, (p0[1] + p1[1] + p2[1]) / 3
    inside = -1.0 if edge(p0, p1, cx, cy) < 0 else 1.0
    def dist(x, y):
        return max(-inside * edge(a, b, x, y) for a, b in ((p0, p1), (p1, p2), (p2, p0)))
    return dist


BLUE = (40, 90, 160)
DARK = (60, 60, 60)
GREY = (150, 150, 150)

ICONS = {
    "setting.png": (48, [(union(circle(.5, .5, .32), *[box(.5 + .38 * math.cos(k * math.pi / 4) - .07, .5 + .38 * math.sin(k * math.pi / 4) - .07,
                                                          .5 + .38 * math.cos(k * math.pi / 4) + .07, .5 + .38 * math.sin(k * math.pi / 4) + .07) for k in range(8)]), DARK),
                         (circle(.5, .5, .13), (255, 255, 255))]),
    "cible.png": (48, [(circle(.5, .5, .44), (200, 40, 40)), (circle(.5, .5, .32), (255, 255, 255)),
                       (circle(.5, .5, .2), (200, 40, 40)), (circle(.5, .5, .08), (255, 255, 255))]),
    "fileImport.png": (48, [(box(.2, .08, .8, .92), GREY), (box(.25, .13, .75, .87), (255, 255, 255)),
                            (box(.44, .25, .56, .55), BLUE), (triangle((.3, .52), (.7, .52), (.5, .75)), BLUE)]),
    "reboot.png": (48, [(arc(.5, .52, .32, .1, 60, 120), (30, 140, 60)), (triangle((.56, .1), (.56, .34), (.72, .22)), (30, 140, 60))]),
    "aimant.png": (48, [(subtract(union(circle(.5, .45, .35), box(.15, .45, .85, .9)), union(circle(.5, .45, .17), box(.33, .45, .67, .95))), (200, 40, 40)),
                        (box(.15, .75, .33, .9), GREY), (box(.67, .75, .85, .9), GREY)]),
    "memory.png": (48, [(box(.22, .22, .78, .78), DARK)] + [(box(.08, p - .03, .92, p + .03), GREY) for p in (.32, .44, .56, .68)]
                   + [(box(.22, .22, .78, .78), DARK), (box(.3, .3, .7, .7), (90, 90, 90))]),
    "open.png": (16, [(box(.05, .25, .95, .85), (210, 170, 60)), (box(.05, .15, .45, .3), (210, 170, 60))]),
    "save.png": (16, [(box(.1, .1, .9, .9), BLUE), (box(.25, .1, .75, .38), (230, 230, 230)), (box(.25, .55, .75, .9), (255, 255, 255))]),
    "gray.png": (20, [(circle(.5, .5, .45), (110, 110, 110)), (circle(.5, .5, .38), (170, 170, 170))]),
    "green.png": (20, [(circle(.5, .5, .45), (20, 110, 30)), (circle(.5, .5, .38), (40, 200, 60))]),
    "red.png": (20, [(circle(.5, .5, .45), (130, 20, 20)), (circle(.5, .5, .38), (225, 40, 40))]),
}

os.makedirs(os.path.join(HERE, "icones"), exist_ok=True)
for name, (size, shapes) in ICONS.items():
    write_png(os.path.join(HERE, "icones", name), size, render(size, shapes))
    # Drawn again at twice the size, for screens at device pixel ratio 2 (Qt picks "name@2x.png" there).
    write_png(os.path.join(HERE, "icones", name[:-len(".png")] + "@2x.png"), 2 * size, render(2 * size, shapes))
