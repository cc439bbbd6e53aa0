#!/usr/bin/env python3
"""Builds the demo disc's generated files in examples/demo/.

    python3 examples/tools/make_demo.py [--check]

Writes the item pictures (pics/), the rich-text documents (docs/*.rtf) and the
setup scripts (setup/*/setup.sh) from the table of products below. The catalogue
install.lis, the plain-text and HTML documents and README.txt are written by hand.
Afterwards, and alone with --check, every file that install.lis names is looked
up the way the launcher does (a "\\" is a folder separator, letter case is
ignored) and every picture's header is checked.
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmpfile  # noqa: E402
from make_art import ROOT, SANS, SANS_BOLD, SERIF_BOLD, magick  # noqa: E402

DEMO = os.path.join(ROOT, "examples", "demo")


# ---------------------------------------------------------------- pictures

def star(x, y, r, colour):
    pts = [(x, y - r), (x + r / 4, y - r / 4), (x + r, y), (x + r / 4, y + r / 4),
           (x, y + r), (x - r / 4, y + r / 4), (x - r, y), (x - r / 4, y - r / 4)]
    return ["-stroke", "none", "-fill", colour, "-draw", "polygon " + " ".join("%g,%g" % p for p in pts)]


def text(font, size, colour, x, y, words, gravity="NorthWest"):
    return ["-gravity", gravity, "-font", font, "-pointsize", str(size), "-fill", colour, "-stroke", "none",
            "-annotate", "+%d+%d" % (x, y), words, "-gravity", "NorthWest"]


def pic_disktidy():
    return ["-size", "96x96", "gradient:#0F766E-#2DD4BF", "-antialias",
            "-fill", "#E5E7EB", "-stroke", "#1F2937", "-strokewidth", "2",
            "-draw", "roundrectangle 14,24 80,78 8,8",
            "-fill", "#9CA3AF", "-stroke", "#4B5563", "-draw", "circle 40,51 40,33",
            "-fill", "#D1D5DB", "-stroke", "none", "-draw", "circle 40,51 40,41",
            "-fill", "#374151", "-draw", "circle 40,51 40,48",
            "-stroke", "#1F2937", "-strokewidth", "4", "-draw", "line 70,32 47,49",
            "-stroke", "none", "-fill", "#374151", "-draw", "circle 70,32 70,28",
            "-fill", "#22C55E", "-draw", "circle 71,70 71,68",
            ] + star(78, 15, 10, "#FDE047") + star(62, 12, 5, "#FEF9C3") + star(88, 30, 4, "#FEF9C3")


def pic_backupbuddy():
    lines = []
    for i, y in enumerate(range(40, 72, 7)):
        lines += ["-draw", "line 42,%d %d,%d" % (y, 66 if i % 2 else 70, y)]
    return (["-size", "96x96", "gradient:#1E40AF-#60A5FA", "-antialias",
             "-fill", "#BFDBFE", "-stroke", "#1E3A8A", "-strokewidth", "2", "-draw", "roundrectangle 18,12 58,64 3,3",
             "-fill", "#FFFFFF", "-draw", "roundrectangle 34,26 76,80 3,3",
             "-stroke", "#93C5FD", "-strokewidth", "2"] + lines +
            ["-fill", "none", "-stroke", "#16A34A", "-strokewidth", "6", "-draw", "ellipse 72,72 15,15 200,470",
             "-stroke", "none", "-fill", "#16A34A", "-draw", "polygon 50,64 64,66 56,78"])


def pic_clipkeeper():
    lines = []
    for y in range(36, 76, 8):
        lines += ["-draw", "line 36,%d 62,%d" % (y, y)]
    return (["-size", "96x96", "gradient:#B45309-#FBBF24", "-antialias",
             "-fill", "#78350F", "-stroke", "#451A03", "-strokewidth", "2", "-draw", "roundrectangle 20,12 76,88 7,7",
             "-fill", "#FFFFFF", "-stroke", "none", "-draw", "rectangle 28,24 68,82",
             "-stroke", "#9CA3AF", "-strokewidth", "3"] + lines +
            ["-stroke", "#2563EB", "-draw", "line 36,76 52,76",
             "-fill", "#D1D5DB", "-stroke", "#374151", "-strokewidth", "2", "-draw", "roundrectangle 34,6 62,20 4,4",
             "-fill", "#374151", "-stroke", "none", "-draw", "circle 48,11 48,9"])


def pic_pixelpeek():
    return ["-size", "128x96", "gradient:#0EA5E9-#E0F2FE", "-antialias",
            "-fill", "#FFFFFF", "-stroke", "#0C4A6E", "-strokewidth", "2", "-draw", "rectangle 10,14 84,80",
            "-fill", "#BAE6FD", "-stroke", "none", "-draw", "rectangle 14,18 80,76",
            "-fill", "#FACC15", "-draw", "circle 64,32 64,25",
            "-fill", "#16A34A", "-draw", "polygon 14,76 36,44 52,62 62,52 80,76",
            "-fill", "#15803D", "-draw", "polygon 14,76 26,62 40,76",
            "-fill", "#FFFFFF66", "-stroke", "#111827", "-strokewidth", "7", "-draw", "circle 80,44 80,20",
            "-stroke", "#78350F", "-strokewidth", "11", "-draw", "line 98,62 118,84",
            "-stroke", "#FFFFFFAA", "-strokewidth", "3", "-fill", "none", "-draw", "arc 64,28 92,56 190,250"]


def kestrova_mark(x, y, r):
    k = r / 21.0

    def p(dx, dy):
        return "%g,%g" % (x + dx * k, y + dy * k)

    return ["-fill", "#F59E0B", "-stroke", "#FDE68A", "-strokewidth", "2", "-draw", "circle %s %s" % (p(0, 0), p(0, -21)),
            "-fill", "#FFFFFF", "-stroke", "none",
            "-draw", "path 'M %s Q %s %s Q %s %s Z'" % (p(-15, 6), p(-2, -16), p(16, -10), p(2, -6), p(-15, 6)),
            "-fill", "#7C2D12", "-draw", "path 'M %s Q %s %s L %s Z'" % (p(-9, 2), p(2, -2), p(12, 8), p(2, 4))]


def pic_studio():
    return (["-size", "232x160", "-define", "gradient:direction=southeast", "gradient:#312E81-#DB2777", "-antialias",
             "-fill", "#FFFFFF22", "-stroke", "none", "-draw", "circle 196,30 196,-30",
             "-fill", "#FFFFFF18", "-draw", "circle 30,150 30,90",
             "-fill", "#00000030", "-draw", "roundrectangle 16,114 148,144 10,10"]
            + kestrova_mark(36, 38, 20)
            + text(SANS_BOLD, 13, "#FDE68A", 64, 22, "KESTROVA")
            + text(SERIF_BOLD, 34, "#FFFFFF", 64, 40, "Studio 4")
            + text(SANS, 12, "#FBCFE8", 27, 121, "draw \u00B7 edit \u00B7 publish")
            + ["-fill", "#FDE68A", "-stroke", "#7C2D12", "-strokewidth", "2",
               "-draw", "polygon 196,84 214,102 176,140 158,146 164,128",
               "-fill", "#7C2D12", "-stroke", "none", "-draw", "polygon 158,146 164,128 176,140"])


def pic_orbitminer():
    stars = []
    for x, y in ((8, 10), (22, 30), (50, 8), (70, 20), (88, 6), (84, 44), (10, 70), (30, 88), (90, 86), (60, 34)):
        stars += ["-draw", "point %d,%d" % (x, y)]
    return (["-size", "96x96", "radial-gradient:#312E81-#020617", "-antialias", "-fill", "#FFFFFF", "-stroke", "none"]
            + stars + star(74, 70, 4, "#E0E7FF") +
            ["-fill", "#F97316", "-draw", "circle 40,54 40,32",
             "-fill", "#C2410C", "-draw", "ellipse 40,48 21,3 0,360", "-draw", "ellipse 40,62 19,3 0,360",
             "-fill", "none", "-stroke", "#FDE68A", "-strokewidth", "3", "-draw", "ellipse 40,54 36,9 160,380",
             "-stroke", "#67E8F9", "-strokewidth", "2", "-draw", "line 92,12 70,30",
             "-stroke", "none", "-fill", "#A5F3FC", "-draw", "circle 70,30 70,27",
             "-fill", "#9CA3AF", "-stroke", "#4B5563", "-strokewidth", "1",
             "-draw", "polygon 72,76 80,72 88,78 86,88 76,90 70,84"])


def pic_wordweaver():
    out = ["-size", "96x96", "gradient:#065F46-#34D399", "-antialias"]
    for (x, y, letter, score) in ((10, 10, "W", "4"), (50, 10, "O", "1"), (10, 50, "R", "1"), (50, 50, "D", "2")):
        out += ["-fill", "#78350F55", "-stroke", "none", "-draw", "roundrectangle %d,%d %d,%d 5,5" % (x + 3, y + 3, x + 39, y + 39),
                "-fill", "#FEF3C7", "-stroke", "#92400E", "-strokewidth", "2",
                "-draw", "roundrectangle %d,%d %d,%d 5,5" % (x, y, x + 36, y + 36)]
        out += text(SANS_BOLD, 24, "#451A03", x + 7, y + 3, letter)
        out += text(SANS_BOLD, 8, "#92400E", x + 28, y + 25, score)
    return out


def pic_tinykingdoms():
    return ["-size", "96x96", "gradient:#38BDF8-#F0F9FF", "-antialias",
            "-fill", "#FFFFFF", "-stroke", "none", "-draw", "ellipse 22,20 12,5 0,360", "-draw", "ellipse 30,17 9,5 0,360",
            "-fill", "#4ADE80", "-draw", "ellipse 48,100 70,34 0,360",
            "-fill", "#22C55E", "-draw", "ellipse 10,96 30,20 0,360",
            "-fill", "#9CA3AF", "-stroke", "#374151", "-strokewidth", "2",
            "-draw", "rectangle 30,46 66,76",
            "-draw", "polygon 22,76 22,34 26,34 26,30 30,30 30,34 34,34 34,30 38,30 38,76",
            "-draw", "polygon 58,76 58,34 62,34 62,30 66,30 66,34 70,34 70,30 74,30 74,76",
            "-draw", "polygon 30,46 30,42 34,42 34,46 40,46 40,42 44,42 44,46 52,46 52,42 56,42 56,46 66,46 66,42",
            "-fill", "#1F2937", "-stroke", "none", "-draw", "roundrectangle 42,60 54,77 6,6",
            "-draw", "rectangle 28,42 32,48", "-draw", "rectangle 64,42 68,48",
            "-stroke", "#374151", "-strokewidth", "2", "-draw", "line 30,30 30,12",
            "-stroke", "none", "-fill", "#DC2626", "-draw", "polygon 31,12 46,16 31,21"]


def pic_fontpack():
    return (["-size", "96x96", "gradient:#FAFAF9-#D6D3D1", "-antialias",
             "-fill", "#FFFFFF", "-stroke", "#A8A29E", "-strokewidth", "1", "-draw", "roundrectangle 8,8 88,88 6,6",
             "-stroke", "#F59E0B", "-strokewidth", "2", "-draw", "line 16,66 80,66"]
            + text(SERIF_BOLD, 44, "#1E293B", 14, 6, "Aa")
            + text(SANS, 11, "#57534E", 16, 70, "24 fonts"))


def pic_wallpapers():
    return ["-size", "96x96", "gradient:#1E3A8A-#FB923C", "-antialias",
            "-fill", "#FDE047", "-stroke", "none", "-draw", "circle 62,58 62,46",
            "-fill", "#6D28D9", "-draw", "polygon 0,96 0,62 18,46 36,64 54,42 78,66 96,54 96,96",
            "-fill", "#4C1D95", "-draw", "polygon 0,96 0,78 26,60 48,80 70,64 96,82 96,96",
            "-fill", "none", "-stroke", "#FFFFFF", "-strokewidth", "6", "-draw", "rectangle 3,3 92,92"]


def rows24(args, width, height):
    return bmpfile.bmp_bytes(width, height, magick(args, width, height), 24)


def rows8(args, width, height):
    rows = magick(args + ["-dither", "FloydSteinberg", "-colors", "256"], width, height)
    return bmpfile.bmp_bytes(width, height, rows, 8)


# file, width, height, bits, drawing
PICTURES = [
    ("disktidy.bmp", 96, 96, 24, pic_disktidy),
    ("backupbuddy.bmp", 96, 96, 24, pic_backupbuddy),
    ("clipkeeper.bmp", 96, 96, 24, pic_clipkeeper),
    ("pixelpeek.bmp", 128, 96, 24, pic_pixelpeek),
    ("studio.bmp", 232, 160, 8, pic_studio),
    ("orbitminer.bmp", 96, 96, 8, pic_orbitminer),
    ("wordweaver.bmp", 96, 96, 24, pic_wordweaver),
    ("tinykingdoms.bmp", 96, 96, 24, pic_tinykingdoms),
    ("fontpack.bmp", 96, 96, 24, pic_fontpack),
    ("wallpapers.bmp", 96, 96, 8, pic_wallpapers),
]


# ---------------------------------------------------------------- documents

def rtf_document(doc):
    """A document laid out the way a word processor saves one: font and colour
    tables, paragraph properties restated per paragraph, Word-style bullets with
    \\pntext, a table of \\trowd rows and a HYPERLINK field. The texts in DOCS are
    RTF already (control words for dashes, accents and emphasis)."""
    out = [
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033",
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
        "{\\f2\\fnil\\fcharset2 Symbol;}{\\f3\\fmodern\\fcharset0 Courier New;}}",
        "{\\colortbl ;\\red31\\green58\\blue138;\\red190\\green24\\blue93;\\red5\\green95\\blue70;"
        "\\red0\\green0\\blue255;\\red96\\green96\\blue96;\\red222\\green235\\blue255;}",
        "{\\info{\\title %s}{\\author Kestrova Documentation Team}}" % doc["title"],
        "\\viewkind4\\uc1\\paperw11906\\paperh16838\\margl1134\\margr1134",
        "\\pard\\sb0\\sa120\\cf1\\b\\f0\\fs36 %s\\b0\\fs20\\par" % doc["title"],
        "\\pard\\sa200\\cf5\\i\\f1\\fs24 %s\\i0\\cf0\\par" % doc["tagline"],
    ]
    for para in doc["intro"]:
        out.append("\\pard\\sa120\\f1\\fs22 %s\\par" % para)
    out.append("\\pard\\sb120\\sa80\\cf2\\b\\f0\\fs26 %s\\b0\\cf0\\fs22\\par" % doc.get("list_heading", "Highlights"))
    # as WordPad writes them: the first paragraph sets the numbering and the indents,
    # the next ones carry them over and bring only their own \\pntext
    for i, item in enumerate(doc["bullets"]):
        if i == 0:
            out.append("\\pard{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent360{\\pntxtb\\'b7}}"
                       "\\fi-360\\li720\\sa60\\f1\\fs22 %s\\par" % item)
        else:
            out.append("{\\pntext\\f2\\'b7\\tab}%s\\par" % item)
    out.append("\\pard\\sb160\\sa80\\cf2\\b\\f0\\fs26 %s\\b0\\cf0\\fs22\\par" % doc.get("table_heading", "What you need"))
    for r, (left, right) in enumerate(doc["table"]):
        shade = "\\clcbpat6" if r == 0 else ""
        out.append("\\trowd\\trgaph108\\trleft0\\trbrdrt\\brdrs\\brdrw10\\trbrdrb\\brdrs\\brdrw10"
                   "%s\\clbrdrb\\brdrs\\brdrw10\\cellx3400%s\\clbrdrb\\brdrs\\brdrw10\\cellx9000" % (shade, shade))
        weight = ("\\b ", "\\b0 ") if r == 0 else ("", "")
        out.append("\\pard\\intbl\\f0\\fs20 %s%s%s\\cell %s%s%s\\cell\\row" % (
            weight[0], left, weight[1], weight[0], right, weight[1]))
    out.append("\\pard\\sb200\\sa120\\f1\\fs22 %s "
               "{\\field{\\*\\fldinst{HYPERLINK \"%s\"}}{\\fldrslt{\\ul\\cf4 %s}}}\\cf0\\ulnone .\\par"
               % (doc["link_text"], doc["url"], doc["url_label"]))
    out.append("\\pard\\sa0\\cf5\\f0\\fs16 \\'a9 2026 Kestrova Software. All names are trademarks of Kestrova.\\cf0\\par")
    out.append("}")
    return ("\r\n".join(out) + "\r\n").encode("cp1252")


DOCS = {
    "disktidy": {
        "title": "DiskTidy 3.2",
        "tagline": "A tidy disk is a fast disk.",
        "intro": ["DiskTidy finds the clutter that piles up on every computer \\endash  old caches, "
                  "installer leftovers and forgotten downloads \\endash  and clears it away "
                  "\\b safely\\b0 . Nothing is removed until you have seen the list."],
        "bullets": ["\\b One-click clean-up\\b0  of caches and temporary folders",
                    "\\i Undo basket\\i0 : anything cleared can be restored for 30 days",
                    "A monthly reminder that you can switch off"],
        "table": [("Requirement", "Minimum"), ("Memory", "64 MB"), ("Disk space", "12 MB free"),
                  ("Works with", "all Kestrova utilities")],
        "link_text": "Read the full guide at", "url": "http://www.example.com/disktidy/",
        "url_label": "www.example.com/disktidy",
    },
    "backupbuddy": {
        "title": "Backup Buddy 2",
        "tagline": "Your documents, copied every night.",
        "intro": ["Backup Buddy copies your documents to a second disk, a memory stick or a network "
                  "folder while you sleep. Copies are kept in plain folders: you can open them "
                  "\\i without\\i0  Backup Buddy."],
        "bullets": ["Nightly, weekly or \\b on demand\\b0",
                    "Keeps the last \\cf3\\b 14\\b0\\cf0  versions of every file",
                    "Tells you at start-up when a copy has failed"],
        "table": [("Requirement", "Minimum"), ("Memory", "128 MB"), ("Disk space", "8 MB + room for copies"),
                  ("Destinations", "disk \\endash  stick \\endash  network folder")],
        "link_text": "Questions and answers are on", "url": "https://www.example.org/backup-buddy",
        "url_label": "www.example.org/backup-buddy",
    },
    "clipkeeper": {
        "title": "ClipKeeper 1.4",
        "tagline": "Never lose a copied line again.",
        "intro": ["ClipKeeper remembers the last fifty things you copied \\endash  text, links and "
                  "pictures \\endash  and lets you paste any of them with "
                  "{\\f3 Ctrl+Shift+V}."],
        "bullets": ["Search your clipboard history as you type",
                    "Pin snippets you use every day",
                    "\\b Private mode\\b0  pauses the history with one click"],
        "table": [("Requirement", "Minimum"), ("Memory", "32 MB"), ("Disk space", "3 MB"),
                  ("Keyboard", "any")],
        "link_text": "The release notes are in the file docs\\\\clipkeeper.txt on this disc; news is at",
        "url": "http://www.example.com/clipkeeper", "url_label": "www.example.com/clipkeeper",
    },
    "pixelpeek": {
        "title": "PixelPeek 5",
        "tagline": "Pictures open before you blink.",
        "intro": ["PixelPeek shows a folder of pictures as a sheet of thumbnails and opens each one "
                  "full screen in a moment. Rotate, crop and rename without leaving the viewer."],
        "bullets": ["Reads BMP, PNG, JPEG and GIF pictures",
                    "\\cf2 New in 5:\\cf0  side-by-side comparison of two pictures",
                    "Slide shows with fades and a \\i gentle\\i0  zoom"],
        "table": [("Requirement", "Minimum"), ("Memory", "128 MB"), ("Disk space", "20 MB"),
                  ("Screen", "800 \\'d7 600 or larger")],
        "link_text": "See PixelPeek at work on", "url": "http://www.example.com/pixelpeek",
        "url_label": "www.example.com/pixelpeek",
    },
    "studio": {
        "title": "Kestrova Studio 4",
        "tagline": "Draw, edit and publish \\endash  in one place.",
        "intro": ["\\b Kestrova Studio\\b0  is our complete workshop for newsletters, posters and "
                  "greeting cards. Start from one of 200 designs or from a blank page, then print or "
                  "publish to the web.",
                  "Version 4 brings a \\cf2\\b new drawing engine\\b0\\cf0  and a "
                  "\\i much\\i0  faster start."],
        "list_heading": "What\\rquote s new in version 4",
        "bullets": ["Smooth curves and pressure-sensitive pens",
                    "Layers with names, colours and locks",
                    "Publish straight to a web page or a PDF file",
                    "All Kestrova Font Pack fonts included"],
        "table_heading": "Editions",
        "table": [("Edition", "For"), ("Home", "families and clubs"), ("Pro", "small offices and print shops"),
                  ("Classroom", "schools: 30 seats")],
        "link_text": "Release notes are on this disc; the Studio gallery is at",
        "url": "https://www.example.com/studio", "url_label": "www.example.com/studio",
    },
    "orbitminer": {
        "title": "Orbit Miner",
        "tagline": "Mine the asteroids. Mind the comets.",
        "intro": ["Pilot a small mining ship around a ringed planet, collect ore from drifting "
                  "asteroids and bring it home before your fuel runs out. For ages 8 and up."],
        "bullets": ["Thirty levels in three star systems",
                    "Play with the \\b keyboard\\b0  or a \\b game pad\\b0",
                    "A calm \\i practice orbit\\i0  without comets"],
        "table": [("Requirement", "Minimum"), ("Memory", "256 MB"), ("Disk space", "45 MB"),
                  ("Players", "1 or 2 at one computer")],
        "link_text": "Tips and high scores are on", "url": "https://www.example.com/games/orbit-miner",
        "url_label": "www.example.com/games/orbit-miner",
    },
    "wordweaver": {
        "title": "Word Weaver",
        "tagline": "A relaxing letter-tile puzzle.",
        "intro": ["Lay letter tiles to weave words across the board. There is no clock and no "
                  "hurry: Word Weaver is a puzzle to unwind with."],
        "bullets": ["English, French and German word lists",
                    "Daily puzzle with a new board every morning",
                    "Large-tile mode for \\b easier reading\\b0"],
        "table": [("Requirement", "Minimum"), ("Memory", "64 MB"), ("Disk space", "18 MB"),
                  ("Languages", "English \\endash  Fran\\'e7ais \\endash  Deutsch")],
        "link_text": "Word Weaver has no web page yet; write to us at",
        "url": "mailto:games@example.com", "url_label": "games@example.com",
    },
    "tinykingdoms": {
        "title": "Tiny Kingdoms",
        "tagline": "A pocket strategy game for one or two.",
        "intro": ["Build a village into a kingdom: plant fields, raise walls and trade with your "
                  "neighbour \\endash  or outwit them. A game lasts about twenty minutes."],
        "bullets": ["Play against the computer or a friend",
                    "Four seasons with their own \\i surprises\\i0",
                    "Saves automatically: stop whenever you like"],
        "table": [("Requirement", "Minimum"), ("Memory", "128 MB"), ("Disk space", "30 MB"),
                  ("Players", "1 or 2")],
        "link_text": "Rules and maps are on", "url": "http://example.org/tiny-kingdoms",
        "url_label": "example.org/tiny-kingdoms",
    },
    "fontpack": {
        "title": "Kestrova Font Pack",
        "tagline": "Twenty-four fonts for letters and posters.",
        "intro": ["Serif fonts for letters, clean sans fonts for notices and bold display fonts "
                  "for posters. Every font has the accented letters of Western European "
                  "languages: caf\\'e9, na\\'efve, Stra\\'dfe."],
        "bullets": ["Twelve text fonts in four weights",
                    "Eight display fonts for headings",
                    "Four {\\f3 typewriter} fonts for code and forms"],
        "table": [("Requirement", "Minimum"), ("Disk space", "9 MB"), ("Works with", "every program that uses "
                                                                       "fonts")],
        "link_text": "The specimen sheet is on this disc (More Info); more at",
        "url": "http://www.example.com/fonts", "url_label": "www.example.com/fonts",
    },
    "wallpapers": {
        "title": "Desktop Wallpapers",
        "tagline": "Twelve landscapes for your desktop.",
        "intro": ["Mountains at dusk, quiet lakes and autumn forests, each picture in sizes for "
                  "every screen."],
        "bullets": ["Twelve pictures in four sizes each",
                    "A \\b changing wallpaper\\b0  that follows the seasons",
                    "Free for personal use"],
        "table": [("Requirement", "Minimum"), ("Disk space", "60 MB"), ("Screen", "any")],
        "link_text": "More pictures are on", "url": "https://www.example.org/wallpapers",
        "url_label": "www.example.org/wallpapers",
    },
}


SETUP = """#!/bin/sh
# Demo setup for {title}. It installs nothing: it says what a real setup would do.
# With AUTORUN_DEMO_MARKER_DIR set (by tests), it writes {name}.started there,
# holding its name and the folder it was started in, and shows no dialog.
name={name}
message="{title} would be installed now. This demo disc installs nothing."
if [ -n "$AUTORUN_DEMO_MARKER_DIR" ]; then
    printf '%s\\n%s\\n' "$name" "$(pwd)" > "$AUTORUN_DEMO_MARKER_DIR/$name.started"
    echo "$message"
