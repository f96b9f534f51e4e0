"""The hint and About dialog pictures (360 x 360) and the OK button that sits on them: a light
blue frame, a pale panel, a little picture, the message in large friendly letters and a
plain place at the bottom for the button."""

from PIL import Image, ImageDraw

import art
import buttons
import furniture
import stickers
from catalogue import DIALOG_SIZE, OK_RECT, SETS, VERSION

PANEL = (255, 251, 238)
FRAME_BLUE = (150, 210, 248)
LEFT_LIT = buttons.GREEN
RIGHT_LIT = buttons.ORANGE
TEXT_SIZE = 19
LINE = 25
SMALLEST_TEXT_SIZE = 16     # a language whose sentences are longer than English may shrink to this
TEXT_BOTTOM = OK_RECT[1] - 4  # text ends above the OK button


def _background():
    w, h = DIALOG_SIZE
    img = Image.new("RGB", DIALOG_SIZE, FRAME_BLUE)
    art.paint(img, art.rounded_mask(DIALOG_SIZE, (0, 0, w, h), 22).point(lambda v: 255 - v), art.WHITE)
    dots = furniture.tiled(DIALOG_SIZE)
    img.paste(Image.blend(img, dots, 0.5), (0, 0))
    art.paint(img, art.rounded_mask(DIALOG_SIZE, (11, 12, w - 11, h - 10), 18), (96, 160, 220))
    art.paint(img, art.rounded_mask(DIALOG_SIZE, (12, 12, w - 12, h - 12), 17), PANEL)
    return img


def _wrap(text, size, width):
    fnt = art.font(size)
    lines = []
    for paragraph in text.split("\n"):
        line = ""
        for word in paragraph.split(" "):     # not at no-break spaces
            if not word:
                continue
            trial = (line + " " + word).strip()
            if fnt.getlength(trial) <= width or not line:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def _line_height(size):
    return round(LINE * size / TEXT_SIZE)


def _fits(text, size, box, width=None):
    x0, y0, x1, y1 = box
    return _line_height(size) * len(_wrap(text, size, width or x1 - x0)) <= y1 - y0 + _line_height(size) // 2


def _fitted_size(fits):
    """The largest text size from the usual one down to the smallest allowed at which fits(size)."""
    for size in range(TEXT_SIZE, SMALLEST_TEXT_SIZE - 1, -1):
        if fits(size):
            return size
    raise ValueError("the text does not fit even at size %d" % SMALLEST_TEXT_SIZE)


def _text(img, box, text, colour=art.INK, width=None, size=None):
    """Centred lines of text inside box (x0, y0, x1, y1), wrapped to fit its width; in the given
    size, or else as large as fits."""
    x0, y0, x1, y1 = box
    size = size or _fitted_size(lambda s: _fits(text, s, box, width))
    line = _line_height(size)
    lines = _wrap(text, size, width or x1 - x0)
    top = (y0 + y1) / 2 - line * (len(lines) - 1) / 2
    for i, ln in enumerate(lines):
        art.draw_text(img, ((x0 + x1) / 2, top + i * line), ln, size, colour)


def mouse_icon(height, lit):
    """A computer mouse seen from above with its left or right button lit."""
    w, h = int(height * 0.72), height
    size = (w, h)
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    body = (2, h * 0.16, w - 2, h - 2)
    art.paint(img, art.rounded_mask(size, body, w * 0.45), (90, 100, 126))
    inner = (body[0] + 2, body[1] + 2, body[2] - 2, body[3] - 2)
    art.paint(img, art.rounded_mask(size, inner, w * 0.42), art.WHITE)
    half = (inner[0] + inner[2]) / 2
    split = inner[1] + (inner[3] - inner[1]) * 0.42
    button = (inner[0], inner[1], half - 1, split) if lit == "left" else (half + 1, inner[1], inner[2], split)
    shape = Image.composite(art.rounded_mask(size, inner, w * 0.42), Image.new("L", size, 0),
                            art.rounded_mask(size, button, 1))
    art.paint(img, shape, LEFT_LIT if lit == "left" else RIGHT_LIT)
    draw = ImageDraw.Draw(img)
    draw.line([(half, inner[1]), (half, split)], fill=(90, 100, 126), width=2)
    draw.line([(inner[0] + 2, split), (inner[2] - 2, split)], fill=(90, 100, 126), width=2)
    draw.line([(half, body[1]), (half, 1)], fill=(90, 100, 126), width=2)
    return img


def _place(img, piece, centre, shadow=True):
    pos = (round(centre[0] - piece.width / 2), round(centre[1] - piece.height / 2))
    if shadow:
        art.shadowed(img, piece, pos, offset=(2, 3), strength=70, blur=2)
    else:
        art.put(img, piece, pos)


def _row_heights(rows, size):
    return [max(60, _line_height(size) * len(_wrap(text, size, 262)) + 8) for _, text in rows]


def _rows(img, rows, top):
    """Lines of hint, each led by a mouse showing which button to press; all in one text size,
    the largest at which every row fits above the OK button."""
    size = _fitted_size(lambda s: top + sum(_row_heights(rows, s)) + 8 * (len(rows) - 1) <= TEXT_BOTTOM)
    y = top
    for (lit, text), height in zip(rows, _row_heights(rows, size)):
        _place(img, mouse_icon(54, lit), (46, y + height / 2), shadow=False)
        _text(img, (74, y, 336, y + height), text, width=262, size=size)
        y += height + 8


