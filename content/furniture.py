"""The screens' furniture: the album frame round the page (cut into its four bars), the
page's rounded corners, the start screen's backdrop tile and its title picture."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

import art
import buttons
import stickers
from catalogue import (BACKDROP_SIZE, COMMAND_RECTS, KEY, PAGE_LABEL_FRAME, PAGE_LABEL_POS, PAGE_RECT,
                       PALETTE_RECTS, QUIT_RECT, SCREEN, SETS, START_RECT, TAB_RECTS, TILE, TITLE_POS,
                       TITLE_SIZE)

WELL_MARGIN = 4
CORNER = 8                       # size of one page corner cell


def _grow(rect, by):
    x, y, w, h = rect
    return (x - by, y - by, x + w + by, y + h + by)


def _union(rects):
    boxes = list(rects)
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def _wells():
    """The sunken trays the buttons sit in, each a list of boxes painted as one shape."""
    grown = lambda rects: _union(_grow(r, WELL_MARGIN) for r in rects)
    top = _union([_grow(QUIT_RECT, WELL_MARGIN)] + [_grow(r, WELL_MARGIN) for r in TAB_RECTS]
                 + [_grow(COMMAND_RECTS[k], WELL_MARGIN) for k in ("clear", "print", "info")])
    top = (top[0], top[1], top[2], _grow(COMMAND_RECTS["clear"], WELL_MARGIN)[3])
    left = [grown(PALETTE_RECTS[0:9]), grown(PALETTE_RECTS[9:14])]
    right = [grown(PALETTE_RECTS[19:28]), grown(PALETTE_RECTS[14:19])]
    nav = [grown([COMMAND_RECTS["previous"], COMMAND_RECTS["next"]])]
    return [[top], left, right, nav]


def _paint_wells(img, wells, radius=10):
    """Each well sunk into the frame: a light lower lip, a dark upper edge, the well floor.
    Under every button the floor is exactly the well colour, which the faces' corners
    carry too."""
    for colour, dy0, dy1 in ((art.FRAME_LIGHT, 0, 1), (art.WELL_SHADOW, 0, 0), (art.WELL, 2, 0)):
        boxes = [(x0, y0 + dy0, x1, y1 + dy1) for well in wells for x0, y0, x1, y1 in well]
        art.paint(img, art.rounded_union_mask(img.size, boxes, radius), colour)
    draw = ImageDraw.Draw(img)
    for x, y, w, h in _button_places():
        draw.rectangle((x, y, x + w - 1, y + h - 1), fill=art.WELL)


def _button_places():
    return ([QUIT_RECT, PAGE_LABEL_POS + PAGE_LABEL_FRAME] + list(COMMAND_RECTS.values()) + TAB_RECTS
            + PALETTE_RECTS)


def _confetti(size, spacing=26, seed=7):
    """Faint scattered dots that give the frame a soft printed texture."""
    rnd = random.Random(seed)
    dots = Image.new("L", (size[0] * art.SS, size[1] * art.SS), 0)
    draw = ImageDraw.Draw(dots)
    for gy in range(0, size[1] + spacing, spacing):
        for gx in range(0, size[0] + spacing, spacing):
            x = gx + (spacing // 2 if (gy // spacing) % 2 else 0) + rnd.uniform(-4, 4)
            y = gy + rnd.uniform(-4, 4)
            r = rnd.choice((1.5, 2, 2.5))
            draw.ellipse(((x - r) * art.SS, (y - r) * art.SS, (x + r) * art.SS, (y + r) * art.SS), fill=255)
    return dots.resize(size, Image.BOX).point(lambda v: v * 40 // 255)


def album_frame():
    """The whole album screen without its page: the frame, the trays and the page rim."""
    img = art.gradient(SCREEN, (84, 156, 230), (46, 110, 192))
    art.paint(img, _confetti(SCREEN), art.WHITE)
    left, top, right, bottom = PAGE_RECT
    # A soft bezel sinks the page into the frame, edged by a dark rim.
    bezel = art.rounded_mask(SCREEN, (left - 9, top - 9, right + 9, bottom + 9), 12)
    art.paint(img, bezel.filter(ImageFilter.GaussianBlur(2)), art.FRAME_DARK)
    art.paint(img, art.rounded_mask(SCREEN, (left - 4, top - 4, right + 4, bottom + 4), 6), art.RIM)
    _paint_wells(img, _wells())
    return img


def bars(frame):
    """The frame cut into the top and bottom bars (one picture, frames stacked) and the
    left and right bars (one picture, frames side by side)."""
    left, top, right, bottom = PAGE_RECT
    w, h = SCREEN
    top_bottom = Image.new("RGB", (w, 2 * top))
    top_bottom.paste(frame.crop((0, 0, w, top)), (0, 0))
    top_bottom.paste(frame.crop((0, bottom, w, h)), (0, top))
    sides = Image.new("RGB", (2 * left, bottom - top))
    sides.paste(frame.crop((0, top, left, bottom)), (0, 0))
    sides.paste(frame.crop((right, top, w, bottom)), (left, 0))
    return top_bottom, sides


def corners():
    """The four page corners (top left, top right, bottom left, bottom right) side by side:
    rim colour outside a quarter circle, the key colour inside."""
    img = Image.new("RGB", (4 * CORNER, CORNER), KEY)
    px = img.load()
    for c in range(4):
        right_side, lower = c in (1, 3), c in (2, 3)
        for y in range(CORNER):
            for x in range(CORNER):
                # Distance from the circle's centre, one cell in from the corner.
                dx = (x + 0.5) if right_side else (CORNER - x - 0.5)
                dy = (y + 0.5) if lower else (CORNER - y - 0.5)
                if dx * dx + dy * dy > CORNER * CORNER:
                    px[c * CORNER + x, y] = art.RIM
    return img


BACKDROP = (122, 196, 242)
BACKDROP_DOT = (150, 210, 247)


def backdrop_tile():
    """The start screen's 8 x 8 tile: a soft round dot on sky blue."""
    tile = Image.new("RGB", (TILE, TILE), BACKDROP)
    dot = art.ellipse_mask((TILE, TILE), (2, 2, 6, 6))
    art.paint(tile, dot, BACKDROP_DOT)
    return tile