elif [ -n "$DISPLAY" ] && command -v zenity >/dev/null 2>&1; then
    zenity --info --title="Kestrova setup" --text="$message"
elif [ -n "$DISPLAY" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -title "Kestrova setup" "$message"
else
    echo "$message"
fi
"""


# ---------------------------------------------------------------- check

def resolve(relative):
    """The launcher's lookup: "\\" separates folders, letter case is ignored."""
    path = DEMO
    for part in relative.replace("\\", "/").split("/"):
        if not part:
            continue
        if os.path.exists(os.path.join(path, part)):
            path = os.path.join(path, part)
            continue
        matches = [e for e in os.listdir(path) if e.lower() == part.lower()] if os.path.isdir(path) else []
        if not matches:
            return None
        path = os.path.join(path, matches[0])
    return path


def check():
    ok = True
    with open(os.path.join(DEMO, "install.lis"), "rb") as f:
        lines = f.read().replace(b"\r\n", b"\n").split(b"\n")
    for line in lines:
        fields = [x.strip() for x in line.decode("cp1252").split(",")]
        if len(fields) < 3 or fields[0] != "2":
            continue
        key, value = fields[1].upper(), fields[2]
        if key == "MOREINFO" and value[:6].upper() in ("HTTP:/", "HTTPS:"):
            continue
        if key in ("PICTURE", "RTF", "SETUPEXE", "MOREINFO"):
            found = resolve(value)
            if found is None:
                print("missing: %s %s" % (key, value))
                ok = False
                continue
            if key == "PICTURE":
                with open(found, "rb") as f:
                    w, h, bpp, colours = bmpfile.describe_bmp(f.read())
                print("%-26s %dx%d %d bits %s" % (value, w, h, bpp, ("%d colours" % colours) if colours else ""))
            if key == "SETUPEXE":
                with open(found, "rb") as f:
                    if not f.read(10).startswith(b"#!/bin/sh\n"):
                        print("setup does not start with #!/bin/sh: " + value)
                        ok = False
            if key == "RTF":
                with open(found, "rb") as f:
                    if not f.read(6) == b"{\\rtf1":
                        print("not RTF: " + value)
                        ok = False
    total = 0
    for dirpath, _, files in os.walk(DEMO):
        total += sum(os.path.getsize(os.path.join(dirpath, n)) for n in files)
    print("demo disc: %d bytes" % total)
    return ok


def main():
    if "--check" not in sys.argv[1:]:
        os.makedirs(os.path.join(DEMO, "pics"), exist_ok=True)
        os.makedirs(os.path.join(DEMO, "docs"), exist_ok=True)
        for name, w, h, bits, draw in PICTURES:
            data = (rows24 if bits == 24 else rows8)(draw(), w, h)
            with open(os.path.join(DEMO, "pics", name), "wb") as f:
                f.write(data)
        for name, doc in DOCS.items():
            with open(os.path.join(DEMO, "docs", name + ".rtf"), "wb") as f:
                f.write(rtf_document(doc))
            folder = os.path.join(DEMO, "setup", name)
            os.makedirs(folder, exist_ok=True)
            script = os.path.join(folder, "setup.sh")
            with open(script, "w") as f:
                f.write(SETUP.format(name=name, title=doc["title"]))
            os.chmod(script, 0o755)
    return 0 if check() else 1


if __name__ == "__main__":
    sys.exit(main())
