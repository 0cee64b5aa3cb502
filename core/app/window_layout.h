// Where the main window, its panes and bars were: kept in the settings file beside the settings
// record, written when the main window goes away and read when it is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferulo::app {

class ProfileFile;

// Address band, Go button, animation, then the toolbar on a row of its own.
inline constexpr std::string_view kDefaultRebarText =
    "wID=E803,cx=634,fStyle=00000020@wID=E802,cx=65,fStyle=000002A0@"
    "wID=E801,cx=47,fStyle=00000022@wID=E800,cx=825,fStyle=000002A1";

// Section `WinPos`: the restored rectangle in screen pixels and the show states.
struct WinPos {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t right = 800;
    uint16_t bottom = 600;
    uint16_t showCmd = 1;       // 1 normal, 2 minimised, 3 maximised
    uint16_t showChildCmd = 3;  // of the tab windows: 3 maximised, 1 normal

    bool operator==(const WinPos&) const = default;
};

// Docking side of a pane.
enum PaneDockSide : int32_t {
    kDockTop = 0,
    kDockLeft = 1,
    kDockRight = 2,
    kDockBottom = 3,
    kDockFloating = 4
};

// Sections `wndMyBar` (Favorite window) and `wndMyBarDoc` (Document window; its six size keys
// carry a "doc" prefix).
struct PaneLayout {
    int32_t sizeHorzCX = 0;  // docked at top or bottom
    int32_t sizeHorzCY = 0;
    int32_t sizeVertCX = 0;  // docked left or right
    int32_t sizeVertCY = 0;
    int32_t sizeFloatCX = 0;
    int32_t sizeFloatCY = 0;
    int32_t DocPos = 0;      // PaneDockSide
    int32_t sizeFloatX = 0;  // floating position
    int32_t sizeFloatY = 0;

    bool operator==(const PaneLayout&) const = default;
};

// Section `wndPluginBar`. DocPos is the id of the dock bar holding it.
inline constexpr int32_t kPluginBarDockTop = 59419;
inline constexpr int32_t kPluginBarDockLeft = 59420;
inline constexpr int32_t kPluginBarDockRight = 59421;
inline constexpr int32_t kPluginBarDockBottom = 59422;
inline constexpr int32_t kPluginBarFloating = 59423;

struct PluginBarLayout {
    int32_t DocPos = kPluginBarFloating;
    int32_t sizeFloatX = 0;
    int32_t sizeFloatY = 0;

    bool operator==(const PluginBarLayout&) const = default;
};

// Values for a missing file also stand for a missing key: a pane of size 0 could not be found
// again by the user.
struct WindowLayout {
    WinPos winPos;
    PaneLayout favoritePane{1024, 100, 210, 336, 200, 200, kDockLeft, 0, 0};
    PaneLayout documentPane{796, 148, 287, 202, 200, 200, kDockBottom, 0, 0};
    PluginBarLayout pluginBar;
    std::string rebarText{kDefaultRebarText};  // section `Rebar`, band entries joined by "@"
    // The file held the window's place (section `WinPos`); without it the desktop places it.
    bool placementStored = false;

    bool operator==(const WindowLayout&) const = default;
};

// Returns whether the file existed. Keys missing or empty keep the values above.
bool LoadWindowLayout(WindowLayout& layout, const std::string& iniPath);
// Writes the layout sections, keeping everything else in the file. False when it fails.
bool SaveWindowLayout(const WindowLayout& layout, const std::string& iniPath);

// The `Rebar` value, read no further than its `strlen`; nullopt when absent or empty.
std::optional<std::string> ReadRebarText(const ProfileFile& file);

}  // namespace ferulo::app
