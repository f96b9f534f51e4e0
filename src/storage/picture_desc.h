// The description of a picture cut into frames: its data file and the rectangles of
// its frames. The catalogue holds them; framed pictures point at them.
#pragma once

#include <cstdint>

// One frame within a picture, in pixels.
struct PictureFrame {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

struct PictureDesc {
    std::int32_t frameCount;
    const PictureFrame *frames; // frameCount entries
    const char *fileName;       // relative name, "\data6\m0003.dat"
};
