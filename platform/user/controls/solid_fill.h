// A rectangle filled with one colour through the block copies (the drawing calls have
// stock brushes only): a one-pixel DIB stretched over it.
#pragma once

#include "win32.h"

namespace platform::controls {

inline void FillSolid(HDC dc, const RECT &rect, COLORREF colour)
{
    const DWORD pixel = static_cast<DWORD>(GetBValue(colour)) | static_cast<DWORD>(GetGValue(colour)) << 8 |
                        static_cast<DWORD>(GetRValue(colour)) << 16;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, 1, 1, &pixel,
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace platform::controls
