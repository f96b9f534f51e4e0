// The off-screen picture of the whole page. Changes are first recorded as dirty
// rectangles; a flush composes each afresh in the buffer (Render, supplied by the page
// view) and copies it to the page window, so the screen never flickers and only what
// changed is redrawn. The same buffer, framed, is what gets printed.
#pragma once

#include "imaging/bitmap24.h"

#include <list>
#include <memory>

class COffScreenBufferView {
public:
    // useDIBSection: the buffer shares its memory with a GDI DIB section, so that a
    // rectangle reaches the window in one BitBlt (the page view passes 1); otherwise
    // it is plain memory copied with StretchDIBits.
    explicit COffScreenBufferView(int useDIBSection);
    virtual ~COffScreenBufferView();
    COffScreenBufferView(const COffScreenBufferView &) = delete;
    COffScreenBufferView &operator=(const COffScreenBufferView &) = delete;

    // Composes one rectangle of the page into the buffer; null for the whole page.
    virtual void Render(const RECT *rect) = 0;
    virtual RECT GetRect() const;      // {0, 0, width, height} of the buffer
    virtual RECT GetPrintRect() const; // the printed image: {0, 0, width + 4, height + 4}

    // A new buffer of the background's size (the old one is dropped either way).
    bool CreateOffScreen(HWND window, const CBitmap24 *background);
    // Merges with the newest rectangle when the two overlap, else adds it in front.
    void AddDirtyRect(const RECT &rect);
    // Renders every dirty rectangle, newest first, then copies each to the window.
    void Flush(HWND window);
    void CopyToWindow(HWND window, const RECT &rect);
    // Renders the whole page, then DrawToPrinter.
    void PrintPage(HDC dc, int x, int y, int width, int height);
    // Frames the buffer in black with rounded corners and stretches it onto the
    // destination (x, y, width, height).
    void DrawToPrinter(HDC dc, int x, int y, int width, int height);

    CBitmap24 *GetBuffer() const { return m_pBuffer.get(); }
    const std::list<RECT> &GetDirtyRects() const { return m_dirtyRects; }

private:
    void DeleteSection();

    std::unique_ptr<CBitmap24> m_pBuffer;
    int m_useDIBSection;
    HBITMAP m_hSection = nullptr;
    std::list<RECT> m_dirtyRects; // newest first
};
