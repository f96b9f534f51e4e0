/*
 * Keeps a page-sized picture in memory, has changed areas rendered into it and copies them to a
 * window or a printer. CreateOffScreen comes first and shapes the buffer like the background,
 * either inside a DIB section or in the picture's own memory. AddDirtyRect collects areas, and
 * Flush renders and then shows them. Printing renders the whole page and adds a rounded border.
 * Without a buffer, nothing is drawn.
 */
#include "imaging/off_screen_buffer_view.h"

#include "diag/log.h"

#include <algorithm>
#include <cstring>

namespace {

// The comparisons are strict, so areas that merely share an edge do not overlap: {0, 0, 10, 10}
// and {10, 0, 20, 10} give 10 < 10.
bool Overlap(const RECT &a, const RECT &b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

RECT Union(const RECT &a, const RECT &b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Pixels painted from each edge, row by row from the top and the bottom of a picture.
constexpr int kBufferCorner[] = {7, 4, 3, 2, 1, 1, 1};
constexpr int kPrintCorner[] = {6, 4, 3, 2, 1, 1};

// Entry i is the number of pixels painted inwards from both sides in row i, counted from the top
// and from the bottom. A first entry of 7 in a picture 640 wide paints columns 0 to 6 and 633 to
// 639. The value fills all three colour bytes, so 0 is black and 255 white.
template <std::size_t N> void RoundCorners(CBitmap24 &picture, const int (&table)[N], BYTE value)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    auto paint = [&](int x, int y) {
        if (BYTE *pixel = picture.PixelAddress(x, y))
            pixel[0] = pixel[1] = pixel[2] = value;
    };
    for (int i = 0; i < static_cast<int>(N); ++i) {
        for (int j = 0; j < table[i]; ++j) {
            paint(j, i);
            paint(j, height - 1 - i);
            paint(width - 1 - j, i);
            paint(width - 1 - j, height - 1 - i);
        }
    }
}

} // namespace

COffScreenBufferView::COffScreenBufferView(int useDIBSection) : m_useDIBSection(useDIBSection) {}

COffScreenBufferView::~COffScreenBufferView()
{
    // The buffer may point into the section's memory, so it goes before the section does.
    m_pBuffer.reset();
    DeleteSection();
}

RECT COffScreenBufferView::GetRect() const
{
    return m_pBuffer ? m_pBuffer->GetRect() : RECT{0, 0, 0, 0};
}

RECT COffScreenBufferView::GetPrintRect() const
{
    const RECT rect = GetRect();
    // Leaves room for the border of 2 pixels on each side that DrawToPrinter adds; a 640 x 480
    // page gives {0, 0, 644, 484}.
    return RECT{0, 0, rect.right + 4, rect.bottom + 4};
}

void COffScreenBufferView::DeleteSection()
{
    if (m_hSection != nullptr)
        DeleteObject(m_hSection);
    m_hSection = nullptr;
}

bool COffScreenBufferView::CreateOffScreen(HWND window, const CBitmap24 *background)
{
    // The old buffer is dropped before its section can be deleted, and a failure further down
    // leaves neither of them.
    m_pBuffer.reset();
    auto buffer = std::make_unique<CBitmap24>();
    bool made = false;
    if (background != nullptr && background->GetInfo() != nullptr) {
        if (m_useDIBSection) {
            DeleteSection();
            HDC dc = GetDC(window);
            void *bits = nullptr;
            m_hSection = CreateDIBSection(dc, background->GetInfo(), DIB_RGB_COLORS, &bits,
                                          nullptr, 0);
            // The window's device context goes back on every path.
            if (dc != nullptr)
                ReleaseDC(window, dc);
            made = m_hSection != nullptr && bits != nullptr &&
                   buffer->Attach(background->GetInfo(), static_cast<BYTE *>(bits));
        } else {
            made = buffer->Create(background->GetWidth(), background->GetHeight());
        }
    }
    if (!made) {
        LogMessage("Failed to create off screen dib");
        DeleteSection();
        return false;
    }
    m_pBuffer = std::move(buffer);
    return true;
}

void COffScreenBufferView::AddDirtyRect(const RECT &rect)
{
    // Only the front entry is compared: {0, 0, 10, 10} and {5, 5, 20, 20} merge into {0, 0, 20,
    // 20}. Entries further back may still overlap and are then drawn more than once.
    if (!m_dirtyRects.empty() && Overlap(m_dirtyRects.front(), rect))
        m_dirtyRects.front() = Union(m_dirtyRects.front(), rect);
    else
        m_dirtyRects.push_front(rect);
}

void COffScreenBufferView::Flush(HWND window)
{
    if (m_pBuffer) {
        // Every area is rendered before the first is copied, so overlapping areas reach the window
        // finished.
        for (const RECT &rect : m_dirtyRects)
            Render(&rect);
        for (const RECT &rect : m_dirtyRects)
            CopyToWindow(window, rect);
    }
    m_dirtyRects.clear();
}

void COffScreenBufferView::CopyToWindow(HWND window, const RECT &rect)
{
    if (!m_pBuffer)
        return;
    const int width = m_pBuffer->GetWidth();
    const int height = m_pBuffer->GetHeight();
    const RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                 std::min<LONG>(rect.right, width), std::min<LONG>(rect.bottom, height)};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return;
    if (m_useDIBSection && m_hSection != nullptr) {
        // Through a memory context y counts from the top even for bottom-up rows, so r serves as
        // source and destination alike.
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, m_hSection);
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top,
               SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    } else {
        // The buffer's rows are bottom-up, so the source y counts from its bottom.
        StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left,
                      height - r.bottom, r.right - r.left, r.bottom - r.top,
                      m_pBuffer->GetPixels(), m_pBuffer->GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    }
    ReleaseDC(window, dc);
}

void COffScreenBufferView::PrintPage(HDC dc, int x, int y, int width, int height)
{
    if (!m_pBuffer)
        return;
    const RECT page = GetRect();
    // Renders the whole page, so the print does not depend on what Flush has already drawn.
    Render(&page);
    DrawToPrinter(dc, x, y, width, height);
}

void COffScreenBufferView::DrawToPrinter(HDC dc, int x, int y, int width, int height)
{
    if (!m_pBuffer)
        return;
    const int w = m_pBuffer->GetWidth();
    const int h = m_pBuffer->GetHeight();
    LogMessage("rcDIB.left %i top %i right %i bottom %i", 0, 0, w, h);
    LogMessage("rcDraw->left %i top %i right %i bottom %i", x, y, width, height);
    LogMessage("COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw");

    CBitmap24 image(w + 4, h + 4);
    if (image.GetPixels() == nullptr)
        return;
    // Black here becomes the border that stays visible around the page.
    std::memset(image.GetPixels(), 0, image.GetImageSize());
    // This paints into the page buffer itself, so the black corners stay there until those areas
    // are rendered again.
    RoundCorners(*m_pBuffer, kBufferCorner, 0);
    RoundCorners(image, kPrintCorner, 255);
    // The copy must follow both corner steps. Page pixel (0, 0), black by now, lands on (2, 2) and
    // covers the white that the third print row put in columns 0 to 2.
    m_pBuffer->CopyTo(&image, 2, 2, w, h, 0, 0, kNoKeyColour);
    StretchDIBits(dc, x, y, width, height, 0, 0, w + 4, h + 4, image.GetPixels(), image.GetInfo(),
                  DIB_RGB_COLORS, SRCCOPY);
}
