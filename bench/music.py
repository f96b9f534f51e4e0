#!/usr/bin/env python3
"""Idle cost and memory of the album's music beside Tux Paint, in the same run.

Each program runs on its own Xvfb (the screen reading of startup.py), is left on its
working screen (the album: Return pressed, on the album screen) and then watched idle
for 10 s:

  idle_cpu_pct     CPU time of all its threads, as a percentage of one core;
  wakeups_per_s    context switches of all its threads per second (each is a wake-up
                   or a preemption);
  threads          the same two figures per thread name (the album only);
  start_cpu_s      CPU time from process start to its first screen being ready;
  peak_rss_mb      the peak resident memory (VmHWM) at the end.

Programs: the album with its tune, the album with no tune file (which silences it: the
album has no switch for that yet), the album with the tune and only the FluidR3 sound
font visible (TimGM6mb hidden in a private mount namespace; needs root, else left out),
and Tux Paint with --nosound. The album plays into SDL's dummy audio driver.

Writes one JSON object to stdout: {"runs": [one object per program and round]}.
Usage: music.py ALBUM_FOLDER [ROUNDS]
"""

import json
import subprocess
import sys
import time
from pathlib import Path

from startup import IDLE, TUX_PAINT, album_home, arguments, cpu_seconds, launched, peak_rss_mb, watch

SMALL_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
LARGE_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def threads(pid):
    """{thread name: [CPU seconds, context switches]} summed over threads of one name."""
    out = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            cpu = int((task / "schedstat").read_text().split()[0]) / 1e9
            switches = sum(int(line.split()[1]) for line in (task / "status").read_text().splitlines()
                           if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except (OSError, ValueError, IndexError):
            continue
        entry = out.setdefault(name, [0.0, 0])
        entry[0] += cpu
        entry[1] += switches
    return out


def measure(name, command, cwd, env, press_return):
    result = {"program": name}
    with launched(name, command, cwd, env) as run:
        pid = run.process.pid
        # The CPU of the start is read once the screen has stayed still, which includes
        # the quiet wait itself; the idle rate over that wait is taken out below.
        start_cpu, start_wait = cpu_seconds(pid), time.monotonic() - run.last
        if press_return:
            subprocess.run(["xdotool", "key", "Return"], env=run.env, check=True)
            watch(run.screen, time.monotonic(), run.pixels)
        before, before_threads = cpu_seconds(pid), threads(pid)
        time.sleep(IDLE)
        after, after_threads = cpu_seconds(pid), threads(pid)
        result["idle_cpu_pct"] = 100 * (after - before) / IDLE
        result["start_cpu_s"] = start_cpu - start_wait * (after - before) / IDLE
        result["wakeups_per_s"] = sum(v[1] - before_threads.get(k, [0, 0])[1] for k, v in after_threads.items()) / IDLE
        result["threads"] = {k: [100 * (v[0] - before_threads.get(k, [0, 0])[0]) / IDLE,
                                 (v[1] - before_threads.get(k, [0, 0])[1]) / IDLE]
                             for k, v in after_threads.items()}
        result["peak_rss_mb"] = peak_rss_mb(pid)
    return result


def hiding_small_font(command):
    """command in a private mount namespace in which TimGM6mb is not a regular file."""
    if not (Path(SMALL_FONT).exists() and Path(LARGE_FONT).exists()):
        return None
    probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    if probe.returncode != 0:
        return None
    script = f'mount --bind /dev/null "{SMALL_FONT}" && exec "$@"'
    return ["unshare", "-m", "sh", "-c", script, "sh", *command]


def main():
    album, rounds, base = arguments()
    sound = dict(base, SDL_AUDIODRIVER="dummy")
    program = [str(album / "vellumora")]
    large = hiding_small_font(program)
    runs = []
    for _ in range(rounds):
        runs.append(measure("album", program, album_home(album), sound, True))
        runs.append(measure("album_no_tune", program, album_home(album, tune=False), sound, True))
        if large:
            runs.append(measure("album_fluidr3", large, album_home(album), sound, True))
        runs.append(measure("tuxpaint", TUX_PAINT, None, base, False))
    json.dump({"runs": runs}, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
