#!/usr/bin/env python3
"""Runs the demo program under its own Xvfb (1024 x 768 x 24, no window manager), drives
it with xdotool like a person would, and compares the messages it logged with the
sequences recorded from real Windows for an owner-drawn button and a bitmap dialog.

Usage: run_demo.py DEMO_PROGRAM. Exits 77 (skipped) when Xvfb is not installed.
"""

import difflib
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SKIPPED = 77
DOUBLE_CLICK_TIME = 0.6  # seconds; two presses closer than the system's 500 ms are a double click

# The messages compared, and how many words of each line are kept (positions, handles
# and device contexts differ from run to run).
KEPT = {
    "WM_SETCURSOR": 5, "WM_LBUTTONDOWN": 3, "WM_LBUTTONUP": 3, "WM_SETFOCUS": 3,
    "WM_KILLFOCUS": 3, "WM_CTLCOLORBTN": 2, "WM_DRAWITEM": 5, "BM_SETSTATE": 3,
    "WM_CAPTURECHANGED": 3, "WM_COMMAND": 5, "WM_ENABLE": 3, "WM_INITDIALOG": 2,
}

# A press on the button while the main window has the focus, and the release inside.
CLICK = """
button WM_SETCURSOR button 1 WM_LBUTTONDOWN
main WM_SETCURSOR button 1 WM_LBUTTONDOWN
button WM_LBUTTONDOWN 0x1
main WM_KILLFOCUS button
button WM_SETFOCUS main
main WM_CTLCOLORBTN
main WM_DRAWITEM button 4 0x10
button BM_SETSTATE 0x1
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x11
button WM_LBUTTONUP 0x0
button BM_SETSTATE 0x0
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x10
button WM_CAPTURECHANGED null
main WM_COMMAND 101 0 button
"""

# The dialog: the owner disabled, the focus on the button before it is first drawn.
DIALOG_OPENS = """
dialog WM_INITDIALOG
main WM_ENABLE 0x0
dialog WM_CTLCOLORBTN
dialog WM_DRAWITEM okbutton 1 0x10
"""

# Return in the dialog: IDOK from the button, no press drawn; the owner comes back and
# the button loses the focus.
DIALOG_RETURN = """
dialog WM_COMMAND 1 0 okbutton
main WM_ENABLE 0x1
okbutton WM_KILLFOCUS main
dialog WM_CTLCOLORBTN
dialog WM_DRAWITEM okbutton 4 0x0
"""

# A press (the focus is back on the main window after the dialog), a drag out twice,
# back in and out again, and a release outside: no click.
DRAG = """
button WM_SETCURSOR button 1 WM_LBUTTONDOWN
main WM_SETCURSOR button 1 WM_LBUTTONDOWN
button WM_LBUTTONDOWN 0x1
main WM_KILLFOCUS button
button WM_SETFOCUS main
main WM_CTLCOLORBTN
main WM_DRAWITEM button 4 0x10
button BM_SETSTATE 0x1
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x11
button BM_SETSTATE 0x0
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x10
button BM_SETSTATE 0x0
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x10
button BM_SETSTATE 0x1
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x11
button BM_SETSTATE 0x0
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x10
button WM_LBUTTONUP 0x0
button WM_CAPTURECHANGED null
"""

# Space on the focused button: pressed at the key's press, clicked at its release;
# Escape then cancels the dialog that the click opened.
SPACE = """
button BM_SETSTATE 0x1
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x11
button BM_SETSTATE 0x0
main WM_CTLCOLORBTN
main WM_DRAWITEM button 2 0x10
button WM_CAPTURECHANGED null
main WM_COMMAND 101 0 button
"""


def kept(lines):
    out = []
    for line in lines:
        words = line.split()
        if len(words) < 2 or words[1] not in KEPT:
            continue
        if words[1] == "WM_SETCURSOR" and words[-1] != "WM_LBUTTONDOWN":
            continue  # one per pointer movement: as many as the X server reports
        out.append(" ".join(words[:KEPT[words[1]]]))
    return out