def _dotted_arrow(img, start, end, colour=(90, 100, 126)):
    draw = ImageDraw.Draw(img)
    (x0, y0), (x1, y1) = start, end
    steps = 7
    for i in range(steps):
        t = i / steps
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - 18 * (1 - (2 * t - 1) ** 2)
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=colour)
    draw.polygon([(x1 + 8, y1), (x1 - 6, y1 - 9), (x1 - 6, y1 + 9)], fill=colour)


COW = SETS[0].stickers[1].emoji
DUCK = SETS[0].stickers[11].emoji


def new_sticker(texts):
    img = _background()
    _place(img, stickers.piece(COW, 72, angle=-8), (180, 68))
    _place(img, art.emoji_fit("\u2728", 30), (244, 34), shadow=False)
    _rows(img, [("left", texts["new-sticker-left"]), ("right", texts["new-sticker-right"])], 124)
    return img


def move_sticker(texts):
    img = _background()
    _place(img, stickers.piece(COW, 58), (90, 78))
    _dotted_arrow(img, (140, 74), (212, 74))
    _place(img, stickers.piece(COW, 58, angle=-6), (272, 70))
    _place(img, mouse_icon(44, "left"), (300, 112), shadow=False)
    _text(img, (24, 140, 336, 284), texts["move-sticker"])
    return img


def flip_sticker(texts):
    img = _background()
    _place(img, stickers.piece(DUCK, 62), (96, 76))
    _place(img, buttons.double_arrow_icon(56, 36, fill=(120, 230, 224)), (180, 76), shadow=False)
    _place(img, stickers.piece(DUCK, 62, mirrored=True), (264, 76))
    _rows(img, [("right", texts["flip-sticker-right"])], 150)
    return img


def remove_sticker(texts):
    img = _background()
    _place(img, stickers.piece(SETS[3].stickers[3].emoji, 44, angle=12), (112, 60))
    _place(img, stickers.piece(SETS[2].stickers[1].emoji, 44, angle=-10), (250, 58))
    _place(img, buttons.emoji_icon("\U0001F5D1\uFE0F", 62, badge="\u274C"), (180, 76), shadow=False)
    _rows(img, [("left", texts["remove-sticker-left"]),
                ("right", texts["remove-sticker-right"])], 124)
    return img


def no_more(texts):
    img = _background()
    page = Image.new("RGBA", (150, 96), (0, 0, 0, 0))
    art.paint(page, art.rounded_mask(page.size, (0, 0, 150, 96), 10), (120, 190, 90))
    art.paint(page, art.rounded_mask(page.size, (0, 0, 150, 48), 10), (140, 200, 250))
    crowd = [s.emoji for s in SETS[0].stickers[:24]]
    for i, text in enumerate(crowd):
        piece = art.emoji_fit(text, 22)
        art.put(page, piece, (4 + (i % 8) * 18, 2 + (i // 8) * 30 + (i % 2) * 6))
    art.shadowed(img, page, (105, 18), offset=(2, 4), strength=70, blur=3)
    badge = Image.new("RGBA", (64, 40), (0, 0, 0, 0))
    art.paint(badge, art.rounded_mask(badge.size, (0, 0, 64, 40), 20), buttons.CORAL)
    art.draw_text(badge, (32, 20), "100", 20, art.WHITE)
    _place(img, badge, (262, 104))
    _text(img, (24, 132, 336, 286), texts["no-more"])
    return img


def _credits(texts):
    """The About picture's lines under the version: who made what, under which licence, and
    where the licence texts are."""
    return (
        texts["about-pictures"] + ": Noto Color Emoji \u00A9 Google",
        "(Apache License 2.0)",
        texts["about-letters"] + ": Comfortaa \u00A9 Johan Aakerlund",
        "(SIL Open Font License 1.1)",
        texts["about-own-work"],
        texts["about-licences"],
        texts["about-licences-linux"],
    )


def about(texts):
    img = _background()
    title = furniture.title_picture().crop((24, 22, 436, 382))
    title = art.fit(title, 152, 134)
    mask = art.rounded_mask(title.size, (0, 0) + title.size, 14)
    art.paint(img, art.rounded_mask(DIALOG_SIZE, (102, 20, 258, 160), 16), art.WHITE)
    img.paste(title, ((360 - title.width) // 2, 22), mask)
    art.draw_text(img, (180, 180), "Vellumora", 24, art.INK)
    art.draw_text(img, (180, 205), texts["about-version"] % VERSION, 14, (90, 110, 150))
    # The credits end above the OK button, which stands at y 296.
    for i, line in enumerate(_credits(texts)):
        if art.font(9).getlength(line) > 320:
            raise ValueError("an About line is wider than the panel: %r" % line)
        art.draw_text(img, (180, 222 + i * 10), line, 9, (70, 80, 110))
    return img


def ok_button():
    """The OK button (128 x 50), up and down, as two pictures."""
    size = OK_RECT[2:]
    pictures = []
    for pressed in (False, True):
        img, face = buttons.plate(size, buttons.GREEN, PANEL, pressed, radius=20)
        art.draw_text(img, ((face[0] + face[2]) / 2, (face[1] + face[3]) / 2 + 1), "OK", 24, art.WHITE,
                      stroke=2, stroke_fill=(40, 120, 32))
        pictures.append(img)
    return pictures


# The dialog pictures, each with words on it, so made once per language from its texts.
TRANSLATED = {
    "new_sticker": new_sticker, "move_sticker": move_sticker, "flip_sticker": flip_sticker,
    "remove_sticker": remove_sticker, "no_more": no_more, "about": about,
}
