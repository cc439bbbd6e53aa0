#!/usr/bin/env python3
"""Finds a banner picture in a screenshot and tells which one it is.

Usage: find_banner.py SCREENSHOT PICTURE...
Prints "INDEX X Y BLUE" for the first picture found whole (INDEX counts the pictures given from
0; X, Y its top-left corner in the screenshot; BLUE the number of pure blue link-text pixels in
the 20 rows under it) and exits 0, or exits 1 when none of them is on the screen. Pixels must
match exactly: the pictures are 256-colour bitmaps and the screen shows 24-bit colour.
"""
import subprocess
import sys


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit colour image")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, pixels


def find(shot, picture):
    sw, sh, spx = shot
    pw, ph, ppx = picture
    first = ppx[:pw * 3]
    for y in range(sh - ph + 1):
        line = spx[y * sw * 3:(y + 1) * sw * 3]
        at = line.find(first)
        while at != -1:
            if at % 3 == 0:
                x = at // 3
                if all(spx[((y + r) * sw + x) * 3:((y + r) * sw + x + pw) * 3] == ppx[r * pw * 3:(r + 1) * pw * 3]
                       for r in range(ph)):
                    return x, y
            at = line.find(first, at + 1)
    return None


def blue_under(shot, x, y, pw, ph):
    sw, sh, spx = shot
    count = 0
    for row in range(y + ph, min(y + ph + 20, sh)):
        for col in range(max(x - pw, 0), min(x + 2 * pw, sw)):
            i = (row * sw + col) * 3
            if spx[i:i + 3] == b"\x00\x00\xff":
                count += 1
    return count


def main():
    shot = read_ppm(sys.argv[1])
    for index, path in enumerate(sys.argv[2:]):
        picture = read_ppm(path)
        where = find(shot, picture)
        if where:
            print(index, where[0], where[1], blue_under(shot, where[0], where[1], picture[0], picture[1]))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
