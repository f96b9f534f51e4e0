/*
 * Loads a Standard MIDI File into memory and checks its events before they are played.
 * LoadMidiFile opens the file, and ReadSong takes the header and then, track by track, the chunk
 * header and its raw bytes. CheckTrack walks those bytes with ReadVarLen until the end-of-track
 * event, which must lie inside the buffer; the player relies on this and reads without bounds.
 * Null means success, and a failure inside the track loop frees the whole table before its message
 * is returned.
 */
#include "music/midi_file.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The two texts a load can return that carry numbers; fixed texts are literals.
thread_local char t_trackMessage[96];
// Separate from t_trackMessage because this text is formatted from that one, and snprintf must not
// read the buffer it writes.
thread_local char t_fileMessage[160];

DWORD BigEndian32(const BYTE *bytes)
{
    return static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
           static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
}

// A first byte of 0x80 or more gives a negative result, which ReadSong uses to refuse a division
// or a track count; 01 E0 gives 480.
SHORT BigEndian16(const BYTE *bytes)
{
    return static_cast<SHORT>(static_cast<WORD>(bytes[0] << 8 | bytes[1]));
}

bool ReadExactly(HANDLE file, void *buffer, DWORD count)
{
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with fewer bytes, so the count has to be compared
    // too.
    return ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

// Steps 2 to 10 of a load, on an open file.
const char *ReadSong(HANDLE file, MIDI_SONG &song)
{
    BYTE header[14];
    if (!ReadExactly(file, header, sizeof header))
        return "Error encountered when reading the MIDI file header.";
    if (std::memcmp(header, "RIFF", 4) == 0) {
        // The RMID wrapper is 20 bytes: 14 already read, 6 more, then the MIDI header.
        BYTE rest[6];
        if (!ReadExactly(file, rest, sizeof rest) || !ReadExactly(file, header, sizeof header))
            return "Error encountered when reading the MIDI file header.";
    }
    // The 14 bytes are a 4-byte name, a 4-byte length and three 2-byte fields, so a length other
    // than 6 would put the first track elsewhere.
    if (std::memcmp(header, "MThd", 4) != 0 || BigEndian32(header + 4) != 6)
        return "Error encountered when reading the MIDI header chunk.";

    song.format = BigEndian16(header + 8);
    song.trackCount = BigEndian16(header + 10);
    song.division = BigEndian16(header + 12);
    // The top bit of the division marks SMPTE timing, and it is the sign bit here.
    if (song.division < 0)
        return "The SMPTE time codes used in this file are not supported by this program.";
    // Microseconds per quarter note: the standard's default, 120 beats a minute.
    song.tempo = 500000;
    if (song.format < 0 || song.format > 2 || (song.format == 0 && song.trackCount != 1))
        return "Error due to inconsistent information in MIDI header chunk.";
    if (song.format == 2)
        return "The format of this MIDI file is not supported by this program.";

    if (song.trackCount < 0)
        return "Error encountered when allocating memory for this file.";
    // The trailing parentheses zero every record, and the null data pointer matters below.
    song.tracks.reset(new (std::nothrow) MIDI_TRACK[song.trackCount]());
    if (!song.tracks)
        return "Error encountered when allocating memory for this file.";

    for (int index = 0; index < song.trackCount; ++index) {
        MIDI_TRACK &track = song.tracks[index];
        BYTE chunk[8];
        if (!ReadExactly(file, chunk, sizeof chunk) || std::memcmp(chunk, "MTrk", 4) != 0) {
            FreeTracks(song);
            return "Error encountered when reading track chunk.";
        }
        track.length = static_cast<LONG>(BigEndian32(chunk + 4));
        // A stored length above 0x7FFFFFFF has turned negative: nothing is allocated, data stays
        // null and the next test refuses the track. A length of 0 gets this far but fails in
        // CheckTrack, which finds no delta-time.
        if (track.length >= 0)
            track.data.reset(new (std::nothrow) BYTE[track.length]);
        if (!track.data) {
            FreeTracks(song);
            return "Error encountered when allocating memory for this file.";
        }
        if (!ReadExactly(file, track.data.get(), static_cast<DWORD>(track.length))) {
            FreeTracks(song);
            return "Error encountered when reading track chunk.";
        }
        if (const char *problem = CheckTrack(track, index)) {
            std::snprintf(t_fileMessage, sizeof t_fileMessage, "Error encountered in file: %s", problem);
            FreeTracks(song);
            return t_fileMessage;
        }
    }
    return nullptr;
}

} // namespace

