// The program's menus as nested data: the menu bars, the context menus and the toolbar
// drop-downs. Positions matter: the menu refresh and the context menus find their sub-menus by
// position, so items are listed exactly in the order they are shown, separators included.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace ferulo::frame {

enum class MenuItemKind { kCommand, kSeparator, kSubmenu };

struct MenuItem {
    MenuItemKind kind = MenuItemKind::kCommand;
    int commandId = 0;
    // Sub-menu text, or for a command a text that replaces the command's own in this menu.
    std::string_view text;
    std::string_view picture;  // sub-menu picture in the "Res" folder
    std::vector<MenuItem> items;
};

struct MenuResource {
    int id = 0;
    // Menu bars (128, 129) hold their pull-down menus as sub-menus; the other menus are shown
    // as one pop-up whose items are listed here and whose resource text is the name.
    bool isMenuBar = false;
    std::string_view name;
    std::vector<MenuItem> items;
};

inline constexpr int kNoTabMenu = 128;
inline constexpr int kTabMenu = 129;
inline constexpr int kFontSizeMenu = 127;
inline constexpr int kBackMenu = 166;
inline constexpr int kForwardMenu = 167;
inline constexpr int kSelectionMenu = 171;
inline constexpr int kNewPageMenu = 172;
inline constexpr int kPageSearchMenu = 173;
inline constexpr int kTabContextMenu = 174;
inline constexpr int kFavoritePopupMenu = 176;
inline constexpr int kSettingsMenu = 204;
inline constexpr int kAutoReloadMenu = 205;

// In "ツール(&A)" of menu 129, found by its first item.
inline constexpr int kToolsFirstCommand = 32858;
inline constexpr int kToolsAutoReloadPosition = 13;
inline constexpr int kToolsProxyPosition = 18;
// In that auto-reload sub-menu: the item replaced by the user interval.
inline constexpr int kAutoReloadUserItemPosition = 7;
// Proxy sub-menus keep their mode items; list entries follow after a separator.
inline constexpr int kProxyFixedItemCount = 3;
// "プラグイン(&P)" is found by its last item; the last two items stay when it is refilled.
inline constexpr int kPluginMenuLastCommand = 36427;
inline constexpr int kPluginMenuFixedTailCount = 2;
// Positions in the tab context menu and in the selection menu.
inline constexpr int kTabContextAutoReloadPosition = 8;
inline constexpr int kTabContextProxyPosition = 9;
inline constexpr int kTabContextPluginPosition = 10;
inline constexpr int kSelectionPluginPosition = 6;  // one lower with the side title

std::span<const MenuResource> MenuResources();

// nullptr for an unknown menu id.
const MenuResource* FindMenu(int id);

// The text an item shows: its own, or else the command's menu text.
std::string_view ItemText(const MenuItem& item);

// Every command id the menu holds, sub-menus included, in order.
std::vector<int> MenuCommandIds(const MenuResource& menu);

}  // namespace ferulo::frame
