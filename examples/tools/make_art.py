#!/usr/bin/env python3
"""Draws the launcher's own pictures into launcher/resources/.

    python3 examples/tools/make_art.py [--check]

Button glyphs are pixel art defined below. The placeholder, the icon and the
banners are drawn with ImageMagick's `convert` (run without a shell, one argument
per word) and written as Windows bitmaps by bmpfile.py, so the formats are exact:
glyphs and placeholder 4 bits with the 16-colour palette, banners 8 bits with
their own 256-colour palette, the icon a 32x32 16-colour .ico. With --check the
files already in launcher/resources/ are only verified.

The generated files are committed; building the program never runs this.
"""

import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmpfile  # noqa: E402
from bmpfile import VGA16  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "launcher", "resources")
FONTS = "/usr/share/fonts/truetype/dejavu/"
SANS = FONTS + "DejaVuSans.ttf"
SANS_BOLD = FONTS + "DejaVuSans-Bold.ttf"
SERIF_BOLD = FONTS + "DejaVuSerif-Bold.ttf"


def hexc(c):
    return "#%02X%02X%02X" % c


def magick(args, width, height, alpha=False):
    """Runs convert with the given drawing arguments and returns raw rows."""
    channels = 4 if alpha else 3
    out = subprocess.run(["convert"] + args + ["-depth", "8", ("rgba:-" if alpha else "rgb:-")],
                         check=True, stdout=subprocess.PIPE).stdout
    if len(out) != width * height * channels:
        raise RuntimeError("convert gave %d bytes, expected %d" % (len(out), width * height * channels))
    rows = []
    for y in range(height):
        base = y * width * channels
        rows.append([tuple(out[base + channels * x:base + channels * x + channels]) for x in range(width)])
    return rows


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- glyphs

# One letter per colour of the 16-colour palette; "." is the transparent colour.
LEGEND = {
    "k": VGA16[0], "m": VGA16[1], "g": VGA16[2], "o": VGA16[3], "n": VGA16[4], "p": VGA16[5],
    "t": VGA16[6], "s": VGA16[7], "d": VGA16[8], "r": VGA16[9], "l": VGA16[10], "y": VGA16[11],
    "b": VGA16[12], "a": VGA16[14], "w": VGA16[15],
}
# Fuchsia: a colour no glyph uses, and the bottom-left pixel of every glyph, which is
# what marks the transparent colour of a button glyph.
KEY = VGA16[13]

INSTALL = """
......kkkk......
......klgk......
......klgk......
......klgk......
..kkkkklgkkkkk..
...kllllggggk...
....klllgggk....
.....kllggk.....
......klgk......
kk.....kk.....kk
kwk..........kdk
kwskkkkkkkkkksdk
kwssssssssssssdk
kddddddddddddddk
kkkkkkkkkkkkkkkk
................
"""

MOREINFO = """
.....nnnnnn.....
...nnbbbbbbnn...
..nabbbwwbbbbn..
.nabbbbwwbbbbbn.
.nabbbbbbbbbbbn.
nbbbbbwwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
.nbbbbwwwwbbbbn.
.nbbbbbbbbbbbbn.
..nbbbbbbbbbbn..
...nnbbbbbbnn...
.....nnnnnn.....
................
"""

# A bold cross.
CLOSE = """
................
.mmm.......mmm..
.mrrm.....mrrm..
.mrrrm...mrrrm..
..mrrrm.mrrrm...
...mrrrmrrrm....
....mrrrrrm.....
.....mrrrm......
....mrrrrrm.....
...mrrrmrrrm....
..mrrrm.mrrrm...
.mrrrm...mrrrm..
.mrrm.....mrrm..
.mmm.......mmm..
................
................
"""

HELP = """
.....nnnnnn.....
...nnttttttnn...
..nattwwwwtttn..
.nattwwttwwtttn.
.nattttttwwtttn.
ntttttttwwtttttn
nttttttwwttttttn
nttttttwwttttttn
nttttttttttttttn
nttttttwwttttttn
.ntttttwwtttttn.
.nttttttttttttn.
..nttttttttttn..
...nnttttttnn...
.....nnnnnn.....
................
"""