def tiled(size, phase=(0, 0)):
    """The backdrop as the start screen shows it, for an area whose top-left lies at phase."""
    tile = backdrop_tile()
    img = Image.new("RGB", size)
    for y in range(-TILE, size[1] + TILE, TILE):
        for x in range(-TILE, size[0] + TILE, TILE):
            img.paste(tile, (x - phase[0] % TILE, y - phase[1] % TILE))
    return img


def backdrop():
    return tiled(BACKDROP_SIZE)


TITLE_COLOURS = [(230, 70, 60), (250, 140, 20), (240, 190, 0), (70, 175, 60), (0, 160, 190),
                 (60, 110, 220), (140, 80, 210), (220, 70, 160), (230, 70, 60)]


def _title_word(text, size):
    """The name in bouncing letters, each its own colour, with a white outline."""
    fnt = art.font(size * art.SS)
    advances = [fnt.getlength(ch) / art.SS for ch in text]
    width = sum(advances) + 24
    layer = Image.new("RGBA", (int(width) + 24, size * 2), (0, 0, 0, 0))
    x = 18
    for i, ch in enumerate(text):
        lift = 5 * math.sin(i * 1.3)
        colour = TITLE_COLOURS[i % len(TITLE_COLOURS)]
        centre = (x + advances[i] / 2, size + lift)
        art.draw_text(layer, (centre[0] + 2, centre[1] + 4), ch, size, (30, 60, 120), stroke=6,
                      stroke_fill=(30, 60, 120))
        art.draw_text(layer, centre, ch, size, colour, stroke=6, stroke_fill=art.WHITE)
        x += advances[i]
    return layer.crop(layer.getbbox())


def _rainbow(size, centre, radius, band):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    colours = [(255, 110, 100), (255, 180, 80), (255, 230, 100), (130, 215, 110), (110, 180, 250),
               (170, 140, 240)]
    cx, cy = centre
    for i, colour in enumerate(colours):
        r = radius - i * band
        art.paint(img, art.ellipse_mask(size, (cx - r, cy - r, cx + r, cy + r)), colour)
    r = radius - len(colours) * band
    hole = art.ellipse_mask(size, (cx - r, cy - r, cx + r, cy + r))
    alpha = Image.composite(Image.new("L", size, 0), img.getchannel("A"), hole)
    alpha.paste(0, (0, int(cy), size[0], size[1]))
    img.putalpha(alpha)
    return img