class Demo:
    def __init__(self, program):
        self.folder = Path(tempfile.mkdtemp(prefix="vellumora-demo-"))
        self.log = self.folder / "demo_log.txt"
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.program = subprocess.Popen([str(program)], cwd=self.folder, env=self.env)
        self.mark = 0

    def lines(self):
        return self.log.read_text().splitlines() if self.log.exists() else []

    def wait_for(self, text, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in line for line in self.lines()[self.mark:]):
                return
            if self.program.poll() is not None:
                raise RuntimeError(f"the demo ended (code {self.program.returncode}) before '{text}'")
            time.sleep(0.05)
        raise TimeoutError(f"no '{text}' in the log")

    def settle(self):
        time.sleep(0.3)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True)

    def since_mark(self):
        lines = self.lines()
        part = lines[self.mark:]
        self.mark = len(lines)
        return part

    def close(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def up_to(lines, text):
    """The lines up to and including the first that holds text."""
    return lines[:next((i for i, line in enumerate(lines) if text in line), len(lines) - 1) + 1]


def compare(what, expected, lines, failures, whole=True):
    """whole: the kept messages are exactly these; else these come in this order among others."""
    want = expected.strip().splitlines()
    got = kept(lines)
    if not whole:
        found = iter(got)
        if all(any(line == seen for seen in found) for line in want):
            return
    elif got == want:
        return
    failures.append(f"{what}:\n" + "\n".join(difflib.unified_diff(want, got, "observed", "demo", lineterm="")))


def main():
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped")
        return SKIPPED
    demo = Demo(Path(sys.argv[1]).resolve())
    failures = []
    try:
        demo.wait_for("-- ready")
        demo.wait_for("main WM_DRAWITEM button 1 0x0")
        demo.xdotool("mousemove", "200", "140")
        demo.settle()
        demo.since_mark()

        demo.xdotool("mousedown", "1")
        demo.wait_for("main WM_DRAWITEM button 2 0x11")
        demo.xdotool("mouseup", "1")
        demo.wait_for("dialog WM_DRAWITEM okbutton 1 0x10")
        opened = demo.since_mark()
        click = up_to(opened, "WM_COMMAND 101")
        compare("click on the button", CLICK, click, failures)
        compare("the dialog opens", DIALOG_OPENS, opened[len(click):], failures, whole=False)
        first_draw = next((line for line in kept(opened) if "WM_DRAWITEM okbutton" in line), None)
        if first_draw != "dialog WM_DRAWITEM okbutton 1 0x10":
            failures.append(f"the dialog's button was first drawn as '{first_draw}', not with the focus")

        demo.xdotool("key", "Return")
        demo.wait_for("-- dialog result 1")
        demo.settle()
        compare("Return in the dialog", DIALOG_RETURN, demo.since_mark(), failures, whole=False)

        # Far enough from the last click that this press is not a double click.
        time.sleep(DOUBLE_CLICK_TIME)
        demo.xdotool("mousedown", "1")
        demo.wait_for("main WM_DRAWITEM button 2 0x11")
        for x, y in (("600", "140"), ("700", "500"), ("210", "150"), ("600", "600")):
            demo.xdotool("mousemove", x, y)
            demo.settle()
        demo.xdotool("mouseup", "1")
        demo.wait_for("button WM_CAPTURECHANGED")
        demo.settle()
        drag = demo.since_mark()
        compare("drag out and back, release outside", DRAG, drag, failures)

        # The press above gave the button the focus: Space clicks it.
        demo.xdotool("key", "space")
        demo.wait_for("main WM_COMMAND 101")
        compare("Space on the focused button", SPACE, up_to(demo.since_mark(), "WM_COMMAND 101"), failures)
        demo.xdotool("key", "Escape")
        demo.wait_for("-- dialog result 2")

        demo.xdotool("key", "q")
        demo.program.wait(10)
        if demo.program.returncode != 0:
            failures.append(f"the demo ended with code {demo.program.returncode}")
    finally:
        if failures:
            print("\n".join(demo.lines()[-400:]), file=sys.stderr)
        demo.close()
    for failure in failures:
        print(failure)
    print(f"{5 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
