// The generated cursors, icon, sounds and tune: their file formats as the system reads
// them, the cursors' hot spots and outlines, the sounds' exact lengths, and a tune the
// album's MIDI reader accepts that loops on a bar line.
#include "content_files.h"

#include "music/midi_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace content;

namespace {

// The hot spot counts from the top left corner, as the rows from CursorPixels do.
struct CursorCase {
    const char *file;
    int hotX, hotY;
};

// A 32 x 32 monochrome cursor picture: 'w' white, 'b' black, '.' transparent, '!' inverted.
std::vector<std::string> CursorPixels(const std::vector<std::uint8_t> &bytes)
{
    // Offset 18 is the last field of the first directory entry: 6 header bytes plus 12 into the
    // entry.
    const std::uint32_t image = U32(bytes, 18);
    // The 40-byte header and two 4-byte colours come before the masks, each 32 rows of 4 bytes.
    // With the image at 22, the XOR mask starts at 70 and the AND mask at 198.
    const std::size_t xorBits = image + 40 + 8, andBits = xorBits + 32 * 4;
    std::vector<std::string> rows(32, std::string(32, '?'));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::size_t row = 31 - y; // bottom-up
            // The leftmost pixel is the highest bit, so x = 9 is bit 6 of the row's second byte.
            const int bit = 7 - x % 8;
            const bool andOn = bytes[andBits + row * 4 + x / 8] >> bit & 1;
            const bool xorOn = bytes[xorBits + row * 4 + x / 8] >> bit & 1;
            rows[y][x] = andOn ? (xorOn ? '!' : '.') : (xorOn ? 'w' : 'b');
        }
    return rows;
}

} // namespace

TEST(ContentMedia, CursorsAreOutlinedMonochromeShapesWithTheirHotSpots)
{
    const CursorCase cases[] = {{"arrow.cur", 3, 3},      {"hand.cur", 11, 5},   {"grab.cur", 17, 17},
                                {"hourglass.cur", 15, 15}, {"remove.cur", 15, 15}, {"flip.cur", 15, 15}};
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadWhole(ResourceFolder() / c.file);
        // 326 bytes in all. This has to be fatal, since CursorPixels indexes the bytes without
        // checking bounds.
        ASSERT_EQ(bytes.size(), 6u + 16 + 40 + 8 + 2 * 128);
        EXPECT_EQ(U16(bytes, 0), 0);
        EXPECT_EQ(U16(bytes, 2), 2); // cursor
        EXPECT_EQ(U16(bytes, 4), 1);
        EXPECT_EQ(bytes[6], 32);
        EXPECT_EQ(bytes[7], 32);
        EXPECT_EQ(U16(bytes, 10), c.hotX);
        EXPECT_EQ(U16(bytes, 12), c.hotY);
        // The directory entry gives the image length without the 22 bytes of header and entry, so
        // 304.
        EXPECT_EQ(U32(bytes, 14), bytes.size() - 22);
        EXPECT_EQ(U32(bytes, 18), 22u);
        EXPECT_EQ(U32(bytes, 22), 40u);
        EXPECT_EQ(U32(bytes, 26), 32u);
        EXPECT_EQ(U32(bytes, 30), 64u); // the XOR and AND masks one above the other
        EXPECT_EQ(U16(bytes, 36), 1);   // bits per pixel
        EXPECT_EQ(U32(bytes, 62), 0x000000u);   // colour 0 black
        EXPECT_EQ(U32(bytes, 66), 0xFFFFFFu);   // colour 1 white

        const auto rows = CursorPixels(bytes);
        EXPECT_NE(rows[c.hotY][c.hotX], '.') << "the hot spot lies on the shape";
        int white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                EXPECT_NE(rows[y][x], '!') << x << "," << y;
                if (rows[y][x] != 'w')
                    continue;
                ++white;
                // White is always enclosed by the black outline.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    // White on the picture's edge has no room for an outline; stopping here also
                    // keeps the next line from indexing outside the rows.
                    ASSERT_TRUE(nx >= 0 && nx < 32 && ny >= 0 && ny < 32);
                    EXPECT_NE(rows[ny][nx], '.') << "white at " << x << "," << y << " touches the outside";
                }
            }
        // An empty or all-black shape would pass the outline check, so a minimum of white is
        // required.
        EXPECT_GT(white, 40);
    }
}

