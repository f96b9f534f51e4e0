#!/usr/bin/env python3
"""Fills the results section of bench/README.md from the last scripts/bench run.

Usage: table.py RESULTS_FOLDER README
RESULTS_FOLDER holds imaging_bench.json, startup_bench.json, sequencer_bench.json (Google
Benchmark output with median aggregates), startup.json (bench/startup.py) and drag_step.json
(bench/drag_step.py). The text between the "results" markers of README is replaced;
everything else stays.
"""

import json
import platform
import statistics
import sys
import time
from pathlib import Path

import drag_step
import music_table

BEGIN = "<!-- results: written by scripts/bench -->"
END = "<!-- end of results -->"


def medians(path):
    """{benchmark name: its median aggregate} from a Google Benchmark JSON file."""
    data = json.loads(path.read_text())
    out = {}
    for entry in data["benchmarks"]:
        if entry.get("aggregate_name", "median") == "median":
            out[entry["run_name"] if "run_name" in entry else entry["name"]] = entry
    return out, data.get("context", {})


def ns(entry):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
    return entry["real_time"] * scale


def show_ns(value):
    if value >= 1e6:
        return f"{value / 1e6:.2f} ms"
    if value >= 1e3:
        return f"{value / 1e3:.1f} µs"
    return f"{value:.1f} ns"


def verdict(ok):
    return "met" if ok else "**missed**"


def drawing(imaging):
    rows = ["| work | ours | memcpy (ours ÷ it) | SDL keyed blit (ours ÷ it) | SDL keyed + RLE (ours ÷ it) | goal | |",
            "|---|---|---|---|---|---|---|"]
    names = [("BM_KeyedCopy128", "keyed CopyTo, 128 × 128"),
             ("BM_KeyedMirroredCopy128", "keyed CopyMirroredTo, 128 × 128"),
             ("BM_RenderPageWith100Stickers", "Render of the whole page, 100 stickers"),
             ("BM_DragStep", "drag step: SetPosition + Flush of the merged 131 × 130 rectangle")]
    for key, label in names:
        entry = imaging.get(key)
        if entry is None:
            continue
        ours = ns(entry)
        cells = [f"{show_ns(entry[f'{ref}_ns'])} ({entry[f'x_{ref}']:.2f})" for ref in ("memcpy", "sdl_key", "sdl_rle")]
        goal = "≤ SDL keyed"
        ok = entry["x_sdl_key"] <= 1.0
        if key == "BM_DragStep":
            goal = "< 1 ms, ≤ SDL keyed"
            ok = ok and ours < 1e6
        rows.append(f"| {label} | {show_ns(ours)} | {' | '.join(cells)} | {goal} | {verdict(ok)} |")
    return rows


def median_of(runs, program, key):
    values = [run[key] for run in runs if run["program"] == program and run.get(key) is not None]
    return statistics.median(values) if values else None


