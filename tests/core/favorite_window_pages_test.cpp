/*
 * Checks the tables that tie command numbers to popup pages and pane functions, together with the
 * arithmetic that places a popup. The tests call free functions and need no window: a command
 * gives a page index, the index gives the page's file and size settings, and separate predicates
 * say how the popup is refreshed, centred or saved.
 */
#include "core/panes/favorite_window_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ferulo::panes {
namespace {

TEST(FavoriteWindowPages, CommandsOpenTheirPopups) {
    struct Case {
        int command;
        std::optional<int> page;
        bool reloads;
        bool remakes;
        bool centres;
    };
    // The listed commands from 1080 to 1089 open page command − 1079, so 1087 gives 8, while 1079
    // and 1090 lie just outside. Page 9 is remade where the others in that range are reloaded.
    // Centring depends on the command and not on the page: 36290 centres page 9, 1088 does not.
    const Case cases[] = {
        {36037, 0, false, false, true},
        {36039, 1, false, false, false},
        {1080, 1, true, false, false},
        {1081, 2, true, false, false},
        {1087, 8, true, false, false},
        {1088, 9, false, true, false},
        {1089, 10, true, false, false},
        {36290, 9, false, true, true},
        {1079, std::nullopt, false, false, false},
        {1090, std::nullopt, false, false, false},
        {36027, std::nullopt, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(PopupIndexForCommand(c.command), c.page);
        EXPECT_EQ(ReloadsShownPopup(c.command), c.reloads);
        EXPECT_EQ(RemakesPopup(c.command), c.remakes);
        EXPECT_EQ(CentresPopup(c.command), c.centres);
    }
}

TEST(FavoriteWindowPages, EveryPopupPageHasItsFileTitleAndSizes) {
    app::AppSettings settings;
    // The path does not exist, so the sizes checked below are the default ones.
    app::LoadSettings(settings, "/nonexistent/Ferulo.ini");
    std::set<std::string_view> files;
    for (int i = 0; i < kPopupPageCount; ++i) {
        const PopupPage* page = PopupPageAt(i);
        ASSERT_NE(page, nullptr);
        files.insert(page->file);
        EXPECT_GT(settings.*(page->width), 0);
        EXPECT_GT(settings.*(page->height), 0);
    }
    // The set drops duplicates, so a full count means that no two pages share a file.
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kPopupPageCount));
    EXPECT_EQ(PopupPageAt(9)->file, "text_search.htm");
    EXPECT_EQ(settings.*(PopupPageAt(3)->width), 211);
    EXPECT_EQ(settings.*(PopupPageAt(3)->height), 261);
    EXPECT_EQ(PopupPageAt(-1), nullptr);
    EXPECT_EQ(PopupPageAt(kPopupPageCount), nullptr);
}

TEST(FavoriteWindowPages, OnlyTheSearchPagesAreWrittenBack) {
    std::set<int> saved;
    for (int i = 0; i < kPopupPageCount; ++i) {
        if (SavesPageBack(i))
            saved.insert(i);
    }
    EXPECT_EQ(saved, (std::set<int>{3, 4, 5, 6, 7, 10}));
}

TEST(FavoriteWindowPages, NewStylePopupsStaggerDown) {
    const Point anchor{100, 80};
    EXPECT_EQ(PopupOrigin(anchor, 0, true), (Point{100, 80}));
    // Pages 3 and 7 opened together are 4 × 23 pixels apart.
    EXPECT_EQ(PopupOrigin(anchor, 7, true).y - PopupOrigin(anchor, 3, true).y, 92);
    EXPECT_EQ(PopupOrigin(anchor, 7, false), anchor);
    EXPECT_EQ(CentreIn(0, 0, 1000, 800, 200, 400), (Point{400, 200}));
    // 50 + (100 − 300) / 2 = −50 and 30 + (100 − 300) / 2 = −70: a popup larger than the area is
    // not clamped to it.
    EXPECT_EQ(CentreIn(50, 30, 100, 100, 300, 300), (Point{-50, -70}));
}

TEST(FavoriteWindowPages, PaneFunctionsByCommand) {
    EXPECT_STREQ(PaneFunctionForCommand(36027), "SetFocusBookmark");
    EXPECT_STREQ(PaneFunctionForCommand(36029), "SetFocusTR");
    EXPECT_STREQ(PaneFunctionForCommand(36235), "SetFocusTextFind");
    EXPECT_STREQ(PaneFunctionForCommand(36236), "SetFocusHyperFind");
    EXPECT_STREQ(PaneFunctionForCommand(36036), "OpenFavTab");
    EXPECT_EQ(PaneFunctionForCommand(36037), nullptr);
    // Alt+1 … Alt+0 in menu order, then OpenFavTab.
    const std::vector<int> commands = PaneFunctionCommands();
    // Position gives the Alt key, so 36029 stands fifth, for Alt+5, although its number is lower
    // than the one before it.
    EXPECT_EQ(commands, (std::vector<int>{36027, 36028, 36030, 36031, 36029, 36033, 36034, 36032,
                                          36235, 36236, 36036}));
    for (int command : commands)
        EXPECT_NE(PaneFunctionForCommand(command), nullptr) << command;
}

}  // namespace
}  // namespace ferulo::panes
