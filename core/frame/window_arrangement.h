// Where the tab windows go when the user cascades or tiles them inside the tab area.
#pragma once

#include <vector>

#include "core/frame/window_placement.h"

namespace ferulo::frame {

// Each window one `step` below and right of the one before, all of one size, so that the last of
// a run still lies wholly inside the area and no window is smaller than the minimum; when the
// area holds fewer steps than windows, the next run starts again at the top left.
std::vector<Rect> CascadeRects(int count, int areaWidth, int areaHeight, int step, int minWidth,
                               int minHeight);

// Side by side (`sideBySide`) or one above the other, sharing the area; the last takes what the
// division leaves over.
std::vector<Rect> TileRects(int count, int areaWidth, int areaHeight, bool sideBySide);

}  // namespace ferulo::frame
