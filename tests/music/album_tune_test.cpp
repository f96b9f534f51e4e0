/*
 * Loads the generated album tune on its own, then plays it against a recording system until a
 * second timer event is started, which is how a loop shows. Without the generated file the test is
 * skipped.
 */
#include "music/midi_file.h"
#include "music/midi_sequencer.h"

#include "recording_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The tune the content generator makes for the album folder.
TEST(AlbumTune, LoadsAndLoops)
{
    const std::string tune = VELLUMORA_ALBUM_TUNE;
    if (!std::filesystem::exists(tune))
        GTEST_SKIP() << tune << " has not been generated yet";

    MIDI_SONG song{};
    ASSERT_EQ(LoadMidiFile(tune.c_str(), song), nullptr);
    EXPECT_GE(song.trackCount, 1);
    EXPECT_GT(song.division, 0);
    FreeTracks(song);

    RecordingSystem system;
    MIDI_SEQUENCER sequencer(system);
    sequencer.Open(nullptr);
    sequencer.Play(tune.c_str());
    // Ten minutes of 1 ms periods at most.
    while (system.eventPeriods.size() == 1 && system.Ticks() < 600000 && system.Fire()) {
    }
    EXPECT_EQ(system.eventPeriods.size(), 2u) << "the tune ends and starts again";
    // Opening the output already sends 16 program changes, so only a count above 16 shows that the
    // tune itself sent something.
    EXPECT_GT(system.sent.size(), 16u) << "it plays notes";
}
