// The four menu looks the user picks in the settings: the desktop's own menus, flat or with a
// raised frame, and the light "XP" menus with a picture column, flat or raised. The XP looks can
// also carry a side band with the program's title down the left edge of a top-level menu.
#pragma once

class QMenu;

namespace ferulo::ui {

enum MenuLook : int {
    kMenuLookStandardFlat = 0,
    kMenuLookStandard3d = 1,
    kMenuLookXpFlat = 2,
    kMenuLookXp3d = 3,
};

// Side band widths: the main window's menus and the smaller context menus.
inline constexpr int kMainMenuTitleBand = 90;
inline constexpr int kContextMenuTitleBand = 20;

// Applies the look to a menu and, recursively, to its sub-menus, including those added later.
// `titleBandWidth` (0 for none) draws the title band on this menu only, never on its sub-menus,
// and only in the XP looks; such a menu is at least as tall as the title needs, however few its
// items. Applying again replaces the earlier look. Unknown looks fall back to the standard flat
// one.
void ApplyMenuLook(QMenu* menu, int menuStyle, int titleBandWidth);

}  // namespace ferulo::ui
