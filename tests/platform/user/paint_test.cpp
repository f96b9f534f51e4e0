// Painting: update regions and their order, erasing, window device contexts clipped
// to what shows, and the repaint of what a window uncovers.
#include "user_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace user_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Neither style includes WS_CLIPCHILDREN or WS_CLIPSIBLINGS. Tests that need children left out of
// the parent's drawing add the first one themselves.
constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST(Painting, FirstShowPaintsParentBeforeChildrenWithErasing)
{
    HWND main = Make("main", kPopup, {0, 0, 200, 200});
    Make("child", kChild, {10, 10, 50, 50}, main);
    // Set after both windows exist, so the creation messages are dropped and the log starts with
    // the first paint. WM_ERASEBKGND follows its WM_PAINT because it is sent while the paint is
    // being handled.
    Watch({WM_PAINT, WM_ERASEBKGND});
    Pump();
    EXPECT_THAT(Take(), ElementsAre("main WM_PAINT", "main WM_ERASEBKGND", "child WM_PAINT", "child WM_ERASEBKGND"));
    // The default erasing filled both with the class's white brush.
    EXPECT_EQ(PixelAt(5, 5), kWhite);
    // This point lies inside the child, which covers 10 to 50, while (5, 5) belongs to the parent
    // alone.
    EXPECT_EQ(PixelAt(20, 20), kWhite);
    // The first round validated both windows, so a second one finds nothing to paint.
    Pump();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST(Painting, InvalidatingAParentReachesTheChildrenUnderTheAreaUnlessItClipsThem)
{
    struct Case {
        DWORD parentStyle;
        RECT area;
        std::vector<std::string> expected;
    };
    // The child covers 10 to 50. The first area includes it, the second starts at 100 and misses
    // it, and the third includes it again but the parent's style keeps the invalidation from
    // passing down.
    const Case cases[] = {
        {0, {0, 0, 200, 200}, {"main WM_PAINT", "inside WM_PAINT"}},
        {0, {100, 100, 200, 200}, {"main WM_PAINT"}},
        {WS_CLIPCHILDREN, {0, 0, 200, 200}, {"main WM_PAINT"}},
    };
    for (const Case &c : cases) {
        HWND main = Make("main", kPopup | c.parentStyle, {0, 0, 200, 200});
        HWND inside = Make("inside", kChild, {10, 10, 50, 50}, main);
        Pump();
        Watch({WM_PAINT});
        Take();
        InvalidateRect(main, &c.area, FALSE);
        Pump();
        EXPECT_EQ(Take(), c.expected) << c.parentStyle << " " << c.area.left;
        // Invalidating the child alone never repaints the parent.
        InvalidateRect(inside, nullptr, FALSE);
        Pump();
        EXPECT_THAT(Take(), ElementsAre("inside WM_PAINT"));
        // Destroying the parent takes the child along, so the next case works with its own pair of
        // windows only.
        DestroyWindow(main);
        Watch({});
    }
}

TEST(Painting, BeginPaintGivesTheUpdateAreaAndValidatesIt)
{
    HWND main = Make("main", kPopup, {0, 0, 200, 200});
    Pump();
    RECT first{10, 10, 20, 20};
    RECT second{50, 60, 70, 80};
    // One request with erasing is enough: the second rectangle asks for none, yet WM_ERASEBKGND is
    // still expected for the combined update.
    InvalidateRect(main, &first, TRUE);
    InvalidateRect(main, &second, FALSE);
    PAINTSTRUCT paint{};
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return std::nullopt;
        // The handler replaces the default painting, so it has to call BeginPaint itself. Nothing
        // else would validate the area, and WM_PAINT would keep coming back.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    });
    Watch({WM_PAINT, WM_ERASEBKGND});
    Pump();
    EXPECT_THAT(Take(), ElementsAre("main WM_PAINT", "main WM_ERASEBKGND"));
    // rcPaint is the box around both rectangles, (10, 10) to (70, 80): the left edge comes from
    // the first and the bottom from the second.
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.bottom, 80);
    EXPECT_FALSE(paint.fErase); // WM_ERASEBKGND answered that it erased
    // A validated area asks for nothing.
    InvalidateRect(main, &first, FALSE);
    ValidateRect(main, nullptr);
    Pump();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST(Painting, PaintDeviceContextDrawsOnlyInTheUpdateArea)
{
    HWND main = Make("main", kPopup, {0, 0, 200, 200});
    Pump();
    // Gives the pixels outside the coming update area a known colour, drawn without WM_PAINT.
    FillWindow(main, BLACK_BRUSH);
    SetHandler([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // The fill covers the whole window on purpose. Only the clipping of the paint device
        // context can keep it within 20 to 40, so (25, 25) turns gray and (45, 25) stays black.
        const RECT all{0, 0, 200, 200};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    });
    const RECT area{20, 20, 40, 40};
    InvalidateRect(main, &area, FALSE);
    Pump();
    EXPECT_EQ(PixelAt(25, 25), kGray);
    EXPECT_EQ(PixelAt(45, 25), kBlack);
}

TEST(Painting, WindowDeviceContextsDrawOnlyWhereTheirWindowShows)
{
    // "left" covers 10 to 110 and "above" 60 to 160, so they overlap from 60 to 110. The point
    // (100, 100) lies in both, (150, 150) in "above" only and (165, 165) in neither.
    HWND main = Make("main", kPopup, {0, 0, 300, 300});
    HWND left = Make("left", kChild, {10, 10, 110, 110}, main);
    HWND above = Make("above", kChild, {60, 60, 160, 160}, main);
    Pump();
    // Later children lie behind earlier ones: "left" was made first and is in front.
    FillWindow(main, BLACK_BRUSH);
    // The parent was filled first because its fill also covers the children. "above" comes before
    // "left", but the order of these two should not matter, as "left" is in front.
    FillWindow(above, GRAY_BRUSH);
    FillWindow(left, LTGRAY_BRUSH);
    EXPECT_EQ(PixelAt(5, 5), kBlack);
    EXPECT_EQ(PixelAt(20, 20), kLightGray);
    EXPECT_EQ(PixelAt(100, 100), kLightGray); // over "above"
    EXPECT_EQ(PixelAt(150, 150), kGray);
    // A child's drawing never lands outside it, nor over the sibling in front.
    FillWindow(above, DKGRAY_BRUSH);
    EXPECT_EQ(PixelAt(100, 100), kLightGray);
    EXPECT_EQ(PixelAt(150, 150), kDarkGray);
    EXPECT_EQ(PixelAt(165, 165), kBlack);
    // A parent without WS_CLIPCHILDREN draws over its children; with it, around them.
    FillWindow(main, WHITE_BRUSH);
    EXPECT_EQ(PixelAt(20, 20), kWhite);
    FillWindow(left, LTGRAY_BRUSH);
    // The style is changed on a living window, so the clipping has to follow the style current at
    // the next GetDC, not the one from creation.
    SetWindowLongPtrA(main, GWL_STYLE, GetWindowLongPtrA(main, GWL_STYLE) | WS_CLIPCHILDREN);
    FillWindow(main, BLACK_BRUSH);
    EXPECT_EQ(PixelAt(20, 20), kLightGray);
    EXPECT_EQ(PixelAt(5, 5), kBlack);
}

TEST(Painting, DeviceContextFollowsItsWindowWhenItMoves)
{
    HWND main = Make("main", kPopup, {0, 0, 300, 300});
    HWND child = Make("child", kChild, {0, 0, 50, 50}, main);
    Pump();
    FillWindow(main, BLACK_BRUSH);
    HDC dc = GetDC(child);
    // The device context was taken before this move. The class background is white as well, so no
    // repaint is asked for: white at (110, 110) must come from the fill below.
    MoveWindow(child, 100, 100, 50, 50, FALSE);
    const RECT all{0, 0, 50, 50};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(child, dc);
    EXPECT_EQ(PixelAt(10, 10), kBlack);
    EXPECT_EQ(PixelAt(110, 110), kWhite);
}

TEST(Painting, WhatAWindowUncoversIsRepaintedBehindIt)
{
    HWND below = Make("below", kPopup, {0, 0, 300, 300});
    // A WS_POPUP window given a parent becomes owned by it, which keeps the pop-up in front of
    // "below".
    HWND popup = Make("popup", kPopup, {100, 100, 150, 150}, below);
    Pump();
    RECT seen{};
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The pop-up falls through to default painting. Only the update box of "below" is
        // recorded, which tells which part was uncovered.
        if (message != WM_PAINT || window != below)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        seen = paint.rcPaint;
        EndPaint(window, &paint);
        return 0;
    });
    Watch({WM_PAINT});
    Take();
    ShowWindow(popup, SW_HIDE);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("below WM_PAINT"));
    EXPECT_EQ(seen.left, 100);
    EXPECT_EQ(seen.right, 150);
    // Shown again, only the pop-up repaints; moved, both do, front first.
    ShowWindow(popup, SW_SHOWNA);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("popup WM_PAINT"));
    // The pop-up leaves 100 to 150 and arrives at 200 to 250. What "below" has to repaint is the
    // old place, hence the unchanged box.
    MoveWindow(popup, 200, 100, 50, 50, TRUE);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("popup WM_PAINT", "below WM_PAINT"));
    EXPECT_EQ(seen.left, 100);
    EXPECT_EQ(seen.right, 150);
    // Destroying uncovers just as hiding does, this time at the new place, so the box starts at
    // 200.
    DestroyWindow(popup);
    Pump();
    EXPECT_THAT(Take(), ElementsAre("below WM_PAINT"));
    EXPECT_EQ(seen.left, 200);
}

TEST(Painting, UpdateWindowPaintsAtOnceWithoutTheQueue)
{
    HWND main = Make("main", kPopup, {0, 0, 100, 100});
    Make("child", kChild, {0, 0, 10, 10}, main);
    Watch({WM_PAINT});
    // There is no Pump in this test, so both lines can come only from paints delivered inside this
    // call, the child's included.
    UpdateWindow(main);
    EXPECT_THAT(Take(), ElementsAre("main WM_PAINT", "child WM_PAINT"));
}

} // namespace
