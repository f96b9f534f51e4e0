// LoadMidiFile on any bytes; a song it accepts is played through the sequencer on a
// recording output for a few thousand timer periods, restarts at its end included.
#include "fuzz_home.h"
#include "music/midi_file.h"
#include "music/midi_sequencer.h"
#include "recording_system.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPeriods = 3000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = (fuzz::Home() / "song.mid").string();
    fuzz::WriteFile("song.mid", data, size);
    MIDI_SONG song{};
    const bool loaded = LoadMidiFile(path.c_str(), song) == nullptr;
    if (!loaded && song.tracks)
        std::abort(); // a refused file keeps no tracks
    FreeTracks(song);
    if (!loaded)
        return 0;

    RecordingSystem system;
    MIDI_SEQUENCER sequencer(system);
    sequencer.Open(nullptr);
    sequencer.Play(path.c_str());
    for (int period = 0; period < kPeriods && system.Fire(); ++period) {
        if (system.sent.size() > 4096)
            system.sent.clear();
    }
    sequencer.Close();
    if (system.periodsBegun != system.periodsEnded)
        std::abort(); // the timer resolution is always given back
    return 0;
}
