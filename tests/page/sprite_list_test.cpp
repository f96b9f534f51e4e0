// The sprite list: depth order and renumbering, re-ordering through the notifier, hit
// tests from the front, the back-to-front iteration, ownership, and dirty rectangles.
#include "imaging/bitmap_files.h"
#include "imaging/grid_sprite.h"
#include "imaging/off_screen_buffer_view.h"
#include "page/sprite_list.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr COLORREF kRed = RGB(255, 0, 0);

// Collects dirty rectangles through its base class and draws nothing, so a test can read exactly
// what the notifier reported.
class CDirtyView : public COffScreenBufferView {
public:
    CDirtyView() : COffScreenBufferView(0) {}
    void Render(const RECT *) override {}
};

// A sprite at depth `depth` whose 4 x 4 picture is red; `index` names it in the tests.
CSprite *NewSprite(int index, int depth, int x = 0, int y = 0)
{
    // The caller gets a bare pointer; the list it is inserted into becomes the owner and deletes
    // it.
    auto *sprite = new CSprite(index, x, y);
    CMemoryFile file(Bitmap24File(TestPicture(4, 4, kRed)));
    EXPECT_TRUE(sprite->Load(file));
    // A new sprite is left at its initial depth when kStickerDepth is asked for, which makes
    // Insert treat it as a sticker.
    if (depth != kStickerDepth)
        sprite->SetDepth(depth);
    return sprite;
}

// The sticker indices and depths from front to back.
std::vector<std::pair<int, int>> Order(CSpriteList &list)
{
    // Walks from the back and puts each sprite at the beginning, which turns the result front to
    // back. It uses the list's own iteration position, so it must not be called in the middle of
    // another walk over the same list.
    std::vector<std::pair<int, int>> order;
    for (CSprite *s = list.FirstFromBack(); s != nullptr; s = list.NextFromBack())
        order.insert(order.begin(), {s->GetIndex(), s->GetDepth()});
    return order;
}

using Order_t = std::vector<std::pair<int, int>>;

TEST(SpriteList, ANewStickerGoesInFrontOfTheStickersAndBehindTheDecorations)
{
    CSpriteList list;
    list.Insert(NewSprite(100, kStickerDepth));
    EXPECT_EQ(Order(list), (Order_t{{100, 11}}));

    CSpriteList page;
    // Sprites given depths 1 to 4 keep them as decorations, while stickers are numbered from 11 on
    // however many decorations there are.
    for (int d = 1; d <= 4; ++d)
        page.Insert(NewSprite(d, d));
    for (int k = 15; k >= 11; --k) // each new one in front: 11 ends frontmost
        page.Insert(NewSprite(k, kStickerDepth));
    EXPECT_EQ(Order(page), (Order_t{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {11, 11}, {12, 12}, {13, 13},
                                    {14, 14}, {15, 15}}));
    CSprite *added = NewSprite(99, kStickerDepth);
    EXPECT_TRUE(page.Insert(added));
    EXPECT_EQ(added->GetNotifyTarget(), &page.GetNotifier());
    // Sticker 99 takes depth 11 and each older sticker moves back by one, so index 15 ends at
    // depth 16. The decorations do not move.
    EXPECT_EQ(Order(page), (Order_t{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {99, 11}, {11, 12}, {12, 13},
                                    {13, 14}, {14, 15}, {15, 16}}));
    EXPECT_EQ(page.GetCount(), 10);

    // Were the sprite added a second time instead of moved, the count would be 11 and the list
    // would delete it twice.
    EXPECT_TRUE(page.Insert(added)) << "inserting a sprite it holds moves it";
    EXPECT_EQ(page.GetCount(), 10);
    EXPECT_FALSE(page.Insert(nullptr));
}

TEST(SpriteList, AStickerGivenDepthTenComesToTheFrontOfTheStickers)
{
    CSpriteList list;
    CDirtyView view;
    list.GetNotifier().SetView(&view);
    list.Insert(NewSprite(1, 1));
    CSprite *middle = NewSprite(20, kStickerDepth, 30, 40);
    list.Insert(NewSprite(30, kStickerDepth));
    list.Insert(middle);
    list.Insert(NewSprite(10, kStickerDepth));
    // The sticker inserted last is frontmost, so the order 30, 20, 10 gives depths 13, 12, 11.
    ASSERT_EQ(Order(list), (Order_t{{1, 1}, {10, 11}, {20, 12}, {30, 13}}));

    // The list is not called here: the sprite tells its notify target, which has the list reorder
    // it. Sticker 20 takes 11, sticker 10 drops to 12, and 30 stays at 13.
    middle->ChangeDepth(kStickerDepth);
    EXPECT_EQ(Order(list), (Order_t{{1, 1}, {20, 11}, {10, 12}, {30, 13}}));
    // The view was attached before the inserts, so a single rectangle also shows that Insert marks
    // nothing. It is the 4 x 4 picture at (30, 40), with right and bottom exclusive.
    ASSERT_EQ(view.GetDirtyRects().size(), 1u);
    const RECT dirty = view.GetDirtyRects().front();
    EXPECT_TRUE(dirty.left == 30 && dirty.top == 40 && dirty.right == 34 && dirty.bottom == 44);
}

