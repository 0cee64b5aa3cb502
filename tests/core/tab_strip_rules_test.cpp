/*
 * Pins the arithmetic behind the tab strip: cutting titles, choosing mouse actions, following a
 * drag from its first movement to the tab's new index, deriving colours from the face colour, and
 * laying tabs out in one row or several. The rules work on plain numbers, rectangles and settings,
 * so the tests need no window. Colours build on one another, with the edges computed from the tab
 * colour and not from the face, and the layout turns tab widths into rectangles of the kind the
 * drop rules take.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "core/frame/tab_strip_rules.h"

using namespace ferulo::frame;

namespace {

// Tabs of the given widths on one row starting at x 0, each a row high.
std::vector<TabRect> Row(std::initializer_list<int> widths) {
    std::vector<TabRect> rects;
    int x = 0;
    for (int w : widths) {
        // The right edge of one tab is the left edge of the next, so that pixel belongs to the
        // next tab.
        rects.push_back({x, 0, x + w, kTabRowHeight});
        x += w;
    }
    return rects;
}

}  // namespace

TEST(TabStripRules, TextCutByCodePage932Bytes) {
    struct Case {
        const char* title;
        int limit;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdefghijklmn", 6, "abcdef"},
        {"日本語のページタイトル", 6, "日本語"},  // two bytes each
        {"日本語のページタイトル", 7, "日本語"},  // the straddling character is left out
        {"ab日本", 3, "ab"},                      // cut falls inside 日
        {"ab日本", 4, "ab日"},
        {"ｶﾀｶﾅ", 3, "ｶﾀｶ"},  // half-width kana take one byte
        {"short", 50, "short"},
        {"", 6, ""},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0,
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx"},  // 0: the default 50
        {"A&B", 2, "A&"},  // ampersands are plain characters here
    };
    // The limit counts neither characters nor UTF-8 bytes: 日本語 is three characters and nine UTF-8
    // bytes, but six bytes in code page 932. A cut text may end up a byte short of the limit,
    // since a character is kept whole or dropped.
    for (const Case& c : cases)
        EXPECT_EQ(TabStripText(c.title, c.limit), c.expected) << c.title << " / " << c.limit;
}

TEST(TabStripRules, MouseActionBySettingOfTheClickKind) {
    ferulo::app::AppSettings settings;
    settings.bTabmouseDC = 1;
    settings.bTabmouseR = 5;
    settings.bTabmouseWC = 6;
    EXPECT_EQ(TabMouseActionFor(settings, kTabDoubleClick), TabMouseAction::PopupMenu);
    EXPECT_EQ(TabMouseActionFor(settings, kTabRightClick), TabMouseAction::Close);
    EXPECT_EQ(TabMouseActionFor(settings, kTabWheelClick), TabMouseAction::DomainLock);
    // An unknown click kind and a setting value beyond the list both end in Nothing.
    EXPECT_EQ(TabMouseActionFor(settings, 3), TabMouseAction::Nothing);
    settings.bTabmouseR = 7;  // beyond the list
    EXPECT_EQ(TabMouseActionFor(settings, kTabRightClick), TabMouseAction::Nothing);
}

// The result is the index after the dragged tab has been taken out. Dragging 1 onto 3 shifts the
// target to 2, so the tab goes in at 2, right before it. Dragging leftwards shifts nothing before
// the target, so 3 onto 1 gives 1.
TEST(TabStripRules, DropLandsJustBeforeTheTabDroppedOn) {
    struct Case {
        int start;
        int droppedOn;
        int expected;
    };
    const Case cases[] = {
        {1, 3, 2}, {3, 1, 1}, {0, 4, 3}, {4, 0, 0}, {2, 3, 2},  // onto the right neighbour: stays
        {2, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveDestination(c.start, c.droppedOn), c.expected)
            << c.start << " on " << c.droppedOn;
}

TEST(TabStripRules, DropTargetByPlace) {
    const auto tabs = Row({60, 60, 60, 60});  // last tab: 180..240
    const TabRect last = tabs.back();
    const int mid = kTabRowHeight / 2;
    // An over of -1 means no tab is under the pointer. Beside the last tab the distance from its
    // right edge decides: 0 to 19 pixels is AfterLast, 20 or more is Duplicate. Both also need a y
    // within that tab's row, and an empty DropTarget means the drop does nothing.
    struct Case {
        int start;
        int over;
        bool inRows;
        int x;
        int y;
        DropTarget expected;
    };
    const Case cases[] = {
        {1, 3, true, 200, mid, {DropKind::OnTab, 3}},
        {1, 1, true, 70, mid, {}},  // back over its own tab
        {1, -1, true, 240 + 25, mid, {DropKind::Duplicate, -1}},
        {1, -1, true, 240 + 20, mid, {DropKind::Duplicate, -1}},
        {1, -1, true, 240 + 19, mid, {DropKind::AfterLast, -1}},
        {1, -1, true, 240 + 10, mid, {DropKind::AfterLast, -1}},
        {1, -1, true, 240, mid, {DropKind::AfterLast, -1}},  // right edge lies outside the tab
        {3, -1, true, 240 + 10, mid, {DropKind::AfterLast, -1}},
        {1, -1, false, 240 + 10, mid, {}},  // below or beside the strip
        {1, -1, false, 240 + 25, mid, {}},
        {1, -1, true, 240 + 25, kTabRowHeight + 3, {}},  // far right but not beside the last tab
        {1, -1, true, 1, mid, {}},                       // the margin before the first tab
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropTargetAt(c.start, c.over, last, c.inRows, c.x, c.y), c.expected)
            << "start " << c.start << " over " << c.over << " at " << c.x << "," << c.y;
}

// On plain tabs in several rows one axis alone has to go past the wiggle: 5 and -5 together do not
// start a drag, 6 on either axis does. Elsewhere it is enough to have left the start tab.
TEST(TabStripRules, DragBeginsOffTheStartTabAndPastTheWiggleOnPlainRows) {
    struct Case {
        bool overStart;
        bool plainSeveralRows;
        int dx;
        int dy;
        bool expected;
    };
    const Case cases[] = {
        {true, false, 40, 0, false}, {true, true, 40, 0, false},  // still over the start tab
        {false, false, 4, 0, true},  {false, true, 4, 0, false},  // 4-pixel wiggle
        {false, true, 5, -5, false}, {false, true, 6, 0, true},
        {false, true, 0, -6, true},  {false, true, -4, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragBegins(c.overStart, c.plainSeveralRows, c.dx, c.dy), c.expected)
            << c.overStart << c.plainSeveralRows << " " << c.dx << "," << c.dy;
}

TEST(TabStripRules, GradientColoursOfTheClassicFace) {
    const Rgb face{212, 208, 200};
    EXPECT_EQ(TabColour(face, true), (Rgb{255, 255, 255}));  // brightened by 1.4, capped
    // Nine tenths of the face with the fraction cut off: 212 gives 190.8 and so 190.
    EXPECT_EQ(TabColour(face, false), (Rgb{190, 187, 180}));
    EXPECT_EQ(TabGradientBottom(face, true), face);
    // Seven tenths of the face, not of the tab colour above it: 212 gives 148.4 and so 148.
    EXPECT_EQ(TabGradientBottom(face, false), (Rgb{148, 145, 140}));
    EXPECT_EQ(TabLightEdge(TabColour(face, false)), (Rgb{255, 255, 255}));
    // Three quarters of the tab colour: 190 gives 142.5, cut to 142. Rounding would give 143 and
    // fail here.
    EXPECT_EQ(TabShadowEdge(TabColour(face, false)), (Rgb{142, 140, 135}));
    EXPECT_EQ(TabShadowEdge(TabColour(face, true)), (Rgb{191, 191, 191}));
    EXPECT_EQ(TabTextColour(face), (Rgb{106, 104, 100}));

    const Rgb dark{100, 40, 0};
    EXPECT_EQ(TabColour(dark, true), (Rgb{140, 56, 0}));
    // The light edge is 1.5 times the colour: 170 just reaches 255, and 200 would give 300 and is
    // capped.
    EXPECT_EQ(TabLightEdge(Rgb{100, 170, 200}), (Rgb{150, 255, 255}));
    EXPECT_EQ(Darken(dark, 0.7), (Rgb{70, 28, 0}));
    EXPECT_EQ(Darken(dark, 1.5), dark);    // darkening never brightens
    EXPECT_EQ(Brighten(dark, 0.5), dark);  // and brightening never darkens
}

// A band is top + (bottom - top) * i / height, multiplied before it is divided. For i 10 of 20 the
// first channel is 190 + -420 / 20 = 169; dividing first would give 170. A height of 0 has to
// return the top colour before any division.
TEST(TabStripRules, GradientBandsDivideAsIntegers) {
    const Rgb top{190, 187, 180};
    const Rgb bottom{148, 145, 140};
    struct Case {
        int i;
        int height;
        Rgb expected;
    };
    const Case cases[] = {
        {0, 20, top},
        {10, 20, {169, 166, 160}},
        {3, 20, {184, 181, 174}},  // -126 / 20 is -6: toward zero, not down
        {20, 20, bottom},
        {2, 0, top},  // an empty body
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientBand(top, bottom, c.i, c.height), c.expected) << c.i << "/" << c.height;
    EXPECT_EQ(GradientBand({10, 10, 10}, {20, 30, 40}, 5, 10), (Rgb{15, 20, 25}));
}

// The first row takes 25 pixels and each further one adds 23, so three rows make 71. Zero rows
// count as one.
TEST(TabStripRules, StripHeightPerRow) {
    EXPECT_EQ(StripHeight(1), 25);
    EXPECT_EQ(StripHeight(3), 71);
    EXPECT_EQ(StripHeight(0), 25);
}

// A fixed width ignores the content and falls back to the default when it is 0. A free width
// ignores the fixed setting, adds padding on both sides and does not go below the minimum.
TEST(TabStripRules, TabWidthFixedOrFree) {
    EXPECT_EQ(TabWidth(true, 60, 300), 60);
    EXPECT_EQ(TabWidth(true, 0, 300), kDefaultFixedTabWidth);
    EXPECT_EQ(TabWidth(false, 60, 100), 100 + 2 * kTabPadding);
    EXPECT_EQ(TabWidth(false, 60, 3), kMinFreeTabWidth);
}

TEST(TabStripRules, SeveralRowsWrapTabsThatDoNotFit) {
    StripLayoutInput input;
    input.widths = {100, 100, 100, 100, 100, 100, 100};
    // Three tabs of 100 fit after the margin and a fourth would not, which gives rows of 3, 3 and
    // 1.
    input.stripWidth = 330;
    input.severalRows = true;
    const StripLayout layout = LayOutStrip(input);
    ASSERT_EQ(layout.tabs.size(), 7u);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_FALSE(layout.scrollArrows);
    const int rowOf[] = {0, 0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(layout.tabs[i].top, rowOf[i] * kTabRowHeight) << i;
        EXPECT_EQ(layout.tabs[i].bottom - layout.tabs[i].top, kTabRowHeight) << i;
        EXPECT_LE(layout.tabs[i].right, input.stripWidth) << i;
    }
    EXPECT_EQ(layout.tabs[3].left, kStripMargin);
    EXPECT_EQ(layout.tabs[4].left, layout.tabs[3].right);  // no gap between plain tabs

    input.gap = kButtonGap;
    // The tab of 400 is wider than the strip's 330, so it fits no row and still has to be placed.
    // It takes the second row alone and pushes the 20-pixel tab to the third.
    input.widths = {150, 150, 400, 20};  // the wide one gets a row of its own
    const StripLayout buttons = LayOutStrip(input);
    EXPECT_EQ(buttons.rows, 3);
    EXPECT_EQ(buttons.tabs[1].left, buttons.tabs[0].right + kButtonGap);
    EXPECT_EQ(buttons.tabs[2].top, kTabRowHeight);
    EXPECT_EQ(buttons.tabs[3].top, 2 * kTabRowHeight);

    input.widths = {};
    // An empty strip keeps one row, in line with StripHeight(0).
    EXPECT_EQ(LayOutStrip(input).rows, 1);
}

TEST(TabStripRules, OneRowScrollsWhenItOverflows) {
    StripLayoutInput input;
    input.widths = std::vector<int>(10, 60);
    input.stripWidth = 300;
    StripLayout layout = LayOutStrip(input);
    EXPECT_EQ(layout.rows, 1);
    ASSERT_TRUE(layout.scrollArrows);
    EXPECT_EQ(layout.visibleRight, 300 - kScrollArrowsWidth);
    // 264 pixels beside the arrows hold four tabs after the margin: tabs 6..9 at the end.
    EXPECT_EQ(layout.lastFirstVisible, 6);
    EXPECT_EQ(layout.tabs[0].left, kStripMargin);

    input.firstVisible = 2;
    layout = LayOutStrip(input);
    EXPECT_EQ(layout.firstVisible, 2);
    // Scrolling shifts the whole row so that the first visible tab starts at the margin. Tabs
    // before it keep their rectangles but end up left of the margin.
    EXPECT_EQ(layout.tabs[2].left, kStripMargin);
    EXPECT_LT(layout.tabs[1].right, layout.tabs[2].right);
    EXPECT_LE(layout.tabs[1].right, kStripMargin);

    input.firstVisible = 40;  // clamped
    // Clamping to lastFirstVisible keeps the view filled up to the last tab instead of scrolling
    // past it.
    EXPECT_EQ(LayOutStrip(input).firstVisible, 6);

    input.stripWidth = 700;  // all fit: no arrows and no shift
    layout = LayOutStrip(input);
    EXPECT_FALSE(layout.scrollArrows);
    // The input still asks for 40 here, but without arrows there is no way to scroll back, so the
    // request is dropped.
    EXPECT_EQ(layout.firstVisible, 0);
    EXPECT_EQ(layout.tabs[0].left, kStripMargin);
    EXPECT_EQ(layout.tabs[9].right, kStripMargin + 600);
}
