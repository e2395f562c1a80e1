#!/usr/bin/env python3
"""Writes the BMP seeds of the fuzz corpora.

Every BMP header the reader knows (12, 40, 52, 56, 108 and 124 bytes) and
two it refuses (the OS/2 2.x sizes 16 and 64), with every compression code
(0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields) and some unknown
ones, go into three corpora:

  fuzz/corpus/bmp_reader/bmp-*.bmp        the BMP file itself
  fuzz/corpus/design_file/bmp-*.kc        the picture of a card item in a design file
  fuzz/corpus/server_layout/bmp-*.kc      the same as a layout block sent to the service

Design files and layout blocks are tests/data/document/pictures.kc with its
last picture replaced. The regression inputs (a 66-byte BMP with a 52-byte
header and alpha bit fields, whose reader once took a fourth mask from past
the header) also come as files that end right after the picture, so that a
read past the picture is a read past the input.

Run from anywhere: python3 fuzz/make_bmp_seeds.py
"""

import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
BASE_DESIGN = ROOT / "tests" / "data" / "document" / "pictures.kc"

RGB, RLE8, RLE4, BITFIELDS, JPEG, PNG, ALPHABITFIELDS = 0, 1, 2, 3, 4, 5, 6
RGBA_MASKS = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
MASKS_565 = (0xF800, 0x07E0, 0x001F, 0)


def grey_palette(n, entry=4):
    return b"".join(bytes([i * 16 % 256] * 3) + (b"\0" if entry == 4 else b"") for i in range(n))


def pixels(width, height, bpp):
    """Rows (bottom-up order as stored) of a small pattern, padded to 4 bytes."""
    stride = (width * bpp + 31) // 32 * 4
    out = bytearray()
    for y in range(height):
        row = bytearray((x * 37 + y * 11 + 5) % 256 for x in range(stride))
        used = (width * bpp + 7) // 8
        row[used:] = bytes(stride - used)
        out += row
    return bytes(out)


RLE8_DATA = bytes([3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 1, 1, 2, 4, 0, 1])
RLE4_DATA = bytes([3, 0x12, 0, 3, 0xAB, 0xC0, 0, 0, 2, 0x34, 0, 1])


def bmp(header, compression, bpp, width=3, height=2, masks=None, data=None, palette=None):
    """A BMP file: file header, a header of `header` bytes, masks after a
    40-byte header for bit fields, colour table, pixel data."""
    if data is None:
        data = pixels(width, height, bpp)
    if palette is None:
        palette = grey_palette(1 << bpp, 3 if header == 12 else 4) if bpp <= 8 else b""
    if header == 12:
        h = struct.pack("<IHHHH", 12, width, height, 1, bpp)
    else:
        h = struct.pack("<IiiHHIIiiII", header, width, height, 1, bpp, compression, len(data), 3780, 3780, 0, 0)
        held = min((header - 40) // 4, 4) if header in (52, 56, 108, 124) else 0
        if masks and held:
            h += struct.pack("<%dI" % held, *(list(masks) + [0, 0, 0, 0])[:held])
        h = h.ljust(header, b"\0")
        if header == 40 and masks and compression in (BITFIELDS, ALPHABITFIELDS):
            h += struct.pack("<%dI" % (4 if compression == ALPHABITFIELDS else 3), *masks[:4 if compression == ALPHABITFIELDS else 3])
    offset = 14 + len(h) + len(palette)
    return b"BM" + struct.pack("<IIi", offset + len(data), 0, offset) + h + palette + data


def bmp_seeds():
    seeds = {}
    for bpp in (1, 4, 8, 24):
        seeds["v12-rgb-%d" % bpp] = bmp(12, RGB, bpp)
    for header in (40, 52, 56, 108, 124):
        v = "v%d" % header
        for bpp in (1, 4, 8, 16, 24, 32):
            seeds["%s-rgb-%d" % (v, bpp)] = bmp(header, RGB, bpp)
        seeds[v + "-rle8"] = bmp(header, RLE8, 8, width=6, height=3, data=RLE8_DATA)
        seeds[v + "-rle4"] = bmp(header, RLE4, 4, width=5, height=2, data=RLE4_DATA)
        seeds[v + "-fields-16"] = bmp(header, BITFIELDS, 16, masks=MASKS_565)
        seeds[v + "-fields-32"] = bmp(header, BITFIELDS, 32, masks=RGBA_MASKS)
        seeds[v + "-alphafields-16"] = bmp(header, ALPHABITFIELDS, 16, masks=(0x0F00, 0x00F0, 0x000F, 0xF000))
        seeds[v + "-alphafields-32"] = bmp(header, ALPHABITFIELDS, 32, masks=RGBA_MASKS)
        for code in (JPEG, PNG, 7, 11, 0x7FFFFFFF):
            seeds["%s-unknown%d" % (v, code)] = bmp(header, code, 24)
    for header in (16, 64):  # OS/2 2.x headers: refused
        seeds["os2-%d-rgb-8" % header] = bmp(header, RGB, 8)
        seeds["os2-%d-code3" % header] = bmp(header, BITFIELDS, 1)
    return seeds


def regression_seeds():
    """The 52-byte header with alpha bit fields: 66 bytes with no pixels
    (pixel offset at the end), and 70 bytes with one pixel."""
    empty = bmp(52, ALPHABITFIELDS, 32, width=1, height=1, masks=RGBA_MASKS, data=b"")
    one = bmp(52, ALPHABITFIELDS, 32, width=1, height=1, masks=RGBA_MASKS, data=struct.pack("<I", 0x44332211))
    assert len(empty) == 66 and len(one) == 70
    return {"alpha-v2-66": empty, "alpha-v2-70": one}


def last_picture(design):
    """(start, end) of the last stored picture: 'BM' preceded by its length,
    which is also the BMP's own file size."""
    at = len(design)
    while True:
        at = design.rfind(b"BM", 0, at)
        if at < 4:
            raise SystemExit("no picture in " + str(BASE_DESIGN))
        (stored,) = struct.unpack_from("<i", design, at - 4)
        (own,) = struct.unpack_from("<I", design, at + 2)
        if stored == own and at + stored <= len(design):
            return at, at + stored


def with_picture(design, picture, end_after_picture=False):
    start, end = last_picture(design)
    out = design[: start - 4] + struct.pack("<i", len(picture)) + picture
    return out if end_after_picture else out + design[end:]


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    design = BASE_DESIGN.read_bytes()
    seeds = bmp_seeds()
    regressions = regression_seeds()
    for name, data in list(seeds.items()) + list(regressions.items()):
        write(CORPUS / "bmp_reader", "bmp-%s.bmp" % name, data)
        for target in ("design_file", "server_layout"):
            write(CORPUS / target, "bmp-%s.kc" % name, with_picture(design, data))
    for name, data in regressions.items():
        for target in ("design_file", "server_layout"):
            write(CORPUS / target, "bmp-%s-at-end.kc" % name, with_picture(design, data, True))
    print("wrote %d BMP seeds and %d regression inputs" % (len(seeds), len(regressions)))


if __name__ == "__main__":
    main()
