#include "core/frame/window_arrangement.h"

#include <algorithm>

namespace ferulo::frame {

std::vector<Rect> CascadeRects(int count, int areaWidth, int areaHeight, int step, int minWidth,
                               int minHeight) {
    std::vector<Rect> rects;
    if (count <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return rects;
    step = std::max(step, 1);
    minWidth = std::clamp(minWidth, 1, areaWidth);
    minHeight = std::clamp(minHeight, 1, areaHeight);
    const int stepsAcross = (areaWidth - minWidth) / step;
    const int stepsDown = (areaHeight - minHeight) / step;
    const int run = std::min({count, 1 + stepsAcross, 1 + stepsDown});
    const int width = areaWidth - (run - 1) * step;
    const int height = areaHeight - (run - 1) * step;
    for (int i = 0; i < count; ++i) {
        const int offset = (i % run) * step;
        rects.push_back({offset, offset, offset + width, offset + height});
    }
    return rects;
}

std::vector<Rect> TileRects(int count, int areaWidth, int areaHeight, bool sideBySide) {
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    const int length = sideBySide ? areaWidth : areaHeight;
    const int share = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * share;
        const int end = i == count - 1 ? length : start + share;
        rects.push_back(sideBySide ? Rect{start, 0, end, areaHeight}
                                   : Rect{0, start, areaWidth, end});
    }
    return rects;
}

}  // namespace ferulo::frame
