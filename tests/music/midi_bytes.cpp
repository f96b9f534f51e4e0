/*
 * Builds Standard MIDI Files as byte strings, from single bytes up to a whole song. The event
 * builders put a delta-time in front of their bytes, callers join events into the text of a track,
 * and Song wraps each text in a chunk whose length is taken from it. Values are not checked, so
 * malformed files can be built as well.
 */
#include "midi_bytes.h"

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// Works from the lowest seven bits upwards, and all bytes but the last carry the top bit: 200
// leaves 0x48, then 1, giving 0x81 0x48. Zero still gives one byte, 0x00.
std::string VarLen(std::uint32_t value)
{
    std::string groups(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return groups;
}

std::string BigEndian32(std::uint32_t value)
{
    return Bytes({static_cast<int>(value >> 24), static_cast<int>(value >> 16 & 0xFF),
                  static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)});
}

std::string HeaderChunk(int format, int trackCount, int division)
{
    return "MThd" + BigEndian32(6) +
           Bytes({format >> 8 & 0xFF, format & 0xFF, trackCount >> 8 & 0xFF, trackCount & 0xFF,
                  division >> 8 & 0xFF, division & 0xFF});
}

std::string TrackChunk(const std::string &events)
{
    return "MTrk" + BigEndian32(static_cast<std::uint32_t>(events.size())) + events;
}

std::string Song(int format, int division, const std::vector<std::string> &tracks)
{
    std::string file = HeaderChunk(format, static_cast<int>(tracks.size()), division);
    for (const std::string &track : tracks)
        file += TrackChunk(track);
    return file;
}

std::string NoteOn(std::uint32_t delta, int key)
{
    return VarLen(delta) + Bytes({0x90, key, 0x64});
}

std::string NoteOff(std::uint32_t delta, int key)
{
    return VarLen(delta) + Bytes({0x80, key, 0x00});
}

// The tempo must stay below 2^24 to fit its three bytes: 500000 becomes 0x07 0xA1 0x20.
std::string Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter)
{
    return VarLen(delta) + Bytes({0xFF, 0x51, 0x03, static_cast<int>(microsecondsPerQuarter >> 16),
                                  static_cast<int>(microsecondsPerQuarter >> 8 & 0xFF),
                                  static_cast<int>(microsecondsPerQuarter & 0xFF)});
}

std::string EndOfTrack(std::uint32_t delta)
{
    return VarLen(delta) + Bytes({0xFF, 0x2F, 0x00});
}