def parse_glyph(art):
    lines = [line for line in art.strip("\n").split("\n")]
    assert len(lines) == 16 and all(len(line) == 16 for line in lines), "glyphs are 16x16"
    return [[KEY if ch == "." else LEGEND[ch] for ch in line] for line in lines]


def disabled(glyph):
    """The greyed look of a disabled button: the dark parts of the picture in the
    shadow colour, with a white copy one pixel down and right behind them."""
    def dark(c):
        return c != KEY and 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] < 160

    out = [[KEY] * 16 for _ in range(16)]
    for y in range(15):
        for x in range(15):
            if dark(glyph[y][x]):
                out[y + 1][x + 1] = VGA16[15]
    for y in range(16):
        for x in range(16):
            if dark(glyph[y][x]):
                out[y][x] = VGA16[8]
    return out


def glyph_pair(art):
    normal = parse_glyph(art)
    grey = disabled(normal)
    rows = [normal[y] + grey[y] for y in range(16)]
    assert rows[15][0] == KEY
    return bmpfile.bmp_bytes(32, 16, rows, 4, VGA16)


# ---------------------------------------------------------------- placeholder

def placeholder():
    """48x48 "no picture": an empty grey picture card with hills and a sun."""
    c = {name: hexc(VGA16[i]) for name, i in (("silver", 7), ("grey", 8), ("white", 15))}
    args = [
        "-size", "48x48", "xc:" + c["silver"], "+antialias",
        # a sunken frame, as the button face draws it
        "-fill", "none", "-stroke", c["grey"], "-draw", "rectangle 0,0 47,47",
        "-stroke", c["white"], "-draw", "line 1,47 47,47", "-draw", "line 47,1 47,47",
        # the picture: a white card with a grey border
        "-stroke", c["grey"], "-fill", c["white"], "-draw", "rectangle 8,10 39,37",
        # sun and hills
        "-stroke", "none", "-fill", c["silver"], "-draw", "circle 30,17 30,21",
        "-fill", c["grey"], "-draw", "polygon 9,36 18,22 24,30 28,26 38,36",
    ]
    rows = magick(args, 48, 48)
    return bmpfile.bmp_bytes(48, 48, rows, 4, VGA16)


# ---------------------------------------------------------------- icon

def icon_drawing(scale, antialias):
    """The application's icon, a shining disc with a green start badge, drawn on a
    32-pixel grid at the given scale; returns convert arguments ending in an RGBA image."""
    s = float(scale)

    def p(x, y):
        return "%g,%g" % (x * s, y * s)

    size = int(32 * s)
    cx, cy, r = 15.5, 15.5, 15.0
    col = {i: hexc(VGA16[i]) for i in range(16)}
    args = ["-size", "%dx%d" % (size, size), "xc:none", ("-antialias" if antialias else "+antialias"),
            "-strokewidth", "%g" % max(1.0, s)]
    # the disc
    args += ["-fill", col[7], "-stroke", col[8], "-draw", "circle %s %s" % (p(cx, cy), p(cx, cy - r + 0.5))]
    # two shining sectors, white above left and aqua below right
    for colour, (a0, a1) in ((col[15], (200, 250)), (col[14], (290, 325)), (col[11], (110, 145))):
        x0 = cx + (r - 2) * math.cos(math.radians(a0))
        y0 = cy + (r - 2) * math.sin(math.radians(a0))
        x1 = cx + (r - 2) * math.cos(math.radians(a1))
        y1 = cy + (r - 2) * math.sin(math.radians(a1))
        args += ["-stroke", "none", "-fill", colour, "-draw",
                 "path 'M %s L %s A %g,%g 0 0,1 %s Z'" % (p(cx, cy), p(x0, y0), (r - 2) * s, (r - 2) * s, p(x1, y1))]
    # the hub
    args += ["-fill", col[15], "-stroke", col[8], "-draw", "circle %s %s" % (p(cx, cy), p(cx, cy - 5.5))]
    # the start badge: a green circle with a white triangle
    bx, by, br = 24.0, 24.0, 7.0
    args += ["-fill", col[2], "-stroke", col[0], "-draw", "circle %s %s" % (p(bx, by), p(bx, by - br))]
    args += ["-fill", col[15], "-stroke", "none", "-draw",
             "polygon %s %s %s" % (p(bx - 2.5, by - 4), p(bx - 2.5, by + 4), p(bx + 4, by))]
    # the hole through the disc: clears the alpha channel there
    hole = ["(", "+clone", "-alpha", "extract", ("-antialias" if antialias else "+antialias"),
            "-fill", "black", "-draw", "circle %s %s" % (p(cx, cy), p(cx, cy - 2.5)), ")",
            "-alpha", "off", "-compose", "CopyOpacity", "-composite"]
    return args + hole


