#include "core/frame/window_arrangement.h"

#include <gtest/gtest.h>

using namespace ferulo::frame;

namespace {

bool Inside(const Rect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

TEST(CascadeRects, EveryWindowFitsTheAreaAndKeepsTheMinimumSize) {
    const struct {
        int count, width, height, step, minWidth, minHeight;
    } cases[] = {
        {1, 1000, 700, 24, 300, 200},   // one window fills the area
        {3, 1000, 700, 24, 300, 200},   // a short run
        {40, 1000, 700, 24, 300, 200},  // more windows than steps: runs start again
        {5, 250, 150, 24, 300, 200},    // an area below the minimum: the area's size
    };
    for (const auto& c : cases) {
        const std::vector<Rect> rects =
            CascadeRects(c.count, c.width, c.height, c.step, c.minWidth, c.minHeight);
        ASSERT_EQ(static_cast<int>(rects.size()), c.count);
        for (const Rect& r : rects) {
            EXPECT_TRUE(Inside(r, c.width, c.height))
                << c.count << " " << r.right << " " << r.bottom;
            EXPECT_GE(r.right - r.left, std::min(c.minWidth, c.width));
            EXPECT_GE(r.bottom - r.top, std::min(c.minHeight, c.height));
        }
    }
}

TEST(CascadeRects, EachWindowSitsOneStepFromTheOneBefore) {
    const std::vector<Rect> rects = CascadeRects(3, 1000, 700, 24, 300, 200);
    EXPECT_EQ(rects[0], (Rect{0, 0, 952, 652}));
    EXPECT_EQ(rects[1], (Rect{24, 24, 976, 676}));
    EXPECT_EQ(rects[2], (Rect{48, 48, 1000, 700}));
    // 700 - 200 leaves room for 20 steps: the 22nd window starts a new run.
    const std::vector<Rect> many = CascadeRects(22, 1000, 700, 25, 300, 200);
    EXPECT_EQ(many[21].left, 0);
    EXPECT_EQ(many[20].bottom, 700);
}

TEST(TileRects, WindowsShareTheAreaWithoutGaps) {
    EXPECT_EQ(TileRects(3, 1000, 700, true),
              (std::vector<Rect>{{0, 0, 333, 700}, {333, 0, 666, 700}, {666, 0, 1000, 700}}));
    EXPECT_EQ(TileRects(2, 1000, 701, false),
              (std::vector<Rect>{{0, 0, 1000, 350}, {0, 350, 1000, 701}}));
    EXPECT_TRUE(TileRects(0, 1000, 700, true).empty());
}

}  // namespace
