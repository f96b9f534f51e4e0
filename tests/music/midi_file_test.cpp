/*
 * Checks the MIDI file loader against a table of small files, good and broken, and against one
 * two-track song whose stored bytes are compared. Each row of the table is written to a temporary
 * folder, loaded by its bare name, and must give either the exact error text with no tracks left
 * behind, or a song whose first track has the expected length in ticks and untouched playing
 * fields. The rows are put together from the shared byte builders, with raw bytes where a builder
 * could not produce the damage.
 */
#include "music/midi_file.h"

#include "midi_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

// These strings are built during static initialization, which runs from top to bottom within a
// file. They must stay above kPlain and kLoadCases, which copy them.
const std::string kEnd = EndOfTrack(0);
// The length 200 as a variable-length quantity, 1 * 128 + 0x48, followed by that many bytes, so
// that a length of more than one byte is read.
const std::string kText200 = Bytes({0x81, 0x48}) + std::string(200, 'a');
// Five groups of seven bits: 3, then four times 0x7F, which is 3 << 28 | 0x0FFFFFFF. After four
// bytes the value is exactly 0x7FFFFF, the largest that the loader accepts before a fifth byte;
// the row starting with four 0xFF bytes has 0x0FFFFFFF at that point and is refused.
const std::string kDelta3FFFFFFF = Bytes({0x83, 0xFF, 0xFF, 0xFF, 0x7F});

// One file and what loading it gives.
struct LoadCase {
    const char *name;
    std::optional<std::string> file; // nothing: there is no file
    std::string message; // empty for success
    // Counted up to the end-of-track event, whose own delta-time is included.
    int totalTicks = 0;  // of track 0, on success
};

// The outer length covers the MIDI data and 12 bytes more: the form type, the chunk id and the
// inner length, four bytes each. Both names must therefore be four characters long.
std::string RiffWrapped(const std::string &midi, const char *formType, const char *dataId)
{
    return "RIFF" + BigEndian32(static_cast<std::uint32_t>(midi.size() + 12)) + formType + dataId +
           BigEndian32(static_cast<std::uint32_t>(midi.size())) + midi;
}

// Format 0 with 96 ticks per quarter note; the events are taken as they are, so the caller adds
// the end of the track or leaves it out.
std::string OneTrack(const std::string &events)
{
    return Song(0, 96, {events});
}

std::string TrackProblem(const char *problem)
{
    return std::string("Error encountered in file: ") + problem;
}

// The note-off comes 96 ticks after the note-on and the end follows at once, so the track lasts 96
// ticks.
const std::string kPlain = OneTrack(NoteOn(0, 60) + NoteOff(96, 60) + kEnd);