def startup(data):
    runs = data["runs"]
    album = lambda key: median_of(runs, "album", key)
    tux = lambda key: median_of(runs, "tuxpaint", key)
    rounds = sum(1 for run in runs if run["program"] == "album")
    version = next((run.get("version") for run in runs if run["program"] == "tuxpaint"), "?")
    rows = [f"Medians of {rounds} rounds; Tux Paint {version} (`--windowed --1024x768 --nosound`).", "",
            "| figure | album | Tux Paint | album ÷ Tux Paint | goal | |", "|---|---|---|---|---|---|"]
    ready, tux_ready = album("ready_s"), tux("ready_s")
    rows.append(f"| first frame after process start | {album('first_frame_s'):.3f} s | {tux('first_frame_s'):.3f} s (splash) "
                f"| {album('first_frame_s') / tux('first_frame_s'):.2f} | | |")
    rows.append(f"| start screen ready (Tux Paint: drawing screen ready) | {ready:.3f} s | {tux_ready:.3f} s "
                f"| {ready / tux_ready:.3f} | ≤ 0.1 | {verdict(ready <= 0.1 * tux_ready)} |")
    rows.append(f"| album screen drawn after Return | {album('album_s'):.3f} s | | | ≤ 0.2 s | {verdict(album('album_s') <= 0.2)} |")
    cpu, tux_cpu = album("idle_cpu_pct"), tux("idle_cpu_pct")
    rows.append(f"| CPU while idle 10 s (album screen, tune playing) | {cpu:.2f} % | {tux_cpu:.2f} % "
                f"| {cpu / tux_cpu if tux_cpu else float('inf'):.1f} | ≤ 0.5 | {verdict(tux_cpu and cpu <= 0.5 * tux_cpu)} |")
    rows.append(f"| X server CPU in the same 10 s | {album('idle_xserver_cpu_pct'):.2f} % | {tux('idle_xserver_cpu_pct'):.2f} % | | | |")
    rss, tux_rss = album("peak_rss_mb"), tux("peak_rss_mb")
    rows.append(f"| peak resident memory (VmHWM) | {rss:.1f} MB | {tux_rss:.1f} MB | {rss / tux_rss:.2f} | ≤ 0.5 "
                f"| {verdict(rss <= 0.5 * tux_rss)} |")
    return rows


def steps(startup_bench):
    rows = ["| step | ours | plain POSIX calls on the same files (ours ÷ it) |", "|---|---|---|"]
    for key, label, ref, ref_label in [
            ("BM_StartupFileCheck", "start-up file check (474 files opened and closed)", "posix_open", "open + close"),
            ("BM_LoadButtonPictures", "240 button pictures loaded into DIB sections", "posix_read", "open + read + close")]:
        entry = startup_bench.get(key)
        if entry is not None:
            rows.append(f"| {label} | {show_ns(ns(entry))} | {ref_label}: {show_ns(entry[ref + '_ns'])} "
                        f"({entry['x_' + ref]:.2f}) |")
    return rows


def sequencer(bench):
    rows = ["| tick | time | share of the 1 ms period | messages per tick |", "|---|---|---|---|"]
    for key, label in [("BM_SequencerTick16Tracks", "16 tracks, a note every 24 ticks on each"),
                       ("BM_SequencerTickAlbumTune", "the album's tune")]:
        entry = bench.get(key)
        if entry is not None:
            rows.append(f"| {label} | {show_ns(ns(entry))} | {100 * entry['x_period']:.4f} % | "
                        f"{entry['messages_per_tick']:.3f} |")
    return rows


def main():
    results, readme = Path(sys.argv[1]), Path(sys.argv[2])
    imaging, context = medians(results / "imaging_bench.json")
    startup_bench, _ = medians(results / "startup_bench.json")
    sequencer_bench, _ = medians(results / "sequencer_bench.json")
    startup_data = json.loads((results / "startup.json").read_text())
    machine = f"{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, {platform.platform()}"
    lines = [BEGIN, "",
             f"Last run: {time.strftime('%Y-%m-%d %H:%M')} on {machine}; load average at the start "
             f"{', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}. Google Benchmark figures are medians "
             "of 5 repetitions; each reference is timed in the same process just before the work it is set against.",
             "", "### Drawing", ""] + drawing(imaging) + \
            ["", "### Start-up, memory and idle", ""] + startup(startup_data) + \
            ["", "### Drag step, whole process", ""] + drag_step.table(json.loads((results / "drag_step.json").read_text())) + \
            ["", "### Start-up steps", ""] + steps(startup_bench) + \
            ["", "### Sequencer", ""] + sequencer(sequencer_bench) + music_table.rows(results) + ["", END]
    text = readme.read_text()
    start, end = text.index(BEGIN), text.index(END) + len(END)
    readme.write_text(text[:start] + "\n".join(lines) + text[end:])


if __name__ == "__main__":
    main()
