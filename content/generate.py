#!/usr/bin/python3
"""Makes all of the album's content: the data6 pictures and the tune for the album folder,
the files the executable embeds, and a contact sheet of everything for review.

    generate.py --album DIR --resources DIR --sheet FILE

The output is the same, byte for byte, on every run. The work is shared among the
processor's cores; every piece is made from its own inputs alone, so the order in which
pieces finish changes nothing."""

import sys

sys.dont_write_bytecode = True      # keep the source folder free of caches

import argparse
import multiprocessing
import os
import time

import bmp
import buttons
import catalogue as cat
import cursors
import dialogs
import furniture
import icon
import languages
import midi
import scenes
import sheet
import sounds
import stickers

ALBUM, RESOURCES = "album", "resources"


def _dat(name, img):
    return (ALBUM, "data6/" + name, bmp.encode(img))


def make_stickers(set_index):
    sticker_set = cat.SETS[set_index]
    out = []
    for slot, item in enumerate(sticker_set.stickers):
        out.append(_dat(cat.sticker_name(sticker_set.number, slot), stickers.sticker(item.emoji)))
        if sticker_set.flags[slot] == "1":
            out.append(_dat(cat.sticker_name(sticker_set.number, slot, mirrored=True),
                            stickers.sticker(item.emoji, mirrored=True)))
    return out


def make_palette(set_index):
    sticker_set = cat.SETS[set_index]
    return [_dat(cat.palette_name(sticker_set.number, slot), buttons.palette_face(sticker_set, slot))
            for slot in range(cat.SLOTS)]


def make_buttons():
    out = [_dat(cat.face_name(number), buttons.command_face(kind) if kind != "quit" else buttons.quit_face())
           for number, kind in cat.COMMAND_FACES.items()]
    out += [_dat(cat.face_name(number), buttons.tab_face(cat.SETS[set_number - 1]))
            for number, set_number in cat.TAB_FACES.items()]
    out.append(_dat(cat.face_name(cat.START_FACE), furniture.start_button()))
    out.append(_dat(cat.face_name(cat.PAGE_LABEL_FACE), buttons.page_label()))
    return out


def make_furniture():
    top_bottom, sides = furniture.bars(furniture.album_frame())
    return [_dat("m0001.dat", furniture.backdrop()), _dat("m0002.dat", furniture.corners()),
            _dat("m0003.dat", sides), _dat("m0005.dat", furniture.title_picture()),
            _dat("m0006.dat", top_bottom)]


def make_scene(page):
    return [_dat(cat.scene_name(page), scenes.SCENES[page]())]


def make_dialogs():
    up, down = dialogs.ok_button()
    return [(RESOURCES, "ok_up.bmp", bmp.encode(up)), (RESOURCES, "ok_down.bmp", bmp.encode(down))]


def make_translated_dialogs(locale):
    texts = languages.all_languages()[locale]
    folder = languages.resource_folder(locale)
    return [(RESOURCES, folder + name + ".bmp", bmp.encode(draw(texts))) for name, draw in dialogs.TRANSLATED.items()]


def make_pointers_and_icon():
    out = [(RESOURCES, name, cursors.encode(shape, hot_spot)) for name, (shape, hot_spot) in cat.CURSORS.items()]
    out.append((RESOURCES, "vellumora.ico", icon.encode()))
    return out


def make_sounds():
    return [(RESOURCES, name, sounds.encode(name)) for name in cat.SOUNDS]


def make_tune():
    return [(ALBUM, "Vellumo6.mid", midi.encode())]


# The slowest pieces first, so that the cores stay busy to the end.
JOBS = ([(make_scene, page) for page in range(3)] + [(make_furniture,), (make_dialogs,)]
        + [(make_translated_dialogs, locale) for locale in languages.all_languages()]
        + [(make_stickers, i) for i in range(8)] + [(make_palette, i) for i in range(8)]
        + [(make_buttons,), (make_pointers_and_icon,), (make_sounds,), (make_tune,)])


def _run(job):
    return job[0](*job[1:])


def write_if_changed(path, data):
    """Write the file unless it already holds exactly these bytes, so that what depends on
    it is not rebuilt for nothing."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--album", required=True, help="album folder: receives data6/ and Vellumo6.mid")
    parser.add_argument("--resources", required=True, help="folder for the files the executable embeds")
    parser.add_argument("--sheet", required=True, help="contact sheet PNG to write")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="processes to use")
    args = parser.parse_args()
    roots = {ALBUM: args.album, RESOURCES: args.resources}

    start = time.monotonic()
    with multiprocessing.get_context("fork").Pool(max(1, args.jobs)) as pool:
        results = pool.map(_run, JOBS, chunksize=1)
    count = 0
    for files in results:
        for root, name, data in files:
            write_if_changed(os.path.join(roots[root], name), data)
            count += 1
    picture = sheet.contact_sheet(args.album, args.resources)
    os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
    picture.save(args.sheet + ".tmp.png", optimize=False, compress_level=6)
    os.replace(args.sheet + ".tmp.png", args.sheet)
    print("content: %d files and the contact sheet in %.1f s" % (count, time.monotonic() - start))


if __name__ == "__main__":
    main()
