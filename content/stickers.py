"""The stickers: each emoji cut out with a white border, a hard edge against the key colour
and a small hard shadow at the lower right; the mirrored picture turns the drawing round but
keeps the shadow where the light puts it."""

from PIL import Image

import art
from catalogue import KEY

ART_BOX = (110, 98)    # the emoji fits a box of this width and height
BORDER = 5             # width of the white die-cut border
SHADOW_OFFSET = (3, 4)
SHADOW = (92, 96, 116)


def cut_out(text, art_size=ART_BOX, border=BORDER):
    """The emoji's die-cut drawing (RGBA, alpha 0 or 255) and its cut shape; art_size is
    the box (or the side of the square) the emoji is fitted into."""
    width, height = art_size if isinstance(art_size, tuple) else (art_size, art_size)
    drawing, cut = art.die_cut(art.emoji_fit(text, width, height), border)
    rgb = art.keep_clear_of_key(drawing.convert("RGB"), KEY)
    return rgb, cut


def sticker(text, mirrored=False):
    """The sticker picture on the key colour, as an RGB image."""
    drawing, cut = cut_out(text)
    if mirrored:
        drawing = drawing.transpose(Image.FLIP_LEFT_RIGHT)
        cut = cut.transpose(Image.FLIP_LEFT_RIGHT)
    sx, sy = SHADOW_OFFSET
    out = Image.new("RGB", (drawing.width + sx, drawing.height + sy), KEY)
    out.paste(SHADOW, (sx, sy, sx + cut.width, sy + cut.height), cut)
    out.paste(drawing, (0, 0), cut)
    return out


def piece(text, size, angle=0, mirrored=False):
    """A die-cut sticker for a picture (RGBA with soft edges): cut at twice the size and
    scaled down, then turned by angle degrees."""
    rgb, cut = cut_out(text, art_size=size * 2, border=8)
    img = rgb.convert("RGBA")
    img.putalpha(cut)
    img = img.resize((img.width // 2, img.height // 2), Image.LANCZOS)
    if mirrored:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img.rotate(angle, resample=Image.BICUBIC, expand=True) if angle else img
