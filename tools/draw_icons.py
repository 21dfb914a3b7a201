#!/usr/bin/env python3
"""Draws Korvane's four 16 x 16 toolbar icons as PNG files (RGBA), with no
third-party art: each icon is a small signed-distance sketch, antialiased by
supersampling. Run it from the repository root to regenerate src/resources/icons."""
import math
import os
import struct
import zlib

SIZE = 16
SAMPLES = 4


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(inside, colour):
    """inside(x, y) -> bool in icon coordinates 0..16; colour is (r, g, b)."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = sum(inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                       for sx in range(SAMPLES) for sy in range(SAMPLES))
            row.append((*colour, round(255 * hits / SAMPLES ** 2)))
        rows.append(row)
    return rows


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def cog(x, y):
    r = math.hypot(x - 8, y - 8)
    angle = math.atan2(y - 8, x - 8)
    tooth = 1.6 if math.cos(8 * angle) > 0.3 else 0.0
    return 2.6 < r < 5.2 + tooth


def zoom(x, y):
    r = math.hypot(x - 6.5, y - 6.5)
    return 3.6 < r < 5.4 or segment_distance(x, y, 10, 10, 14.5, 14.5) < 1.4


def cross(x, y):
    return (segment_distance(x, y, 3.5, 3.5, 12.5, 12.5) < 1.6
            or segment_distance(x, y, 12.5, 3.5, 3.5, 12.5) < 1.6)


def wrench(x, y):
    head = 2.0 < math.hypot(x - 11, y - 5) < 4.2 and not (x > 11 and y < 5)
    return head or segment_distance(x, y, 9, 7, 3, 13) < 1.5


def main():
    out = os.path.join("src", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    icons = {
        "cog_icon&16.png": (cog, (70, 70, 80)),
        "zoom_icon&16.png": (zoom, (40, 80, 150)),
        "delete_icon&16.png": (cross, (190, 30, 30)),
        "wrench_icon&16.png": (wrench, (90, 90, 100)),
    }
    for name, (shape, colour) in icons.items():
        write_png(os.path.join(out, name), render(shape, colour))


if __name__ == "__main__":
    main()
