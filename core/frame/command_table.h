// Every command id of the program with its texts, keys, pictures, check rule and toolbar place,
// as plain data: the windows read it to build menus, accelerators and the toolbar, and to decide
// what a command's check mark shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::frame {

// ---- Ranges filled at run time ----

inline constexpr int kBackStepFirst = 33000;  // go back (id - 32999) pages
inline constexpr int kBackStepLast = 33050;
inline constexpr int kForwardStepFirst = 35001;  // go forward (id - 35000) pages
inline constexpr int kForwardStepLast = 35050;
inline constexpr int kProxyEntryFirst = 36060;  // 36060 + index of the proxy list entry
inline constexpr int kProxyEntryLast = 36260;
inline constexpr int kMaxProxyMenuEntries = 200;
inline constexpr int kPluginCommandFirst = 36297;  // 36297 + index of the plug-in
inline constexpr int kPluginCommandLast = 36397;
inline constexpr int kMaxMenuPlugins = 100;

inline constexpr int kGoButtonCommand = 36401;
inline constexpr int kUserReloadCommand = 36271;

// ---- What a check mark shows ----

enum class CheckSource {
    kNone,
    kSetting,        // quick setting: the command flips the AppSettings key, the check shows it
    kUiState,        // a bar, pane or system state; the key names the setting that follows it
    kTabState,       // a switch of the active tab's TabState: autoReload, navigateLock, domainLock
    kDownloadFlags,  // the active tab's download-control flags, see flagMask
    kRadio,          // one item of a group is checked; the key names the group
};

// Where a picture is shown: the strips differ per place.
enum class PictureUse {
    kMainMenu,       // menus 128, 129 and the toolbar drop-downs
    kTabMenu,        // menu 174 ("popup_menu.bmp")
    kSelectionMenu,  // menu 171 ("ext_popup_menu.bmp")
    kToolbar,        // "toolbar.bmp"
    kGoButton,       // "Go.bmp"
};

struct PictureRef {
    PictureUse use;
    std::string_view file;  // in the "Res" folder
    int cell;               // counted from the left, from 0
};

struct ToolbarButtonInfo {
    int position;          // index in DefaultToolbarLayout(), separators counted
    int cell;              // cell of "toolbar.bmp": buttons counted without separators
    int dropDownMenu = 0;  // menu shown by the arrow, 0 without an arrow
    bool staysPressed = false;
};

struct CommandInfo {
    int id = 0;
    int lastId = 0;  // equals id except for the ranges above
    // Menu text with its "(&X)" mnemonic and, after a tab, the key text; empty when the command
    // has no text of its own.
    std::string_view menuText;
    // Status bar text while pointed at (the string table's text before the line break): for
    // toolbar buttons the tooltip unless it has its own, else the plain menu label.
    std::string_view prompt;
    std::string_view tooltip;  // the string table's text after the break; toolbar buttons only
    std::string_view owner;    // feature that carries the command out
    CheckSource check = CheckSource::kNone;
    std::string_view checkKey;  // setting key, TabState field, UI state or radio group
    uint32_t flagMask = 0;      // kDownloadFlags: the bits the check looks at
    // kSetting, kUiState, kDownloadFlags: checked when set (all mask bits set), else when clear
    // (no mask bit set).
    bool checkWhenSet = true;
    std::string_view enabledWhenSetting;  // enabled only while this setting is non-zero
    int forwardsTo = 0;  // the tab frame posts this command to the main window instead
    // Never offered in a menu or on a bar: reached by keys, other windows or the program itself.
    bool hidden = false;
    std::vector<std::string> accelerators;  // e.g. "Ctrl+Alt+1", "Num+Ctrl+0", "Esc"
    std::vector<PictureRef> pictures;
    std::optional<ToolbarButtonInfo> toolbar;

    bool IsRange() const { return lastId != id; }
};

// Sorted by id; ranges are one record each.
std::span<const CommandInfo> CommandTable();

// The record whose id or range holds the id; nullptr for an unknown id.
const CommandInfo* FindCommand(int id);

struct AcceleratorEntry {
    std::string_view keys;
    int commandId;
};

// Accelerator table 128, in its order.
std::span<const AcceleratorEntry> AcceleratorTable();

// The keys the action of the command carries, in its order: its own, then those of the hidden
// command it hands on to, which no menu shows. A hidden command that a shown one hands on to
// carries none, so that no key belongs to two actions. Empty for a range or an unknown id.
std::vector<std::string> ActionKeys(int id);

// The keys a menu text names after its tab, spelt as the accelerators are: "Alt + ←" gives
// "Alt+Left", "Ctrl+Shift+F,F1" gives "Ctrl+Shift+F" and "F1". Empty without a key text.
std::vector<std::string> KeysNamedIn(std::string_view menuText);

inline constexpr int kToolbarSeparator = 0;

// The toolbar's buttons in their default order, kToolbarSeparator between groups.
std::span<const int> DefaultToolbarLayout();

// Whether the command's check mark shows for the given state: the flag word for kDownloadFlags,
// else the value of the setting, UI state or TabState switch (non-zero counts as set). Radio
// items and commands without a check rule give false.
bool CheckShown(const CommandInfo& info, uint32_t value);

// The menu text without mnemonic, key text and trailing "...": "印刷(&I)\tCtrl+P" gives "印刷".
std::string MenuLabel(std::string_view menuText);

// The last item of the auto-reload sub-menus: "%d分 ユーザー設定(&H)"; the toolbar drop-down
// (menu 205) uses the mnemonic G instead.
std::string UserReloadItemText(int minutes);
std::string ToolbarUserReloadItemText(int minutes);

}  // namespace ferulo::frame
