"""Button faces: raised rounded plates that sink when pressed, with an icon a child knows
without reading. Palette faces carry a small sticker in four looks, the tabs their set's
emoji, and the page label a book and the page number."""

from PIL import Image, ImageFilter

import art
import stickers
from catalogue import (PAGE_LABEL_FRAME, PAGE_LABEL_FRAMES, PALETTE_FRAME, QUIT_RECT, START_RECT)

LIP = 4                   # depth of a raised plate's lower edge, the distance it sinks
CREAM = (255, 247, 226)
GOLD = (255, 204, 51)
GLOW = (255, 238, 120)
GREEN = (88, 196, 76)
ORANGE = (255, 160, 52)
CORAL = (250, 104, 96)


def _fill_gradient(img, mask, box, top, bottom):
    x0, y0, x1, y1 = box
    shade = art.gradient((x1 - x0, y1 - y0), top, bottom)
    layer = Image.new("RGB", img.size, bottom)
    layer.paste(shade, (x0, y0))
    img.paste(layer, (0, 0), mask)


def plate(size, colour, ground, pressed=False, radius=12, ring=None, ring_width=0):
    """A rounded plate filling size on the ground colour, raised or pressed in.

    Returns the picture and the box of its face, where the icon goes."""
    w, h = size
    img = Image.new("RGB", size, ground)
    if ring:
        art.paint(img, art.rounded_mask(size, (0, 0, w, h), radius + 1), ring)
        inset = ring_width
    else:
        inset = 1
    outer = (inset, inset, w - inset, h - inset)
    r = max(2, radius - inset + 1)
    art.paint(img, art.rounded_mask(size, outer, r), art.darker(colour, 0.38))
    edge = (outer[0] + 1, outer[1] + 1, outer[2] - 1, outer[3] - 1)
    if pressed:
        face = (edge[0], edge[1] + LIP - 1, edge[2], edge[3])
        mask = art.rounded_mask(size, face, r - 1)
        _fill_gradient(img, mask, face, art.darker(colour, 0.16), art.darker(colour, 0.04))
        # The upper rim throws a shadow into the sunken face.
        band = Image.new("L", size, 0)
        band.paste(255, (0, face[1], w, face[1] + 5))
        band = band.filter(ImageFilter.GaussianBlur(2))
        art.paint(img, Image.composite(band, Image.new("L", size, 0), mask).point(lambda v: v * 2 // 3),
                  art.darker(colour, 0.35))
    else:
        art.paint(img, art.rounded_mask(size, edge, r - 1), art.darker(colour, 0.22))
        face = (edge[0], edge[1], edge[2], edge[3] - LIP)
        mask = art.rounded_mask(size, face, r - 1)
        _fill_gradient(img, mask, face, art.lighter(colour, 0.42), colour)
        gloss = art.rounded_mask(size, (face[0] + 4, face[1] + 2, face[2] - 4,
                                        face[1] + (face[3] - face[1]) * 2 // 5), max(2, r - 4))
        art.paint(img, gloss.point(lambda v: v * 70 // 255), art.WHITE)
    return img, face


def _centre(face):
    return (face[0] + face[2]) / 2, (face[1] + face[3]) / 2


def place(img, icon, centre):
    """Paste RGBA icon onto img with its middle at centre."""
    art.put(img, icon, (round(centre[0] - icon.width / 2), round(centre[1] - icon.height / 2)))


def _outlined(mask, fill, outline, width):
    """An RGBA icon: mask filled with fill inside an outline of the given width."""
    grown = art.dilate(art.threshold(mask, 100), width).filter(ImageFilter.GaussianBlur(0.7))
    icon = Image.new("RGBA", mask.size, outline + (0,))
    icon.putalpha(grown)
    inner = Image.new("RGBA", mask.size, fill + (255,))
    inner.putalpha(mask)
    icon.alpha_composite(inner)
    return icon


def arrow_icon(width, height, right=True, fill=art.WHITE, outline=(150, 70, 0)):
    """A chunky rounded arrow, pointing right or left."""
    m = 4
    w, h = width - 2 * m, height - 2 * m
    shaft = h * 0.22
    head = w * 0.5
    pts = [(0, h / 2 - shaft), (w - head, h / 2 - shaft), (w - head, 0), (w, h / 2),
           (w - head, h), (w - head, h / 2 + shaft), (0, h / 2 + shaft)]
    if not right:
        pts = [(w - x, y) for x, y in pts]
    mask = art.polygon_mask((width, height), [(x + m, y + m) for x, y in pts])
    mask = art.threshold(mask.filter(ImageFilter.GaussianBlur(1.6)), 110).filter(ImageFilter.GaussianBlur(0.6))
    return _outlined(mask, fill, outline, 3)


def double_arrow_icon(width, height, fill=art.WHITE, outline=(0, 96, 104)):
    """A left-and-right arrow with a dashed mirror line through its middle."""
    m = 4
    w, h = width - 2 * m, height - 2 * m
    shaft = h * 0.17
    head = w * 0.32
    pts = [(0, h / 2), (head, 0), (head, h / 2 - shaft), (w - head, h / 2 - shaft), (w - head, 0),
           (w, h / 2), (w - head, h), (w - head, h / 2 + shaft), (head, h / 2 + shaft), (head, h)]
    mask = art.polygon_mask((width, height), [(x + m, y + m) for x, y in pts])
    mask = art.threshold(mask.filter(ImageFilter.GaussianBlur(1.4)), 110).filter(ImageFilter.GaussianBlur(0.6))
    icon = _outlined(mask, fill, outline, 3)
    line = Image.new("L", (width, height), 0)
    x = width // 2
    for y in range(0, height, 6):
        line.paste(255, (x - 1, y, x + 1, min(height, y + 3)))
    dash = Image.new("RGBA", (width, height), outline + (255,))
    dash.putalpha(line)
    icon.alpha_composite(dash)
    return icon


def info_icon(size):
    """A white "i" in a blue ball."""
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    art.paint(icon, art.ellipse_mask((size, size), (1, 1, size - 1, size - 1)), (30, 100, 190))
    art.paint(icon, art.ellipse_mask((size, size), (3, 3, size - 3, size - 3)), (64, 150, 236))
    art.paint(icon, art.ellipse_mask((size, size), (8, 5, size - 8, size // 2)).point(lambda v: v // 4), art.WHITE)
    s = size / 40
    art.paint(icon, art.ellipse_mask((size, size), (17 * s, 7 * s, 23.5 * s, 13.5 * s)), art.WHITE)
    art.paint(icon, art.rounded_mask((size, size), (17 * s, 16 * s, 23.5 * s, 33 * s), 3 * s), art.WHITE)
    return icon


def emoji_icon(text, size, badge=None):
    icon = art.emoji_fit(text, size).copy()
    if badge:
        mark = art.emoji_fit(badge, size * 9 // 20)
        canvas = Image.new("RGBA", (icon.width + mark.width // 3, icon.height + mark.height // 4), (0, 0, 0, 0))
        canvas.alpha_composite(icon, (0, 0))
        canvas.alpha_composite(mark, (canvas.width - mark.width, canvas.height - mark.height))
        icon = canvas
    return icon


def _command_icon(kind):
    if kind == "clear":
        return emoji_icon("\U0001F9F9", 40, badge="\u2728")
    if kind == "flip":
        return double_arrow_icon(52, 34, fill=(120, 230, 224))
    if kind == "remove":
        return emoji_icon("\U0001F5D1\uFE0F", 38, badge="\u274C")
    if kind == "print":
        return emoji_icon("\U0001F5A8\uFE0F", 42)
    if kind == "info":
        return info_icon(40)
    if kind in ("previous", "next"):
        return arrow_icon(50, 40, right=(kind == "next"))
    raise ValueError(kind)


def _two_frames(draw, size):
    """Normal above pressed, as the buttons cut them."""
    w, h = size
    img = Image.new("RGB", (w, 2 * h))
    img.paste(draw(False), (0, 0))
    img.paste(draw(True), (0, h))
    return img


def command_face(kind, ground=art.WELL):
    """One of the command buttons (64 x 60), normal and pressed."""
    icon = _command_icon(kind)
    colour = ORANGE if kind in ("previous", "next") else CREAM

    def draw(pressed):
        img, face = plate((64, 60), colour, ground, pressed)
        place(img, icon, _centre(face))
        return img
    return _two_frames(draw, (64, 60))


def quit_face(ground=art.WELL):
    """The quit button (128 x 50): a door and a waving hand."""
    size = QUIT_RECT[2:]
    door = art.emoji_fit("\U0001F6AA", 34)
    wave = art.emoji_fit("\U0001F44B", 30)

    def draw(pressed):
        img, face = plate(size, CORAL, ground, pressed, radius=14)
        cx, cy = _centre(face)
        place(img, door, (cx - 20, cy))
        place(img, wave, (cx + 22, cy))
        return img
    return _two_frames(draw, size)


def start_face(ground):
    """The Start button (124 x 50): a play sign and the word."""
    size = START_RECT[2:]

    def draw(pressed):
        img, face = plate(size, GREEN, ground, pressed, radius=20)
        cx, cy = _centre(face)
        ball = Image.new("RGBA", (30, 30), (0, 0, 0, 0))
        art.paint(ball, art.ellipse_mask((30, 30), (0, 0, 30, 30)), art.WHITE)
        art.paint(ball, art.polygon_mask((30, 30), [(11, 7.5), (23, 15), (11, 22.5)]), (50, 150, 40))
        place(img, ball, (face[0] + 23, cy))
        art.draw_text(img, (cx + 16, cy + 1), "Start", 21, art.WHITE, stroke=2,
                      stroke_fill=(40, 120, 32))
        return img
    return _two_frames(draw, size)


def tab_face(sticker_set, ground=art.WELL):
    """A set's tab (60 x 65): its emoji on a plate of its colour; pressed when current."""
    size = (60, 65)
    normal_icon = stickers.cut_out(sticker_set.tab_emoji, art_size=38, border=2)
    current_icon = stickers.cut_out(sticker_set.tab_emoji, art_size=42, border=2)

    def draw(pressed):
        if pressed:
            img, face = plate(size, sticker_set.colour, ground, True, ring=art.WHITE, ring_width=3)
            rgb, cut = current_icon
        else:
            img, face = plate(size, art.mix(sticker_set.colour, (200, 210, 225), 0.3), ground)
            rgb, cut = normal_icon
        cx, cy = _centre(face)
        img.paste(rgb, (round(cx - rgb.width / 2), round(cy - rgb.height / 2)), cut)
        return img
    return _two_frames(draw, size)


def palette_face(sticker_set, slot, ground=art.WELL):
    """A palette button (240 x 60): normal, hover, pressed and chosen, side by side."""
    text = sticker_set.stickers[slot].emoji
    size = (PALETTE_FRAME, PALETTE_FRAME)
    pastel = art.lighter(sticker_set.colour, 0.3)
    looks = [
        (plate(size, pastel, ground), 40),
        (plate(size, art.lighter(sticker_set.colour, 0.55), ground, ring=GLOW, ring_width=3), 44),
        (plate(size, sticker_set.colour, ground, pressed=True), 36),
        (plate(size, GOLD, ground, ring=art.WHITE, ring_width=3), 40),
    ]
    img = Image.new("RGB", (4 * PALETTE_FRAME, PALETTE_FRAME))
    for i, ((face_img, face), art_size) in enumerate(looks):
        rgb, cut = stickers.cut_out(text, art_size=art_size, border=2)
        cx, cy = _centre(face)
        face_img.paste(rgb, (round(cx - rgb.width / 2), round(cy - rgb.height / 2)), cut)
        if i == 3:
            place(face_img, art.emoji_fit("\u2B50", 17), (face[2] - 9, face[1] + 8))
        img.paste(face_img, (i * PALETTE_FRAME, 0))
    return img


def page_label(ground=art.WELL):
    """The page-number label: one frame per page, frame n shows the number n + 1."""
    w, h = PAGE_LABEL_FRAME
    book = art.emoji_fit("\U0001F4D6", 30)
    img = Image.new("RGB", (w, h * PAGE_LABEL_FRAMES))
    for n in range(PAGE_LABEL_FRAMES):
        frame = Image.new("RGB", (w, h), ground)
        art.paint(frame, art.rounded_mask((w, h), (2, 1, w - 2, h - 1), 19), art.darker(CREAM, 0.3))
        art.paint(frame, art.rounded_mask((w, h), (3, 2, w - 3, h - 3), 18), CREAM)
        place(frame, book, (34, h / 2))
        art.draw_text(frame, (w / 2 + 10, h / 2), str(n + 1), 28, art.INK)
        img.paste(frame, (0, n * h))
    return img
