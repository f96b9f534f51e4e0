// One period of the sequencer (its Tick on the timer thread) playing 16 tracks, and
// playing the album's own tune, into an output that only counts the short messages.
// The reference is the timer period itself: "x_period" is the share of a 1 ms period
// one tick takes.
#include "bench_support.h"

#include "music/midi_sequencer.h"
#include "music/midi_system.h"

#include "midi_bytes.h"
#include "one_output_system.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;

constexpr double kPeriodNanoseconds = 1e6;

// The fired timer, counting the messages sent.
class CountingSystem final : public FiredTimerSystem {
public:
    long messages = 0;

private:
    void Sent(DWORD) override { ++messages; }
};

// 16 tracks on their own channels, each a note every 24 ticks (an eighth at 120 beats a
// minute and 96 ticks a beat), lasting 20 minutes, so that the measurement seldom
// meets the restart at the song's end.
std::string SixteenTrackSong()
{
    std::vector<std::string> tracks;
    for (int channel = 0; channel < 16; ++channel) {
        std::string events = Tempo(0, 500000);
        for (int note = 0; note < 4800; ++note) {
            const int key = 48 + (note * 7 + channel) % 36;
            events += VarLen(channel) + Bytes({0x90 | channel, key, 0x60});
            events += VarLen(24 - channel - 1) + Bytes({0x80 | channel, key, 0});
        }
        tracks.push_back(events + EndOfTrack(0));
    }
    return Song(1, 96, tracks);
}

void Ticks(benchmark::State &state, const std::string &path)
{
    CountingSystem system;
    MIDI_SEQUENCER sequencer(system);
    sequencer.Open(nullptr);
    sequencer.Play(path.c_str());
    if (!system.FireNow()) {
        state.SkipWithError("the song did not start");
        return;
    }
    const long before = system.messages;
    const auto start = Clock::now();
    for (auto _ : state)
        system.FireNow();
    bench::Report(state, Clock::now() - start, {{"period", kPeriodNanoseconds}}, 0);
    state.counters["messages_per_tick"] = double(system.messages - before) / double(state.iterations());
    sequencer.Close();
}

void BM_SequencerTick16Tracks(benchmark::State &state)
{
    const auto path = std::filesystem::temp_directory_path() / "vellumora-bench-16-tracks.mid";
    std::ofstream(path, std::ios::binary) << SixteenTrackSong();
    Ticks(state, path.string());
    std::filesystem::remove(path);
}

void BM_SequencerTickAlbumTune(benchmark::State &state)
{
    Ticks(state, VELLUMORA_ALBUM_DIR "/Vellumo6.mid");
}

BENCHMARK(BM_SequencerTick16Tracks);
BENCHMARK(BM_SequencerTickAlbumTune);

} // namespace