def _cloud(width):
    h = width * 0.55
    size = (int(width), int(h))
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    mask = Image.new("L", size, 0)
    for bx, by, br in ((0.28, 0.62, 0.22), (0.5, 0.45, 0.3), (0.74, 0.6, 0.22)):
        part = art.ellipse_mask(size, ((bx - br) * width, by * h - br * width, (bx + br) * width,
                                       by * h + br * width))
        mask = Image.composite(part, mask, part)
    base = art.rounded_mask(size, (0.08 * width, 0.5 * h, 0.92 * width, 0.98 * h), h * 0.24)
    mask = Image.composite(base, mask, base)
    art.paint(img, mask, art.WHITE)
    img.putalpha(mask)
    return img


def title_picture():
    """The start screen's title: a card with a rainbow, the name, one sticker of every set and
    a tray where the Start button sits. Its edge is the backdrop, so it blends in."""
    w, h = TITLE_SIZE
    img = tiled(TITLE_SIZE, TITLE_POS).convert("RGBA")
    card = (16, 14, w - 16, h - 14)
    # A soft shadow that stays inside the picture, so its edge is the plain backdrop.
    shadow = art.rounded_mask(TITLE_SIZE, (card[0] + 2, card[1] + 4, card[2] + 2, card[3] + 4), 40)
    art.paint(img, shadow.filter(ImageFilter.GaussianBlur(2.5)).point(lambda v: v * 110 // 255), (40, 90, 160))
    art.paint(img, art.rounded_mask(TITLE_SIZE, card, 40), art.WHITE)
    inner = (card[0] + 8, card[1] + 8, card[2] - 8, card[3] - 8)
    panel = art.gradient((inner[2] - inner[0], inner[3] - inner[1]), (226, 244, 255), (255, 249, 232))
    mask = art.rounded_mask(TITLE_SIZE, inner, 32)
    layer = Image.new("RGB", TITLE_SIZE)
    layer.paste(panel, inner[:2])
    img.paste(layer, (0, 0), mask)

    img.alpha_composite(_rainbow(TITLE_SIZE, (w / 2, 252), 196, 14))
    for x, y, cw in ((22, 206, 120), (w - 142, 206, 120)):
        art.shadowed(img, _cloud(cw), (x, y), offset=(0, 3), strength=50, blur=3)

    # One sticker of each set (the rainbow stands for nature), tilted this way and that.
    for (set_index, slot), (x, y), size, angle in (
            ((7, 0), (230, 150), 74, 0), ((4, 1), (70, 66), 52, 10), ((3, 3), (392, 64), 52, -10),
            ((0, 1), (86, 330), 72, -10), ((1, 0), (176, 334), 72, 6), ((2, 1), (280, 332), 72, -6),
            ((6, 1), (374, 330), 72, 10)):
        piece = stickers.piece(SETS[set_index].stickers[slot].emoji, size, angle)
        art.shadowed(img, piece, (x - piece.width // 2, y - piece.height // 2), offset=(2, 4),
                     strength=80, blur=2)

    word = _title_word("Vellumora", 66)
    art.shadowed(img, word, ((w - word.width) // 2, 196), offset=(0, 4), strength=70, blur=3)

    # The Start button's tray.
    sx, sy = START_RECT[0] - TITLE_POS[0], START_RECT[1] - TITLE_POS[1]
    sw, sh = START_RECT[2:]
    tray = (sx - 6, sy - 6, sx + sw + 6, sy + sh + 6)
    art.paint(img, art.rounded_mask(TITLE_SIZE, (tray[0], tray[1], tray[2], tray[3] + 1), 24), art.WHITE)
    art.paint(img, art.rounded_mask(TITLE_SIZE, tray, 24), START_TRAY_SHADOW)
    art.paint(img, art.rounded_mask(TITLE_SIZE, (tray[0], tray[1] + 2, tray[2], tray[3]), 24), START_TRAY)
    # Under the button the tray is plain, the colour the button's corners carry.
    ImageDraw.Draw(img).rectangle((sx, sy, sx + sw - 1, sy + sh - 1), fill=START_TRAY)
    return img.convert("RGB")


START_TRAY = (196, 226, 186)
START_TRAY_SHADOW = (150, 190, 140)


def start_button():
    return buttons.start_face(START_TRAY)
