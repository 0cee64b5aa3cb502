// The rules of the tab strip that need no window: the text a tab shows, where a dragged tab
// lands, the colours of the gradient look and how the tabs are laid out in rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"

namespace ferulo::frame {

// ---- Texts ----

// Used when iTabStrLen or bFixedWidth hold 0, which the settings page never stores.
inline constexpr int kDefaultTabStrLen = 50;
inline constexpr int kDefaultFixedTabWidth = 50;

// The title cut to at most iTabStrLen code page 932 bytes, without a marker; a character that
// would straddle the limit is left out whole.
std::string TabStripText(std::string_view title, int tabStrLen);

// ---- Clicks ----

// The click kinds a tab frame is told about, each with its own setting.
enum TabClickKind {
    kTabDoubleClick = 0,  // bTabmouseDC
    kTabRightClick = 1,   // bTabmouseR
    kTabWheelClick = 2,   // bTabmouseWC
};

enum class TabMouseAction {
    Nothing = 0,
    PopupMenu = 1,
    Reload = 2,
    NavigateLock = 3,
    AutoReload = 4,
    Close = 5,
    DomainLock = 6,
};

// What the setting of the click kind asks for; unknown values and kinds do nothing.
TabMouseAction TabMouseActionFor(const app::AppSettings& settings, int clickKind);

// ---- Geometry ----

// A rectangle whose right and bottom edges lie just outside it.
struct TabRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const TabRect&) const = default;
};

inline constexpr int kTabRowHeight = 23;
inline constexpr int kStripExtraHeight = 2;  // the edge of the page area below or above the rows

// The strip's height for this many rows (at least one).
int StripHeight(int rows);

// ---- Dragging ----

inline constexpr int kDragThreshold = 5;       // pixels, plain tabs on several rows only
inline constexpr int kDuplicateDistance = 20;  // pixels right of the last tab

// Whether a move with the left button held turns into a drag. Over the start tab it never does;
// plain tabs on several rows also wait until the cursor has left a 5-pixel square around the
// press point, because a press there can make the rows move under the cursor.
bool DragBegins(bool overStartTab, bool plainTabsOnSeveralRows, int dx, int dy);

enum class DropKind {
    None,       // nothing happens
    OnTab,      // the dragged tab goes just before the tab it was dropped on
    AfterLast,  // the dragged tab goes to the end
    Duplicate,  // the dragged tab's page opens again in a new tab
};

struct DropTarget {
    DropKind kind = DropKind::None;
    int tab = -1;  // the tab dropped on (OnTab)
    bool operator==(const DropTarget&) const = default;
};

// What a drag of tab `start` released (or hovering) at (x, y) does. `over` is the tab under the
// point (-1 for none), `last` the last tab's rectangle, `inRows` whether the point lies on the
// strip's rows at all.
DropTarget DropTargetAt(int start, int over, const TabRect& last, bool inRows, int x, int y);

// The position tab `start` moves to when dropped on tab `droppedOn`: just before it.
int MoveDestination(int start, int droppedOn);

// ---- Gradient look ----

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// Each channel times k; k is taken as at most 1.
Rgb Darken(Rgb colour, double k);
// Each channel times k, at most 255; k is taken as at least 1.
Rgb Brighten(Rgb colour, double k);

// `face` is the system button-face colour throughout.
Rgb TabColour(Rgb face, bool selected);          // the top of the tab body
Rgb TabGradientBottom(Rgb face, bool selected);  // the bottom of the tab body
Rgb TabLightEdge(Rgb tabColour);                 // left and top edges
Rgb TabShadowEdge(Rgb tabColour);                // right edge
Rgb TabTextColour(Rgb face);                     // unselected tabs
// The page frame is the unselected tab colour's light edge (top-left) and shadow (bottom-right).

// The colour of the band at height i of a body `height` pixels high, channel by channel:
// top + (bottom - top) * i / height, divided as integers.
Rgb GradientBand(Rgb top, Rgb bottom, int i, int height);
inline constexpr int kGradientBandHeight = 2;

// The gradient needs more than 15 bits per pixel; fewer get a solid fill.
inline bool GradientFits(int bitsPerPixel) {
    return bitsPerPixel > 15;
}

// ---- Rows ----

inline constexpr int kStripMargin = 2;         // before the first tab
inline constexpr int kTabPadding = 9;          // each side of a free-width tab's text
inline constexpr int kMinFreeTabWidth = 40;    // a free-width tab with a very short title
inline constexpr int kButtonGap = 3;           // between button-shaped tabs
inline constexpr int kScrollArrowsWidth = 36;  // both arrows of a single overflowing row

// The width of one tab: bFixedWidth pixels when bTabWidth is set, else the text's width with
// padding.
int TabWidth(bool fixedWidth, int fixedWidthSetting, int textWidth);

struct StripLayoutInput {
    std::vector<int> widths;  // of every tab, in tab order
    int stripWidth = 0;
    bool severalRows = false;
    int gap = 0;           // between neighbouring tabs
    int firstVisible = 0;  // one row: the first tab shown when they do not all fit
};

struct StripLayout {
    // Left and right in pixels; top and bottom count rows of kTabRowHeight from row 0 (the top
    // row): tab i lies on row tabs[i].top / kTabRowHeight.
    std::vector<TabRect> tabs;
    int rows = 1;
    // One row that does not fit: tabs are shifted left to show `firstVisible` first and are cut
    // at `visibleRight`, where the scroll arrows begin.
    bool scrollArrows = false;
    int firstVisible = 0;
    int visibleRight = 0;
    int lastFirstVisible = 0;  // scrolling further shows nothing new
};

// Several rows: tabs fill each row from the left and a tab that does not fit starts the next row
// (a tab wider than the strip has a row of its own); the right ends stay ragged, so there is room
// right of the last tab to drop on. One row: tabs run on past the right edge and the scroll
// arrows appear.
StripLayout LayOutStrip(const StripLayoutInput& input);

}  // namespace ferulo::frame
