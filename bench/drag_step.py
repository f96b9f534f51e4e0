#!/usr/bin/env python3
"""Whole-process CPU per drag step: the album dragging a sticker over a page of 100
stickers, beside Tux Paint drawing a brush stroke, in the same run and the same way.

Each program runs in its own Xvfb (1024 x 768 x 24, no window manager; see startup.py).
The pointer is pressed on the front sticker (Tux Paint: on its canvas, with its default
brush) and moved STEPS times by (3, 2), one step every STEP_S seconds, in SEGMENTS runs of
one xdotool process each, each run after a rest of the same length with the button held.
A step's cost is the CPU time of all the program's threads over the steps, less what it
spent over the rests (the album plays its tune meanwhile) scaled to the steps' time,
divided by STEPS; the X server's the same way. The album's drag is
checked in its saved page: the sticker must have moved by the whole way.

Writes one JSON object to stdout: {"runs": [one object per program and round]}.
Usage: drag_step.py ALBUM_FOLDER [ROUNDS]
"""

import json
import struct
import subprocess
import sys
import time
from pathlib import Path

from startup import TUX_PAINT, album_home, arguments, cpu_seconds, launched, watch

STEPS = 100
SEGMENTS = 10
STEP_S = 0.02
STEP = (3, 2)
PAGE_AT = (90, 90)
DRAGGED_AT = (200, 150)    # page position of the front sticker's top-left corner
GRAB = (64, 64)            # where on it the pointer presses
CANVAS_START = (300, 250)  # Tux Paint: a point of its canvas


def page_with_100_stickers():
    """A save file of 100 stickers spread over the page, back to front, the dragged one in
    front (index, x, y, depth, flip; the front has the smallest depth)."""
    stickers = [(i, 20 + (i % 10) * 80, 10 + (i // 10) * 55) for i in range(99)] + [(99,) + DRAGGED_AT]
    data = struct.pack("<i", 8) + b"VELLUMO6" + struct.pack("<i", 1536)
    for place, (index, x, y) in enumerate(stickers):
        data += struct.pack("<5i", index, x, y, 10 + len(stickers) - place, 0)
    return data


def saved_front_sticker(home):
    body = (home / "save6" / "page01.sav").read_bytes()[16:]
    return struct.unpack_from("<5i", body, len(body) - 20)


def xdotool(env, *arguments):
    subprocess.run(["xdotool", *map(str, arguments)], env=env, check=True)


class Counters:
    """CPU seconds of the program and the X server, and wall time, summed over windows."""

    def __init__(self, program, server):
        self.pids = (program, server)
        self.program = self.server = self.wall = 0.0

    def add(self, work):
        program, server, began = cpu_seconds(self.pids[0]), cpu_seconds(self.pids[1]), time.monotonic()
        work()
        self.wall += time.monotonic() - began
        self.program += cpu_seconds(self.pids[0]) - program
        self.server += cpu_seconds(self.pids[1]) - server


def drag(env, start, program, server):
    """Presses at `start` and moves STEPS steps in SEGMENTS parts, each after a rest as long:
    the program's background work (the album's tune) changes over time, so rest and steps
    are interleaved. Returns the counters of the rests and of the steps."""
    xdotool(env, "mousemove", "--sync", *start)
    xdotool(env, "mousedown", 1)
    time.sleep(0.2)
    rests, steps = Counters(program, server), Counters(program, server)
    per_segment = STEPS // SEGMENTS
    for segment in range(SEGMENTS):
        moves = []
        for step in range(segment * per_segment + 1, (segment + 1) * per_segment + 1):
            moves += ["mousemove", start[0] + STEP[0] * step, start[1] + STEP[1] * step, "sleep", STEP_S]
        rests.add(lambda: time.sleep(per_segment * STEP_S))
        steps.add(lambda: xdotool(env, *moves))
    xdotool(env, "mouseup", 1)
    return rests, steps


def measure(name, command, cwd, env, start, prepare=None):
    result = {"program": name}
    with launched(name, command, cwd, env, prepare) as run:
        if name == "album":
            xdotool(run.env, "key", "Return")
            watch(run.screen, time.monotonic(), run.pixels)
        rests, steps = drag(run.env, start, run.process.pid, run.screen.process.pid)
        at_rest = steps.wall / rests.wall
        result["step_ms"] = 1000 * (steps.program - rests.program * at_rest) / STEPS
        result["xserver_step_ms"] = 1000 * (steps.server - rests.server * at_rest) / STEPS
        result["rest_cpu_pct"] = 100 * rests.program / rests.wall
        if name == "album":
            xdotool(run.env, "key", "q")
            run.process.wait(10)
            # The sticker follows the pointer's whole way (where it is held may shift it a
            # little as it is picked up).
            index, x, y = saved_front_sticker(run.home)[:3]
            if index != 99 or abs(x - DRAGGED_AT[0] - STEP[0] * STEPS) > GRAB[0] or \
                    abs(y - DRAGGED_AT[1] - STEP[1] * STEPS) > GRAB[1]:
                raise RuntimeError(f"the sticker was not dragged: {index} at {x}, {y}")
    return result


def prepare_album(home):
    (home / "save6").mkdir()
    (home / "save6" / "page01.sav").write_bytes(page_with_100_stickers())
    # Every hint seen: no dialog comes up when the sticker is moved.
    (home / "options6.dta").write_bytes(struct.pack("<i", 8) + b"STKROPTN" + struct.pack("<5i", 1536, 0, 0, 0, 0))


def table(data):
    """The rows of bench/README.md for these figures (medians of the rounds)."""
    def median(program, key):
        values = sorted(run[key] for run in data["runs"] if run["program"] == program)
        return values[len(values) // 2]
    album, tux = median("album", "step_ms"), median("tuxpaint", "step_ms")
    rounds = sum(1 for run in data["runs"] if run["program"] == "album")
    return [f"Medians of {rounds} rounds; {STEPS} steps of ({STEP[0]}, {STEP[1]}) pixels, one every "
            f"{1000 * STEP_S:.0f} ms, rests with the button held between them subtracted.", "",
            "| figure | album (100 stickers) | Tux Paint (brush) | album ÷ Tux Paint | goal | |",
            "|---|---|---|---|---|---|",
            f"| whole-process CPU per drag step | {album:.3f} ms | {tux:.3f} ms | {album / tux:.3f} | ≤ 0.5 ms "
            f"| {'met' if album <= 0.5 else '**missed**'} |",
            f"| X server CPU per step | {median('album', 'xserver_step_ms'):.3f} ms "
            f"| {median('tuxpaint', 'xserver_step_ms'):.3f} ms | | | |"]


def main():
    album, rounds, base = arguments()
    grab = (PAGE_AT[0] + DRAGGED_AT[0] + GRAB[0], PAGE_AT[1] + DRAGGED_AT[1] + GRAB[1])
    runs = []
    for _ in range(rounds):
        runs.append(measure("album", [str(album / "vellumora")], album_home(album),
                            dict(base, SDL_AUDIODRIVER="dummy"), grab, prepare_album))
        runs.append(measure("tuxpaint", TUX_PAINT, None, base, CANVAS_START))
    json.dump({"runs": runs}, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
