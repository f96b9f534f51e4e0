// Access to the files the content generator made for this build: the album folder
// (data6 and the tune) and the resource files the executable embeds.
#pragma once

#include "imaging/bitmap24.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace content {

constexpr COLORREF kKey = 0x00FF00FF;

std::filesystem::path AlbumFolder();
std::filesystem::path ResourceFolder();

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path &path);

// Little-endian numbers inside a file's bytes; 0 past the end.
std::uint32_t U32(const std::vector<std::uint8_t> &bytes, std::size_t offset);
std::uint16_t U16(const std::vector<std::uint8_t> &bytes, std::size_t offset);

// A picture read by the album's own reader, named as the catalogue names it
// ("\data6\s0101.dat") or, for a resource, by its file name; null if it does not load.
std::unique_ptr<CBitmap24> LoadDataPicture(const std::string &relativeName);
std::unique_ptr<CBitmap24> LoadResourcePicture(const std::string &fileName);

COLORREF Pixel(const CBitmap24 &picture, int x, int y);

// A colour that is not the key but lies within 64 of it in every channel: the pink
// fringe that would show round a sprite.
bool NearKey(COLORREF colour);

} // namespace content
