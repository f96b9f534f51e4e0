"""What the album's screens, pages and files must hold, composed from its data files and
resources, for the end-to-end tests to compare with what the real album shows and writes.
The places and tables are the album's own fixed layout."""

import functools
import struct

from PIL import Image, ImageChops, ImageOps

from harness import BUILD, data_picture

KEY = (255, 0, 255)
PAGE = (90, 90, 934, 678)
PAGE_SIZE = (844, 588)

# Which stickers have a mirrored picture of their own: one row per set, one flag per slot.
MIRRORED = (
    "0111111001110101111000000110",
    "1111111101111101111110001110",
    "0111111001110101111000000111",
    "0000000000000000000000100000",
    "0111111001110101111000000110",
    "1111111001110111111000000111",
    "0111111001110101111000000110",
    "0000000000000000000000000000",
)

COMMANDS = {  # id: (x, y, width, height, face number)
    1001: (13, 20, 128, 50, 15), 1002: (885, 15, 64, 60, 14), 1003: (416, 15, 64, 60, 1),
    1004: (481, 15, 64, 60, 3), 1005: (546, 15, 64, 60, 16), 1006: (951, 15, 64, 60, 12),
    1007: (350, 694, 64, 60, 18), 1008: (609, 694, 64, 60, 2),
}
TAB_X = (150, 215, 280, 345, 619, 684, 749, 814)
PALETTE = ([(15, y) for y in (109, 174, 239, 304, 369, 434, 499, 564, 629)]
           + [(x, 694) for x in (15, 80, 145, 210, 275, 689, 754, 819, 884, 949)]
           + [(949, y) for y in (629, 564, 499, 434, 369, 304, 239, 174, 109)])
START = (450, 538, 124, 50)
TITLE_AT = (282, 150)
LABEL_AT = (414, 705)
DIALOG_AT = (332, 204)
OK_AT = (114, 296)


def tab_rect(set_number):
    return (TAB_X[set_number - 1], 9, 60, 65)


def palette_rect(slot):
    x, y = PALETTE[slot]
    return (x, y, 60, 60)


