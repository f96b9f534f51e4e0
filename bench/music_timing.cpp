// Real-time figures of the music, each against the tune file's own timeline. Prints one
// JSON object. Usage: music_timing [--short]
//
//   onset  A click track (wood-block clicks at uneven distances) played by the sequencer
//          on the system's own timer into the software synthesizer and recorded by SDL's
//          disk driver. Each click's onset is set against its time in the file after the
//          best straight-line fit, which takes out the fixed latency; what remains is how
//          far each note sounds from where it belongs. The disk driver has no clock of its
//          own: it writes a block, then waits about a block's time, so its file runs at an
//          uneven pace. The onset's time is therefore taken as a device would play it, when
//          its block was written ("median_ms" ...), and also as its place in the file
//          ("in_file_..."), which carries the driver's unevenness as well.
//   loop   The album's tune played through its restart, once counted in exact periods
//          (the file's own gap, to a period) and once on the system's timer: the gap from
//          the last note of one round to the first note of the next.
//   wakes  The timer's calls per second while the tune plays.
#include "music/midi_sequencer.h"
#include "music/midi_system.h"

#include "midi_bytes.h"
#include "one_output_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr bool IsNoteOn(DWORD message)
{
    return (message & 0xF0) == 0x90 && (message >> 16 & 0x7F) != 0;
}

// The system's own calls, noting when each note-on is sent and counting the timer's calls.
// Its output is the real one (the synthesizer) or, for the tune, none at all.
class TimingSystem final : public MIDI_SYSTEM {
public:
    explicit TimingSystem(bool sound) : m_sound(sound) {}

    std::vector<Clock::time_point> NoteOns()
    {
        std::lock_guard guard(m_lock);
        return m_noteOns;
    }
    std::atomic<long> calls{0};
    std::atomic<int> restarts{0};

    UINT MidiOutGetNumDevs() override { return m_system.MidiOutGetNumDevs(); }
    MMRESULT MidiOutGetDevCaps(UINT id, MIDIOUTCAPSA &caps) override { return m_system.MidiOutGetDevCaps(id, caps); }
    MMRESULT MidiOutOpen(HMIDIOUT &output, UINT id) override
    {
        if (m_sound)
            return m_system.MidiOutOpen(output, id);
        output = reinterpret_cast<HMIDIOUT>(this);
        return MMSYSERR_NOERROR;
    }
    MMRESULT MidiOutReset(HMIDIOUT output) override { return m_sound ? m_system.MidiOutReset(output) : 0; }
    MMRESULT MidiOutShortMsg(HMIDIOUT output, DWORD message) override
    {
        if (IsNoteOn(message)) {
            std::lock_guard guard(m_lock);
            m_noteOns.push_back(Clock::now());
        }
        return m_sound ? m_system.MidiOutShortMsg(output, message) : 0;
    }
    MMRESULT MidiOutClose(HMIDIOUT output) override { return m_sound ? m_system.MidiOutClose(output) : 0; }
    MMRESULT TimeGetDevCaps(TIMECAPS &caps) override { return m_system.TimeGetDevCaps(caps); }
    MMRESULT TimeBeginPeriod(UINT period) override { return m_system.TimeBeginPeriod(period); }
    MMRESULT TimeEndPeriod(UINT period) override { return m_system.TimeEndPeriod(period); }
    UINT TimeSetEvent(UINT period, MUSIC_TIMER_PROC callback, DWORD_PTR user) override
    {
        ++restarts;
        m_callback = callback;
        m_user = user;
        return m_system.TimeSetEvent(period, &Counted, reinterpret_cast<DWORD_PTR>(this));
    }
    MMRESULT TimeKillEvent(UINT id) override { return m_system.TimeKillEvent(id); }
    void Sleep(DWORD milliseconds) override { m_system.Sleep(milliseconds); }

private:
    static UINT Counted(UINT id, UINT periods, DWORD_PTR user)
    {
        auto &system = *reinterpret_cast<TimingSystem *>(user);
        ++system.calls;
        return system.m_callback(id, periods, system.m_user);
    }

    MIDI_SYSTEM &m_system = WinmmSystem();
    bool m_sound;
    std::mutex m_lock;
    std::vector<Clock::time_point> m_noteOns;
    MUSIC_TIMER_PROC m_callback = nullptr;
    DWORD_PTR m_user = 0;
};

