"""The installer speaks the user's language: under Wine with a German locale its window is
the German one, and with a language it does not have, the English one."""

import subprocess
import unittest

import wine_album  # first: it makes the harness importable
from wine_album import harness
from test_installer import PACKAGES, NAME, Prefix


class InstallerLanguages(wine_album.DesktopLanguages):
    @classmethod
    def setUpClass(cls):
        if not (PACKAGES / (NAME + ".exe")).exists():
            raise unittest.SkipTest("no installer: run scripts/build-windows --package")
        super().setUpClass()

    def window_title(self, locale, expected):
        """Starts the installer in the locale and waits for a window whose title begins with `expected`."""
        prefix = Prefix()
        x = harness.XServer()
        env = {**prefix.env, **self.desktop_in(locale), "DISPLAY": x.display}
        env = {name: value for name, value in env.items() if value is not None}
        installer = subprocess.Popen(["wine", str(PACKAGES / (NAME + ".exe"))], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Cleaned up last to first: the wine server ends the installer, then the X server goes.
        self.addCleanup(x.close)
        self.addCleanup(installer.wait)
        self.addCleanup(prefix.close)
        find = lambda: subprocess.run(["xdotool", "search", "--name", "^" + expected], env=env,
                                      capture_output=True).returncode == 0
        harness.wait_until(find, 60, 0.5, f"the installer window {expected!r}")

    def test_a_german_desktop_gets_the_german_installer(self):
        self.window_title("de_DE.UTF-8", "Installation von Vellumora")

    def test_another_language_gets_the_english_installer(self):
        self.window_title("fi_FI.UTF-8", "Vellumora Setup")


if __name__ == "__main__":
    unittest.main()
