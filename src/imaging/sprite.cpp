/*
 * Places a bitmap on the page, draws the part inside a clip and answers hits pixel by pixel. The
 * rectangle is worked out from position and bitmap size at each call, so drawing, hit testing and
 * notifications agree. Draw and HitTest both ask LooksFlipped, so a click is judged against the
 * same orientation that is shown. SetPosition, ChangeDepth and Invalidate report to the target,
 * while SetDepth, the flip setters and DeSerialize change state silently.
 */
#include "imaging/sprite.h"

#include "diag/log.h"
#include "imaging/mirrored_pictures.h"
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"

#include <algorithm>

CSprite::CSprite(int stickerIndex, int x, int y) : m_x(x), m_y(y), m_stickerIndex(stickerIndex) {}

CSprite::~CSprite() = default;

RECT CSprite::GetRect() const
{
    return RECT{m_x, m_y, m_x + GetWidth(), m_y + GetHeight()};
}

int CSprite::GetX() const
{
    return m_x;
}

int CSprite::GetY() const
{
    return m_y;
}

int CSprite::GetDepth() const
{
    return m_depth;
}

void CSprite::SetDepth(int depth)
{
    m_depth = depth;
}

bool CSprite::LooksFlipped() const
{
    return m_flip != 0 && !HasMirroredPicture(m_stickerIndex);
}

void CSprite::Notify(unsigned flags, const RECT *first, const RECT *second)
{
    if (m_pNotifyTarget != nullptr)
        m_pNotifyTarget->SpriteChanged(this, flags, first, second);
}

bool CSprite::VisibleRect(const RECT *clip, RECT &visible) const
{
    visible = GetRect();
    if (clip == nullptr)
        return true;
    // A 32 x 32 sprite at (10, 10) covers {10, 10, 42, 42}; the clip {0, 0, 20, 100} leaves {10,
    // 10, 20, 42}.
    visible = RECT{std::max(visible.left, clip->left), std::max(visible.top, clip->top),
                   std::min(visible.right, clip->right), std::min(visible.bottom, clip->bottom)};
    // Right and bottom are exclusive, so rectangles that merely touch share nothing.
    return visible.left < visible.right && visible.top < visible.bottom;
}

void CSprite::Draw(CBitmap24 *destination, const RECT *clip) const
{
    RECT r;
    if (!VisibleRect(clip, r))
        return;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // The last offsets skip what the clip cut away: a sprite at x 10 clipped from 15 starts at
    // picture column 5.
    if (LooksFlipped())
        CopyMirroredTo(destination, r.left, r.top, w, h, r.left - m_x, r.top - m_y, m_keyColour);
    else
        CopyTo(destination, r.left, r.top, w, h, r.left - m_x, r.top - m_y, m_keyColour);
}

bool CSprite::Load(CFile &file)
{
    if (!Read(file)) {
        LogMessage("Failed to load Sprite; CFile");
        return false;
    }
    // Reached after a successful read, so a failed load keeps the former key colour.
    ResetKeyColour();
    return true;
}

bool CSprite::Load(const char *name)
{
    if (!CBitmap24::Load(name)) {
        LogMessage("Failed to load Sprite; LPSTR");
        return false;
    }
    ResetKeyColour();
    return true;
}

void CSprite::ResetKeyColour()
{
    m_keyColour = kSpriteKeyColour;
}

void CSprite::SetPosition(int x, int y)
{
    const RECT before = GetRect();
    m_x = x;
    m_y = y;
    const RECT after = GetRect();
    Notify(kSpriteMoved, &before, &after);
}

void CSprite::ChangeDepth(int depth)
{
    // A decoration at 3 may go to 7 but not to 10; a sticker at 12 may go to 5, and then cannot
    // come back this way.
    if (depth == m_depth || (m_depth < kStickerDepth && depth >= kStickerDepth))
        return;
    const RECT rect = GetRect();
    // Stored before the report, so that the target already sees the new depth.
    m_depth = depth;
    Notify(kSpriteDepthChanged, &rect);
}

bool CSprite::HitTest(int x, int y) const
{
    if (x < m_x || x >= m_x + GetWidth() || y < m_y || y >= m_y + GetHeight())
        return false;
    COLORREF colour = 0;
    const bool read = LooksFlipped() ? GetMirroredPixel(x - m_x, y - m_y, colour)
                                     : GetPixel(x - m_x, y - m_y, colour);
    // A failed read counts as a miss, whatever colour holds.
    return read && colour != m_keyColour;
}

void CSprite::SetNotifyTarget(CSpriteNotifyTarget *target)
{
    m_pNotifyTarget = target;
}

void CSprite::Invalidate(const RECT &rect)
{
    Notify(kSpriteRedraw, &rect);
}

int CSprite::GetIndex() const
{
    return m_stickerIndex;
}

void CSprite::ToggleFlip()
{
    // Any non-zero value read from a page file means flipped, so the toggle goes by
    // zero or not: an exclusive or would leave a 2 flipped for ever.
    m_flip = m_flip != 0 ? 0 : 1;
}

void CSprite::SetFlip(int flip)
{
    m_flip = flip;
}

int CSprite::GetFlip() const
{
    return m_flip;
}

void CSprite::Serialize(CBinaryOutStream &out)
{
    // DeSerialize reads in this same order. The picture and key colour are not in the record.
    out.WriteInt(m_stickerIndex);
    out.WriteInt(m_x);
    out.WriteInt(m_y);
    out.WriteInt(m_depth);
    out.WriteInt(m_flip);
}

void CSprite::DeSerialize(CBinaryInStream &in)
{
    // All five are read before any is kept, so a record cut short changes nothing.
    const int stickerIndex = in.ReadInt();
    const int x = in.ReadInt();
    const int y = in.ReadInt();
    const int depth = in.ReadInt();
    const int flip = in.ReadInt();
    m_stickerIndex = stickerIndex;
    m_x = x;
    m_y = y;
    m_depth = depth;
    m_flip = flip;
}
