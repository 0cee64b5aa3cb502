// The geometry of a pane that hides itself: where the pointer keeps it shown, and the strip that
// stands in for it while it is hidden. Rectangles are in the main window's client coordinates.
#pragma once

namespace ferulo::panes {

enum class DockSide { Left, Top, Right, Bottom };

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

// The pane's rectangle, reaching a little into the page area so that a pointer just past the
// pane's edge does not hide it at once; docked at the bottom it reaches across the whole window.
Rect SensitiveRect(const Rect& pane, DockSide side, const Rect& client);

// The strip's size: `thickness` across the side it is docked on; along it as long as the pane,
// but at least 200 pixels on the left or right and 20 pixels at the top or bottom.
struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
Size StripSize(DockSide side, const Rect& pane, int thickness);

// The hide timer runs for this share of the auto-hide delay.
inline int HideDelayMs(int autoDelayMs) {
    return autoDelayMs * 7 / 10;
}

}  // namespace ferulo::panes
