/*
 * Works out what a tab strip shows and does from plain values, keeping no state between calls.
 * Clicks and drags go in as numbers and come out as an action, a drop target or a new position.
 * The tab colours derive from one face colour, and LayOutStrip turns tab widths into rectangles,
 * either wrapped into rows or in one scrolling row.
 */
#include "core/frame/tab_strip_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/cp932.h"

namespace ferulo::frame {

std::string TabStripText(std::string_view title, int tabStrLen) {
    // A negative length has to be replaced before the cast below, which would make it a huge
    // unsigned limit.
    const int limit = tabStrLen > 0 ? tabStrLen : kDefaultTabStrLen;
    return std::string(text::Cp932Prefix(title, static_cast<std::size_t>(limit)));
}

TabMouseAction TabMouseActionFor(const app::AppSettings& settings, int clickKind) {
    int value = 0;
    switch (clickKind) {
        case kTabDoubleClick:
            value = settings.bTabmouseDC;
            break;
        case kTabRightClick:
            value = settings.bTabmouseR;
            break;
        case kTabWheelClick:
            value = settings.bTabmouseWC;
            break;
        default:
            return TabMouseAction::Nothing;
    }
    // The range is checked against the highest enumerator before the cast, so an action added
    // after DomainLock needs this bound moved.
    if (value < 0 || value > static_cast<int>(TabMouseAction::DomainLock))
        return TabMouseAction::Nothing;
    return static_cast<TabMouseAction>(value);
}

int StripHeight(int rows) {
    return kTabRowHeight * std::max(rows, 1) + kStripExtraHeight;
}

bool DragBegins(bool overStartTab, bool plainTabsOnSeveralRows, int dx, int dy) {
    if (overStartTab)
        return false;
    // The threshold is inclusive and either axis is enough: a move of 5 by 5 still waits, 6 by 0
    // starts the drag.
    if (plainTabsOnSeveralRows && std::abs(dx) <= kDragThreshold && std::abs(dy) <= kDragThreshold)
        return false;
    return true;
}

DropTarget DropTargetAt(int start, int over, const TabRect& last, bool inRows, int x, int y) {
    if (over >= 0)
        return over == start ? DropTarget{} : DropTarget{DropKind::OnTab, over};
    // Left of the last tab's right edge with no tab under the point, as in a gap between tabs, a
    // drop does nothing. With that edge at 300, x from 300 to 319 means the end of the list and
    // 320 onwards may duplicate.
    if (!inRows || x < last.right)
        return {};
    if (x < last.right + kDuplicateDistance)
        return {DropKind::AfterLast, -1};
    // Far right only counts beside the last tab, where the copy cursor says what will happen.
    if (y >= last.top && y < last.bottom)
        return {DropKind::Duplicate, -1};
    return {};
}

int MoveDestination(int start, int droppedOn) {
    // Taking the tab out shifts those after it one to the left: tab 1 dropped on 4 goes to 3,
    // while tab 4 dropped on 1 goes to 1. TabSet::move expects its target counted this way.
    return start < droppedOn ? droppedOn - 1 : droppedOn;
}

namespace {

// The small epsilon keeps 0.7 * 100 at 70 despite binary fractions.
int Scale(int channel, double k) {
    return static_cast<int>(std::floor(channel * k + 1e-9));
}

}  // namespace

Rgb Darken(Rgb colour, double k) {
    k = std::clamp(k, 0.0, 1.0);
    return {Scale(colour.r, k), Scale(colour.g, k), Scale(colour.b, k)};
}

Rgb Brighten(Rgb colour, double k) {
    k = std::max(k, 1.0);
    return {std::min(Scale(colour.r, k), 255), std::min(Scale(colour.g, k), 255),
            std::min(Scale(colour.b, k), 255)};
}

Rgb TabColour(Rgb face, bool selected) {
    // A face channel of 200 gives 255 when selected (280, capped) and 180 when not.
    return selected ? Brighten(face, 1.4) : Darken(face, 0.9);
}

Rgb TabGradientBottom(Rgb face, bool selected) {
    return selected ? face : Darken(face, 0.7);
}

Rgb TabLightEdge(Rgb tabColour) {
    return Brighten(tabColour, 1.5);
}

Rgb TabShadowEdge(Rgb tabColour) {
    return Darken(tabColour, 0.75);
}

Rgb TabTextColour(Rgb face) {
    return Darken(face, 0.5);
}

Rgb GradientBand(Rgb top, Rgb bottom, int i, int height) {
    if (height <= 0)
        return top;
    // Multiplying before the integer division keeps the small steps: from 200 to 100 over 20
    // pixels, i = 5 gives 200 - 500 / 20 = 175.
    auto channel = [&](int from, int to) { return from + (to - from) * i / height; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b)};
}

