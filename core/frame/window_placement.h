// Where the main window goes when it is shown: its stored rectangle, unless that would leave
// the window where the user cannot reach it.
#pragma once

namespace ferulo::frame {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// When neither the top-right nor the bottom-right corner of `window` lies inside the desktop
// with its left and top edges moved 10 pixels inwards, the window moves to the desktop's
// top-left part: left/top 10 pixels in, right at half the desktop's right edge, bottom at 70 %
// of its bottom edge.
Rect PlaceOnDesktop(const Rect& window, const Rect& desktop);

}  // namespace ferulo::frame
