// The mouse in the page: carrying a peeled sticker, sticking it down or putting it back,
// picking up and dragging, flipping and removing with and without the tools, and the
// corner decorations, which the mouse passes through.
#include "page_fixture.h"

#include "imaging/bitmap_files.h"

#include "imaging/sprite.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"
#include "storage/initialization.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int ShowCounter()
{
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return counter;
}

class AnimViewTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        if (IsSkipped())
            return;
        // No hint dialog opens in these tests.
        g_options.showMoveHint = 0;
        g_cursorSet.ClearCarrying();
        g_cursorSet.SetCursorMode(CursorMode::Arrow);
        g_mainScreen.latchedTool = kNone;
        g_mainScreen.chosenSticker = kNone;
        m_view.SetDocument(&m_document);
        m_document.SetPage(m_main, "\\data6\\p0001.dat", g_pageCorners);
        ASSERT_EQ(Sprites().GetCount(), 4);
        m_counter = ShowCounter();
    }

    CSpriteList &Sprites() { return m_document.GetSpriteList(); }
    CSprite *Sticker(int index, int x, int y)
    {
        static const char *const names[] = {"\\data6\\s0101.dat", "\\data6\\s0102.dat"};
        CSprite *sprite = m_document.CreateSticker(names[index], index, x, y);
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }
    std::vector<CSprite *> FrontToBack()
    {
        std::vector<CSprite *> order;
        for (CSprite *sprite = Sprites().FirstFromBack(); sprite != nullptr; sprite = Sprites().NextFromBack())
            order.insert(order.begin(), sprite);
        return order;
    }
    bool Holds(const CSprite *sprite)
    {
        for (CSprite *held : FrontToBack())
            if (held == sprite)
                return true;
        return false;
    }

    CAnimDocBase m_document;
    CAnimView m_view;
    int m_counter = 0;
};

TEST_F(AnimViewTest, APeeledStickerHangsCentredOnTheHiddenPointerUntilTheNextClick)
{
    CSprite *ring = Sticker(0, 300, 200);
    m_view.BeginCarry(m_page, 300, 200, ring);
    EXPECT_EQ(ring->GetX(), 280);
    EXPECT_EQ(ring->GetY(), 180);
    EXPECT_TRUE(m_view.IsCarrying());
    EXPECT_EQ(GetCapture(), m_page);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hidden);
    EXPECT_EQ(ShowCounter(), m_counter - 1);

    m_view.OnMouseMove(m_page, 0, 310, 250);
    EXPECT_EQ(ring->GetX(), 290);
    EXPECT_EQ(ring->GetY(), 230);

    // Outside the page the pointer is pushed back onto its edge and the sticker
    // follows that point at once: it may stick out by up to half its size, never more,
    // even when the next click comes before the pushed pointer's movement.
    m_view.OnMouseMove(m_page, 0, 900, -30);
    EXPECT_EQ(ring->GetX(), 824);
    EXPECT_EQ(ring->GetY(), -20);
    POINT pointer{};
    GetCursorPos(&pointer);
    const POINT edge = OnScreen(844, 0);
    EXPECT_EQ(pointer.x, edge.x);
    EXPECT_EQ(pointer.y, edge.y);

    m_view.OnLButtonDown(m_page, MK_LBUTTON, 320, 260);
    EXPECT_FALSE(m_view.IsCarrying());
    EXPECT_NE(GetCapture(), m_page);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);
    EXPECT_FALSE(g_cursorSet.IsCarrying());
    EXPECT_EQ(ShowCounter(), m_counter);
    EXPECT_TRUE(Holds(ring));
    EXPECT_EQ(ring->GetX(), 824); // stuck where it was, at the depth it had
    EXPECT_EQ(ring->GetDepth(), 11);
}

