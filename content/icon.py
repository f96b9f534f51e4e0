"""The program's icon: a star sticker on the album's blue, as a .ico file with 16, 32, 48
and 256 pixel images (32-bit with alpha, each with its AND mask)."""

import struct

from PIL import Image

import art
import stickers
from catalogue import ICON_SIZES


def picture(size):
    """The icon drawn for one size (RGBA)."""
    img = art.gradient((size, size), (104, 176, 240), (40, 100, 186)).convert("RGBA")
    img.putalpha(art.rounded_mask((size, size), (0, 0, size, size), size * 0.22))
    rgb, cut = stickers.cut_out("\u2B50", art_size=192, border=14)
    star = rgb.convert("RGBA")
    star.putalpha(cut)
    star = star.rotate(-10, resample=Image.BICUBIC, expand=True)
    star = art.fit(star, size * 0.84, size * 0.84)
    pos = ((size - star.width) // 2, (size - star.height) // 2 + size // 40)
    if size >= 32:
        art.shadowed(img, star, pos, offset=(0, max(1, size // 48)), strength=110, blur=max(0.6, size / 64))
    else:
        art.put(img, star, pos)
    return img


def _entry_image(img):
    """One icon image: BITMAPINFOHEADER (double height), BGRA rows bottom-up, AND mask."""
    size = img.width
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(img.crop((0, y, size, y + 1)).tobytes("raw", "BGRA") for y in range(size - 1, -1, -1))
    alpha = img.getchannel("A").load()
    row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for y in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if alpha[x, y] == 0 else 0)
        bits <<= row_bytes * 8 - size
        mask += bits.to_bytes(row_bytes, "big")
    return header + pixels + mask


def encode():
    images = [_entry_image(picture(size)) for size in ICON_SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(ICON_SIZES, images):
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)
