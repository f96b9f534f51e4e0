// Every sprite standing on the page, stickers and corner decorations, kept from the
// nearest (front) to the farthest (back) in ascending depth, and owned by the list.
// Its notifier turns the sprites' change reports into re-ordering and dirty rectangles.
#pragma once

#include "imaging/sprite.h"

#include <deque>
#include <vector>

class COffScreenBufferView;
class CSpriteList;

class CSpriteListNotifier : public CSpriteNotifyTarget {
public:
    explicit CSpriteListNotifier(CSpriteList *list) : m_pList(list) {}

    // Acts on the first flag set, in the order 1, 2, 4, 8.
    void SpriteChanged(CSprite *sprite, unsigned flags, const RECT *first,
                       const RECT *second) override;

    // The page view that receives dirty rectangles; none until start-up connects it.
    void SetView(COffScreenBufferView *view) { m_pView = view; }
    COffScreenBufferView *GetView() const { return m_pView; }

private:
    void MarkDirty(const RECT *rect);

    CSpriteList *m_pList;
    COffScreenBufferView *m_pView = nullptr;
};

class CSpriteList {
public:
    CSpriteList();
    ~CSpriteList(); // deletes every sprite still held
    CSpriteList(const CSpriteList &) = delete;
    CSpriteList &operator=(const CSpriteList &) = delete;

    // Adds the sprite, sorts by depth and renumbers the stickers 11, 12, ... from the
    // front. A sprite already held is moved rather than held twice; null is refused.
    bool Insert(CSprite *sprite);
    // Adds stickers not yet held, given back to front, in front of the stickers held
    // and behind the decorations, the last one frontmost, and renumbers once: the order
    // of inserting them one by one, in time linear in the list.
    void InsertInFront(const std::vector<CSprite *> &backToFront);
    // Takes the sprite out without deleting it; null when it was not held.
    CSprite *Remove(CSprite *sprite);
    // Takes the sprite out and inserts it again; logs when it was not held.
    void Reorder(CSprite *sprite);
    void DeleteAll();
    // The frontmost sprite with an opaque pixel at the page point, or null.
    CSprite *HitTest(int x, int y) const;
    // The one back-to-front iteration: the backmost sprite, then each one nearer, then
    // null. The list is not changed while iterating.
    CSprite *FirstFromBack();
    CSprite *NextFromBack();
    CSprite *Front() const;
    // The sprites on show: kept stickers whose picture is missing are not counted.
    int GetCount() const;

    CSpriteListNotifier &GetNotifier() { return m_notifier; }

private:
    void RenumberStickers();

    std::deque<CSprite *> m_sprites; // front first
    std::ptrdiff_t m_cursor = -1;     // position of the back-to-front iteration
    CSpriteListNotifier m_notifier;
};