TEST_F(AnimViewTest, APeelFromThePaletteHangsOnThePagesNearestEdgeAndADoubleClickSticksItThere)
{
    struct Case {
        POINT pointer; // the palette button's middle, outside the page
        POINT corner;  // the 40 x 40 ring centred on the nearest point of the page
    };
    const Case cases[] = {
        {{-45, 49}, {-20, 29}},   // left column
        {{889, 634}, {824, 568}}, // bottom right
        {{410, -50}, {390, -20}}, // above the page
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pointer.x);
        CSprite *ring = Sticker(0, 0, 0);
        m_view.BeginCarry(m_page, c.pointer.x, c.pointer.y, ring);
        EXPECT_EQ(ring->GetX(), c.corner.x);
        EXPECT_EQ(ring->GetY(), c.corner.y);
        // The second click of a double click comes before any movement.
        m_view.OnLButtonDown(m_page, MK_LBUTTON, c.pointer.x, c.pointer.y);
        m_view.OnLButtonUp(m_page, 0, c.pointer.x, c.pointer.y);
        EXPECT_FALSE(m_view.IsCarrying());
        EXPECT_EQ(ring->GetX(), c.corner.x);
        EXPECT_EQ(ring->GetY(), c.corner.y);
    }
}

TEST_F(AnimViewTest, ARightClickPutsBackThePeeledStickerEvenOverAnother)
{
    CSprite *placed = Sticker(1, 290, 190);
    CSprite *ring = Sticker(0, 0, 0);
    // The pointer sits in the ring's see-through middle, over the placed sticker.
    m_view.BeginCarry(m_page, 300, 200, ring);
    m_view.OnRButtonDown(m_page, 0, 300, 200);
    EXPECT_FALSE(m_view.IsCarrying());
    EXPECT_FALSE(Holds(ring));
    EXPECT_TRUE(Holds(placed));
    EXPECT_EQ(Sprites().GetCount(), 5);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Arrow);
    EXPECT_EQ(ShowCounter(), m_counter);
}

TEST_F(AnimViewTest, PickingUpBringsAStickerToTheFrontOfTheStickersAndDragsIt)
{
    CSprite *under = Sticker(0, 100, 100);
    CSprite *over = Sticker(1, 110, 110);
    EXPECT_EQ(FrontToBack()[4], over);

    // A right click during the drag does nothing.
    m_view.OnLButtonDown(m_page, MK_LBUTTON, 102, 102);
    ASSERT_TRUE(m_view.IsCarrying());
    EXPECT_EQ(m_view.GetCarried(), under);
    m_view.OnRButtonDown(m_page, MK_LBUTTON | MK_RBUTTON, 102, 102);
    EXPECT_TRUE(m_view.IsCarrying());

    const std::vector<CSprite *> order = FrontToBack();
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(order[i]->GetDepth(), 10) << "the corners stay in front";
    EXPECT_EQ(order[4], under);
    EXPECT_EQ(under->GetDepth(), 11);
    EXPECT_EQ(over->GetDepth(), 12);
    // Centred on the pointer, and grabbed there.
    EXPECT_EQ(under->GetX(), 82);
    EXPECT_EQ(under->GetY(), 82);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Grab);
    EXPECT_EQ(GetCapture(), m_page);

    m_view.OnMouseMove(m_page, MK_LBUTTON, 202, 152);
    EXPECT_EQ(under->GetX(), 182);
    EXPECT_EQ(under->GetY(), 132);
    m_view.OnLButtonUp(m_page, 0, 202, 152);
    EXPECT_FALSE(m_view.IsCarrying());
    EXPECT_NE(GetCapture(), m_page);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);
    EXPECT_EQ(ShowCounter(), m_counter);
}

