#include "core/frame/window_placement.h"

#include <gtest/gtest.h>

using ferulo::frame::PlaceOnDesktop;
using ferulo::frame::Rect;

TEST(WindowPlacement, OffScreenWindowsComeBack) {
    const Rect desktop{0, 0, 1280, 800};
    const Rect fallback{10, 10, 640, 560};
    struct Case {
        Rect window;
        Rect expected;
    } cases[] = {
        {{0, 0, 800, 600}, {0, 0, 800, 600}},            // stored default: kept
        {{-700, 100, 100, 500}, {-700, 100, 100, 500}},  // mostly off the left: right edge inside
        {{1300, 100, 1900, 500}, fallback},              // right of the desktop
        {{100, -900, 900, -300}, fallback},              // above it
        {{100, 900, 900, 1300}, fallback},               // below it
        {{0, 0, 5, 5}, fallback},                        // corners in the 10-pixel margin
        {{0, 0, 1280, 800}, {0, 0, 1280, 800}},          // as large as the desktop: kept
        {{100, -300, 700, 300}, {100, -300, 700, 300}},  // top off, bottom-right corner inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnDesktop(c.window, desktop), c.expected)
            << c.window.left << "," << c.window.top << "," << c.window.right << ","
            << c.window.bottom;
    }
}

TEST(WindowPlacement, FallbackUsesTheDesktopsOwnEdges) {
    EXPECT_EQ(PlaceOnDesktop({5000, 5000, 5100, 5100}, {-1920, 0, 1920, 1080}),
              (Rect{-1910, 10, 960, 756}));
}
