"""Installs the album's Debian package as a parent would, then plays the album.

    test_package.py DEB [--work FOLDER] [--on-this-machine]

A fresh Debian root is made with debootstrap from the Debian mirror that this machine's
apt uses, and `apt-get install ./DEB` there brings in every dependency the package
declares; nothing else is installed into it. The album then runs in that root as an
ordinary user, started from the user's home folder as a menu starts it, on a private Xvfb
of this machine. Where the mirror cannot be reached (or with --on-this-machine) the
package is installed on this machine itself, the album runs as root with a home folder in
FOLDER, and the package is purged again at the end.

The test runs in a mount namespace of its own, so the mounts it makes inside the root
vanish with it.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Album  # noqa: E402

PAGE = (90, 90, 90 + 844, 90 + 588)  # the page window: left, top, right, bottom
FIRST_PALETTE_BUTTON = (45, 139)
ON_THE_PAGE = (480, 380)
INSTALLED = ["usr/games/vellumora", "usr/lib/vellumora", "usr/share/vellumora",
             "usr/share/applications/vellumora.desktop"]
USER = "child"
# The PATH Debian gives an ordinary user's sessions (/etc/profile, login.defs), which a
# menu's command is looked up on: games are in /usr/games.
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"


def run(*command, env=None):
    """Runs a set-up command quietly; its output is shown when it fails."""
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.stdout.write(done.stdout)
        raise subprocess.CalledProcessError(done.returncode, command)


def tree_state(root):
    """Every installed file of the package under root with its size and time."""
    state = {}
    for name in INSTALLED:
        top = root / name
        for path in [top, *(top.rglob("*") if top.is_dir() else [])]:
            info = path.lstat()
            state[str(path.relative_to(root))] = (info.st_size, info.st_mtime_ns)
    return state


class FreshRoot:
    """A minimal Debian root of this machine's release with the package installed by apt."""

    def __init__(self, work, deb):
        self.root = work / "root"
        self.deb = deb
        self.home = Path("/home") / USER

    def sources(self):
        """This machine's Debian suites (release, updates, security) as sources lines."""
        release = dict(line.split("=", 1) for line in Path("/etc/os-release").read_text().splitlines()
                       if "=" in line)
        codename = release["VERSION_CODENAME"].strip('"')
        targets = subprocess.run(
            ["apt-get", "indextargets", "--format", "$(REPO_URI) $(RELEASE) $(COMPONENT)",
             "Created-By: Packages"], check=True, capture_output=True, text=True).stdout
        lines = sorted({f"deb {uri} {suite} {component}"
                        for uri, suite, component in (line.split() for line in targets.splitlines())
                        if suite in (codename, f"{codename}-updates", f"{codename}-security")})
        if not lines or not any(line.split()[2] == codename for line in lines):
            raise RuntimeError(f"this machine's apt has no {codename} suite")
        return codename, lines

    def make(self):
        codename, sources = self.sources()
        mirror = next(line.split()[1] for line in sources if line.split()[2] == codename)
        if self.root.exists():
            shutil.rmtree(self.root)
        self.root.parent.mkdir(parents=True, exist_ok=True)
        print(f"-- debootstrap {codename} into {self.root}", flush=True)
        run("debootstrap", "--variant=minbase", codename, str(self.root), mirror)
        (self.root / "etc/apt/sources.list").write_text("\n".join(sources) + "\n")
        # Packages set up in a root start no services.
        policy = self.root / "usr/sbin/policy-rc.d"
        policy.write_text("#!/bin/sh\nexit 101\n")
        policy.chmod(0o755)
        run("mount", "-t", "proc", "proc", str(self.root / "proc"))
        self.chroot("useradd", "--create-home", "--shell", "/bin/sh", USER)
        self.uid = int(subprocess.run(["chroot", str(self.root), "id", "-u", USER], check=True,
                                      capture_output=True, text=True).stdout)
        runtime = self.root / f"run/user/{self.uid}"
        runtime.mkdir(parents=True)
        os.chown(runtime, self.uid, self.uid)
        runtime.chmod(0o700)

    def chroot(self, *command):
        run("chroot", str(self.root), *command,
            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})

    def install(self):
        shutil.copy(self.deb, self.root / "tmp" / self.deb.name)
        print("-- apt-get install ./" + self.deb.name, flush=True)
        self.chroot("apt-get", "update", "-qq")
        self.chroot("apt-get", "install", "-y", "-qq", f"/tmp/{self.deb.name}")

    def upgrade(self):
        """Installs the package over itself, as an upgrade does."""
        self.chroot("dpkg", "-i", f"/tmp/{self.deb.name}")

    def command(self):
        """The album started from the user's home folder through the menu's command."""
        return ["chroot", f"--userspec={USER}:{USER}", str(self.root),
                "env", f"HOME={self.home}", f"XDG_RUNTIME_DIR=/run/user/{self.uid}", f"PATH={USER_PATH}",
                "sh", "-c", 'cd && exec vellumora "$@"', "vellumora"]

    def outside(self, path):
        """A path inside the root as this machine sees it."""
        return self.root / Path(path).relative_to("/")

    def system(self):
        return self.root

    def close(self, keep=False):
        """Unmounts the root's /proc and, unless kept for a look after a failure, removes it."""
        proc = self.root / "proc"
        subprocess.run(["umount", str(proc)], stderr=subprocess.DEVNULL)
        if not keep and self.root.exists() and not os.path.ismount(proc):
            shutil.rmtree(self.root)


