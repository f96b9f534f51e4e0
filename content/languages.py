"""The languages the dialog pictures are made in: one small file per language in languages/,
named after its locale (de, pt_BR, ...), holding the dialogs' sentences and the language the
resource script tags its pictures with."""

import functools
import os

import art

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "languages")
FIRST = "en"          # the language every other one falls back to
KEYS = ("resource-language", "new-sticker-left", "new-sticker-right", "move-sticker", "flip-sticker-right",
        "remove-sticker-left", "remove-sticker-right", "no-more", "about-version", "about-pictures",
        "about-letters", "about-own-work", "about-licences", "about-licences-linux")


def _read(path):
    texts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            key, sep, value = line.partition(":")
            if not sep or key not in KEYS or key in texts:
                raise ValueError("%s:%d: not a known key once: %r" % (path, number, line))
            texts[key] = value.strip().replace("\\n", "\n")
    missing = [key for key in KEYS if key not in texts]
    if missing:
        raise ValueError("%s: missing %s" % (path, ", ".join(missing)))
    letters = art.missing_letters("".join(texts.values()))
    if letters:
        raise ValueError("%s: the text font has no letter for %s" % (path, " ".join(letters)))
    return texts


@functools.lru_cache(maxsize=None)
def all_languages():
    """{locale: texts}, English first, then the others by name."""
    names = sorted(name[:-4] for name in os.listdir(FOLDER) if name.endswith(".txt"))
    names.remove(FIRST)
    return {name: _read(os.path.join(FOLDER, name + ".txt")) for name in [FIRST] + names}


def resource_folder(locale):
    """Where a language's pictures go among the resource files: English at the top, so that
    its files keep their names."""
    return "" if locale == FIRST else locale + "/"
