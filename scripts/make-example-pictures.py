#!/usr/bin/env python3
"""Draws the pictures that the example forms use, into examples/pictures/.

    landscape.bmp  96 x 60, 24-bit: a sky, a sun and two hills; its size
                   differs from every panel it lands on, so that the three
                   AutoSize modes each look different.
    badge.ico      32 x 32, 24-bit with an AND mask: a round badge with a
                   tick, see-through outside the circle, so that an icon's
                   transparent corners show what lies beneath.

The files are written byte for byte by this script (no imaging library), so
running it again gives the same files.
"""

import math
import os
import struct
import sys


def bmp_rows(width, height, pixel):
    """The pixel rows of a 24-bit DIB, bottom row first, each padded to four
    bytes. pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    pad = (4 - (width * 3) % 4) % 4
    rows = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((b, g, r))
        rows += b"\0" * pad
    return bytes(rows)


def info_header(width, height, bits, image_size):
    # BITMAPINFOHEADER: 40 bytes, one plane, BI_RGB, 96 dpi (3780 per metre).
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 3780, 3780, 0, 0)


def bmp_file(width, height, pixel):
    rows = bmp_rows(width, height, pixel)
    header = info_header(width, height, 24, len(rows))
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + rows


def ico_file(size, pixel, transparent):
    """An icon file with one 24-bit image of size x size and its AND mask
    (1 where transparent(x, y))."""
    colour = bmp_rows(size, size, pixel)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(mask_stride)
        for x in range(size):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    # An icon image's header gives twice the height: the colour image and
    # the mask stacked.
    image = info_header(size, size * 2, 24, len(colour) + len(mask)) + colour + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def landscape(x, y):
    height = 60
    hill_far = 38 + 6 * math.sin(x / 11.0)
    hill_near = 46 + 5 * math.sin(x / 7.0 + 2.0)
    if y >= hill_near:
        return mix((60, 150, 40), (30, 90, 20), (y - hill_near) / (height - hill_near + 1))
    if y >= hill_far:
        return (110, 170, 80)
    if (x - 70) ** 2 + (y - 14) ** 2 <= 64:
        return (255, 210, 40)
    return mix((40, 90, 200), (180, 215, 250), y / hill_far)


def badge(x, y):
    cx = cy = 15.5
    d = math.hypot(x - cx, y - cy)
    if d > 13.0:
        # Black under the mask: DrawIcon XORs the colour image over the
        # screen where the mask is set, so anything else would tint it.
        return (0, 0, 0)
    if d > 11.0:
        return (20, 60, 140)
    # The tick: two strokes, from (8, 16) to (13, 21) and on to (23, 10).
    def near(ax, ay, bx, by):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= 1.8
    if near(8, 16, 13, 21) or near(13, 21, 23, 10):
        return (255, 255, 255)
    return mix((90, 160, 255), (40, 100, 210), y / 31.0)


def badge_transparent(x, y):
    return math.hypot(x - 15.5, y - 15.5) > 13.0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "examples", "pictures")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "landscape.bmp": bmp_file(96, 60, landscape),
        "badge.ico": ico_file(32, badge, badge_transparent),
    }
    for name, data in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print(os.path.join("examples", "pictures", name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
