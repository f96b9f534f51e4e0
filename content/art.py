"""Drawing helpers shared by every picture: fonts, emoji, colours, soft shapes drawn at four
times the size and scaled down, masks and the die-cut outline of stickers."""

import functools

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_STRIKE = 109          # the one size the colour bitmaps are stored at
TEXT_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
SS = 4                      # supersampling factor of drawn shapes


# Colours of the album: the frame, the wells that buttons sit in, the page rim.
FRAME_LIGHT = (104, 170, 236)
FRAME_DARK = (40, 100, 176)
WELL = (34, 80, 150)
WELL_SHADOW = (22, 58, 116)
RIM = (26, 62, 118)
INK = (52, 60, 86)          # text on pale panels
WHITE = (255, 255, 255)


def mix(a, b, t):
    """Colour a moved the fraction t towards colour b."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, WHITE, t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


@functools.lru_cache(maxsize=None)
def font(size):
    return ImageFont.truetype(TEXT_FONT, size)


def missing_letters(text):
    """The characters of text that the text font has no letter for (it would draw a box)."""
    fnt = font(19)
    nothing = bytes(fnt.getmask("\U000F0000"))       # a private-use character: the font's box
    return sorted({ch for ch in text if not ch.isspace() and bytes(fnt.getmask(ch)) == nothing})


@functools.lru_cache(maxsize=None)
def _emoji_font():
    return ImageFont.truetype(EMOJI_FONT, EMOJI_STRIKE)


@functools.lru_cache(maxsize=None)
def emoji(text):
    """The emoji as an RGBA picture cropped to its visible pixels, at the font's own size."""
    canvas = Image.new("RGBA", (EMOJI_STRIKE * 3, EMOJI_STRIKE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((8, 8), text, font=_emoji_font(), embedded_color=True)
    box = canvas.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if box is None:
        raise ValueError("the emoji font has no picture for %r" % text)
    return canvas.crop(box)


def fit(img, width, height):
    """img scaled (keeping its shape) to fit inside width x height."""
    scale = min(width / img.width, height / img.height)
    size = (max(1, round(img.width * scale)), max(1, round(img.height * scale)))
    return img.resize(size, Image.LANCZOS)


def emoji_fit(text, width, height=None):
    return fit(emoji(text), width, height or width)


def small(img):
    return img.resize((img.width // SS, img.height // SS), Image.BOX)


def rounded_mask(size, box, radius):
    """An antialiased L mask of a rounded rectangle (x0, y0, x1, y1 exclusive) in size."""
    mask = Image.new("L", (size[0] * SS, size[1] * SS), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(mask).rounded_rectangle(
        (x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1), radius=radius * SS, fill=255)
    return mask.resize(size, Image.BOX)


def rounded_union_mask(size, boxes, radius):
    """One antialiased mask covering several rounded rectangles."""
    mask = Image.new("L", (size[0] * SS, size[1] * SS), 0)
    draw = ImageDraw.Draw(mask)
    for x0, y0, x1, y1 in boxes:
        draw.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1), radius=radius * SS, fill=255)
    return mask.resize(size, Image.BOX)


def ellipse_mask(size, box):
    mask = Image.new("L", (size[0] * SS, size[1] * SS), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(mask).ellipse((x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1), fill=255)
    return mask.resize(size, Image.BOX)


def polygon_mask(size, points):
    mask = Image.new("L", (size[0] * SS, size[1] * SS), 0)
    ImageDraw.Draw(mask).polygon([(x * SS, y * SS) for x, y in points], fill=255)
    return mask.resize(size, Image.BOX)


def put(img, layer, pos):
    """Composite RGBA layer onto img (RGB or RGBA) at pos; parts outside img are dropped."""
    x, y = pos
    box = (max(0, -x), max(0, -y), min(layer.width, img.width - x), min(layer.height, img.height - y))
    if box[0] >= box[2] or box[1] >= box[3]:
        return
    part = layer.crop(box)
    at = (x + box[0], y + box[1])
    if img.mode == "RGBA":
        img.alpha_composite(part, at)
    else:
        img.paste(part, at, part)


def paint(img, mask, colour, offset=(0, 0)):
    """Blend a flat colour into img through mask placed at offset."""
    solid = Image.new("RGBA", mask.size, tuple(colour) + (255,))
    solid.putalpha(mask)
    put(img, solid, offset)


def gradient(size, top, bottom):
    """An RGB picture fading from top to bottom."""
    ramp = Image.linear_gradient("L").resize(size, Image.BILINEAR)
    return Image.composite(Image.new("RGB", size, bottom), Image.new("RGB", size, top), ramp)


def threshold(mask, level=128):
    return mask.point(lambda v: 255 if v >= level else 0)


def shift(mask, dx, dy):
    """mask moved by (dx, dy) on a canvas of the same size, uncovered parts empty."""
    moved = Image.new("L", mask.size, 0)
    moved.paste(mask, (dx, dy))
    return moved


def dilate(mask, radius):
    """Binary dilation of mask with a disc of the given radius."""
    out = mask.copy()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if (dx or dy) and dx * dx + dy * dy <= radius * radius + radius * 0.5:
                out = ImageChops.lighter(out, shift(mask, dx, dy))
    return out


def fill_holes(mask):
    """The mask with every region the outside cannot reach filled in."""
    w, h = mask.size
    padded = Image.new("L", (w + 2, h + 2), 0)
    padded.paste(mask, (1, 1))
    ImageDraw.floodfill(padded, (0, 0), 128)
    outside = padded.point(lambda v: 255 if v == 128 else 0).crop((1, 1, w + 1, h + 1))
    return ImageChops.invert(outside)


def die_cut(art, border, edge=(206, 212, 224)):
    """A sticker cut from art (RGBA) with a white border of the given width.

    Returns the opaque drawing (RGBA whose alpha is only 0 or 255) and its cut shape as a
    binary mask. The edge of the cut gets a thin grey line so that the sticker shows on white
    ground; inside the cut the art is blended onto the white card, so no colour ever blends
    with whatever lies outside.
    """
    pad = border + 3
    size = (art.width + 2 * pad, art.height + 2 * pad)
    placed = Image.new("RGBA", size, (0, 0, 0, 0))
    placed.alpha_composite(art, (pad, pad))
    solid = threshold(placed.getchannel("A"), 24)
    grown = dilate(solid, border)
    cut = fill_holes(threshold(grown.filter(ImageFilter.GaussianBlur(1.4)), 120))
    inner = cut.filter(ImageFilter.MinFilter(3))
    card = Image.new("RGBA", size, edge + (255,))
    paint(card, inner.filter(ImageFilter.GaussianBlur(0.6)), WHITE)
    card.alpha_composite(placed)
    card.putalpha(cut)
    box = cut.getbbox()
    return card.crop(box), cut.crop(box)


def keep_clear_of_key(img, key=(255, 0, 255), reach=64):
    """img (RGB) with every colour that lies within reach of the key in each channel pulled
    away from it, so that only the key itself ever means "transparent"."""
    r, g, b = img.split()
    near = ImageChops.multiply(
        ImageChops.multiply(r.point(lambda v: 255 if v >= key[0] - reach else 0),
                            g.point(lambda v: 255 if v <= key[1] + reach else 0)),
        b.point(lambda v: 255 if v >= key[2] - reach else 0))
    if near.getbbox() is None:
        return img
    g = Image.composite(Image.new("L", img.size, key[1] + reach + 24), g, near)
    return Image.merge("RGB", (r, g, b))


def text_layer(text, size, fill, stroke=0, stroke_fill=None, anchor="mm"):
    """The text as an RGBA picture and the offset of its top-left from the anchor point."""
    fnt = font(size * SS)
    x0, y0, x1, y1 = ImageDraw.Draw(Image.new("L", (1, 1))).textbbox(
        (0, 0), text, font=fnt, anchor=anchor, stroke_width=stroke * SS)
    ox, oy = (x0 // SS - 1) * SS, (y0 // SS - 1) * SS
    layer = Image.new("RGBA", ((x1 - ox) // SS * SS + 2 * SS, (y1 - oy) // SS * SS + 2 * SS), (0, 0, 0, 0))
    ImageDraw.Draw(layer).text((-ox, -oy), text, font=fnt, fill=fill, anchor=anchor,
                               stroke_width=stroke * SS, stroke_fill=stroke_fill)
    return small(layer), (ox // SS, oy // SS)


def draw_text(img, centre, text, size, fill, stroke=0, stroke_fill=None, anchor="mm"):
    """Text drawn on img with its anchor point at centre, with soft edges."""
    layer, (ox, oy) = text_layer(text, size, fill, stroke, stroke_fill, anchor)
    put(img, layer, (round(centre[0]) + ox, round(centre[1]) + oy))


def shadowed(img, art, pos, offset=(0, 3), colour=(0, 0, 0), strength=90, blur=2.0):
    """Paste RGBA art onto img at pos over a soft drop shadow."""
    alpha = art.getchannel("A")
    pad = int(blur * 3) + max(abs(offset[0]), abs(offset[1]))
    shadow = Image.new("L", (art.width + 2 * pad, art.height + 2 * pad), 0)
    shadow.paste(alpha.point(lambda v: v * strength // 255), (pad, pad))
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    paint(img, shadow, colour, (pos[0] - pad + offset[0], pos[1] - pad + offset[1]))
    put(img, art, pos)
