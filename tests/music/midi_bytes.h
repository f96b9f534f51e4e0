// Standard MIDI Files built byte by byte in the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

std::string Bytes(std::initializer_list<int> bytes);
// A variable-length quantity in its shortest form.
std::string VarLen(std::uint32_t value);
std::string BigEndian32(std::uint32_t value);
std::string HeaderChunk(int format, int trackCount, int division);
std::string TrackChunk(const std::string &events);
// A header announcing as many tracks as given, then one chunk per track.
std::string Song(int format, int division, const std::vector<std::string> &tracks);

// Events, each with its delta-time in front.
std::string NoteOn(std::uint32_t delta, int key);
std::string NoteOff(std::uint32_t delta, int key);
std::string Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
std::string EndOfTrack(std::uint32_t delta);