int TabWidth(bool fixedWidth, int fixedWidthSetting, int textWidth) {
    if (fixedWidth)
        return fixedWidthSetting > 0 ? fixedWidthSetting : kDefaultFixedTabWidth;
    return std::max(textWidth + 2 * kTabPadding, kMinFreeTabWidth);
}

namespace {

void LayOutRows(const StripLayoutInput& input, StripLayout& layout) {
    int x = kStripMargin;
    int row = 0;
    for (const int width : input.widths) {
        const bool rowHasTabs = x > kStripMargin;
        // The first test keeps a tab wider than the strip from leaving an empty row before it. In
        // a strip of 100 with three tabs of 40 and no gap, the third would end at 122, so it
        // starts row 1.
        if (rowHasTabs && x + width > input.stripWidth) {
            ++row;
            x = kStripMargin;
        }
        layout.tabs.push_back({x, row * kTabRowHeight, x + width, (row + 1) * kTabRowHeight});
        x += width + input.gap;
    }
    layout.rows = row + 1;
    layout.visibleRight = input.stripWidth;
}

void LayOutOneRow(const StripLayoutInput& input, StripLayout& layout) {
    const int count = static_cast<int>(input.widths.size());
    int total = kStripMargin;
    for (int i = 0; i < count; ++i)
        total += input.widths[i] + (i > 0 ? input.gap : 0);
    // Overflow is judged against the full strip width, since the arrows take up room only once
    // they are needed.
    layout.scrollArrows = total > input.stripWidth;
    layout.visibleRight =
        layout.scrollArrows ? std::max(input.stripWidth - kScrollArrowsWidth, 0) : input.stripWidth;

    if (layout.scrollArrows) {
        // The first tab from which the rest fits beside the arrows.
        int rest = 0;
        int first = count;
        while (first > 0) {
            const int withPrevious = rest + input.widths[first - 1] + (rest > 0 ? input.gap : 0);
            if (kStripMargin + withPrevious > layout.visibleRight)
                break;
            rest = withPrevious;
            --first;
        }
        // If even the last tab is too wide for the space beside the arrows, the loop stops at once
        // with first equal to count, so the bound falls back to the last tab.
        layout.lastFirstVisible = std::min(first, count - 1);
        layout.firstVisible = std::clamp(input.firstVisible, 0, layout.lastFirstVisible);
    }

    // Tabs scrolled past get positions left of the strip, so the first visible one lands on the
    // margin. Four tabs of 80 without gaps in a strip of 200 allow scrolling to tab 2, and x then
    // starts at 2 - 160 = -158.
    int x = kStripMargin;
    for (int i = 0; i < layout.firstVisible; ++i)
        x -= input.widths[i] + input.gap;
    for (const int width : input.widths) {
        layout.tabs.push_back({x, 0, x + width, kTabRowHeight});
        x += width + input.gap;
    }
}

}  // namespace

StripLayout LayOutStrip(const StripLayoutInput& input) {
    StripLayout layout;
    if (input.severalRows)
        LayOutRows(input, layout);
    else
        LayOutOneRow(input, layout);
    return layout;
}

}  // namespace ferulo::frame
