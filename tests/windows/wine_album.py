"""Runs the Windows album (vellumora.exe, cross-compiled) under Wine in the same setting
as the Linux end-to-end harness: a fresh home folder, its own Xvfb without a window
manager, input through xdotool and screenshots through import.

Every Wine album uses one prefix of its own in the Windows build folder, made once. Its
Direct3D renderer is Wine's GDI one: with the default OpenGL renderer, the swap chain
that DirectDraw's exclusive full-screen level attaches to the main window hides every
child window's drawing (buttons, page) under Xvfb's software OpenGL, which real Windows
does not do. Runs in one prefix share a wine server, so they run one after another.
"""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402

WINDOWS_BUILD = Path(os.environ.get("VELLUMORA_WINDOWS_BUILD", harness.REPO / "build-windows"))
WINDOWS_ALBUM = WINDOWS_BUILD / "album"
PREFIX = WINDOWS_BUILD / "wine-album-prefix"

WINE_ENV = {
    "WINEPREFIX": str(PREFIX),
    "WINEDEBUG": "-all",
    # No downloads of Wine's .NET and HTML engines when the prefix is made.
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}


def _wine(*arguments, env=None):
    subprocess.run(list(arguments), env={**os.environ, **WINE_ENV, **(env or {})},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def prepare_prefix():
    """Makes the album prefix once (about 7 s) with the GDI renderer for Direct3D."""
    marker = PREFIX / ".vellumora-ready"
    if marker.exists():
        return
    env = {"DISPLAY": ""}
    _wine("wineboot", "--init", env=env)
    _wine("wine", "reg", "add", r"HKCU\Software\Wine\Direct3D", "/v", "renderer",
          "/t", "REG_SZ", "/d", "gdi", "/f", env=env)
    _wine("wineserver", "-w")
    marker.touch()


def stop_wine():
    """Ends every program of the album prefix (all of them ours) and its wine server."""
    subprocess.run(["wineserver", "-k"], env={**os.environ, **WINE_ENV},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env={**os.environ, **WINE_ENV},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class WineAlbum(harness.Album):
    """The Windows album under Wine, in a home folder laid out as the harness does."""

    @property
    def env(self):
        return {**super().env, **WINE_ENV}

    def spawn(self):
        return subprocess.Popen(["wine", str(WINDOWS_ALBUM / "vellumora.exe"), *self.args], cwd=self.home,
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def close(self):
        super().close()
        stop_wine()


class DesktopLanguages(unittest.TestCase):
    """Tests that start a Wine program on a German desktop and on one in a language the
    album has nothing for. Wine takes the interface language from the C library's locale,
    which must exist: the class builds both locales into a folder of its own."""

    LOCALES = ("de_DE.UTF-8", "fi_FI.UTF-8")

    @classmethod
    def setUpClass(cls):
        cls.locales = tempfile.TemporaryDirectory(prefix="vellumora-locales-")
        cls.locale_env = harness.built_locales(cls.locales.name, *cls.LOCALES)

    @classmethod
    def tearDownClass(cls):
        cls.locales.cleanup()

    def desktop_in(self, locale):
        """The settings of a desktop in `locale` alone (a value of None removes one)."""
        return {**self.locale_env, "LC_ALL": None, "LC_MESSAGES": None, "LANGUAGE": None, "LANG": locale}
