// The Standard MIDI File reader: the song records it fills and the checks that make
// playing the raw track bytes safe.
#pragma once

#include "win32.h"

#include <memory>

// One track chunk, kept as the bytes stored in the file. The reader fills length, data
// and totalTicks; the other fields belong to the player and start at zero.
struct MIDI_TRACK {
    LONG length;
    std::unique_ptr<BYTE[]> data;
    const BYTE *cursor;
    BYTE runningStatus;
    BOOL deltaPending;
    BOOL ended;
    // Ticks left of the pending wait; double, so that a long rest stepped by a period
    // at a time keeps its fraction exactly enough to end in the right period.
    double remaining;
    LONG totalTicks;
};

// The song part of the sequencer: the header fields and the track table.
struct MIDI_SONG {
    SHORT format;
    SHORT trackCount;
    SHORT division;
    LONG tempo;
    std::unique_ptr<MIDI_TRACK[]> tracks;
};

// Reads the file at path into song. Returns null on success, else a message that stays
// valid until the next call on this thread; a failed load leaves no tracks in song.
const char *LoadMidiFile(const char *path, MIDI_SONG &song);

// Walks one track's events once, refusing anything playback could not read within the
// track, and sets its total ticks. Returns null or a message naming track index.
const char *CheckTrack(MIDI_TRACK &track, int index);

// Reads a variable-length quantity from [cursor, end), advancing cursor. Fails when the
// range ends first or when the value would exceed 0x3FFFFFFF.
bool ReadVarLen(const BYTE *&cursor, const BYTE *end, DWORD &value);

// Releases every track buffer and the track table.
void FreeTracks(MIDI_SONG &song);
