#include "core/frame/window_placement.h"

namespace ferulo::frame {

namespace {
// The desktop's own right and bottom edges count as inside, so that a window as large as the
// desktop keeps its place.
bool Inside(int x, int y, const Rect& r) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
}  // namespace

Rect PlaceOnDesktop(const Rect& window, const Rect& desktop) {
    const Rect inner{desktop.left + 10, desktop.top + 10, desktop.right, desktop.bottom};
    if (Inside(window.right, window.top, inner) || Inside(window.right, window.bottom, inner))
        return window;
    return {desktop.left + 10, desktop.top + 10, desktop.right / 2, desktop.bottom * 7 / 10};
}

}  // namespace ferulo::frame