bool ReadVarLen(const BYTE *&cursor, const BYTE *end, DWORD &value)
{
    value = 0;
    BYTE byte = 0;
    do {
        // Testing before the shift caps the result: 0x7FFFFF shifted by 7 with 0x7F added is
        // 0x3FFFFFFF.
        if (cursor == end || value > 0x7FFFFF)
            return false;
        byte = *cursor++;
        // Seven bits a byte, high part first: 0x81 0x48 gives 1, then 1 * 128 + 72 = 200.
        value = value << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    return true;
}

// Each turn of the loop takes one delta-time and one event, as the player does. Bytes after the
// end-of-track event are ignored, and totalTicks is written just when that event is reached.
const char *CheckTrack(MIDI_TRACK &track, int index)
{
    const BYTE *const start = track.data.get();
    const BYTE *const end = start + track.length;
    const BYTE *cursor = start;
    // The offset counts the bytes read so far, the refused one included.
    const auto problem = [&](const char *format) {
        std::snprintf(t_trackMessage, sizeof t_trackMessage, format, index,
                      static_cast<int>(cursor - start));
        return t_trackMessage;
    };
    // Compares with the bytes left, so that no pointer past the buffer is ever formed from a huge
    // length.
    const auto fits = [&](DWORD length) { return length <= static_cast<std::size_t>(end - cursor); };

    // Wider than the LONG it ends in, so that a sum too large can be seen before it is stored.
    long long totalTicks = 0;
    BYTE runningStatus = 0;
    for (;;) {
        DWORD delta = 0;
        if (!ReadVarLen(cursor, end, delta))
            return problem("Track %i Offset %i: Delta-time problem.");
        totalTicks += delta;
        if (totalTicks > 0x7FFFFFFF)
            return problem("Track %i Offset %i: Total ticks can't fit in integer.");
        if (cursor == end)
            return problem("Track %i Offset %i: First byte problem.");
        const BYTE first = *cursor++;

        if (first == 0xFF) {
            if (cursor == end)
                return problem("Track %i Offset %i: Second byte problem on meta-event.");
            const BYTE type = *cursor++;
            if (type == 0x2F) {
                track.totalTicks = static_cast<LONG>(totalTicks);
                return nullptr;
            }
            // This merely picks the wording of a message; the event is stepped over in the same
            // way.
            const bool standardType = type <= 0x06 || type == 0x7F;
            DWORD length = 0;
            if (!ReadVarLen(cursor, end, length))
                return problem(standardType ? "Track %i Offset %i: Variable-length problem on meta-event."
                                            : "Track %i Offset %i: Length problem on meta-event.");
            if (!fits(length))
                return problem(standardType ? "Track %i Offset %i: Variable-length data on meta-event."
                                            : "Track %i Offset %i: Data problem on meta-event.");
            cursor += length;
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            DWORD length = 0;
            if (!ReadVarLen(cursor, end, length))
                return problem("Track %i Offset %i: Variable-length problem on SysEx message.");
            if (!fits(length))
                return problem("Track %i Offset %i Variable-Length data on SysEx message.");
            cursor += length;
            continue;
        }
        // 0xF0, 0xF7 and 0xFF were handled above, so this refuses the other system messages.
        if (first >= 0xF0)
            return problem("Track %i Offset %i: Incorrect first byte.");

        // A first byte below 0x80 is already the first data byte, under the status of an earlier
        // message: after 90 3C 40, an event 3E 40 is another 90 message.
        if (first >= 0x80) {
            runningStatus = first;
            if (cursor == end)
                return problem("Track %i Offset %i: Message first data byte problem.");
            if (*cursor++ >= 0x80)
                return problem("Track %i Offset %i: Message first data byte problem.");
        }
        const BYTE kind = runningStatus & 0xF0;
        // Program change (0xC0) and channel pressure (0xD0) have one data byte; taking a second
        // would swallow the next delta-time.
        if (kind != 0xC0 && kind != 0xD0) {
            if (cursor == end)
                return problem("Track %i Offset %i: Message second data byte problem.");
            if (*cursor++ >= 0x80)
                return problem("Track %i Offset %i: Message second data byte problem.");
        }
    }
}

void FreeTracks(MIDI_SONG &song)
{
    // The table's elements own their data buffers.
    song.tracks.reset();
    // Loops over the tracks run to this count, so it must not outlive the table.
    song.trackCount = 0;
}

const char *LoadMidiFile(const char *path, MIDI_SONG &song)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "File cannot be loaded for reading.";
    // ReadSong returns from many places; opening and closing out here releases the handle after
    // each of them.
    const char *message = ReadSong(file, song);
    CloseHandle(file);
    return message;
}