TEST(SpriteList, RemoveAndReorderOfAStrangerChangeNothing)
{
    TempFolder folder;
    CSpriteList list;
    list.Insert(NewSprite(1, kStickerDepth));
    // This sprite may live on the stack because it never enters the list, which would delete it.
    CSprite stranger(2);
    ClearLog();
    EXPECT_EQ(list.Remove(&stranger), nullptr);
    list.Reorder(&stranger);
    // Remove of an unknown sprite just returns null; the one message comes from Reorder.
    EXPECT_EQ(LoggedMessages(), Lines{"CSpriteList::Reorder(): Unable to find sprite"});
    EXPECT_EQ(Order(list), (Order_t{{1, 11}}));
    EXPECT_EQ(stranger.GetNotifyTarget(), nullptr);

    CSprite *held = list.Front();
    // Remove hands ownership back to the caller and clears the notify target, hence the delete
    // below.
    EXPECT_EQ(list.Remove(held), held);
    EXPECT_EQ(held->GetNotifyTarget(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    delete held;
}

TEST(SpriteList, HitTestAsksFromTheFrontThroughKeyAndMirroredPixels)
{
    TempFolder folder;
    CSpriteList list;
    // A corner decoration opaque only in its left column, over a sticker.
    auto *corner = new CGridSprite(0, 0, 0);
    TestPicture cornerPicture(4, 4, kMagenta);
    for (int y = 0; y < 4; ++y)
        cornerPicture.At(0, y) = kRed;
    CMemoryFile cornerFile(Bitmap24File(cornerPicture));
    ASSERT_TRUE(corner->Load(cornerFile));
    corner->SetRows(1);
    corner->SetColumns(1);
    // Setting the depth before the insert makes this a decoration, which stays in front of the
    // stickers inserted after it.
    corner->ChangeDepth(1);
    list.Insert(corner);
    // A flipped sticker with no mirrored picture, opaque only in its left column: it
    // shows, and is hit, in its right column.
    auto *sticker = new CSprite(0, 0, 0);
    CMemoryFile stickerFile(Bitmap24File(cornerPicture));
    ASSERT_TRUE(sticker->Load(stickerFile));
    sticker->SetFlip(1);
    list.Insert(sticker);
    list.Insert(NewSprite(7, kStickerDepth, 10, 10));

    EXPECT_EQ(list.HitTest(0, 1), corner) << "the decoration is asked first";
    // In a flipped 4-pixel picture, column x shows source column 3 - x. Column 3 is key in the
    // corner but maps to the sticker's red column 0; column 1 maps to column 2, which is key as
    // well.
    EXPECT_EQ(list.HitTest(3, 1), sticker) << "through the corner's key pixel";
    EXPECT_EQ(list.HitTest(1, 1), nullptr) << "key in both";
    EXPECT_EQ(list.HitTest(11, 11)->GetIndex(), 7);
    EXPECT_EQ(list.HitTest(20, 20), nullptr);
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(SpriteList, IteratesFromTheBackAndOwnsItsSprites)
{
    // It has to be static: a member function of a local class cannot use the automatic variables
    // of the function around it.
    static int deleted = 0;
    struct CCounted : CSprite {
        explicit CCounted(int index) : CSprite(index) {}
        ~CCounted() override { ++deleted; }
    };
    CSpriteList list;
    EXPECT_EQ(list.FirstFromBack(), nullptr);
    EXPECT_EQ(list.Front(), nullptr);
    auto *only = new CCounted(1);
    list.Insert(only);
    EXPECT_EQ(list.FirstFromBack(), only);
    EXPECT_EQ(list.NextFromBack(), nullptr);
    // Stepping past the end keeps returning null, so a caller may ask again.
    EXPECT_EQ(list.NextFromBack(), nullptr);

    list.Insert(new CCounted(2));
    auto *corner = new CCounted(3);
    // Depth 2 is set before the insert, so this sprite counts as a decoration and ends in front of
    // both stickers.
    corner->ChangeDepth(2);
    list.Insert(corner);
    EXPECT_EQ(list.Front(), corner);
    EXPECT_EQ(list.FirstFromBack(), only);
    EXPECT_EQ(list.NextFromBack()->GetIndex(), 2);
    EXPECT_EQ(list.NextFromBack(), corner);
    EXPECT_EQ(list.NextFromBack(), nullptr);

    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(deleted, 3);
    {
        CSpriteList dropped;
        dropped.Insert(new CCounted(4));
    }
    EXPECT_EQ(deleted, 4) << "the list deletes what it still holds";
}

TEST(SpriteList, TheNotifierMarksTheReportedRectanglesDirty)
{
    CSpriteList list;
    CSprite *sprite = NewSprite(1, kStickerDepth, 100, 100);
    list.Insert(sprite);
    sprite->SetPosition(110, 100); // no view yet: nothing marked, nothing fails
    CDirtyView view;
    list.GetNotifier().SetView(&view);
    EXPECT_EQ(list.GetNotifier().GetView(), &view);

    // The earlier move took effect without a view, so the old place is (110, 100). The old and new
    // 4 x 4 areas are too far apart to merge, and the newest rectangle comes first.
    sprite->SetPosition(200, 100); // far from where it was: two rectangles
    auto dirty = view.GetDirtyRects();
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty.front().left, 200);
    EXPECT_EQ(dirty.back().left, 110);

    sprite->Invalidate(RECT{0, 0, 1, 1});
    const RECT cell{50, 50, 51, 51}, unknown{60, 60, 61, 61};
    list.GetNotifier().SpriteChanged(sprite, kSpriteCellChanged, &cell, nullptr);
    // Invalidate and the cell change add one rectangle each, making four; this call adds none.
    list.GetNotifier().SpriteChanged(sprite, 16, &unknown, nullptr); // no flag it knows
    dirty = view.GetDirtyRects();
    ASSERT_EQ(dirty.size(), 4u);
    EXPECT_EQ(dirty.front().left, 50);
}

} // namespace
