// The pages of the Favorite window: the page function that shows each in the pane, and the
// floating popups that show one page each (their files, titles, remembered sizes and places).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"

namespace ferulo::panes {

// The page function a command calls in the pane's page selector, or null for another command.
const char* PaneFunctionForCommand(int commandId);
// The commands that call page functions, in menu order.
std::vector<int> PaneFunctionCommands();
inline constexpr int kShowBookmarkCommand = 36027;
inline constexpr int kShowHistoryCommand = 36032;

inline constexpr int kPopupPageCount = 11;
inline constexpr int kWholeFavoritePopup = 0;  // "index.htm", every page behind the selector
inline constexpr int kBookmarkPopup = 1;
inline constexpr int kTextSearchPopup = 9;

struct PopupPage {
    std::string_view file;   // in the Favorite folder
    std::string_view title;  // of the popup window
    uint16_t app::AppSettings::*width;
    uint16_t app::AppSettings::*height;
};

// Pages 0 to 10; null outside.
const PopupPage* PopupPageAt(int pageIndex);

// The popup a command opens, if it opens one.
std::optional<int> PopupIndexForCommand(int commandId);
// Whether the command shows its popup's page afresh when the popup is already there.
bool ReloadsShownPopup(int commandId);
// The text-search commands make their popup anew, with the tab's selection.
bool RemakesPopup(int commandId);
// Whether the popup opens in the middle of the main window rather than under its button.
bool CentresPopup(int commandId);

// The search pages write what the user typed back into their file when the popup closes.
bool SavesPageBack(int pageIndex);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Where a new popup's top-left corner goes: under the toolbar button (`anchor`, its bottom-left
// corner), in the new style a little lower for each page so that popups opened together do not
// cover each other's captions.
Point PopupOrigin(Point anchor, int pageIndex, bool newStyle);

// The top-left corner that centres a window of `width` × `height` on the rectangle.
Point CentreIn(int left, int top, int areaWidth, int areaHeight, int width, int height);

}  // namespace ferulo::panes