TEST(ContentMedia, IconHoldsFourSizesWithAlphaAndMasks)
{
    const auto bytes = ReadWhole(ResourceFolder() / "vellumora.ico");
    ASSERT_GE(bytes.size(), 6u + 4 * 16);
    EXPECT_EQ(U16(bytes, 2), 1); // icon
    ASSERT_EQ(U16(bytes, 4), 4);
    const int sizes[] = {16, 32, 48, 256};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(bytes[entry], sizes[i] % 256); // 0 stands for 256
        EXPECT_EQ(bytes[entry + 1], sizes[i] % 256);
        EXPECT_EQ(U16(bytes, entry + 6), 32);
        const std::uint32_t length = U32(bytes, entry + 8), offset = U32(bytes, entry + 12);
        // Keeps the pixel reads below inside the file.
        ASSERT_LE(offset + length, bytes.size());
        EXPECT_EQ(U32(bytes, offset), 40u);
        EXPECT_EQ(U32(bytes, offset + 4), static_cast<std::uint32_t>(sizes[i]));
        // The stated height is doubled because it covers the colour rows and the mask rows
        // together.
        EXPECT_EQ(U32(bytes, offset + 8), static_cast<std::uint32_t>(2 * sizes[i]));
        EXPECT_EQ(U16(bytes, offset + 14), 32);
        // Mask rows hold one bit a pixel, padded to 4 bytes: 48 pixels need 8 bytes, not 6.
        const std::uint32_t maskRow = (sizes[i] + 31) / 32 * 4;
        // For 48 pixels: 40 + 9216 + 8 * 48 = 9640 bytes.
        EXPECT_EQ(length, 40 + 4u * sizes[i] * sizes[i] + maskRow * sizes[i]);
        // Opaque in the middle, see-through in the rounded corner.
        const auto alpha = [&](int x, int y) { return bytes[offset + 40 + 4 * ((sizes[i] - 1 - y) * sizes[i] + x) + 3]; };
        // The lambda flips y because rows are stored bottom-up, and reads the fourth byte of the
        // pixel, its alpha.
        EXPECT_EQ(alpha(sizes[i] / 2, sizes[i] / 2), 255);
        EXPECT_EQ(alpha(0, 0), 0);
    }
}

TEST(ContentMedia, SoundsAreShortEightBitClipsOfTheirExactLengths)
{
    const std::map<std::string, std::uint32_t> lengths = {{"clear.wav", 9279}, {"flip.wav", 3410},
                                                          {"peel.wav", 2891},  {"remove.wav", 2810},
                                                          {"stick.wav", 935},  {"select.wav", 980}};
    for (const auto &[name, samples] : lengths) {
        SCOPED_TRACE(name);
        const auto bytes = ReadWhole(ResourceFolder() / name);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes.
        EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(U32(bytes, 16), 16u);
        EXPECT_EQ(U16(bytes, 20), 1);       // PCM
        EXPECT_EQ(U16(bytes, 22), 1);       // mono
        EXPECT_EQ(U32(bytes, 24), 22050u);
        EXPECT_EQ(U32(bytes, 28), 22050u);  // bytes a second
        EXPECT_EQ(U16(bytes, 32), 1);
        EXPECT_EQ(U16(bytes, 34), 8);
        EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
        ASSERT_EQ(U32(bytes, 40), samples);
        // clear.wav has 9279 samples, so the file is 44 + 9279 + 1 = 9324 bytes while its data
        // chunk still states 9279.
        EXPECT_EQ(bytes.size(), 44u + samples + samples % 2); // a pad byte keeps chunks even
        // Audible, and starting and ending on silence so that no click is heard.
        int loudest = 0;
        // Eight-bit PCM is unsigned with silence at 128, so loudness is the distance from 128.
        for (std::uint32_t i = 0; i < samples; ++i)
            loudest = std::max(loudest, std::abs(bytes[44 + i] - 128));
        EXPECT_GT(loudest, 90);
        EXPECT_LE(std::abs(bytes[44] - 128), 4);
        EXPECT_LE(std::abs(bytes[44 + samples - 1] - 128), 4);
    }
}

