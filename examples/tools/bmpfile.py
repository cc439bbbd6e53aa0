"""Windows bitmap and icon files written byte by byte, and a header check.

Pictures are handled as (width, height, rows): rows top to bottom, each a list of
(r, g, b) tuples. Files are written bottom-up, as Windows expects, with a
BITMAPINFOHEADER (40 bytes), no compression, rows padded to four bytes.
"""

import struct

# The Windows 16-colour palette, in its usual order.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def _row_bytes(indices_or_rgb, bpp):
    out = bytearray()
    if bpp == 24:
        for r, g, b in indices_or_rgb:
            out += bytes((b, g, r))
    elif bpp == 8:
        out += bytes(indices_or_rgb)
    elif bpp == 4:
        items = list(indices_or_rgb)
        if len(items) % 2:
            items.append(0)
        for i in range(0, len(items), 2):
            out.append((items[i] << 4) | items[i + 1])
    elif bpp == 1:
        items = list(indices_or_rgb)
        for i in range(0, len(items), 8):
            byte = 0
            for bit, v in enumerate(items[i:i + 8]):
                byte |= (v & 1) << (7 - bit)
            out.append(byte)
    else:
        raise ValueError("unsupported bit count %d" % bpp)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def palette_of(rows, limit):
    """The distinct colours of a picture, sorted, at most `limit` of them."""
    colours = sorted({c for row in rows for c in row})
    if len(colours) > limit:
        raise ValueError("%d colours, at most %d fit" % (len(colours), limit))
    return colours


def index_rows(rows, palette):
    lookup = {c: i for i, c in enumerate(palette)}
    try:
        return [[lookup[c] for c in row] for row in rows]
    except KeyError as e:
        raise ValueError("colour %s is not in the palette" % (e.args[0],))


def _info_header(width, height, bpp, colours, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, image_size, 3780, 3780, colours, 0)


def _palette_bytes(palette, bpp):
    entries = list(palette) + [(0, 0, 0)] * ((1 << bpp) - len(palette))
    return b"".join(bytes((b, g, r, 0)) for r, g, b in entries)


def bmp_bytes(width, height, rows, bpp, palette=None):
    """A complete .bmp file. For 8 and 4 bits the palette is the picture's own
    colours (sorted) unless one is given; it is always written in full (256 or 16)."""
    if bpp in (8, 4):
        if palette is None:
            palette = palette_of(rows, 1 << bpp)
        data_rows = index_rows(rows, palette)
        table = _palette_bytes(palette, bpp)
        colours = 1 << bpp
    else:
        data_rows = rows
        table = b""
        colours = 0
    pixels = b"".join(_row_bytes(data_rows[y], bpp) for y in reversed(range(height)))
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + _info_header(width, height, bpp, colours, len(pixels)) + table + pixels


def ico_bytes(width, height, rows, mask_rows):
    """A single-image .ico: 4 bits per pixel with the 16-colour palette, and the
    AND mask (1 = transparent) from mask_rows (lists of 0/1)."""
    indices = index_rows(rows, VGA16)
    xor = b"".join(_row_bytes(indices[y], 4) for y in reversed(range(height)))
    andmask = b"".join(_row_bytes(mask_rows[y], 1) for y in reversed(range(height)))
    image = (_info_header(width, height * 2, 4, 16, len(xor) + len(andmask))
             + _palette_bytes(VGA16, 4) + xor + andmask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def describe_bmp(data):
    """Checks a .bmp's headers against its size and returns (width, height, bpp, colours)."""
    if data[:2] != b"BM":
        raise ValueError("no BM signature")
    size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    if size != len(data):
        raise ValueError("file size field %d, file has %d bytes" % (size, len(data)))
    (hsize, width, height, planes, bpp, compression, image_size, _, _, used, _) = struct.unpack_from(
        "<IiiHHIIiiII", data, 14)
    if hsize != 40 or planes != 1 or compression != 0:
        raise ValueError("unexpected header (size %d, planes %d, compression %d)" % (hsize, planes, compression))
    colours = (used or (1 << bpp)) if bpp <= 8 else 0
    stride = ((width * bpp + 31) // 32) * 4
    if offset != 14 + 40 + 4 * colours:
        raise ValueError("pixel offset %d does not follow a palette of %d" % (offset, colours))
    if image_size != stride * abs(height) or offset + image_size != len(data):
        raise ValueError("pixel data size %d, expected %d" % (image_size, stride * abs(height)))
    return width, height, bpp, colours


def describe_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count != 1:
        raise ValueError("not a single-image icon")
    w, h, colours, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    if offset + size != len(data):
        raise ValueError("icon image size does not match the file")
    hsize, iw, ih, _, ibpp = struct.unpack_from("<IiiHH", data, offset)
    if hsize != 40 or iw != w or ih != 2 * h or ibpp != bpp:
        raise ValueError("icon image header does not match its entry")
    stride = ((w * bpp + 31) // 32) * 4
    mask_stride = ((w + 31) // 32) * 4
    if size != 40 + 4 * (1 << bpp) + stride * h + mask_stride * h:
        raise ValueError("icon image size %d is wrong" % size)
    return w, h, bpp, colours
