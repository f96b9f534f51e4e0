/*
 * Shows one cell of a larger picture at the sprite's position. Drawing and hit testing shift a
 * place on the page by the chosen row and column to find the matching picture pixel. Cutting the
 * picture resets the choice to the first cell, so rows and columns are set before a cell is
 * selected.
 */
#include "imaging/grid_sprite.h"

#include "diag/log.h"

CGridSprite::CGridSprite(int stickerIndex, int x, int y)
    : CSprite(stickerIndex, x, y), m_cellHeight(GetHeight()), m_cellWidth(GetWidth())
{
}

RECT CGridSprite::GetRect() const
{
    return RECT{GetX(), GetY(), GetX() + m_cellWidth, GetY() + m_cellHeight};
}

void CGridSprite::Draw(CBitmap24 *destination, const RECT *clip) const
{
    RECT r;
    if (!VisibleRect(clip, r))
        return;
    // The same place inside the cell shown.
    const int sx = r.left + m_column * m_cellWidth - GetX();
    const int sy = r.top + m_row * m_cellHeight - GetY();
    if (sx < 0 || sx >= GetWidth() || sy < 0 || sy >= GetHeight())
        return;
    CopyTo(destination, r.left, r.top, r.right - r.left, r.bottom - r.top, sx, sy, GetKeyColour());
}

bool CGridSprite::HitTest(int x, int y) const
{
    if (x < GetX() || x >= GetX() + m_cellWidth || y < GetY() || y >= GetY() + m_cellHeight)
        return false;
    // A pixel of the key colour is a miss, so clicks pass through the transparent parts of the
    // cell.
    COLORREF colour = 0;
    return GetPixel(m_column * m_cellWidth + x - GetX(), m_row * m_cellHeight + y - GetY(), colour) &&
           colour != GetKeyColour();
}

bool CGridSprite::SetRows(int rows)
{
    if (rows <= 0) {
        LogMessage("Invalid number of rows");
        return false;
    }
    // The division rounds down: 100 lines in 3 rows give cells of 33, and the last line belongs to
    // no cell.
    const int cellHeight = GetHeight() / rows;
    if (cellHeight == 0) {
        LogMessage("Can't make them that small");
        return false;
    }
    m_rows = rows;
    m_row = 0;
    m_cellHeight = cellHeight;
    return true;
}

bool CGridSprite::SetColumns(int columns)
{
    if (columns <= 0)
        return false;
    const int cellWidth = GetWidth() / columns;
    if (cellWidth == 0) {
        LogMessage("Can't make them that small");
        return false;
    }
    m_columns = columns;
    m_column = 0;
    m_cellWidth = cellWidth;
    return true;
}

bool CGridSprite::SetRow(int row)
{
    if (row < 0 || row >= m_rows) {
        LogMessage("Invalid row");
        return false;
    }
    // False also means that nothing changed, not just that the row was refused.
    if (row == m_row)
        return false;
    m_row = row;
    // The rectangle does not depend on the row, so it covers both the old cell and the new one.
    const RECT rect = GetRect();
    Notify(kSpriteCellChanged, &rect);
    return true;
}

bool CGridSprite::SetColumn(int column)
{
    if (column < 0 || column >= m_columns) {
        LogMessage("Invalid column");
        return false;
    }
    if (column == m_column)
        return false;
    m_column = column;
    const RECT rect = GetRect();
    Notify(kSpriteCellChanged, &rect);
    return true;
}
