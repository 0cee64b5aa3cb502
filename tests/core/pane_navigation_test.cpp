#include "core/panes/pane_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferulo::panes {
namespace {

constexpr std::string_view kFolder = "/home/user/.local/share/Ferulo/Favorite/";

TEST(PaneNavigation, TheFirstNavigationAlwaysProceeds) {
    bool first = true;
    int opened = 0;
    auto open = [&](std::string_view) {
        ++opened;
        return true;
    };
    const PaneNavigationContext context{kFolder};
    EXPECT_EQ(DecidePaneNavigation("https://remote.test/", first, context, open).action,
              PaneAction::Proceed);
    EXPECT_FALSE(first);
    EXPECT_EQ(DecidePaneNavigation("https://remote.test/", first, context, open).action,
              PaneAction::OpenInBrowser);
    EXPECT_EQ(opened, 0);
}

TEST(PaneNavigation, DecisionsByAddress) {
    struct Case {
        const char* url;
        bool folderHasShortcuts;
        PaneAction action;
        bool folderOpened;
    };
    const Case cases[] = {
        {"JavaScript:exMenu('treeMenu1')", false, PaneAction::Proceed, false},
        {"vbscript:foo", false, PaneAction::Proceed, false},
        {"jscript:foo", false, PaneAction::Proceed, false},
        {"script:foo", false, PaneAction::Proceed, false},
        {"fr-fava:/home/user/Favorites/News/", true, PaneAction::Cancel, true},
        // A folder without shortcuts opens nothing: not even a tab that could not show it.
        {"fr-fava:/home/user/Favorites/Empty/", false, PaneAction::Cancel, true},
        // The prefix is exact.
        {"FR-FAVA:/home/user/Favorites/News/", true, PaneAction::OpenInBrowser, false},
        {"file:///home/user/.local/share/Ferulo/Favorite/bookmark.htm", false, PaneAction::Proceed,
         false},
        {"FILE:///HOME/USER/.local/share/ferulo/favorite/search.htm", false, PaneAction::Proceed,
         false},
        {"file:///home/user/.local/share/Ferulo/Favorite/text_search.htm?op=1", false,
         PaneAction::TextSearch, false},
        {"https://example.test/Favorite/", false, PaneAction::OpenInBrowser, false},
        {"file://localhost/home/user/.local/share/Ferulo/Favorite/search.htm", false,
         PaneAction::Proceed, false},
        // Addresses that only mention the folder are not its pages.
        {"https://example.test/home/user/.local/share/Ferulo/Favorite/x.htm", false,
         PaneAction::OpenInBrowser, false},
        {"file:///tmp/x/home/user/.local/share/Ferulo/Favorite/x.htm", false,
         PaneAction::OpenInBrowser, false},
        {"file://host.example/home/user/.local/share/Ferulo/Favorite/x.htm", false,
         PaneAction::OpenInBrowser, false},
        {"file:///home/user/.local/share/Ferulo/Favorite/../../../../x.htm", false,
         PaneAction::OpenInBrowser, false},
        {"file:///home/user/.local/share/Ferulo/Favorite/%2E%2E/x.htm", false,
         PaneAction::OpenInBrowser, false},
        {"data:text/html,/home/user/.local/share/Ferulo/Favorite/", false,
         PaneAction::OpenInBrowser, false},
        {"http://a.test/?u=file:///home/user/.local/share/Ferulo/Favorite/text_search.htm", false,
         PaneAction::OpenInBrowser, false},
        {"https://www.google.com/search?q=qt", false, PaneAction::OpenInBrowser, false},
    };
    for (const Case& c : cases) {
        bool first = false;
        bool opened = false;
        auto open = [&](std::string_view) {
            opened = true;
            return c.folderHasShortcuts;
        };
        const PaneDecision decision =
            DecidePaneNavigation(c.url, first, PaneNavigationContext{kFolder}, open);
        EXPECT_EQ(decision.action, c.action) << c.url;
        EXPECT_EQ(opened, c.folderOpened) << c.url;
        EXPECT_FALSE(decision.closePopup) << c.url;
    }
}

TEST(PaneNavigation, AFolderWithBlanksIsFoundInItsEncodedAddress) {
    bool first = false;
    const PaneNavigationContext context{"/home/user/My Profile/Favorite/"};
    EXPECT_EQ(DecidePaneNavigation("file:///home/user/My%20Profile/Favorite/bookmark.htm", first,
                                   context, [](std::string_view) { return false; })
                  .action,
              PaneAction::Proceed);
}

TEST(PaneNavigation, OldStylePopupsCloseAfterSendingAnAddressOn) {
    struct Case {
        bool inPopup;
        bool newStyle;
        bool closes;
    };
    for (const Case& c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        bool first = false;
        const PaneNavigationContext context{kFolder, c.inPopup, c.newStyle};
        const PaneDecision decision = DecidePaneNavigation("https://remote.test/", first, context,
                                                           [](std::string_view) { return false; });
        EXPECT_EQ(decision.closePopup, c.closes);
        // Its own pages never close it.
        const PaneDecision own =
            DecidePaneNavigation(std::string("file://") + std::string(kFolder) + "search.htm",
                                 first, context, [](std::string_view) { return false; });
        EXPECT_FALSE(own.closePopup);
    }
}

TEST(PaneNavigation, OpenTargetsAndNewWindows) {
    EXPECT_EQ(ChooseOpenTarget(1, true), OpenTarget::NewTabFromFavorites);
    EXPECT_EQ(ChooseOpenTarget(1, false), OpenTarget::NewTabFromFavorites);
    EXPECT_EQ(ChooseOpenTarget(0, true), OpenTarget::ActiveTab);
    EXPECT_EQ(ChooseOpenTarget(0, false), OpenTarget::NewTabFromLink);
    EXPECT_EQ(ChooseOpenTarget(2, true), OpenTarget::ActiveTab);
    EXPECT_TRUE(NewWindowClosesPopup(true, false, 9));
    EXPECT_FALSE(NewWindowClosesPopup(true, false, 1));
    EXPECT_FALSE(NewWindowClosesPopup(true, true, 9));
    EXPECT_FALSE(NewWindowClosesPopup(false, false, 9));
}

}  // namespace
}  // namespace ferulo::panes
