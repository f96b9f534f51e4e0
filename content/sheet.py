"""The contact sheet: every generated file on one big picture for review, read back from the
written files — the album screen and the start screen as the program composes them, the
scenes, all stickers and their mirrored pictures, the palette faces, the buttons, the
dialogs, the cursors, the icon and the sounds' wave forms."""

import os
import struct

from PIL import Image, ImageDraw

import art
import catalogue as cat
import dialogs
import languages

LANGUAGE_NAMES = {"de": "German", "es": "Spanish", "fr": "French", "it": "Italian", "nl": "Dutch",
                  "pl": "Polish", "pt_BR": "Portuguese, Brazil", "sv": "Swedish", "tr": "Turkish",
                  "uk": "Ukrainian"}

WIDTH = 2140
MARGIN = 30
PAPER = (244, 240, 232)
KEY = cat.KEY


class Sheet:
    def __init__(self):
        self.parts = []          # (picture, position)
        self.y = MARGIN

    def heading(self, text):
        layer, _ = art.text_layer(text, 30, (40, 60, 100), anchor="lt")
        self.parts.append((layer, (MARGIN, self.y)))
        self.y += 52

    def label(self, text, pos, size=15):
        layer, _ = art.text_layer(text, size, (70, 80, 110), anchor="lt")
        self.parts.append((layer, pos))

    def row(self, pictures, gap=16, captions=None):
        """Pictures left to right, wrapping onto new rows."""
        x, height = MARGIN, 0
        for i, pic in enumerate(pictures):
            extra = 22 if captions else 0
            if x + pic.width > WIDTH - MARGIN:
                self.y += height + gap
                x, height = MARGIN, 0
            self.parts.append((pic.convert("RGBA"), (x, self.y)))
            if captions:
                self.label(captions[i], (x, self.y + pic.height + 4))
            x += pic.width + gap
            height = max(height, pic.height + extra)
        self.y += height + 2 * gap

    def render(self):
        img = Image.new("RGBA", (WIDTH, self.y + MARGIN), PAPER + (255,))
        for pic, pos in self.parts:
            img.alpha_composite(pic, pos)
        return img.convert("RGB")


def keyed(img):
    """A key-coloured sprite picture with its key made transparent."""
    rgba = img.convert("RGBA")
    px = rgba.load()
    for y in range(rgba.height):
        for x in range(rgba.width):
            if px[x, y][:3] == KEY:
                px[x, y] = (0, 0, 0, 0)
    return rgba