def centre(rect):
    x, y, width, height = rect
    return (x + width // 2, y + height // 2)


def has_mirrored(index):
    return MIRRORED[index // 28][index % 28] == "1"


def sticker_name(index, mirrored=False):
    return f"s{index // 28 + 1:02}{index % 28 + 1:02}{'m' if mirrored else ''}.dat"


@functools.lru_cache(maxsize=None)
def sticker_picture(index, flip=0):
    """The sticker as the page shows it: its own mirrored picture, or mirrored while drawn.
    Shared: callers do not change it."""
    if flip and has_mirrored(index):
        return data_picture(sticker_name(index, True))
    picture = data_picture(sticker_name(index))
    return ImageOps.mirror(picture) if flip else picture


def size(index, flip=0):
    return sticker_picture(index, flip).size


def on_screen(point):
    return (point[0] + PAGE[0], point[1] + PAGE[1])


def opaque_point(sticker, covering=()):
    """A page point where the sticker (index, x, y, flip) shows, not hidden by the stickers
    in front of it, nearest its middle."""
    index, x, y, flip = sticker
    picture = sticker_picture(index, flip)
    width, height = picture.size

    def shows(s, px, py):
        i, sx, sy, f = s
        p = sticker_picture(i, f)
        inside = 0 <= px - sx < p.width and 0 <= py - sy < p.height
        return inside and p.getpixel((px - sx, py - sy)) != (255, 0, 255)

    points = sorted(((px, py) for py in range(height) for px in range(width)),
                    key=lambda p: (p[0] - width // 2) ** 2 + (p[1] - height // 2) ** 2)
    for px, py in points:
        page_point = (x + px, y + py)
        if shows(sticker, *page_point) and not any(shows(c, *page_point) for c in covering):
            return page_point
    raise AssertionError(f"sticker {sticker} does not show anywhere")


def centred(index, pointer, flip=0):
    """Where a sticker stands when it is centred on a page point."""
    width, height = size(index, flip)
    return (pointer[0] - width // 2, pointer[1] - height // 2)


def frame(name, x, y, width, height):
    return data_picture(name).crop((x, y, x + width, y + height))


def opaque_mask(picture):
    """255 where the picture is not the key colour."""
    channels = ImageChops.difference(picture, Image.new("RGB", picture.size, KEY)).split()
    masks = [channel.point(lambda v: 255 if v else 0) for channel in channels]
    return ImageChops.lighter(ImageChops.lighter(masks[0], masks[1]), masks[2])


def paste_keyed(target, picture, at):
    target.paste(picture, at, opaque_mask(picture))


def page_picture(page, stickers=()):
    """The page: its scene, the stickers (index, x, y, flip) from back to front, then the
    four corners in front."""
    picture = data_picture(f"p{page:04}.dat").copy()
    for index, x, y, flip in stickers:
        paste_keyed(picture, sticker_picture(index, flip), (x, y))
    corners = data_picture("m0002.dat")
    cell = corners.width // 4
    places = ((0, 0), (836, 0), (0, 580), (836, 580))
    for column, at in enumerate(places):
        paste_keyed(picture, corners.crop((cell * column, 0, cell * (column + 1), corners.height)), at)
    return picture


def page_of(shot):
    return shot.crop(PAGE)


def region(shot, rect):
    x, y, width, height = rect
    return shot.crop((x, y, x + width, y + height))


def resource_picture(name):
    return Image.open(BUILD / "generated" / "resources" / name).convert("RGB")


def dialog_picture(background):
    """A bitmap dialog as it first shows: its background with the OK button up."""
    picture = resource_picture(background).copy()
    picture.paste(resource_picture("ok_up.bmp"), OK_AT)
    return picture


def dialog_shown(shot, background):
    x, y = DIALOG_AT
    return region(shot, (x, y, 360, 360)).tobytes() == dialog_picture(background).tobytes()


def page_file(stickers):
    """A save file holding the stickers (index, x, y, flip) from back to front."""
    data = struct.pack("<i", 8) + b"VELLUMO6" + struct.pack("<i", 1536)
    depth = 10 + len(stickers)
    for index, x, y, flip in stickers:
        data += struct.pack("<5i", index, x, y, depth, flip)
        depth -= 1
    return data


def read_page_file(data):
    """The stickers of a save file as (index, x, y, depth, flip), back to front."""
    assert data[:16] == struct.pack("<i", 8) + b"VELLUMO6" + struct.pack("<i", 1536), data[:16]
    body = data[16:]
    assert len(body) % 20 == 0, len(data)
    return [struct.unpack_from("<5i", body, offset) for offset in range(0, len(body), 20)]


def start_screen():
    """The whole start screen: the backdrop tile repeated, the title and the Start button."""
    screen = Image.new("RGB", (1024, 768))
    tile = data_picture("m0001.dat").crop((0, 0, 8, 8))
    for y in range(0, 768, 8):
        for x in range(0, 1024, 8):
            screen.paste(tile, (x, y))
    screen.paste(frame("m0005.dat", 0, 0, 460, 468), TITLE_AT)
    screen.paste(frame("b0013.dat", 0, 0, 124, 50), START[:2])
    return screen


def album_screen(page, stickers=(), current_set=1):
    """The whole album screen: bars, page label, buttons in their first looks, the page."""
    screen = Image.new("RGB", (1024, 768))
    screen.paste(frame("m0006.dat", 0, 0, 1024, 90), (0, 0))
    screen.paste(frame("m0006.dat", 0, 90, 1024, 90), (0, 678))
    screen.paste(frame("m0003.dat", 0, 0, 90, 588), (0, 90))
    screen.paste(frame("m0003.dat", 90, 0, 90, 588), (934, 90))
    screen.paste(frame("b0017.dat", 0, 40 * page, 196, 40), LABEL_AT)
    for x, y, width, height, face in COMMANDS.values():
        screen.paste(frame(f"b{face:04}.dat", 0, 0, width, height), (x, y))
    for set_number in range(1, 9):
        pressed = 65 if set_number == current_set else 0
        screen.paste(frame(f"b{set_number + 3:04}.dat", 0, pressed, 60, 65), tab_rect(set_number)[:2])
    for slot in range(28):
        screen.paste(frame(f"b{current_set:02}{slot + 1:02}.dat", 0, 0, 60, 60), palette_rect(slot)[:2])
    screen.paste(page_picture(page, stickers), PAGE[:2])
    return screen
