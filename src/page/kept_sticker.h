// A sticker read from a page file whose picture could not be loaded. It keeps its
// record and its place in the stacking order, so that the page file is written back
// whole, but it is not drawn, cannot be hit and takes no room on the page.
#pragma once

#include "imaging/sprite.h"

class CKeptSticker : public CSprite {
public:
    CKeptSticker(int stickerIndex, int x, int y, int flip);

    RECT GetRect() const override; // empty, at (x, y)
    void Draw(CBitmap24 *destination, const RECT *clip) const override;
    bool HitTest(int x, int y) const override;
};
