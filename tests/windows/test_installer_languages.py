"""The installer speaks the user's language: under Wine with a German locale its window is
the German one, and with a language it does not have, the English one."""

import subprocess
import tempfile
import unittest

import wine_album  # first: it makes the harness importable
from wine_album import harness
from test_installer import PACKAGES, NAME, Prefix


class InstallerLanguages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (PACKAGES / (NAME + ".exe")).exists():
            raise unittest.SkipTest("no installer: run scripts/build-windows --package")
        # Wine takes the interface language from the C library's locale, which must exist.
        cls.locales = tempfile.TemporaryDirectory(prefix="vellumora-locales-")
        cls.locale_env = harness.built_locales(cls.locales.name, "de_DE.UTF-8", "fi_FI.UTF-8")

    @classmethod
    def tearDownClass(cls):
        cls.locales.cleanup()

    def window_title(self, locale, expected):
        """Starts the installer in the locale and waits for a window whose title begins with `expected`."""
        prefix = Prefix()
        x = harness.XServer()
        env = {**prefix.env, **self.locale_env, "DISPLAY": x.display, "LANG": locale}
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            env.pop(name, None)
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
