"""The six pointer shapes: 32 x 32 monochrome cursors, white inside a black outline, each
written as a standard .cur file with its hot spot."""

import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SIZE = 32
OVERSAMPLE = 8


def _fill(shapes):
    """A binary 32 x 32 mask of the union of shapes drawn in pixel coordinates.

    Each shape is ("polygon", points), ("round", box, radius) or ("ellipse", box)."""
    k = OVERSAMPLE
    big = Image.new("L", (SIZE * k, SIZE * k), 0)
    draw = ImageDraw.Draw(big)
    for shape in shapes:
        kind = shape[0]
        if kind == "polygon":
            draw.polygon([(x * k, y * k) for x, y in shape[1]], fill=255)
        elif kind == "round":
            x0, y0, x1, y1 = shape[1]
            draw.rounded_rectangle((x0 * k, y0 * k, x1 * k - 1, y1 * k - 1), radius=shape[2] * k, fill=255)
        elif kind == "ellipse":
            x0, y0, x1, y1 = shape[1]
            draw.ellipse((x0 * k, y0 * k, x1 * k - 1, y1 * k - 1), fill=255)
    return big.resize((SIZE, SIZE), Image.BOX).point(lambda v: 255 if v >= 128 else 0)


def _lines(segments):
    """Black strokes inside a shape (the gaps between fingers), one pixel wide."""
    ink = Image.new("L", (SIZE, SIZE), 0)
    draw = ImageDraw.Draw(ink)
    for seg in segments:
        draw.line(seg, fill=255, width=1)
    return ink


def arrow():
    pts = [(4, 4), (4, 22), (8.5, 18), (12, 26), (15, 25), (11.6, 17.2), (17.5, 17.2)]
    return _fill([("polygon", pts)]), None


def open_hand():
    shapes = [("round", (6, 11, 9, 20), 1.5), ("round", (10, 6, 13, 20), 1.5),
              ("round", (14, 7, 17, 20), 1.5), ("round", (18, 10, 21, 21), 1.5),
              ("polygon", [(2.5, 15), (5, 13.5), (9, 19), (7, 22)]),
              ("round", (6, 16, 21, 28), 5)]
    gaps = [[(9, 12), (9, 19)], [(13, 8), (13, 19)], [(17, 11), (17, 19)]]
    return _fill(shapes), _lines(gaps)


def closed_hand():
    shapes = [("round", (9, 9, 13, 16), 2), ("round", (13, 8, 17, 16), 2),
              ("round", (17, 8, 21, 16), 2), ("round", (21, 10, 25, 17), 2),
              ("round", (8, 12, 25, 27), 5), ("polygon", [(6, 15), (9, 13), (11, 19), (8, 20)])]
    gaps = [[(13, 10), (13, 16)], [(17, 10), (17, 16)], [(21, 11), (21, 16)], [(11, 17), (17, 17)]]
    return _fill(shapes), _lines(gaps)


def hourglass():
    shapes = [("round", (6, 3, 26, 7), 1), ("round", (6, 24, 26, 28), 1),
              ("polygon", [(8, 7), (24, 7), (17, 15.5), (24, 24), (8, 24), (15, 15.5)])]
    sand = [("polygon", [(11.5, 10), (20.5, 10), (16, 15)]), ("round", (15, 15, 17, 21), 0),
            ("polygon", [(10.5, 24), (21.5, 24), (16, 19.5)])]
    return _fill(shapes), _fill(sand)


def cross():
    c = 15.5
    a, b = 10, 2.6
    bar1 = [(c - a - b / 2, c - a + b / 2), (c - a + b / 2, c - a - b / 2), (c + a + b / 2, c + a - b / 2),
            (c + a - b / 2, c + a + b / 2)]
    bar2 = [(x, 2 * c - y) for x, y in bar1]
    return _fill([("polygon", bar1), ("polygon", bar2)]), None


def double_arrow():
    c = 15.5
    pts = [(3, c), (10, c - 7), (10, c - 2.5), (21, c - 2.5), (21, c - 7), (28, c), (21, c + 7),
           (21, c + 2.5), (10, c + 2.5), (10, c + 7)]
    return _fill([("polygon", pts)]), None


SHAPES = {"arrow": arrow, "open_hand": open_hand, "closed_hand": closed_hand,
          "hourglass": hourglass, "cross": cross, "double_arrow": double_arrow}


def picture(shape):
    """The cursor as an "L" picture: 255 white, 0 black, 128 transparent."""
    fill, ink = SHAPES[shape]()
    outline = ImageChops.subtract(fill.filter(ImageFilter.MaxFilter(3)), fill)
    img = Image.new("L", (SIZE, SIZE), 128)
    img.paste(255, (0, 0), fill)
    img.paste(0, (0, 0), outline)
    if ink is not None:
        img.paste(0, (0, 0), ImageChops.multiply(ink, fill))
    return img


def _rows(bits):
    """Bottom-up rows of 1-bit pixels, each row 4 bytes."""
    out = b""
    for y in range(SIZE - 1, -1, -1):
        value = 0
        for x in range(SIZE):
            value = (value << 1) | bits(x, y)
        out += struct.pack(">I", value)
    return out


def encode(shape, hot_spot):
    """The bytes of a .cur file holding the shape with its hot spot."""
    px = picture(shape).load()
    xor = _rows(lambda x, y: 1 if px[x, y] == 255 else 0)
    mask = _rows(lambda x, y: 1 if px[x, y] == 128 else 0)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    colours = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + colours + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot_spot[0], hot_spot[1], len(image), 6 + 16)
    return directory + entry + image
