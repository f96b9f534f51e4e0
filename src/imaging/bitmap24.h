// A 24-bit picture in plain memory with direct access to its pixels: blue, green, red,
// rows bottom-up, each row padded to a multiple of 4 bytes. Scenes, sprites, the
// off-screen page and the print image are all CBitmap24s.
#pragma once

#include "win32.h"

#include <memory>

class CFile;

// Colour values are red + 256 x green + 65536 x blue; this key copies every pixel.
constexpr COLORREF kNoKeyColour = 0xFFFFFFFF;

class CBitmap24 {
public:
    // The system always starts a picture at 32 x 32 and then loads it.
    CBitmap24(int width = 32, int height = 32);
    virtual ~CBitmap24();
    CBitmap24(const CBitmap24 &) = delete;
    CBitmap24 &operator=(const CBitmap24 &) = delete;

    virtual int GetHeight() const;
    virtual int GetWidth() const;
    virtual RECT GetRect() const; // {0, 0, width, height}

    // Makes a new picture of undefined content.
    bool Create(int width, int height);
    // Draws into pixels owned elsewhere (a DIB section), described by a copy of the
    // 44-byte header block (the header and one spare colour entry).
    bool Attach(const BITMAPINFO *header, BYTE *pixels);
    // Reads an uncompressed 24-bit bottom-up bitmap file. Anything else, or a file too
    // short for what its header claims, is refused and the picture stays as it was.
    bool Read(CFile &file);
    // Read from a data file named relative to the home folder.
    bool Load(const char *name);

    // y counts from the top of the picture; null outside it.
    BYTE *PixelAddress(int x, int y) const;
    BYTE *MirroredPixelAddress(int x, int y) const;
    bool GetPixel(int x, int y, COLORREF &colour) const;
    bool GetMirroredPixel(int x, int y, COLORREF &colour) const;

    // Copies the w x h area at (sx, sy) to (dx, dy) of the destination, leaving out
    // pixels of the key colour (all are copied for kNoKeyColour). Areas reaching outside
    // either picture are cut to fit.
    void CopyTo(CBitmap24 *destination, int dx, int dy, int w, int h, int sx, int sy,
                COLORREF key) const;
    // The same with the source mirrored left to right: destination column dx + i comes
    // from column width - 1 - (sx + i). Always keyed.
    void CopyMirroredTo(CBitmap24 *destination, int dx, int dy, int w, int h, int sx, int sy,
                        COLORREF key) const;

    const BITMAPINFO *GetInfo() const { return m_pInfo.get(); }
    BYTE *GetPixels() const { return m_pPixels; }
    DWORD GetImageSize() const { return m_imageSize; }
    int GetStride() const { return Stride(GetWidth()); }
    static int Stride(int width) { return (3 * width + 3) & ~3; }

private:
    bool ClipCopy(const CBitmap24 *destination, int &dx, int &dy, int &w, int &h, int &sx,
                  int &sy) const;
    void Free();

    std::unique_ptr<BITMAPINFO> m_pInfo;
    BYTE *m_pPixels = nullptr;
    std::unique_ptr<BYTE[]> m_ownedPixels; // holds m_pPixels when the picture owns them
    DWORD m_imageSize = 0;
};
