/*
 * Owns the page's sprites in one list, front to back by rising depth, with decorations ahead of
 * the stickers. Stickers are renumbered from kStickerDepth + 1 after each insertion, so their
 * depths follow their order. Sprites in the list report changes to the notifier, which sorts them
 * again or passes the changed rectangles to the view.
 */
#include "page/sprite_list.h"

#include "diag/log.h"
#include "imaging/off_screen_buffer_view.h"
#include "page/kept_sticker.h"

#include <algorithm>

void CSpriteListNotifier::MarkDirty(const RECT *rect)
{
    if (m_pView != nullptr && rect != nullptr)
        m_pView->AddDirtyRect(*rect);
}

void CSpriteListNotifier::SpriteChanged(CSprite *sprite, unsigned flags, const RECT *first,
                                        const RECT *second)
{
    // A depth change is handled first and alone: when it is flagged together with a move, the
    // second rectangle is not marked.
    if (flags & kSpriteDepthChanged) {
        m_pList->Reorder(sprite);
        MarkDirty(first);
    } else if (flags & kSpriteMoved) {
        MarkDirty(first);
        MarkDirty(second);
    } else if (flags & (kSpriteCellChanged | kSpriteRedraw)) {
        MarkDirty(first);
    }
}

CSpriteList::CSpriteList() : m_notifier(this) {}

CSpriteList::~CSpriteList()
{
    DeleteAll();
}

bool CSpriteList::Insert(CSprite *sprite)
{
    if (sprite == nullptr)
        return false;
    // Keeps a sprite from standing in the list twice when it is inserted again, as Reorder relies
    // on for nothing more than its own lookup.
    Remove(sprite);
    sprite->SetNotifyTarget(&m_notifier);
    m_sprites.push_front(sprite);
    // Stable, so a sprite comes in front of any of equal depth.
    std::stable_sort(m_sprites.begin(), m_sprites.end(),
                     [](const CSprite *a, const CSprite *b) { return a->GetDepth() < b->GetDepth(); });
    RenumberStickers();
    return true;
}

void CSpriteList::RenumberStickers()
{
    int depth = kStickerDepth + 1;
    for (CSprite *each : m_sprites) {
        if (each->GetDepth() >= kStickerDepth)
            each->SetDepth(depth++);
    }
}

void CSpriteList::InsertInFront(const std::vector<CSprite *> &backToFront)
{
    // The list is sorted, so this is the border between decorations and stickers. The input is
    // inserted reversed: back-to-front {a, b} becomes b, a at the front of the stickers.
    const auto firstSticker = std::find_if(m_sprites.begin(), m_sprites.end(),
                                           [](const CSprite *s) { return s->GetDepth() >= kStickerDepth; });
    const auto at = m_sprites.insert(firstSticker, backToFront.rbegin(), backToFront.rend());
    // The depth must reach kStickerDepth before RenumberStickers runs, since it passes over
    // anything lower.
    for (auto each = at; each != at + static_cast<std::ptrdiff_t>(backToFront.size()); ++each) {
        (*each)->SetDepth(kStickerDepth);
        (*each)->SetNotifyTarget(&m_notifier);
    }
    RenumberStickers();
}

CSprite *CSpriteList::Remove(CSprite *sprite)
{
    const auto found = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    if (found == m_sprites.end())
        return nullptr;
    // The sprite is only detached, not deleted: the caller owns it from here.
    m_sprites.erase(found);
    sprite->SetNotifyTarget(nullptr);
    return sprite;
}

void CSpriteList::Reorder(CSprite *sprite)
{
    if (Remove(sprite) == nullptr) {
        LogMessage("CSpriteList::Reorder(): Unable to find sprite");
        return;
    }
    Insert(sprite);
}

void CSpriteList::DeleteAll()
{
    while (!m_sprites.empty()) {
        CSprite *sprite = m_sprites.front();
        m_sprites.pop_front();
        delete sprite;
    }
    m_cursor = -1;
}

CSprite *CSpriteList::HitTest(int x, int y) const
{
    // Goes from front to back, so where sprites overlap the frontmost one hit is returned.
    for (CSprite *sprite : m_sprites) {
        if (sprite->HitTest(x, y))
            return sprite;
    }
    return nullptr;
}

CSprite *CSpriteList::FirstFromBack()
{
    // The position is kept in the list itself, so only one walk can run at a time. An empty list
    // gives -1 and null.
    m_cursor = static_cast<std::ptrdiff_t>(m_sprites.size()) - 1;
    return m_cursor >= 0 ? m_sprites[static_cast<std::size_t>(m_cursor)] : nullptr;
}

CSprite *CSpriteList::NextFromBack()
{
    // With three sprites the walk visits 2, 1, 0 and then ends. The position may equal the size:
    // if sprite 2 was removed during its turn, stepping down to 1 still finds the next one.
    if (m_cursor <= 0 || m_cursor > static_cast<std::ptrdiff_t>(m_sprites.size())) {
        m_cursor = -1;
        return nullptr;
    }
    --m_cursor;
    return m_sprites[static_cast<std::size_t>(m_cursor)];
}

CSprite *CSpriteList::Front() const
{
    return m_sprites.empty() ? nullptr : m_sprites.front();
}

int CSpriteList::GetCount() const
{
    // Decorations are counted, but stickers kept without a picture are not.
    return static_cast<int>(std::count_if(m_sprites.begin(), m_sprites.end(), [](const CSprite *s) {
        return dynamic_cast<const CKeptSticker *>(s) == nullptr;
    }));
}
