// The screen's changed areas: merged where they meet, kept apart where they do not, and
// never more than the places there are.
#include "sdl/dirty_rects.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::sdl::DirtyRects;

// Sorts by left, then top, so the tests do not depend on the order in which DirtyRects keeps its
// areas.
std::vector<RECT> Sorted(const DirtyRects &dirty)
{
    std::vector<RECT> rects(dirty.Rects().begin(), dirty.Rects().end());
    std::sort(rects.begin(), rects.end(), [](const RECT &a, const RECT &b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return rects;
}

bool Same(const std::vector<RECT> &a, const std::vector<RECT> &b)
{
    // RECT has no comparison of its own. Given both ends, std::equal also finds lists of different
    // length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT &x, const RECT &y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    });
}

TEST(DirtyRects, AreasMergeWhereTheyMeet)
{
    struct Case {
        const char *what;
        std::vector<RECT> added;
        std::vector<RECT> kept;
    };
    // Merging has to repeat: the bridge first grows {0, 0, 10, 10} to {0, 0, 45, 10}, which only
    // then takes in the area at 40. Right edges are exclusive, so 10 and 10 touch.
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"a bridge joins two", {{0, 0, 10, 10}, {40, 0, 50, 10}, {5, 0, 45, 5}}, {{0, 0, 50, 10}}},
        {"empty ignored", {{0, 0, 10, 10}, {20, 20, 20, 30}}, {{0, 0, 10, 10}}},
    };
    for (const Case &c : cases) {
        DirtyRects dirty;
        for (const RECT &r : c.added)
            dirty.Add(r);
        EXPECT_TRUE(Same(Sorted(dirty), c.kept)) << c.what;
    }
}

TEST(DirtyRects, WhenFullANewAreaJoinsTheOneItEnlargesLeast)
{
    DirtyRects dirty;
    // The areas lie 90 pixels apart, so none merge and every place is taken.
    for (int i = 0; i < static_cast<int>(DirtyRects::kCapacity); ++i)
        dirty.Add(RECT{i * 100, 0, i * 100 + 10, 10});
    // With a gap of 2 it does not touch 300..310, but joining it to that area adds the least: the
    // result is 300..320.
    dirty.Add(RECT{312, 0, 320, 10}); // nearest to the one at 300
    ASSERT_EQ(dirty.Rects().size(), DirtyRects::kCapacity);
    const auto rects = Sorted(dirty);
    EXPECT_EQ(rects[3].left, 300);
    EXPECT_EQ(rects[3].right, 320);
    dirty.Clear();
    EXPECT_TRUE(dirty.IsEmpty());
}

} // namespace