def icon():
    rows = magick(icon_drawing(1, False), 32, 32, alpha=True)
    colours = []
    mask = []
    for row in rows:
        crow, mrow = [], []
        for r, g, b, a in row:
            if a < 128:
                crow.append(VGA16[0])
                mrow.append(1)
            else:
                crow.append((r, g, b))
                mrow.append(0)
        colours.append(crow)
        mask.append(mrow)
    return bmpfile.ico_bytes(32, 32, colours, mask)


def icon_png(path):
    subprocess.run(["convert"] + icon_drawing(8, True) + ["-strip", "-depth", "8", "png:" + path], check=True)


# ---------------------------------------------------------------- banners

def banner(background, shapes, texts):
    args = ["-size", "468x60"] + background + ["-antialias"] + shapes
    for font, size, colour, x, y, text in texts:
        args += ["-font", font, "-pointsize", str(size), "-fill", colour, "-stroke", "none",
                 "-annotate", "+%d+%d" % (x, y), text]
    return args


def quantised(args):
    rows = magick(args + ["-dither", "FloydSteinberg", "-colors", "256"], 468, 60)
    return bmpfile.bmp_bytes(468, 60, rows, 8)


def logo(x, y, ring):
    """The Kestrova mark: a round badge with a wing drawn through it."""
    return [
        "-fill", "#F59E0B", "-stroke", ring, "-strokewidth", "2",
        "-draw", "circle %d,%d %d,%d" % (x, y, x, y - 21),
        "-fill", "#FFFFFF", "-stroke", "none",
        "-draw", "path 'M %d,%d Q %d,%d %d,%d Q %d,%d %d,%d Z'" % (
            x - 15, y + 6, x - 2, y - 16, x + 16, y - 10, x + 2, y - 6, x - 15, y + 6),
        "-fill", "#7C2D12",
        "-draw", "path 'M %d,%d Q %d,%d %d,%d L %d,%d Z'" % (x - 9, y + 2, x + 2, y - 2, x + 12, y + 8,
                                                           x + 2, y + 4),
    ]


def banner_links():
    background = ["-define", "gradient:direction=east", "gradient:#0B2545-#13677A"]
    shapes = [
        # faint chain links in the background
        "-fill", "none", "-stroke", "#2A8597", "-strokewidth", "3",
        "-draw", "roundrectangle 268,6 312,26 10,10", "-draw", "roundrectangle 292,20 326,40 10,10",
        "-draw", "roundrectangle 270,34 314,54 10,10",
    ] + logo(31, 30, "#FDE68A") + [
        # the call to action
        "-fill", "#F59E0B", "-stroke", "#FDE68A", "-strokewidth", "1",
        "-draw", "roundrectangle 330,15 456,45 8,8",
    ]
    texts = [
        (SANS_BOLD, 24, "#FFFFFF", 62, 32, "Kestrova"),
        (SANS, 11, "#BFE3EA", 64, 49, "Drivers, updates and friendly links"),
        (SANS_BOLD, 12, "#1F1300", 342, 35, "Visit our links \u203A"),
    ]
    return banner(background, shapes, texts)


