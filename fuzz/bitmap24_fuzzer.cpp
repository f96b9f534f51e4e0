// CBitmap24::Read on any bytes, then every pixel path a loaded picture offers: the
// corner pixels, and keyed, unkeyed and mirrored copies that reach past both pictures.
#include "imaging/bitmap24.h"
#include "imaging/bitmap_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CMemoryFile file(std::string(reinterpret_cast<const char *>(data), size));
    CBitmap24 picture;
    if (!picture.Read(file))
        return 0;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width <= 0 || height <= 0 || picture.GetPixels() == nullptr)
        std::abort(); // a picture that Read accepted must be drawable
    COLORREF colour;
    for (int x : {-1, 0, width - 1, width})
        for (int y : {-1, 0, height - 1, height}) {
            picture.GetPixel(x, y, colour);
            picture.GetMirroredPixel(x, y, colour);
        }
    CBitmap24 page(40, 30);
    for (COLORREF key : {kNoKeyColour, COLORREF(0x00FF00FF)}) {
        picture.CopyTo(&page, -3, 5, width, height, 0, 0, key);
        picture.CopyTo(&page, 20, -7, width + 5, height + 5, -2, -2, key);
        picture.CopyMirroredTo(&page, 30, 25, width, height, 0, 0, key);
        page.CopyTo(&picture, -1, -1, 40, 30, 0, 0, key);
    }
    return 0;
}