// The fired timer, keeping the period of every note-on.
class CountedSystem final : public FiredTimerSystem {
public:
    std::vector<long> noteOns;

private:
    void Sent(DWORD message) override
    {
        if (IsNoteOn(message))
            noteOns.push_back(Period());
    }
};

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// The straight line through (x, y) by least squares, and each point's distance from it.
struct Fit {
    double slope = 0;
    std::vector<double> errors;
};

Fit FitLine(const std::vector<double> &x, const std::vector<double> &y)
{
    const double n = static_cast<double>(x.size());
    const double meanX = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double meanY = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - meanX) * (y[i] - meanY);
        sxx += (x[i] - meanX) * (x[i] - meanX);
    }
    Fit fit;
    fit.slope = sxy / sxx;
    for (std::size_t i = 0; i < x.size(); ++i)
        fit.errors.push_back(std::fabs(y[i] - (meanY + fit.slope * (x[i] - meanX))));
    return fit;
}

// The distances between clicks, in ticks at 480 a quarter note and 500000 µs a quarter
// (1.0417 ms a tick): uneven, so that they fall anywhere in the device's blocks.
constexpr int kClickDeltas[] = {240, 170, 310, 205, 263, 190};

void Onsets(int clicks, const std::filesystem::path &folder)
{
    const auto song = folder / "clicks.mid";
    const auto recording = folder / "clicks.raw";
    std::vector<double> fileMs;
    std::string track;
    long ticks = 0;
    for (int click = 0; click < clicks; ++click) {
        const int delta = click == 0 ? 480 : kClickDeltas[click % 6];
        ticks += delta;
        fileMs.push_back(ticks * 500000.0 / 480 / 1000);
        track += VarLen(static_cast<std::uint32_t>(delta - (click == 0 ? 0 : 30))) + Bytes({0x99, 76, 127});
        track += VarLen(30) + Bytes({0x89, 76, 0});
    }
    std::ofstream(song, std::ios::binary) << Song(0, 480, {track + EndOfTrack(4800)});

    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    // When each part of the recording reached the file: the disk driver writes each block
    // when it has rendered it and then waits, so that is when a device would play it.
    std::vector<std::pair<std::size_t, double>> written;
    std::atomic<bool> watching{true};
    const auto started = Clock::now();
    std::thread watcher([&] {
        std::size_t last = 0;
        while (watching) {
            std::error_code ignored;
            const auto size = static_cast<std::size_t>(std::filesystem::file_size(recording, ignored));
            if (!ignored && size / 8 != last) {
                last = size / 8;
                written.emplace_back(last, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    });
    TimingSystem system(true);
    {
        MIDI_SEQUENCER sequencer(system);
        sequencer.Open(nullptr);
        sequencer.Play(song.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(fileMs.back()) + 1500));
        sequencer.Close();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    watching = false;
    watcher.join();
    // The time a frame sounds: that of the write that brought it, less the frames after it
    // in that write.
    const auto soundsAt = [&](std::size_t frame) {
        const auto found = std::upper_bound(written.begin(), written.end(), std::make_pair(frame, 1e300),
                                            [](const auto &a, const auto &b) { return a.first < b.first; });
        if (found == written.end())
            return 1e300;
        const std::size_t blockStart = found == written.begin() ? 0 : std::prev(found)->first;
        return found->second - 1000.0 * static_cast<double>(found->first - blockStart) / kRate +
               1000.0 * static_cast<double>(frame - blockStart) / kRate;
    };

    std::vector<float> frames;
    {
        std::ifstream raw(recording, std::ios::binary);
        float pair[2];
        while (raw.read(reinterpret_cast<char *>(pair), sizeof pair))
            frames.push_back(std::max(std::fabs(pair[0]), std::fabs(pair[1])));
    }
    const float peak = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    const auto loud = [&](std::size_t frame) { return frames[frame] > 0.3f * peak; };
    // The first click is the first loud frame; each later one is looked for within 40 ms
    // of where the file puts it after the one before (the recording's pace drifts).
    std::size_t frame = 0;
    while (frame < frames.size() && !loud(frame))
        ++frame;
    std::vector<double> onsetMs;
    for (std::size_t click = 0; click < fileMs.size() && frame < frames.size(); ++click) {
        if (click > 0) {
            const double expected = onsetMs.back() * kRate / 1000 + (fileMs[click] - fileMs[click - 1]) * kRate / 1000;
            frame = static_cast<std::size_t>(std::max(0.0, expected - 0.04 * kRate));
            const auto end = std::min(frames.size(), static_cast<std::size_t>(expected + 0.04 * kRate));
            while (frame < end && !loud(frame))
                ++frame;
            if (frame >= end)
                break;
        }
        onsetMs.push_back(1000.0 * static_cast<double>(frame) / kRate);
    }
    std::vector<double> heardMs;
    for (const double ms : onsetMs)
        heardMs.push_back(soundsAt(static_cast<std::size_t>(std::lround(ms * kRate / 1000))));
    if (onsetMs.size() != fileMs.size()) {
        std::printf("\"onset\": {\"error\": \"%zu onsets found for %zu clicks\"},\n", onsetMs.size(), fileMs.size());
        return;
    }
    const Fit heard = FitLine(fileMs, heardMs), placed = FitLine(fileMs, onsetMs);
    std::printf("\"onset\": {\"clicks\": %zu, \"median_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
                "\"in_file_median_ms\": %.3f, \"in_file_p99_ms\": %.3f, \"recording_pace\": %.5f},\n",
                fileMs.size(), Quantile(heard.errors, 0.5), Quantile(heard.errors, 0.99), Quantile(heard.errors, 1.0),
                Quantile(placed.errors, 0.5), Quantile(placed.errors, 0.99), placed.slope);
}

// The gap, in ms, between the last note-on before the first restart and the first after it.
double LoopGap(const std::vector<double> &noteOnMs, std::size_t firstRoundNotes)
{
    return noteOnMs[firstRoundNotes] - noteOnMs[firstRoundNotes - 1];
}

void Loop(const char *tune, bool realTime)
{
    CountedSystem counted;
    std::size_t roundNotes = 0;
    {
        MIDI_SEQUENCER sequencer(counted);
        sequencer.Open(nullptr);
        sequencer.Play(tune);
        // Counted until the second restart; the first round's notes are those before the first.
        while (counted.starts < 3 && counted.Fire()) {
            if (counted.starts == 1)
                roundNotes = counted.noteOns.size();
        }
    }
    std::vector<double> countedMs(counted.noteOns.begin(), counted.noteOns.end());
    if (roundNotes == 0 || roundNotes >= countedMs.size()) {
        std::printf("\"loop\": {\"error\": \"the tune did not restart\"}\n");
        return;
    }
    const double fileGap = LoopGap(countedMs, roundNotes);
    const double roundMs = countedMs[roundNotes] - countedMs[0];
    std::printf("\"loop\": {\"round_s\": %.3f, \"file_gap_ms\": %.2f", roundMs / 1000, fileGap);
    if (realTime) {
        TimingSystem system(false);
        MIDI_SEQUENCER sequencer(system);
        sequencer.Open(nullptr);
        const auto start = Clock::now();
        sequencer.Play(tune);
        while (system.NoteOns().size() <= roundNotes && Clock::now() - start < std::chrono::duration<double, std::milli>(roundMs + 5000))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        sequencer.Close();
        const auto noteOns = system.NoteOns();
        if (noteOns.size() > roundNotes) {
            std::vector<double> ms;
            for (const auto &time : noteOns)
                ms.push_back(std::chrono::duration<double, std::milli>(time - noteOns[0]).count());
            std::printf(", \"played_gap_ms\": %.2f, \"played_round_s\": %.3f, \"timer_calls_per_s\": %.1f",
                        LoopGap(ms, roundNotes), ms[roundNotes] / 1000, static_cast<double>(system.calls) / elapsed);
        }
    }
    std::printf("}\n");
}

} // namespace

int main(int argc, char **argv)
{
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const auto folder = std::filesystem::temp_directory_path() / ("vellumora-music-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("{\n");
    Onsets(brief ? 6 : 60, folder);
    Loop(VELLUMORA_ALBUM_DIR "/Vellumo6.mid", !brief);
    std::printf("}\n");
    std::filesystem::remove_all(folder);
    return 0;
}
