#include "shell/cursor_set.h"

#include <gtest/gtest.h>

namespace {

// The system's show counter: the pointer shows while it is not negative.
int ShowCounter()
{
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return counter;
}

class CursorSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_start = ShowCounter();
        m_cursors.LoadCursors(GetModuleHandleA(nullptr));
    }

    CCursorSet m_cursors;
    int m_start = 0;
};

TEST_F(CursorSetTest, LoadsEveryShapeOfTheExecutable)
{
    for (const char *name : {"ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor", "FlipCursor"}) {
        HANDLE cursor = LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
        EXPECT_NE(cursor, nullptr) << name;
        DestroyCursor(static_cast<HCURSOR>(cursor));
    }
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Arrow);
    m_cursors.ApplyCursor();
    const HCURSOR arrow = GetCursor();
    EXPECT_NE(arrow, nullptr);
    m_cursors.SetCursorMode(CursorMode::Hand);
    m_cursors.ApplyCursor();
    EXPECT_NE(GetCursor(), nullptr);
    EXPECT_NE(GetCursor(), arrow);
    // The frame and the buttons show the arrow whatever the mode.
    m_cursors.SetArrow();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Hand);
}

TEST_F(CursorSetTest, APeeledStickerHidesThePointerUntilItIsStuckDown)
{
    m_cursors.SetCursorMode(CursorMode::Hidden);
    EXPECT_EQ(ShowCounter(), m_start - 1);
    EXPECT_TRUE(m_cursors.IsCarrying());

    // The tool keys while carrying keep the pointer hidden, with one hide outstanding.
    m_cursors.SetCursorMode(CursorMode::Flip);
    m_cursors.SetCursorMode(CursorMode::Remove);
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Hidden);
    EXPECT_EQ(ShowCounter(), m_start - 1);
    const HCURSOR before = GetCursor();
    m_cursors.ApplyCursor();
    EXPECT_EQ(GetCursor(), before);

    // The drop: the carrying flag goes, the open hand comes back.
    m_cursors.ClearCarrying();
    m_cursors.SetCursorMode(CursorMode::Hand);
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Hand);
    EXPECT_EQ(ShowCounter(), m_start);
}

TEST_F(CursorSetTest, TheArrowShowsThePointerEvenWhileCarrying)
{
    m_cursors.SetCursorMode(CursorMode::Hidden);
    m_cursors.SetCursorMode(CursorMode::Arrow);
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Arrow);
    EXPECT_EQ(ShowCounter(), m_start);
    // Until the carry ends, any other request hides it again.
    m_cursors.SetCursorMode(CursorMode::Grab);
    EXPECT_EQ(m_cursors.GetCursorMode(), CursorMode::Hidden);
    EXPECT_EQ(ShowCounter(), m_start - 1);
    m_cursors.ClearCarrying();
    m_cursors.SetCursorMode(CursorMode::Arrow);
    EXPECT_EQ(ShowCounter(), m_start);
}

} // namespace
