#include "shell/title_screen.h"

#include "shell/app_objects.h"

#include "storage/catalogue.h"

namespace {
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTitleX = 282;
constexpr int kTitleY = 150;
// The backdrop is the tile's top-left corner repeated on this grid.
constexpr int kTileGrid = 8;
} // namespace

CTitleScreen g_titleScreen;

void CTitleScreen::LoadPictures(HWND window)
{
    m_title.SetDescription(&g_titlePictureDesc);
    m_title.LoadPicture(window);
    m_backdrop.SetDescription(&g_backdropPictureDesc);
    m_backdrop.LoadPicture(window);
}

void CTitleScreen::Paint(HDC dc)
{
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP screen = CreateCompatibleBitmap(dc, kScreenWidth, kScreenHeight);
    if (memory == nullptr || screen == nullptr) {
        if (screen != nullptr)
            DeleteObject(screen);
        if (memory != nullptr)
            DeleteDC(memory);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, screen);

    // The tile is drawn at every grid point, row by row, each drawing covering the
    // earlier ones, so every grid cell ends up showing the tile's top-left cell. Drawing
    // just that cell gives the same picture with a fraction of the copying.
    const RECT cell{0, 0, kTileGrid, kTileGrid};
    if (m_backdrop.GetSection() != nullptr) {
        for (int y = 0; y < kScreenHeight; y += kTileGrid) {
            for (int x = 0; x < kScreenWidth; x += kTileGrid)
                m_backdrop.Draw(memory, x, y, &cell);
        }
    }
    m_title.DrawFrame(memory, 0, kTitleX, kTitleY);

    BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(screen);
    DeleteDC(memory);
}

void CTitleScreen::CreateButtons(HWND window)
{
    m_start.LoadAll([](int) -> const PictureDesc & { return StartButtonPictureDesc(); }, window);
    m_start.CreateAll(window, g_startButtonRows);
    InvalidateRect(window, nullptr, FALSE);
}

void CTitleScreen::DestroyButtons()
{
    ButtonRow &start = g_startButtonRows[0];
    if (start.hWnd != nullptr) {
        DestroyWindow(start.hWnd);
        start.hWnd = nullptr;
    }
}

void CTitleScreen::DrawItem(const DRAWITEMSTRUCT *item, int id)
{
    const Look look = (item->itemState & ODS_SELECTED) != 0 ? Look::Pressed : Look::Normal;
    m_start.DrawPicture(item->hDC, look, id - kStartId);
}

int CTitleScreen::DrawPaletteItem(const DRAWITEMSTRUCT *, int, Look)
{
    return 0;
}

void CTitleScreen::ClearSelection()
{
}
