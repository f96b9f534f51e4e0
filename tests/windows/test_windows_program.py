"""The Windows album's program as Windows will load it: a 64-bit GUI program that needs
no DLL but Windows' own, so it runs from its folder on any 64-bit Windows."""

import re
import subprocess
import unittest

import wine_album

PROGRAM = wine_album.WINDOWS_ALBUM / "vellumora.exe"
# Windows' own libraries the album may load: the system calls it uses and the C runtime
# that ships with every Windows.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "comdlg32.dll", "ddraw.dll",
               "msvcrt.dll"}


class WindowsProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not PROGRAM.exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")
        cls.headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(PROGRAM)],
                                     capture_output=True, text=True, check=True).stdout

    def test_needs_only_windows_dlls(self):
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", self.headers)}
        self.assertTrue({"user32.dll", "gdi32.dll", "winmm.dll", "ddraw.dll"} <= dlls, dlls)
        self.assertEqual(dlls - SYSTEM_DLLS, set())

    def test_is_a_64_bit_gui_program(self):
        self.assertIn("file format pei-x86-64", self.headers)
        self.assertRegex(self.headers, r"Subsystem\s+00000002")

    def test_carries_its_version_and_a_manifest(self):
        data = PROGRAM.read_bytes()

        def version_value(name):
            key = name.encode("utf-16-le") + b"\0\0"
            at = data.index(key) + len(key)
            at += (-at) % 4  # the value starts on a four-byte boundary
            return data[at:data.index(b"\0\0", at) + 1].decode("utf-16-le").rstrip("\0")
        self.assertEqual(version_value("ProductName"), "Vellumora")
        self.assertEqual(version_value("ProductVersion"), "6.0")
        self.assertEqual(version_value("FileVersion"), "6.0")
        self.assertIn("sticker album", version_value("FileDescription"))
        manifest = data[data.index(b"<assembly"):data.index(b"</assembly>")].decode()
        self.assertIn("PerMonitorV2", manifest)
        self.assertIn("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", manifest)  # Windows 10 and 11
        self.assertIn('level="asInvoker"', manifest)


if __name__ == "__main__":
    unittest.main()