namespace {

// Walk adds to these facts without resetting them, so one object passed through several tracks
// describes them together. A firstNote of -1 means no note has been seen yet.
struct TuneFacts {
    long firstNote = -1;
    long lastRelease = 0;
    int hanging = 0;
    std::set<int> channels;
    bool tempoAtStart = false;
};

// Walks a track the reader has already accepted, pairing every note with its release.
void Walk(const MIDI_TRACK &track, TuneFacts &facts)
{
    const BYTE *p = track.data.get(), *end = p + track.length;
    long now = 0;
    BYTE status = 0;
    std::map<int, int> sounding;
    while (p < end) {
        DWORD delta = 0;
        // A fatal assertion leaves only Walk; the calling test carries on with the facts gathered
        // so far.
        ASSERT_TRUE(ReadVarLen(p, end, delta));
        // Deltas count from the previous event, so their sum is the absolute tick within this
        // track.
        now += delta;
        BYTE b = *p++;
        if (b == 0xFF) {
            const BYTE type = *p++;
            if (type == 0x2F)
                break;
            DWORD length = 0;
            ASSERT_TRUE(ReadVarLen(p, end, length));
            // Only a tempo event at tick 0 counts; one after any delay leaves the flag false.
            if (type == 0x51 && now == 0 && length == 3)
                facts.tempoAtStart = true;
            p += length;
            continue;
        }
        // Running status: a byte below 0x80 is already the first data byte of an event that reuses
        // the last status, so the pointer steps back to read it as the key.
        if (b >= 0x80)
            status = b;
        else
            --p;
        const BYTE key = *p++;
        // Program change (0xC) and channel pressure (0xD) carry one data byte. Reading a second
        // would swallow the start of the next delta.
        const BYTE velocity = (status >> 4) == 0xC || (status >> 4) == 0xD ? 0 : *p++;
        const int channel = status & 0x0F;
        // Keys stay below 128, so each channel and key pair gets its own number: channel 9, key 36
        // gives 1188.
        const int id = channel * 128 + key;
        // A note-on with velocity 0 is a release by MIDI convention and falls through to the
        // branch below.
        if ((status >> 4) == 0x9 && velocity > 0) {
            ++sounding[id];
            facts.channels.insert(channel);
            // Time restarts at 0 for each track, so a later track may still hold an earlier note.
            if (facts.firstNote < 0 || now < facts.firstNote)
                facts.firstNote = now;
        } else if ((status >> 4) == 0x8 || (status >> 4) == 0x9) {
            --sounding[id];
            facts.lastRelease = std::max(facts.lastRelease, now);
        }
    }
    // The tally is local to one call, so a note must be released in its own track. A surplus
    // release leaves a negative count and is reported as hanging too.
    for (const auto &[id, count] : sounding)
        facts.hanging += count != 0;
}

} // namespace

TEST(ContentMedia, TuneIsACheerfulMinuteThatLoopsOnABarLine)
{
    const std::string path = (AlbumFolder() / "Vellumo6.mid").string();
    MIDI_SONG song{};
    ASSERT_EQ(LoadMidiFile(path.c_str(), song), nullptr);
    EXPECT_EQ(song.format, 1);
    ASSERT_GE(song.trackCount, 4);
    // The bar length and the duration below both divide by values derived from this.
    ASSERT_GT(song.division, 0);

    // Track 0 gets its own facts so that a tempo event in another track cannot satisfy the check;
    // it is walked again below for the totals.
    TuneFacts first, facts;
    Walk(song.tracks[0], first);
    EXPECT_TRUE(first.tempoAtStart) << "the first track sets the tempo at once";
    long tempo = 0;
    // Stopping at i + 5 keeps d[5] inside the track. The three bytes are microseconds a quarter
    // note, high byte first: 07 A1 20 is 500000, or 120 beats a minute.
    for (int i = 0; i + 5 < song.tracks[0].length; ++i) {
        const BYTE *d = song.tracks[0].data.get() + i;
        if (d[0] == 0xFF && d[1] == 0x51 && d[2] == 0x03) {
            tempo = d[3] << 16 | d[4] << 8 | d[5];
            break;
        }
    }
    // Division is ticks a quarter note, and a bar is taken as four of them: 480 gives 1920.
    const long bar = 4L * song.division;
    const long end = song.tracks[0].totalTicks;
    for (int t = 0; t < song.trackCount; ++t) {
        SCOPED_TRACE(t);
        const MIDI_TRACK &track = song.tracks[t];
        ASSERT_GE(track.length, 3);
        const BYTE *tail = track.data.get() + track.length - 3;
        EXPECT_TRUE(tail[0] == 0xFF && tail[1] == 0x2F && tail[2] == 0x00) << "ends with its end-of-track event";
        EXPECT_EQ(track.totalTicks, end) << "every track ends on the same tick";
        Walk(track, facts);
    }
    EXPECT_EQ(end % bar, 0) << "the loop point is a bar line";
    EXPECT_EQ(facts.firstNote, 0) << "no silence before the first note";
    EXPECT_EQ(facts.hanging, 0) << "every note is released";
    EXPECT_LE(facts.lastRelease, end);
    // The last release must fall within the final quarter note, or the loop would pause audibly.
    EXPECT_GT(facts.lastRelease, end - song.division) << "the tune ends right after its last notes";
    // Channels are stored from 0, so 9 here is the one musicians call 10.
    EXPECT_TRUE(facts.channels.count(9)) << "light percussion on channel 10";
    EXPECT_GE(facts.channels.size(), 4u) << "melody, harmony, bass and drums";
    // Ticks over division give quarter notes, and the tempo turns them into time: 57600 ticks at
    // 480 are 120 beats, which at 500000 microseconds last 60 seconds.
    const double seconds = static_cast<double>(end) / song.division * tempo / 1e6;
    EXPECT_GT(seconds, 45.0);
    EXPECT_LT(seconds, 90.0);
    FreeTracks(song);
}
