"""The album in the child's language: the hint dialogs show the pictures made for the
desktop's language, and the English ones for a language the album has no pictures for."""

import unittest

from album_case import AlbumCase, options_file
from album_screens import centre, palette_rect


def locale_env(**settings):
    """The album's environment with only the given locale settings."""
    env = {name: None for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")}
    env.update(settings)
    return env


class Languages(AlbumCase):
    def show_new_sticker_hint(self, env, folder):
        album = self.open_album({"options6.dta": options_file(0, 0, 1, 0)}, hints_seen=False, env=env)
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.close_dialog(album, folder + "new_sticker.bmp")
        self.quit(album)

    def test_a_german_desktop_gets_the_german_hints(self):
        env = locale_env(LANG="de_DE.UTF-8")
        self.show_new_sticker_hint(env, "de/")
        album = self.open_album({"options6.dta": options_file(1, 0, 0, 0)}, hints_seen=False, env=env)
        self.enter_album(album)
        album.key("f")
        self.close_dialog(album, "de/flip_sticker.bmp")
        self.quit(album)

    def test_the_language_list_and_the_message_locale_count(self):
        self.show_new_sticker_hint(locale_env(LANG="en_US.UTF-8", LC_MESSAGES="uk_UA.UTF-8"), "uk/")
        self.show_new_sticker_hint(locale_env(LANG="de_DE.UTF-8", LANGUAGE="fi:pt_BR"), "pt_BR/")

    def test_an_unknown_language_gets_the_english_hints(self):
        self.show_new_sticker_hint(locale_env(LANG="fi_FI.UTF-8"), "")


if __name__ == "__main__":
    unittest.main()