TEST_F(AnimViewTest, ARightClickFlipsTheStickerUnderThePointer)
{
    // Without a mirrored picture of its own the same sprite is drawn mirrored.
    CSprite *ring = Sticker(0, 100, 100);
    m_view.OnRButtonDown(m_page, 0, 102, 102);
    EXPECT_EQ(ring->GetFlip(), 1);
    m_view.OnRButtonDown(m_page, 0, 102, 102);
    EXPECT_EQ(ring->GetFlip(), 0);

    // With one, the mirrored picture takes its place at the same corner, and back.
    Sticker(1, 300, 300);
    m_view.OnRButtonDown(m_page, 0, 305, 305);
    CSprite *flipped = FrontToBack()[4];
    EXPECT_EQ(flipped->GetIndex(), 1);
    EXPECT_EQ(flipped->GetFlip(), 1);
    EXPECT_EQ(flipped->GetX(), 300);
    EXPECT_EQ(flipped->GetY(), 300);
    EXPECT_EQ(PictureColour(*flipped, 0, 0), kRightColour);
    m_view.OnRButtonDown(m_page, 0, 305, 305);
    CSprite *back = FrontToBack()[4];
    EXPECT_EQ(back->GetFlip(), 0);
    EXPECT_EQ(PictureColour(*back, 0, 0), kLeftColour);
    EXPECT_EQ(Sprites().GetCount(), 6);

    // Nothing under the pointer: nothing happens, the mode stays.
    g_cursorSet.SetCursorMode(CursorMode::Hand);
    m_view.OnRButtonDown(m_page, 0, 600, 500);
    EXPECT_EQ(Sprites().GetCount(), 6);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);
}

TEST_F(AnimViewTest, AStickerWhoseMirroredPictureCannotBeReadStaysAsItWas)
{
    std::filesystem::remove(m_folder.Path() / "data6" / "s0102m.dat");
    CSprite *sticker = Sticker(1, 300, 300);
    EXPECT_EQ(m_view.FlipAt(m_page, 305, 305), 0);
    EXPECT_TRUE(Holds(sticker));
    EXPECT_EQ(sticker->GetFlip(), 0);
    EXPECT_EQ(Sprites().GetCount(), 5);
}

TEST_F(AnimViewTest, TheToolsActOnTheStickerUnderThePointer)
{
    struct Case {
        CursorMode tool;
        bool right;
        bool onSticker;
        int stickersAfter;     // of the one sticker on the page
        int flipAfter;
        CursorMode modeAfter;
        int latchedAfter;
    };
    const Case cases[] = {
        // A left click ends the tool, hit or not.
        {CursorMode::Remove, false, true, 0, 0, CursorMode::Arrow, kRemoveToolId},
        {CursorMode::Remove, false, false, 1, 0, CursorMode::Arrow, kRemoveToolId},
        {CursorMode::Flip, false, true, 1, 1, CursorMode::Hand, kFlipToolId},
        {CursorMode::Flip, false, false, 1, 0, CursorMode::Hand, kFlipToolId},
        // A right click keeps it while it hits, and ends it on empty page.
        {CursorMode::Remove, true, true, 0, 0, CursorMode::Remove, kRemoveToolId},
        {CursorMode::Remove, true, false, 1, 0, CursorMode::Arrow, kNone},
        {CursorMode::Flip, true, true, 1, 1, CursorMode::Flip, kFlipToolId},
        {CursorMode::Flip, true, false, 1, 0, CursorMode::Arrow, kNone},
    };
    for (const Case &c : cases) {
        m_document.SetPage(m_main, "\\data6\\p0001.dat", g_pageCorners);
        CSprite *ring = Sticker(0, 100, 100);
        const int latched = c.tool == CursorMode::Remove ? kRemoveToolId : kFlipToolId;
        g_mainScreen.latchedTool = latched;
        g_cursorSet.SetCursorMode(c.tool);
        const int x = c.onSticker ? 105 : 500;
        if (c.right)
            m_view.OnRButtonDown(m_page, 0, x, 105);
        else
            m_view.OnLButtonDown(m_page, MK_LBUTTON, x, 105);
        const char *what = c.right ? "right" : "left";
        EXPECT_EQ(Sprites().GetCount() - 4, c.stickersAfter) << what << " " << x;
        if (c.stickersAfter == 1) {
            EXPECT_EQ(ring->GetFlip(), c.flipAfter) << what << " " << x;
        }
        EXPECT_EQ(g_cursorSet.GetCursorMode(), c.modeAfter) << what << " " << x;
        EXPECT_EQ(g_mainScreen.latchedTool, c.latchedAfter) << what << " " << x;
        EXPECT_FALSE(m_view.IsCarrying());
        m_view.OnLButtonUp(m_page, 0, x, 105);
    }
}

