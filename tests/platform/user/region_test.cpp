// The rectangle sets behind update regions and clipping, and the rectangle helpers.
#include "user/region.h"
#include "win32.h"

#include <gtest/gtest.h>

using platform::user::Region;

namespace {

// Adds up the rectangles one by one, so an overlap would count twice. That makes the sum a check
// on disjointness too: the overlapping union below would give 200 instead of 175.
long Area(const Region &r)
{
    long area = 0;
    for (const RECT &rect : r.Rects())
        area += static_cast<long>(rect.right - rect.left) * (rect.bottom - rect.top);
    return area;
}

TEST(Region, UnionSubtractionAndIntersectionKeepDisjointRectangles)
{
    struct Case {
        const char *what;
        // The lambdas capture nothing, so they convert to plain function pointers and each case
        // can build its region afresh.
        Region (*make)();
        long area;
        RECT bounds;
    };
    const Case cases[] = {
        {"overlapping union",
         [] {
             // 100 + 100 less the shared 5 by 5 corner is 175.
             Region r(RECT{0, 0, 10, 10});
             r.Add(RECT{5, 5, 15, 15});
             return r;
         },
         175, RECT{0, 0, 15, 15}},
        {"hole in the middle",
         [] {
             // 900 less the 10 by 10 hole is 800. The bounds stay those of the outer square.
             Region r(RECT{0, 0, 30, 30});
             r.Subtract(RECT{10, 10, 20, 20});
             return r;
         },
         800, RECT{0, 0, 30, 30}},
        {"intersection of two regions",
         [] {
             // Two pieces of 5 by 5 remain, 5 to 10 and 20 to 25. The bounds still span the gap
             // between them.
             Region a(RECT{0, 0, 10, 10});
             a.Add(RECT{20, 0, 30, 10});
             a.Intersect(Region(RECT{5, 0, 25, 5}));
             return a;
         },
         50, RECT{5, 0, 25, 5}},
        {"empty rectangles add nothing",
         [] {
             // One rectangle has no width and the other has its edges reversed; both count as
             // empty, and an empty region has all-zero bounds.
             Region r(RECT{5, 5, 5, 10});
             r.Add(RECT{3, 3, 2, 2});
             return r;
         },
         0, RECT{0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        const Region r = c.make();
        EXPECT_EQ(Area(r), c.area) << c.what;
        const RECT b = r.Bounds();
        EXPECT_TRUE(EqualRect(&b, &c.bounds)) << c.what;
        // Compares each pair once. Rectangles that only share an edge pass, since that is no
        // overlap.
        for (std::size_t i = 0; i < r.Rects().size(); ++i)
            for (std::size_t j = i + 1; j < r.Rects().size(); ++j) {
                RECT common{};
                EXPECT_FALSE(IntersectRect(&common, &r.Rects()[i], &r.Rects()[j])) << c.what;
            }
    }
    Region hole(RECT{0, 0, 30, 30});
    hole.Subtract(RECT{10, 10, 20, 20});
    EXPECT_FALSE(hole.Contains(POINT{15, 15}));
    EXPECT_TRUE(hole.Contains(POINT{5, 15}));
    EXPECT_FALSE(hole.Contains(POINT{30, 5})); // right edges are outside
}

TEST(Region, RectangleHelpersFollowTheEdgeRules)
{
    const RECT a{0, 0, 10, 10};
    const RECT b{10, 0, 20, 10};
    RECT out{};
    EXPECT_FALSE(IntersectRect(&out, &a, &b)); // touching edges do not overlap
    // A failed intersection also empties the output rectangle.
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out.right, 20);
    const RECT empty{5, 5, 5, 5};
    EXPECT_TRUE(UnionRect(&out, &empty, &b));
    EXPECT_EQ(out.left, 10); // an empty rectangle adds nothing
    // Left and top edges are inside, right and bottom edges outside: x = 0 and y = 9 belong to the
    // rectangle, x = 10 does not.
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    // Here the rectangle is {10, 0, 20, 10}. The offset makes it {11, 2, 21, 12}, and inflating by
    // one on every side gives {10, 1, 22, 13}.
    OffsetRect(&out, 1, 2);
    InflateRect(&out, 1, 1);
    const RECT expected{10, 1, 22, 13};
    EXPECT_TRUE(EqualRect(&out, &expected));
}

} // namespace
