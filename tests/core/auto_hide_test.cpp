#include "core/panes/auto_hide.h"

#include <gtest/gtest.h>

namespace ferulo::panes {
namespace {

const Rect kClient{0, 0, 1000, 700};

TEST(AutoHide, SensitiveRectReachesIntoThePage) {
    struct Case {
        DockSide side;
        Rect pane;
        Rect expected;
    };
    const Case cases[] = {
        {DockSide::Left, {0, 50, 250, 650}, {0, 50, 265, 650}},
        {DockSide::Right, {750, 50, 1000, 650}, {745, 50, 1000, 650}},
        {DockSide::Top, {0, 50, 1000, 250}, {0, 50, 1000, 255}},
        // At the bottom: from just above the pane to the window's bottom, across the window.
        {DockSide::Bottom, {100, 500, 600, 680}, {0, 495, 1000, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SensitiveRect(c.pane, c.side, kClient), c.expected) << static_cast<int>(c.side);
    const Rect left = SensitiveRect({0, 50, 250, 650}, DockSide::Left, kClient);
    EXPECT_TRUE(left.contains(260, 100));
    EXPECT_FALSE(left.contains(265, 100));
}

TEST(AutoHide, StripSizeHasItsMinimums) {
    EXPECT_EQ(StripSize(DockSide::Left, {0, 0, 250, 600}, 6), (Size{6, 600}));
    EXPECT_EQ(StripSize(DockSide::Right, {0, 0, 250, 120}, 6), (Size{6, 200}));
    EXPECT_EQ(StripSize(DockSide::Top, {0, 0, 900, 150}, 4), (Size{900, 4}));
    EXPECT_EQ(StripSize(DockSide::Bottom, {0, 0, 10, 150}, 4), (Size{20, 4}));
    EXPECT_EQ(HideDelayMs(1000), 700);
}

}  // namespace
}  // namespace ferulo::panes