// Offsets in the messages count the bytes of the track read so far, an offending byte included: 00
// 90 40 80 fails at 4, while 00 90 40 with the last byte missing fails at 3. Data running past the
// chunk is not counted, so the offset stays just behind the length byte. In the overflow row two
// deltas of 0x3FFFFFFF still fit, at 0x7FFFFFFE; the third does not, and it ends at 7 + 7 + 5 =
// 19.
const LoadCase kLoadCases[] = {
    {"plain format 0", kPlain, "", 96},
    {"RIFF wrapper with any form type", RiffWrapped(kPlain, "XXXX", "yyyy"), "", 96},
    {"two RIFF wrappers", RiffWrapped(RiffWrapped(kPlain, "RMID", "data"), "RMID", "data"),
     "Error encountered when reading the MIDI header chunk."},
    {"no file", std::nullopt, "File cannot be loaded for reading."},
    {"13 header bytes", kPlain.substr(0, 13), "Error encountered when reading the MIDI file header."},
    {"header length 8", "MThd" + BigEndian32(8) + Bytes({0, 0, 0, 1, 0, 96, 0, 0}) + TrackChunk(kEnd),
     "Error encountered when reading the MIDI header chunk."},
    {"no MThd", "MThx" + kPlain.substr(4), "Error encountered when reading the MIDI header chunk."},
    {"SMPTE division before format 2", HeaderChunk(2, 1, 0xE728) + TrackChunk(kEnd),
     "The SMPTE time codes used in this file are not supported by this program."},
    {"format 0 with two tracks", HeaderChunk(0, 2, 96) + TrackChunk(kEnd) + TrackChunk(kEnd),
     "Error due to inconsistent information in MIDI header chunk."},
    {"format 3", HeaderChunk(3, 1, 96) + TrackChunk(kEnd),
     "Error due to inconsistent information in MIDI header chunk."},
    {"negative format", HeaderChunk(0xFFFF, 1, 96) + TrackChunk(kEnd),
     "Error due to inconsistent information in MIDI header chunk."},
    {"format 2", HeaderChunk(2, 1, 96) + TrackChunk(kEnd),
     "The format of this MIDI file is not supported by this program."},
    {"format 1 with one track", Song(1, 96, {Tempo(0, 400000) + EndOfTrack(7)}), "", 7},
    {"format 1 with no tracks", HeaderChunk(1, 0, 96), ""},
    {"negative track count", HeaderChunk(1, 0x8000, 96) + TrackChunk(kEnd),
     "Error encountered when allocating memory for this file."},
    {"other chunk before the track", HeaderChunk(0, 1, 96) + "XFIL" + BigEndian32(0) + TrackChunk(kEnd),
     "Error encountered when reading track chunk."},
    {"fewer tracks than announced", HeaderChunk(1, 2, 96) + TrackChunk(kEnd),
     "Error encountered when reading track chunk."},
    {"track shorter than stated", HeaderChunk(0, 1, 96) + "MTrk" + BigEndian32(5) + kEnd,
     "Error encountered when reading track chunk."},
    {"negative track length", HeaderChunk(0, 1, 96) + "MTrk" + BigEndian32(0x80000000u) + kEnd,
     "Error encountered when allocating memory for this file."},
    {"empty track", OneTrack(""), TrackProblem("Track 0 Offset 0: Delta-time problem.")},
    {"end of track without its length byte", OneTrack(NoteOn(5, 60) + Bytes({0x00, 0xFF, 0x2F})), "", 5},
    {"five-byte delta of 128", OneTrack(Bytes({0x80, 0x80, 0x80, 0x81, 0x00}) + Bytes({0xFF, 0x2F, 0x00})),
     "", 128},
    {"five-byte delta reaching 0x3FFFFFFF", OneTrack(kDelta3FFFFFFF + Bytes({0xFF, 0x2F, 0x00})), "", 0x3FFFFFFF},
    {"delta above 0x7FFFFF before its fifth byte", OneTrack(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}) + kEnd),
     TrackProblem("Track 0 Offset 4: Delta-time problem.")},
    {"total ticks beyond 2^31 - 1",
     OneTrack(kDelta3FFFFFFF + Bytes({0xC0, 0x01}) + kDelta3FFFFFFF + Bytes({0xC0, 0x01}) + kDelta3FFFFFFF +
              Bytes({0xC0, 0x01}) + kEnd),
     TrackProblem("Track 0 Offset 19: Total ticks can't fit in integer.")},
    {"program change and channel pressure have one data byte",
     OneTrack(Bytes({0x00, 0xC0, 0x05, 0x00, 0xD3, 0x40}) + kEnd), ""},
    {"data byte before any status takes two", OneTrack(Bytes({0x00, 0x40, 0x40}) + kEnd), ""},
    {"running status after meta and SysEx",
     OneTrack(NoteOn(0, 60) + Bytes({0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x00}) +
              kEnd),
     ""},
    {"text meta of 200 bytes", OneTrack(Bytes({0x00, 0xFF, 0x01}) + kText200 + kEnd), ""},
    {"cue point of 200 bytes", OneTrack(Bytes({0x00, 0xFF, 0x07}) + kText200 + kEnd), ""},
    {"tempo of another length than 3", OneTrack(Bytes({0x00, 0xFF, 0x51, 0x01, 0x07}) + kEnd), ""},
    {"second data byte 0x80", OneTrack(Bytes({0x00, 0x90, 0x40, 0x80}) + kEnd),
     TrackProblem("Track 0 Offset 4: Message second data byte problem.")},
    {"second data byte missing", OneTrack(Bytes({0x00, 0x90, 0x40})),
     TrackProblem("Track 0 Offset 3: Message second data byte problem.")},
    {"first data byte 0x80", OneTrack(Bytes({0x00, 0x90, 0x80, 0x40}) + kEnd),
     TrackProblem("Track 0 Offset 3: Message first data byte problem.")},
    {"first data byte missing", OneTrack(Bytes({0x00, 0x90})),
     TrackProblem("Track 0 Offset 2: Message first data byte problem.")},
    {"status 0xF1", OneTrack(Bytes({0x00, 0xF1, 0x00}) + kEnd),
     TrackProblem("Track 0 Offset 2: Incorrect first byte.")},
    {"no first byte", OneTrack(Bytes({0x00})), TrackProblem("Track 0 Offset 1: First byte problem.")},
    {"no meta type", OneTrack(Bytes({0x00, 0xFF})),
     TrackProblem("Track 0 Offset 2: Second byte problem on meta-event.")},
    {"text meta length cut short", OneTrack(Bytes({0x00, 0xFF, 0x01, 0x81})),
     TrackProblem("Track 0 Offset 4: Variable-length problem on meta-event.")},
    {"text meta data past the chunk", OneTrack(Bytes({0x00, 0xFF, 0x01, 0x05, 'a'})),
     TrackProblem("Track 0 Offset 4: Variable-length data on meta-event.")},
    {"cue point length cut short", OneTrack(Bytes({0x00, 0xFF, 0x07, 0x81})),
     TrackProblem("Track 0 Offset 4: Length problem on meta-event.")},
    {"cue point data past the chunk", OneTrack(Bytes({0x00, 0xFF, 0x07, 0x05, 'a'})),
     TrackProblem("Track 0 Offset 4: Data problem on meta-event.")},
    {"SysEx length missing", OneTrack(Bytes({0x00, 0xF0})),
     TrackProblem("Track 0 Offset 2: Variable-length problem on SysEx message.")},
    {"SysEx data past the chunk", OneTrack(Bytes({0x00, 0xF7, 0x05, 0x01})),
     TrackProblem("Track 0 Offset 3 Variable-Length data on SysEx message.")},
    {"no end of track", OneTrack(NoteOn(0, 60)), TrackProblem("Track 0 Offset 4: Delta-time problem.")},
    {"problem in the second track", Song(1, 96, {kEnd, Bytes({0x00, 0xF4})}),
     TrackProblem("Track 1 Offset 2: Incorrect first byte.")},
};

class LoadMidiFileTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadMidiFileTest, GivesItsMessageOrLoads)
{
    const LoadCase &test = GetParam();
    TempFolder folder;
    // Without a file in the row the folder stays empty, and the load below finds nothing under
    // that name.
    if (test.file)
        folder.WriteFile("tune.mid", *test.file);

    MIDI_SONG song{};
    const char *message = LoadMidiFile("tune.mid", song);

    if (!test.message.empty()) {
        // Must stop the test on null, because the next line builds its comparison from the text
        // behind the pointer.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message, test.message);
        EXPECT_EQ(song.tracks, nullptr);
        return;
    }
    ASSERT_EQ(message, nullptr) << message;
    // The default holds even for the row whose track sets 400000: loading checks tempo events but
    // does not apply them.
    EXPECT_EQ(song.tempo, 500000);
    ASSERT_GE(song.trackCount, 0);
    // A format 1 file may announce no tracks and still load, and then there is no first track to
    // look at.
    if (song.trackCount > 0) {
        const MIDI_TRACK &track = song.tracks[0];
        EXPECT_EQ(track.totalTicks, test.totalTicks);
        // The player's fields start at zero.
        EXPECT_EQ(track.cursor, nullptr);
        EXPECT_EQ(track.runningStatus, 0);
        EXPECT_FALSE(track.deltaPending);
        EXPECT_FALSE(track.ended);
        EXPECT_EQ(track.remaining, 0.0);
    }
    FreeTracks(song);
    EXPECT_EQ(song.tracks, nullptr);
}

// GoogleTest takes only letters, digits and underscores in these names, so anything else becomes
// an underscore: "no MThd" turns into "no_MThd". Names must also be unique, so two rows may not
// differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<LoadCase> &info)
{
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadMidiFileTest, testing::ValuesIn(kLoadCases), CaseName);

TEST(LoadMidiFile, KeepsEveryTrackAsStored)
{
    TempFolder folder;
    const std::string first = NoteOn(0, 60) + NoteOff(10, 60) + kEnd;
    // The bytes behind the end event belong to the chunk, so they must be kept in the data, yet
    // they add nothing to the 30 ticks.
    const std::string second = Tempo(0, 300000) + EndOfTrack(30) + "trailing bytes after the end";
    folder.WriteFile("tune.mid", Song(1, 480, {first, second}));

    MIDI_SONG song{};
    ASSERT_EQ(LoadMidiFile("tune.mid", song), nullptr);
    EXPECT_EQ(song.format, 1);
    EXPECT_EQ(song.division, 480);
    ASSERT_EQ(song.trackCount, 2);
    // Built with an explicit length, since track data contains zero bytes that would end a C
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(song.tracks[0].data.get()), song.tracks[0].length), first);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(song.tracks[1].data.get()), song.tracks[1].length), second);
    EXPECT_EQ(song.tracks[0].totalTicks, 10);
    EXPECT_EQ(song.tracks[1].totalTicks, 30);
}

} // namespace
