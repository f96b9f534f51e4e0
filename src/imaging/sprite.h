// A picture standing on the page: a sticker or a corner decoration. It has a position,
// a depth (its place from front to back), a transparent key colour, a flip state and a
// sticker index; it draws itself into the off-screen page with its key colour left out
// and answers whether a page point falls on one of its opaque pixels. Every change that
// matters to the screen or to the order goes to its notify target.
#pragma once

#include "imaging/bitmap24.h"
#include "imaging/sprite_notify_target.h"
#include "storage/serializable.h"

// Depths below this are decorations, always in front and never saved; a new sticker
// starts here and is renumbered from one above it.
constexpr int kStickerDepth = 10;
// Magenta: pixels of this colour are transparent.
constexpr COLORREF kSpriteKeyColour = 0x00FF00FF;

class CSprite : public CBitmap24, public CSerializable {
public:
    // A 32 x 32 placeholder picture at (x, y), depth 10, not flipped, with no target.
    explicit CSprite(int stickerIndex, int x = 0, int y = 0);
    ~CSprite() override;

    RECT GetRect() const override; // {x, y, x + width, y + height}
    virtual int GetX() const;
    virtual int GetY() const;
    virtual int GetDepth() const;
    // Sets the depth without reporting it (the sprite list renumbers with this).
    virtual void SetDepth(int depth);
    // Draws into the destination, inside clip when one is given (it must lie inside
    // the destination), mirrored when the sprite looks flipped.
    virtual void Draw(CBitmap24 *destination, const RECT *clip) const;
    virtual bool Load(CFile &file);
    virtual bool Load(const char *name);
    virtual void ResetKeyColour();
    // Reports kSpriteMoved with the old and the new rectangle, even when nothing moved.
    virtual void SetPosition(int x, int y);
    // Reports kSpriteDepthChanged when the depth really changes. A decoration stays one:
    // it never takes a sticker's depth, so it can never be saved as a sticker.
    virtual void ChangeDepth(int depth);
    virtual bool HitTest(int x, int y) const;
    virtual void SetNotifyTarget(CSpriteNotifyTarget *target);
    // Reports kSpriteRedraw with the rectangle.
    virtual void Invalidate(const RECT &rect);
    virtual int GetIndex() const;
    virtual void ToggleFlip();
    virtual void SetFlip(int flip);
    virtual int GetFlip() const;

    // Sticker index, x, y, depth and flip, as five integers.
    void Serialize(CBinaryOutStream &out) override;
    void DeSerialize(CBinaryInStream &in) override;

    CSpriteNotifyTarget *GetNotifyTarget() const { return m_pNotifyTarget; }
    COLORREF GetKeyColour() const { return m_keyColour; }

protected:
    // Flipped and without a mirrored picture of its own: read the picture mirrored.
    bool LooksFlipped() const;
    // The part of GetRect inside clip (all of it without one); false when nothing is.
    bool VisibleRect(const RECT *clip, RECT &visible) const;
    void Notify(unsigned flags, const RECT *first, const RECT *second = nullptr);

private:
    int m_x;
    int m_y;
    int m_depth = kStickerDepth;
    COLORREF m_keyColour = kSpriteKeyColour;
    CSpriteNotifyTarget *m_pNotifyTarget = nullptr;
    int m_stickerIndex;
    int m_flip = 0;
};