def banner_products():
    background = ["-define", "gradient:direction=east", "gradient:#4C1D95-#BE185D"]

    def box(x, y, front, top, side):
        return [
            "-stroke", "none",
            "-fill", front, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (x, y, x + 18, y, x + 18, y + 26, x, y + 26),
            "-fill", top, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (x, y, x + 7, y - 5, x + 25, y - 5, x + 18, y),
            "-fill", side, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (
                x + 18, y, x + 25, y - 5, x + 25, y + 21, x + 18, y + 26),
            "-fill", "#FFFFFF", "-draw", "rectangle %d,%d %d,%d" % (x + 3, y + 6, x + 15, y + 8),
        ]

    shapes = (logo(31, 30, "#FBCFE8")
              + box(248, 22, "#0EA5E9", "#7DD3FC", "#0369A1")
              + box(277, 22, "#22C55E", "#86EFAC", "#15803D")
              + box(306, 22, "#F59E0B", "#FDE68A", "#B45309")
              + ["-fill", "#FFFFFF", "-stroke", "#FBCFE8", "-strokewidth", "1",
                 "-draw", "roundrectangle 344,15 456,45 8,8"])
    texts = [
        (SERIF_BOLD, 16, "#FFFFFF", 62, 28, "Kestrova Collection"),
        (SANS, 11, "#FBCFE8", 63, 47, "Utilities \u00B7 Games \u00B7 Studio"),
        (SANS_BOLD, 12, "#831843", 355, 35, "All products \u203A"),
    ]
    return banner(background, shapes, texts)


# ---------------------------------------------------------------- check

EXPECTED = {
    "glyph-install.bmp": (32, 16, 4, 16),
    "glyph-moreinfo.bmp": (32, 16, 4, 16),
    "glyph-close.bmp": (32, 16, 4, 16),
    "glyph-help.bmp": (32, 16, 4, 16),
    "placeholder.bmp": (48, 48, 4, 16),
    "banner-links.bmp": (468, 60, 8, 256),
    "banner-products.bmp": (468, 60, 8, 256),
}


def check():
    ok = True
    for name, want in sorted(EXPECTED.items()):
        with open(os.path.join(OUT, name), "rb") as f:
            data = f.read()
        try:
            got = bmpfile.describe_bmp(data)
        except ValueError as e:
            got = str(e)
        if name.startswith("glyph-"):
            # the bottom-left pixel (first pixel of the bottom-up data) is the transparent colour
            offset = int.from_bytes(data[10:14], "little")
            if data[offset] >> 4 != VGA16.index(KEY):
                got = "bottom-left pixel is not the transparent colour"
        status = "ok" if got == want else "WRONG"
        ok &= got == want
        print("%-20s %s %s" % (name, got, status))
    with open(os.path.join(OUT, "autorun.ico"), "rb") as f:
        got = bmpfile.describe_ico(f.read())
    ok &= got == (32, 32, 4, 16)
    print("%-20s %s %s" % ("autorun.ico", got, "ok" if got == (32, 32, 4, 16) else "WRONG"))
    return ok


def main():
    if "--check" not in sys.argv[1:]:
        os.makedirs(OUT, exist_ok=True)
        write("glyph-install.bmp", glyph_pair(INSTALL))
        write("glyph-moreinfo.bmp", glyph_pair(MOREINFO))
        write("glyph-close.bmp", glyph_pair(CLOSE))
        write("glyph-help.bmp", glyph_pair(HELP))
        write("placeholder.bmp", placeholder())
        write("autorun.ico", icon())
        icon_png(os.path.join(OUT, "autorun.png"))
        write("banner-links.bmp", quantised(banner_links()))
        write("banner-products.bmp", quantised(banner_products()))
    return 0 if check() else 1


if __name__ == "__main__":
    sys.exit(main())