class ThisMachine:
    """The package installed on the test machine with apt, purged again at the end."""

    def __init__(self, work, deb):
        self.deb = deb
        self.home = work / "home"
        self.installed = False

    def make(self):
        if subprocess.run(["dpkg-query", "-W", "vellumora"], capture_output=True).returncode == 0:
            raise RuntimeError("vellumora is installed on this machine already; not touching it")
        if self.home.exists():
            shutil.rmtree(self.home)
        self.home.mkdir(parents=True)

    def install(self):
        print("-- apt-get install " + str(self.deb), flush=True)
        self.installed = True
        run("apt-get", "install", "-y", "-qq", str(self.deb.resolve()),
            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})

    def upgrade(self):
        run("dpkg", "-i", str(self.deb.resolve()))

    def command(self):
        return ["env", f"HOME={self.home}", f"PATH={USER_PATH}", "sh", "-c", 'cd && exec vellumora "$@"',
                "vellumora"]

    def outside(self, path):
        return Path(path)

    def system(self):
        return Path("/")

    def close(self, keep=False):
        if self.installed:
            run("dpkg", "--purge", "vellumora")
        if not keep:
            shutil.rmtree(self.home, ignore_errors=True)


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok  " + what, flush=True)


def desktop_entry(target):
    entry = target.outside("/usr/share/applications/vellumora.desktop")
    validation = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    check(validation.returncode == 0 and not validation.stdout.strip(),
          "the desktop entry is valid " + validation.stdout.strip())
    fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
    check(fields["Exec"] == "vellumora" and target.outside("/usr/games/vellumora").exists(),
          "the desktop entry starts the launcher on the PATH")
    check(target.outside(f"/usr/share/icons/hicolor/48x48/apps/{fields['Icon']}.png").exists(),
          "the menu icon is in the icon theme")


