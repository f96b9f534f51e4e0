// A picture of any uncompressed bit count held in a GDI DIB section and drawn to a
// device context with BitBlt: the screen frame, the buttons and the palette.
#pragma once

#include "win32.h"

#include <vector>

class CFile;

class CDIBSection {
public:
    CDIBSection();
    virtual ~CDIBSection();
    CDIBSection(const CDIBSection &) = delete;
    CDIBSection &operator=(const CDIBSection &) = delete;

    // Reads a bitmap file into a new section made with the window's device context.
    // On failure the section is left empty.
    virtual bool ReadSection(CFile &file, HWND window);
    // Draws the source area (the whole picture for null) with its top-left corner at
    // (x, y) of the device context.
    virtual bool Draw(HDC dc, int x, int y, const RECT *source = nullptr) const;
    virtual void Free();

    // Checks the header and works out the image size in bytes.
    bool ComputeMetrics();

    int GetWidth() const;
    int GetHeight() const; // rows, whichever way they run
    DWORD GetImageSize() const { return m_imageSize; }
    HBITMAP GetSection() const { return m_hSection; }
    const BITMAPINFO *GetInfo() const;

private:
    HBITMAP m_hSection = nullptr;
    void *m_pBits = nullptr;   // the section's memory
    std::vector<BYTE> m_header; // header and colour table as read from the file
    DWORD m_imageSize = 0;
};
