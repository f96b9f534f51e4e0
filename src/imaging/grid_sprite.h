// A sprite showing one cell of its picture, which is cut into rows x columns equal
// cells. The page corners are grid sprites cut from one picture. Never drawn mirrored.
#pragma once

#include "imaging/sprite.h"

class CGridSprite : public CSprite {
public:
    explicit CGridSprite(int stickerIndex = 0, int x = 0, int y = 0);

    RECT GetRect() const override; // {x, y, x + cell width, y + cell height}
    void Draw(CBitmap24 *destination, const RECT *clip) const override;
    bool HitTest(int x, int y) const override;

    // Cut the picture as it is now; the first row (column) is shown afterwards.
    virtual bool SetRows(int rows);
    virtual bool SetColumns(int columns);
    // Report kSpriteCellChanged when the cell shown really changes.
    virtual bool SetRow(int row);
    virtual bool SetColumn(int column);
    virtual int GetRows() const { return m_rows; }
    virtual int GetColumns() const { return m_columns; }
    virtual int GetRow() const { return m_row; }
    virtual int GetColumn() const { return m_column; }
    virtual int GetCellHeight() const { return m_cellHeight; }
    virtual int GetCellWidth() const { return m_cellWidth; }

private:
    int m_rows = 1;
    int m_columns = 1;
    int m_row = 0;
    int m_column = 0;
    int m_cellHeight;
    int m_cellWidth;
};