def lint(deb):
    """lintian finds no error and no warning in the package."""
    done = subprocess.run(["lintian", "--tag-display-limit", "0", str(deb)], capture_output=True, text=True)
    found = [line for line in done.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(done.returncode == 0 and not found, "lintian finds no error or warning " + "; ".join(found))


def documents(target):
    metainfo = list(target.outside("/usr/share/metainfo").glob("*.metainfo.xml"))
    check(len(metainfo) == 1, "the AppStream metainfo is installed")
    done = subprocess.run(["appstreamcli", "validate", "--no-net", str(metainfo[0])], capture_output=True,
                          text=True)
    check(done.returncode == 0, "appstreamcli validates the metainfo " + done.stdout.strip())
    copyright_text = target.outside("/usr/share/doc/vellumora/copyright").read_text()
    check(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
          and "SIL OPEN FONT LICENSE Version 1.1" in copyright_text
          and "/usr/share/common-licenses/Apache-2.0" in copyright_text,
          "the copyright file names every part and carries its licence")
    manual = subprocess.run(["man", "--warnings", "-l", str(target.outside("/usr/share/man/man6/vellumora.6.gz"))],
                            capture_output=True, text=True, env={**os.environ, "MANWIDTH": "80"})
    check(manual.returncode == 0 and "--child-lock" in manual.stdout and not manual.stderr.strip(),
          "the manual page vellumora(6) reads cleanly " + manual.stderr.strip())


def answers_help(target):
    done = subprocess.run([*target.command(), "--help"], capture_output=True, text=True, timeout=60)
    check(done.returncode == 0 and "--child-lock" in done.stdout, "vellumora --help prints the switches")


def fills_the_screen(shot):
    """The start screen's backdrop reaches every corner (a message box alone does not)."""
    corners = {shot.getpixel(corner) for corner in [(0, 0), (1023, 0), (0, 767), (1023, 767)]}
    return len(corners) == 1 and corners != {(0, 0, 0)}


def page(shot):
    return shot.crop(PAGE).tobytes()


def page_changes(album, since):
    """Waits until the page area differs from `since` and holds still; returns that shot."""
    def settled(shot):
        if page(shot) == page(since):
            return False
        time.sleep(0.3)
        return page(album.screenshot()) == page(shot)
    return album.wait_for_screen(settled, what="a change on the page")


def play(target):
    album_folder = target.outside(target.home / ".local/share/vellumora")
    command = target.command()
    before = tree_state(target.system())

    with Album(command=command, env={"XDG_DATA_HOME": None}) as album:
        album.start()
        start_screen = album.wait_for_screen(fills_the_screen, what="the start screen")
        check(True, "the installed album opens its start screen")
        check((album_folder / "data6").is_symlink() and (album_folder / "Vellumo6.mid").is_symlink(),
              "the launcher made the user's album folder with links to the installed data")
        album.key("Return")
        empty = page_changes(album, start_screen)  # the album screen
        # A new user sees the peeling hint when a sticker is peeled off and the moving
        # hint when it is stuck down; Return closes each.
        album.click(*FIRST_PALETTE_BUTTON)
        hint = page_changes(album, empty)
        album.key("Return")
        peeled = page_changes(album, hint)
        album.click(*ON_THE_PAGE)
        hint = page_changes(album, peeled)
        album.key("Return")
        placed = page_changes(album, hint)
        check(page(placed) != page(empty), "a sticker is peeled off and stuck on the page")
        album.key("q")
        check(album.wait_for_exit() == 0, "Q quits the album")
        check((album_folder / "save6/page01.sav").is_file(),
              "the page file is in the user's album folder")
        check((album_folder / "options6.dta").is_file(),
              "the options file is in the user's album folder")
        home = target.outside(target.home)
        check(not (home / "save6").exists() and not (home / "options6.dta").exists(),
              "nothing is written to the folder the album was started from")
    check(tree_state(target.system()) == before, "nothing is written to the system prefix")

    target.upgrade()
    before = tree_state(target.system())
    with Album(command=command, env={"XDG_DATA_HOME": None}) as album:
        album.start()
        album.key("Return")
        album.wait_for_screen(lambda shot: page(shot) == page(placed),
                              what="the page as it was left")
        check(True, "after an upgrade the second start shows the page as it was left")
        album.key("q")
        album.wait_for_exit()
    check(tree_state(target.system()) == before, "nor is anything on the second start")

    data_home = target.home / "data"
    with Album(command=command, env={"XDG_DATA_HOME": str(data_home)}) as album:
        album.start()
        moved = target.outside(data_home / "vellumora")
        check((moved / "data6").is_symlink() and (moved / "save6").is_dir(),
              "with XDG_DATA_HOME set the album folder is made there")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("deb", type=Path)
    parser.add_argument("--work", type=Path, default=Path(__file__).resolve().parents[2] / "build/package-test")
    parser.add_argument("--on-this-machine", action="store_true")
    arguments = parser.parse_args()

    if os.environ.get("VELLUMORA_PACKAGE_TEST_NAMESPACE") != "1":
        os.environ["VELLUMORA_PACKAGE_TEST_NAMESPACE"] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private",
                              sys.executable, *sys.argv])

    target = None if arguments.on_this_machine else FreshRoot(arguments.work, arguments.deb)
    if target:
        try:
            target.make()
        except (subprocess.CalledProcessError, RuntimeError) as error:
            print(f"-- no fresh Debian root ({error}); installing on this machine", flush=True)
            target.close()
            target = None
    if target is None:
        target = ThisMachine(arguments.work, arguments.deb)
        target.make()
    passed = False
    try:
        lint(arguments.deb)
        target.install()
        desktop_entry(target)
        documents(target)
        answers_help(target)
        play(target)
        passed = True
    finally:
        target.close(keep=not passed)
    print("package: 1 passed, 0 failed")


if __name__ == "__main__":
    main()
