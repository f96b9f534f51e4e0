"""The Windows packages: the zip holds the album folder, and the NSIS installer, run
silently under Wine in a fresh prefix, installs the album for the current user with a
Start-menu entry that starts it in its own folder, and its uninstaller removes what was
installed and keeps the child's pages."""

import filecmp
import io
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

import wine_album  # first: it makes the harness importable
from wine_album import harness

PACKAGES = wine_album.WINDOWS_BUILD / "packages"
NAME = "Vellumora-6.0-win64"
USER_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellumora"


def shell_link(path):
    """The target, working folder and icon of a Windows shortcut (.lnk) file."""
    data = Path(path).read_bytes()
    header_size, = struct.unpack_from("<I", data, 0)
    flags, = struct.unpack_from("<I", data, 20)
    at = header_size
    if flags & 0x01:  # an item id list
        size, = struct.unpack_from("<H", data, at)
        at += 2 + size
    link = {}
    if flags & 0x02:  # link info: the target's local path
        size, = struct.unpack_from("<I", data, at)
        base_offset, = struct.unpack_from("<I", data, at + 16)
        end = data.index(b"\0", at + base_offset)
        link["target"] = data[at + base_offset:end].decode("mbcs" if os.name == "nt" else "latin-1")
        at += size
    unicode = bool(flags & 0x80)
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "working"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if unicode else 1
            text = data[at + 2:at + 2 + count * width]
            # Wine counts a terminating zero in; Windows does not.
            link[name] = text.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += 2 + count * width
    link["icon_index"], = struct.unpack_from("<i", data, 56)
    return link


class Prefix:
    """A fresh Wine prefix of its own for one installation."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="vellumora-install-"))
        self.env = {**os.environ, **wine_album.WINE_ENV, "WINEPREFIX": str(self.root / "prefix")}
        self.env.pop("DISPLAY", None)
        self.run("wineboot", "--init")
        self.home = self.root / "prefix/drive_c/users" / self.user()
        self.programs = self.home / "AppData/Local/Programs/Vellumora"
        self.start_menu = self.home / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

    def user(self):
        users = [p.name for p in (self.root / "prefix/drive_c/users").iterdir() if p.name != "Public"]
        return users[0]

    def run(self, *arguments, env=None):
        """Runs a Windows program and waits for every program it started."""
        result = subprocess.run(list(arguments), env={**self.env, **(env or {})},
                                capture_output=True, text=True, errors="replace")
        subprocess.run(["wineserver", "-w"], env=self.env)
        return result

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.root, ignore_errors=True)


def album_files(folder):
    """The album folder's files, relative, with the program left aside."""
    folder = Path(folder)
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())


class Packages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (PACKAGES / f"{NAME}.exe").exists():
            raise unittest.SkipTest("no Windows packages: run scripts/build-windows --package")

    def test_zip_holds_the_album_folder(self):
        with zipfile.ZipFile(PACKAGES / f"{NAME}.zip") as archive:
            names = sorted(n for n in archive.namelist() if not n.endswith("/"))
            expected = sorted(f"{NAME}/{n}" for n in album_files(wine_album.WINDOWS_ALBUM))
            self.assertEqual(names, expected)
            for name in names:
                if name.endswith("vellumora.exe"):
                    continue
                original = wine_album.WINDOWS_ALBUM / name.split("/", 1)[1]
                self.assertEqual(archive.read(name), original.read_bytes(), name)

    def test_install_start_uninstall(self):
        prefix = Prefix()
        self.addCleanup(prefix.close)
        result = prefix.run("wine", str(PACKAGES / f"{NAME}.exe"), "/S")
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])

        # The album folder, for this user, with the uninstaller beside it.
        installed = prefix.programs
        self.assertEqual(album_files(installed),
                         sorted(album_files(wine_album.WINDOWS_ALBUM) + ["Uninstall.exe"]))
        match, mismatch, errors = filecmp.cmpfiles(
            wine_album.WINDOWS_ALBUM, installed,
            [n for n in album_files(wine_album.WINDOWS_ALBUM) if n != "vellumora.exe"], shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

        # The Start-menu entry starts the album in its folder, with the program's icon.
        link = shell_link(prefix.start_menu / "Vellumora.lnk")
        folder = r"C:\users" + "\\" + prefix.user() + r"\AppData\Local\Programs\Vellumora"
        self.assertEqual(link["target"].lower(), (folder + r"\vellumora.exe").lower())
        self.assertEqual(link["working"].lower(), folder.lower())
        self.assertEqual(link["icon"].lower(), (folder + r"\vellumora.exe").lower())
        self.assertEqual(link["icon_index"], 0)

        registered = prefix.run("wine", "reg", "query", USER_KEY)
        self.assertIn("UninstallString", registered.stdout)
        self.assertRegex(registered.stdout, r"DisplayVersion\s+REG_SZ\s+6\.0")
        self.assertRegex(registered.stdout, r"Publisher\s+REG_SZ\s+The Vellumora developers")
        # The licence texts are in the album's folder.
        self.assertTrue({"LICENSES/README.txt", "LICENSES/Apache-2.0.txt", "LICENSES/OFL-1.1.txt"}
                        <= set(album_files(installed)))

        # Started through the entry, the installed album keeps its pages in its folder.
        self.start_through_link(prefix)
        self.assertTrue((installed / "options6.dta").is_file())
        self.assertTrue((installed / "save6/page01.sav").is_file())

        result = prefix.run("wine", str(installed / "Uninstall.exe"), "/S")
        self.assertEqual(result.returncode, 0, result.stderr[-2000:])
        self.assertEqual(album_files(installed), ["options6.dta", "save6/page01.sav"])
        self.assertFalse((prefix.start_menu / "Vellumora.lnk").exists())
        self.assertNotIn("UninstallString", prefix.run("wine", "reg", "query", USER_KEY).stdout)

    def start_through_link(self, prefix):
        """Opens the Start-menu entry under Xvfb, enters the album screen and quits."""
        x = harness.XServer()
        try:
            env = {**prefix.env, "DISPLAY": x.display}
            link = prefix.start_menu / "Vellumora.lnk"
            # From an unrelated folder: only the entry's working folder can lead home.
            album = subprocess.Popen(["wine", "start", "/wait", "/unix", str(link)], env=env,
                                     cwd=prefix.root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            saved = prefix.programs / "save6/page01.sav"

            def shows_something():
                shot = subprocess.run(["import", "-display", x.display, "-window", "root", "png:-"],
                                      env=env, capture_output=True).stdout
                return len(shot) > 0 and harness.Image.open(io.BytesIO(shot)).getbbox() is not None
            harness.wait_until(shows_something, 60, 0.2, "the installed album's start screen")
            time.sleep(1)
            for key in ("Return", "q"):
                subprocess.run(["xdotool", "key", key], env=env, check=True)
                time.sleep(2)
            harness.wait_until(saved.exists, 20, 0.2, "the installed album to save its page")
            album.wait(30)
        finally:
            x.close()


if __name__ == "__main__":
    unittest.main()
