/*
 * Answers with an empty rectangle and ignores drawing and hits, while index, position and flip
 * stay readable for saving.
 */
#include "page/kept_sticker.h"

CKeptSticker::CKeptSticker(int stickerIndex, int x, int y, int flip) : CSprite(stickerIndex, x, y)
{
    SetFlip(flip);
}

RECT CKeptSticker::GetRect() const
{
    return RECT{GetX(), GetY(), GetX(), GetY()};
}

void CKeptSticker::Draw(CBitmap24 *, const RECT *) const {}

bool CKeptSticker::HitTest(int, int) const
{
    return false;
}
