// What the Favorite pane and its popups do with a navigation or a new window of their pages:
// their own pages and scripts run in the pane, a folder link opens the folder's favorites, the
// text-search page goes to the search, and every other address opens in the browser.
#pragma once

#include <functional>
#include <string_view>

namespace ferulo::panes {

enum class PaneAction {
    Proceed,        // the pane navigates
    Cancel,         // nothing more to do: a folder's favorites were opened
    TextSearch,     // the text-search bridge decides
    OpenInBrowser,  // cancelled in the pane; the address opens in a tab (ChooseOpenTarget)
};

struct PaneDecision {
    PaneAction action = PaneAction::Proceed;
    bool closePopup = false;  // a popup of the old style closes after sending an address on
};

struct PaneNavigationContext {
    std::string_view favoriteFolder;  // absolute, with its trailing "/"
    bool inPopup = false;
    bool popupNewStyle = true;  // bPopUpNewStyle
};

// `firstNavigation` is the engine's flag: its first navigation (the page it was made for) always
// proceeds. `openFavoriteFolder` opens a "fr-fava:" folder's favorites (it says whether the
// folder held any shortcut file); the link itself never loads, in the pane or in a tab.
PaneDecision DecidePaneNavigation(
    std::string_view url, bool& firstNavigation, const PaneNavigationContext& context,
    const std::function<bool(std::string_view url)>& openFavoriteFolder);

enum class OpenTarget {
    NewTabFromFavorites,  // open source 1
    ActiveTab,            // the active tab navigates
    NewTabFromLink,       // open source 0
};

// Where an address from the pane opens: bOpenNewTab_FAV 1 a new tab; otherwise the active tab
// when there is one with a live window, else a new tab.
OpenTarget ChooseOpenTarget(int openNewTabFav, bool hasLiveActiveTab);

// Whether a page's new window is allowed to close the old-style popup it came from.
bool NewWindowClosesPopup(bool inPopup, bool popupNewStyle, int popupPageIndex);

}  // namespace ferulo::panes
