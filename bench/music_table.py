"""The music section of bench/README.md's results, from music_timing.json and music.json
(written by scripts/bench); table.py appends it."""

import json
import statistics

# The tune file's own gap from its last note to its first after the restart.
FILE_GAP_MS = 156.25


def verdict(ok):
    return "met" if ok else "**missed**"


def median_of(runs, program, key):
    values = [run[key] for run in runs if run["program"] == program and run.get(key) is not None]
    return statistics.median(values) if values else None


def thread_share(runs, program, name):
    values = [run["threads"].get(name, [0, 0]) for run in runs if run["program"] == program]
    return (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values)) if values else (0, 0)


def rows(results):
    timing_path, idle_path = results / "music_timing.json", results / "music.json"
    if not timing_path.exists() or not idle_path.exists():
        return []
    timing = json.loads(timing_path.read_text())
    runs = json.loads(idle_path.read_text())["runs"]
    out = ["", "### Music", ""]
    album, tux = (lambda key: median_of(runs, "album", key)), (lambda key: median_of(runs, "tuxpaint", key))
    quiet = lambda key: median_of(runs, "album_no_tune", key)
    large = lambda key: median_of(runs, "album_fluidr3", key)
    rounds = sum(1 for run in runs if run["program"] == "album")
    out += [f"Idle figures are medians of {rounds} rounds over 10 s on the album screen (Tux Paint: its drawing "
            "screen, `--nosound`); the album plays into SDL's dummy audio driver.", "",
            "| figure | album | Tux Paint | album ÷ Tux Paint | goal | |", "|---|---|---|---|---|---|"]
    cpu, tux_cpu = album("idle_cpu_pct"), tux("idle_cpu_pct")
    out.append(f"| idle CPU with the tune | {cpu:.2f} % | {tux_cpu:.2f} % | {cpu / tux_cpu:.2f} | ≤ 1 %, ≤ 2 "
               f"| {verdict(cpu <= 1 and cpu <= 2 * tux_cpu)} |")
    off = quiet("idle_cpu_pct")
    out.append(f"| idle CPU with music off (no tune file) | {off:.2f} % | {tux_cpu:.2f} % | {off / tux_cpu:.2f} | ≤ 1 "
               f"| {verdict(off <= tux_cpu)} |")
    out.append(f"| wake-ups a second with the tune / music off | {album('wakeups_per_s'):.0f} / "
               f"{quiet('wakeups_per_s'):.0f} | {tux('wakeups_per_s'):.0f} | | | |")
    audio_cpu, audio_wakes = thread_share(runs, "album", "SDLAudioP2")
    out.append(f"| of it the audio thread (synthesizer) with the tune | {audio_cpu:.2f} %, {audio_wakes:.0f}/s | | | | |")
    out.append(f"| CPU to the start screen | {album('start_cpu_s'):.3f} s | {tux('start_cpu_s'):.3f} s | | ≤ 0.15 s "
               f"| {verdict(album('start_cpu_s') <= 0.15)} |")
    rss, tux_rss = album("peak_rss_mb"), tux("peak_rss_mb")
    out.append(f"| peak memory, TimGM6mb font | {rss:.1f} MB | {tux_rss:.1f} MB | {rss / tux_rss:.2f} | ≤ 0.5 "
               f"| {verdict(rss <= 0.5 * tux_rss)} |")
    if large("peak_rss_mb") is not None:
        big = large("peak_rss_mb")
        out.append(f"| peak memory, FluidR3 font only | {big:.1f} MB | {tux_rss:.1f} MB | {big / tux_rss:.2f} | ≤ 0.5 "
                   f"| {verdict(big <= 0.5 * tux_rss)} |")
    onset, loop = timing.get("onset", {}), timing.get("loop", {})
    out += ["", "| timing | measured | goal | |", "|---|---|---|---|"]
    if "median_ms" in onset:
        out.append(f"| onset error of {onset['clicks']} clicks in the rendered audio: median / p99 / max "
                   f"| {onset['median_ms']:.2f} / {onset['p99_ms']:.2f} / {onset['max_ms']:.2f} ms "
                   f"| ≤ 2 ms, p99 ≤ 5 ms | {verdict(onset['median_ms'] <= 2 and onset['p99_ms'] <= 5)} |")
    if "played_gap_ms" in loop:
        out.append(f"| loop gap of the album's tune (file: {FILE_GAP_MS} ms; counted in periods: "
                   f"{loop['file_gap_ms']:.0f} ms) | {loop['played_gap_ms']:.1f} ms "
                   f"| within 12 ms of the file's | {verdict(abs(loop['played_gap_ms'] - FILE_GAP_MS) <= 12)} |")
        out.append(f"| one round of the tune, counted / played | {loop['round_s']:.3f} s / {loop['played_round_s']:.3f} s | | |")
        out.append(f"| the music timer's calls a second while the tune plays | {loop['timer_calls_per_s']:.1f} | | |")
    return out