def checker(size, cell=8):
    img = Image.new("RGB", size, (226, 226, 232))
    draw = ImageDraw.Draw(img)
    for y in range(0, size[1], cell):
        for x in range((y // cell) % 2 * cell, size[0], 2 * cell):
            draw.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(204, 206, 214))
    return img


def on_checker(img):
    ground = checker(img.size).convert("RGBA")
    ground.alpha_composite(keyed(img))
    return ground


def frame(img, index, w, h, vertical=True):
    return img.crop((0, index * h, w, index * h + h) if vertical else (index * w, 0, index * w + w, h))


def album_screen(data):
    """The album screen as the program draws it, with some stickers on page 1."""
    open_dat = lambda name: Image.open(os.path.join(data, name)).convert("RGB")
    screen = Image.new("RGB", cat.SCREEN)
    bars_tb, bars_lr = open_dat("m0006.dat"), open_dat("m0003.dat")
    screen.paste(frame(bars_tb, 0, 1024, 90), (0, 0))
    screen.paste(frame(bars_tb, 1, 1024, 90), (0, 678))
    screen.paste(frame(bars_lr, 0, 90, 588, vertical=False), (0, 90))
    screen.paste(frame(bars_lr, 1, 90, 588, vertical=False), (934, 90))
    page = open_dat(cat.scene_name(1)).convert("RGBA")
    placed = [(1, 1, False, 60, 300), (1, 2, True, 200, 340), (1, 11, False, 120, 430), (1, 25, True, 560, 380),
              (2, 0, False, 330, 220), (6, 2, False, 700, 40), (6, 7, False, 420, 20), (5, 1, True, 610, 470),
              (7, 1, False, 20, 60), (8, 2, False, 250, 40), (4, 3, False, 720, 260), (3, 4, True, 380, 460)]
    for set_number, slot, mirrored, x, y in placed:
        page.alpha_composite(keyed(open_dat(cat.sticker_name(set_number, slot, mirrored))), (x, y))
    corners = keyed(open_dat("m0002.dat"))
    for c, (x, y) in enumerate(((0, 0), (836, 0), (0, 580), (836, 580))):
        page.alpha_composite(corners.crop((c * 8, 0, c * 8 + 8, 8)), (x, y))
    screen.paste(page.convert("RGB"), (90, 90))
    screen.paste(frame(open_dat(cat.face_name(cat.PAGE_LABEL_FACE)), 1, 196, 40), cat.PAGE_LABEL_POS)
    x, y, w, h = cat.QUIT_RECT
    screen.paste(frame(open_dat(cat.face_name(15)), 0, w, h), (x, y))
    faces = {kind: number for number, kind in cat.COMMAND_FACES.items()}
    for kind, (x, y, w, h) in cat.COMMAND_RECTS.items():
        screen.paste(frame(open_dat(cat.face_name(faces[kind])), 1 if kind == "flip" else 0, w, h), (x, y))
    for i, (x, y, w, h) in enumerate(cat.TAB_RECTS):
        screen.paste(frame(open_dat(cat.face_name(4 + i)), 1 if i == 0 else 0, w, h), (x, y))
    looks = {3: 1, 4: 2, 5: 3}          # a hovered, a pressed and a chosen palette button
    for slot, (x, y, w, h) in enumerate(cat.PALETTE_RECTS):
        screen.paste(frame(open_dat(cat.palette_name(1, slot)), looks.get(slot, 0), w, h, vertical=False), (x, y))
    return screen


def start_screen(data):
    open_dat = lambda name: Image.open(os.path.join(data, name)).convert("RGB")
    tile = open_dat("m0001.dat").crop((0, 0, cat.TILE, cat.TILE))
    screen = Image.new("RGB", cat.SCREEN)
    for y in range(0, cat.SCREEN[1], cat.TILE):
        for x in range(0, cat.SCREEN[0], cat.TILE):
            screen.paste(tile, (x, y))
    screen.paste(open_dat("m0005.dat"), cat.TITLE_POS)
    x, y, w, h = cat.START_RECT
    screen.paste(frame(open_dat(cat.face_name(cat.START_FACE)), 0, w, h), (x, y))
    return screen


def cursor_picture(path, zoom=4):
    """A cursor file drawn large on grey, its hot spot marked with a red dot."""
    data = open(path, "rb").read()
    hot = struct.unpack("<HH", data[10:14])
    offset = struct.unpack("<I", data[18:22])[0]
    bits = data[offset + 40 + 8:]
    xor, mask = bits[:128], bits[128:256]
    img = Image.new("RGB", (32, 32), (150, 170, 150))
    px = img.load()
    for y in range(32):
        row = 31 - y
        for x in range(32):
            bit = lambda plane: (plane[row * 4 + x // 8] >> (7 - x % 8)) & 1
            if not bit(mask):
                px[x, y] = (255, 255, 255) if bit(xor) else (0, 0, 0)
    big = img.resize((32 * zoom, 32 * zoom), Image.NEAREST)
    ImageDraw.Draw(big).ellipse(((hot[0] + 0.5) * zoom - 3, (hot[1] + 0.5) * zoom - 3,
                                 (hot[0] + 0.5) * zoom + 3, (hot[1] + 0.5) * zoom + 3), fill=(230, 30, 30))
    return big


def wave_picture(path, width=320, height=90):
    data = open(path, "rb").read()
    samples = data[44:44 + struct.unpack("<I", data[40:44])[0]]
    img = Image.new("RGB", (width, height), (30, 40, 70))
    draw = ImageDraw.Draw(img)
    per = max(1, len(samples) // width)
    for x in range(width):
        chunk = samples[x * per:(x + 1) * per] or b"\x80"
        lo, hi = min(chunk), max(chunk)
        draw.line([(x, height - 1 - lo * (height - 1) // 255), (x, height - 1 - hi * (height - 1) // 255)],
                  fill=(120, 220, 255))
    return img


def contact_sheet(album, resources):
    data = os.path.join(album, "data6")
    open_dat = lambda name: Image.open(os.path.join(data, name)).convert("RGB")
    open_res = lambda name: Image.open(os.path.join(resources, name)).convert("RGB")
    s = Sheet()

    s.heading("The album screen and the start screen")
    s.row([album_screen(data), start_screen(data)], gap=28)

    s.heading("Scenes: page 0 night sky, page 1 farm meadow, page 2 seaside")
    s.row([open_dat(cat.scene_name(p)).resize((422, 294), Image.LANCZOS) for p in range(3)] +
          [open_dat("m0006.dat").resize((512, 90), Image.LANCZOS),
           open_dat("m0003.dat").resize((90, 294), Image.LANCZOS)])

    for sticker_set in cat.SETS:
        s.heading("Set %d: %s" % (sticker_set.number, sticker_set.theme))
        pics, names = [], []
        for slot, item in enumerate(sticker_set.stickers):
            pics.append(on_checker(open_dat(cat.sticker_name(sticker_set.number, slot))))
            names.append("%02d %s" % (slot + 1, item.name[:14]))
        s.row(pics, gap=14, captions=names)
        mirrored = [on_checker(open_dat(cat.sticker_name(sticker_set.number, slot, True)))
                    for slot in range(cat.SLOTS) if sticker_set.flags[slot] == "1"]
        if mirrored:
            s.label("mirrored pictures of the flagged slots:", (MARGIN, s.y - 12))
            s.y += 12
            s.row([m.resize((m.width * 2 // 3, m.height * 2 // 3), Image.LANCZOS) for m in mirrored], gap=10)
        s.row([open_dat(cat.palette_name(sticker_set.number, slot)) for slot in range(cat.SLOTS)], gap=10)

    s.heading("Buttons: commands, quit, tabs, Start, page label, corners (x8) and backdrop tile (x8)")
    s.row([open_dat(cat.face_name(n)) for n in sorted(cat.COMMAND_FACES)] +
          [open_dat(cat.face_name(n)) for n in sorted(cat.TAB_FACES)] +
          [open_dat(cat.face_name(cat.START_FACE)), open_dat(cat.face_name(cat.PAGE_LABEL_FACE)).crop((0, 0, 196, 240)),
           on_checker(open_dat("m0002.dat")).resize((256, 64), Image.NEAREST),
           open_dat("m0001.dat").crop((0, 0, 8, 8)).resize((64, 64), Image.NEAREST)], gap=12)

    s.heading("Dialogs (with the OK button in its place) and the OK button up and down")
    up, down = open_res("ok_up.bmp"), open_res("ok_down.bmp")
    pictures = []
    for i, name in enumerate(cat.DIALOGS):
        pic = open_res(name + ".bmp")
        pic.paste(down if i == 1 else up, cat.OK_RECT[:2])
        pictures.append(pic)
    s.row(pictures + [up, down], gap=14)

    for locale in list(languages.all_languages())[1:]:
        s.heading("Dialogs in %s (%s)" % (LANGUAGE_NAMES[locale], locale))
        folder = languages.resource_folder(locale)
        pictures = [open_res(folder + name + ".bmp") for name in dialogs.TRANSLATED]
        for pic in pictures:
            pic.paste(up, cat.OK_RECT[:2])
        s.row(pictures, gap=14)

    s.heading("Cursors (hot spot in red), the icon, the sounds")
    s.row([cursor_picture(os.path.join(resources, name)) for name in cat.CURSORS] +
          [Image.open(os.path.join(resources, "vellumora.ico")).convert("RGBA")], gap=18,
          captions=list(cat.CURSORS) + ["vellumora.ico"])
    s.row([wave_picture(os.path.join(resources, name)) for name in cat.SOUNDS], gap=18,
          captions=["%s, %d samples" % (name, n) for name, n in cat.SOUNDS.items()])
    return s.render()