TEST_F(AnimViewTest, TheCornersLetTheMouseThroughToWhatLiesBeneath)
{
    const std::vector<CSprite *> corners = FrontToBack();
    // Nothing beneath: an empty page.
    m_view.OnMouseMove(m_page, 0, 2, 2);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Arrow);
    m_view.OnLButtonDown(m_page, MK_LBUTTON, 2, 2);
    EXPECT_FALSE(m_view.IsCarrying());
    m_view.OnLButtonUp(m_page, 0, 2, 2);
    m_view.OnRButtonDown(m_page, 0, 840, 2);
    g_cursorSet.SetCursorMode(CursorMode::Remove);
    EXPECT_EQ(m_view.RemoveAt(m_page, 2, 585, true), 0);
    g_cursorSet.SetCursorMode(CursorMode::Arrow);
    EXPECT_EQ(FrontToBack(), corners);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i]->GetDepth(), i + 1);

    // A sticker beneath a corner is found through it.
    CSprite *ring = Sticker(0, 0, 0);
    m_view.OnMouseMove(m_page, 0, 2, 2);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);
    m_view.OnLButtonDown(m_page, MK_LBUTTON, 2, 2);
    EXPECT_EQ(m_view.GetCarried(), ring);
    m_view.OnLButtonUp(m_page, 0, 2, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FrontToBack()[i], corners[i]);
}

TEST_F(AnimViewTest, ClearingOrRebuildingThePageLetsGoOfACarriedSticker)
{
    m_view.BeginCarry(m_page, 300, 200, Sticker(0, 0, 0));
    m_view.RemoveAllSprites();
    EXPECT_EQ(Sprites().GetCount(), 0);
    EXPECT_FALSE(m_view.IsCarrying());
    EXPECT_NE(GetCapture(), m_page);
    EXPECT_EQ(ShowCounter(), m_counter);

    m_document.SetPage(m_main, "\\data6\\p0001.dat", g_pageCorners);
    m_view.BeginCarry(m_page, 300, 200, Sticker(0, 0, 0));
    m_document.SetPage(m_main, "\\data6\\p0001.dat", g_pageCorners);
    EXPECT_FALSE(m_view.IsCarrying());
    EXPECT_EQ(ShowCounter(), m_counter);
    m_view.OnMouseMove(m_page, 0, 310, 210); // the deleted sticker is not touched
    EXPECT_EQ(Sprites().GetCount(), 4);
}

TEST_F(AnimViewTest, RepaintingDrawsTheWholePageNowAndAtTheNextFlush)
{
    m_view.Flush(m_page);
    // Something else covers the page window, as a closed dialog leaves it.
    HDC window = GetDC(m_page);
    CCanvas cover(844, 588);
    BitBlt(window, 0, 0, 844, 588, cover.Dc(), 0, 0, SRCCOPY);
    const COLORREF covered = cover.At(0, 0);

    m_view.RepaintPage(m_page);
    CCanvas shown(844, 588);
    BitBlt(shown.Dc(), 0, 0, 844, 588, window, 0, 0, SRCCOPY);
    ReleaseDC(m_page, window);
    // The scene is back at once, everywhere but under the corners.
    for (const POINT at : {POINT{8, 8}, POINT{835, 8}, POINT{422, 294}, POINT{8, 579}, POINT{835, 579}})
        EXPECT_EQ(shown.At(at.x, at.y), RGB(120, 200, 120)) << at.x << ", " << at.y << " (covered "
                                                             << covered << ")";
    ASSERT_EQ(m_view.GetDirtyRects().size(), 1u);
    const RECT whole = m_view.GetDirtyRects().front();
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, 844);
    EXPECT_EQ(whole.bottom, 588);
}

} // namespace
