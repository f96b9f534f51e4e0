// Small icon, cursor and bitmap files made by the tests, laid out as the content
// generator lays out the real ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_resources {

// What a monochrome pixel shows: the screen (transparent), black, white, or the
// screen inverted.
enum class Mono { Transparent, Black, White, Invert };

using Bytes = std::vector<std::uint8_t>;

// A .cur file with one monochrome picture of `size` x `size` pixels.
Bytes MonochromeCursorFile(int size, int hotX, int hotY, const std::function<Mono(int x, int y)> &pixel);

// An .ico file with one 32-bit picture per size, each filled with `colour` (0xRRGGBB)
// plus the size in the blue channel so that a test can tell the pictures apart.
Bytes IconFile(const std::vector<int> &sizes, std::uint32_t colour);

// A 24-bit bitmap file, bottom-up; pixel(x, y) gives 0xRRGGBB with y counted from the top.
Bytes BitmapFile(int width, int height, const std::function<std::uint32_t(int x, int y)> &pixel);

} // namespace test_resources
