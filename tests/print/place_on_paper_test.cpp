#include "print/printer.h"

#include <gtest/gtest.h>

namespace {

struct Placement {
    int horzRes, vertRes;
    RECT expected; // x, y, width, height
};

TEST(PlaceOnPaper, CentresThePrintImageAtThreeQuartersOfThePrintableWidth)
{
    // The 844 x 588 page is printed as an 848 x 592 image.
    const Placement cases[] = {
        {4000, 3000, {500, 453, 3000, 2094}},
        {3300, 2550, {412, 411, 2475, 1727}},
        // A portrait sheet: still three quarters of its width, centred in its height.
        {2550, 3300, {319, 983, 1912, 1334}},
    };
    for (const Placement &c : cases) {
        RECT rect{0, 0, 848, 592};
        CPrinter::PlaceOnPaper(rect, c.horzRes, c.vertRes);
        EXPECT_EQ(rect.left, c.expected.left) << c.horzRes << " x " << c.vertRes;
        EXPECT_EQ(rect.top, c.expected.top) << c.horzRes << " x " << c.vertRes;
        EXPECT_EQ(rect.right, c.expected.right) << c.horzRes << " x " << c.vertRes;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.horzRes << " x " << c.vertRes;
    }
}

} // namespace
