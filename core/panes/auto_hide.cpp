#include "core/panes/auto_hide.h"

#include <algorithm>

namespace ferulo::panes {

Rect SensitiveRect(const Rect& pane, DockSide side, const Rect& client) {
    Rect area = pane;
    switch (side) {
        case DockSide::Top:
            area.bottom += 5;
            break;
        case DockSide::Bottom:
            area = {client.left, pane.top - 5, client.right, client.bottom};
            break;
        case DockSide::Left:
            area.right += 15;
            break;
        case DockSide::Right:
            area.left -= 5;
            break;
    }
    return area;
}

Size StripSize(DockSide side, const Rect& pane, int thickness) {
    if (side == DockSide::Left || side == DockSide::Right)
        return {thickness, std::max(pane.height(), 200)};
    return {std::max(pane.width(), 20), thickness};
}

}  // namespace ferulo::panes
