#!/usr/bin/env python3
"""Pictures that tell on the screen how they were scaled, and their measure in a screenshot.

Usage: hidpi_pictures.py write PRODUCT.bmp BANNER.bmp
       hidpi_pictures.py measure SCREENSHOT

write: PRODUCT is 96x96 (a list draws it at 48x48), BANNER 468x60 (the banner's own size); each
has a frame of one colour found nowhere else on the screen (product magenta, banner chartreuse) around
one-pixel black and white columns. A 48x48 copy of PRODUCT has lost the columns (each pixel of it
averages a black and a white one): a screen that shows them drew it from its 96 source pixels.

measure: prints "product WIDTH HEIGHT DETAIL" and "banner WIDTH HEIGHT BETWEEN", the size in
screen pixels of each frame found, DETAIL the standard deviation of the grey levels in the middle
of the product's columns (about 0 for a flat grey, above 30 where the columns show), BETWEEN the
percentage of pixels in the middle of the banner's columns whose grey is neither near black nor
near white (0 for a picture enlarged by repeating its pixels, about a third when enlarged by
smooth scaling). Exits 1 when a frame is not on the screen.
"""
import math
import struct
import sys

from find_banner import read_ppm  # the screenshot as width, height and RGB bytes

PRODUCT = (255, 0, 255)
BANNER = (128, 255, 0)


def write_bmp(path, width, height, frame, colour):
    def pixel(x, y):
        if x < frame or y < frame or x >= width - frame or y >= height - frame:
            return colour
        return (255, 255, 255) if (x - frame) % 2 else (0, 0, 0)

    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


def frame_boxes(shot, colours):
    """The bounding box (left, top, width, height) of the pixels near each colour, or None."""
    width, height, pixels = shot
    boxes = [[width, height, -1, -1] for _ in colours]
    for y in range(height):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
            for (r0, g0, b0), box in zip(colours, boxes):
                if abs(r - r0) <= 8 and abs(g - g0) <= 8 and abs(b - b0) <= 8:
                    box[0], box[2] = min(box[0], x), max(box[2], x)
                    box[1], box[3] = min(box[1], y), max(box[3], y)
    return [(l, t, r - l + 1, b - t + 1) if r >= 0 else None for l, t, r, b in boxes]


def greys(shot, x0, y0, w, h):
    width, _, pixels = shot
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            i = (y * width + x) * 3
            yield (pixels[i] * 11 + pixels[i + 1] * 16 + pixels[i + 2] * 5) // 32


def measure(path):
    shot = read_ppm(path)
    product, banner = frame_boxes(shot, (PRODUCT, BANNER))
    if not product or not banner:
        print(f"product {product} banner {banner}: a frame is not on the screen")
        return 1
    # The middle third of each picture lies well inside its frame.
    x, y, w, h = product
    values = list(greys(shot, x + w // 3, y + h // 3, w // 3, h // 3))
    mean = sum(values) / len(values)
    detail = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    print(f"product {w} {h} {detail:.1f}")
    x, y, w, h = banner
    values = list(greys(shot, x + w // 3, y + h // 3, w // 3, h // 3))
    between = 100 * sum(40 < v < 215 for v in values) // len(values)
    print(f"banner {w} {h} {between}")
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        write_bmp(sys.argv[2], 96, 96, 12, PRODUCT)
        write_bmp(sys.argv[3], 468, 60, 6, BANNER)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "measure":
        return measure(sys.argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
