#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/frame/address_bar.h"

using namespace ferulo::frame;
using ferulo::app::AppSettings;

namespace {

constexpr AddressBarDecision kNothing{};
constexpr AddressBarDecision kNavigate{AddressBarAction::NavigateActiveTab, kOpenLink, true, true};
constexpr AddressBarDecision kNewTab{AddressBarAction::OpenNewTab, kOpenAddressBar, true, true};
constexpr AddressBarDecision kFirstTab{AddressBarAction::OpenNewTab, kOpenLink, true, true};

AppSettings WithOpenNewTab(uint8_t value) {
    AppSettings s;
    s.bOpenNewTab_AddBar = value;
    return s;
}

const char* Describe(AddressBarAction action) {
    switch (action) {
        case AddressBarAction::None:
            return "none";
        case AddressBarAction::NavigateActiveTab:
            return "navigate";
        case AddressBarAction::OpenNewTab:
            return "new tab";
    }
    return "?";
}

}  // namespace

TEST(AddressBar, GoEnterRuleByTabModifierAndSetting) {
    struct Case {
        const char* text;
        bool tabActive;
        bool ctrlOrShift;
        uint8_t openNewTab;
        AddressBarDecision expected;
    } cases[] = {
        {"example.com", true, false, 0, kNavigate},  // Enter
        {"example.com", true, true, 0, kNewTab},     // Ctrl+Enter / Shift+Enter
        {"example.com", true, false, 1, kNewTab},
        {"example.com", true, true, 1, kNavigate},
        // No tab: a plain new tab whatever the setting and keys say.
        {"example.com", false, false, 0, kFirstTab},
        {"example.com", false, true, 0, kFirstTab},
        {"example.com", false, false, 1, kFirstTab},
        {"example.com", false, true, 1, kFirstTab},
        // Empty text: nothing at all, not even the list or the focus.
        {"", true, false, 0, kNothing},
        {"", true, true, 1, kNothing},
        {"", false, false, 0, kNothing},
    };
    for (const Case& c : cases) {
        AddressBarDecision got =
            GoEnterRule(c.text, c.tabActive, c.ctrlOrShift, WithOpenNewTab(c.openNewTab));
        EXPECT_EQ(got, c.expected) << "text '" << c.text << "' tab " << c.tabActive << " mod "
                                   << c.ctrlOrShift << " setting " << int(c.openNewTab) << " -> "
                                   << Describe(got.action) << " source " << got.openSource;
    }
}

TEST(AddressBar, PickRuleIgnoresModifiersAndLeavesTheList) {
    struct Case {
        const char* text;
        bool tabActive;
        uint8_t openNewTab;
        AddressBarAction action;
        int openSource;
    } cases[] = {
        {"http://a/", true, 0, AddressBarAction::NavigateActiveTab, kOpenLink},
        {"http://a/", true, 1, AddressBarAction::OpenNewTab, kOpenAddressBar},
        {"http://a/", false, 0, AddressBarAction::OpenNewTab, kOpenLink},
        {"http://a/", false, 1, AddressBarAction::OpenNewTab, kOpenLink},
        {"", true, 1, AddressBarAction::None, kOpenLink},
    };
    for (const Case& c : cases) {
        AddressBarDecision got = PickRule(c.text, c.tabActive, WithOpenNewTab(c.openNewTab));
        EXPECT_EQ(got.action, c.action) << c.tabActive << " " << int(c.openNewTab);
        EXPECT_EQ(got.openSource, c.openSource) << c.tabActive << " " << int(c.openNewTab);
        EXPECT_FALSE(got.appendToList);
        EXPECT_EQ(got.focusAddressBar, got.action != AddressBarAction::None);
    }
}

TEST(AddressBar, DropOpensOnlyKnownSchemeUrls) {
    struct Case {
        const char* text;
        bool opens;
    } cases[] = {
        {"http://example.com/", true},
        {"https://example.com/a?b=c", true},
        {"mailto:a@example.com", true},
        {"ftp://example.com/", true},
        {"example.com", false},           // no scheme
        {"ことば", false},                // selected page text
        {" http://example.com/", false},  // not at the start
        {"HTTP://example.com/", false},   // prefixes compare with case
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        AddressBarDecision got = DropRule(c.text);
        if (c.opens) {
            EXPECT_EQ(got.action, AddressBarAction::OpenNewTab) << c.text;
            EXPECT_EQ(got.openSource, kOpenAddressBar) << c.text;
            EXPECT_TRUE(got.appendToList) << c.text;
        } else {
            EXPECT_EQ(got, kNothing) << c.text;
        }
    }
}

TEST(AddressBar, DisplayRuleShowsTheActiveTabsUrlButKeepsScriptAddresses) {
    struct Case {
        const char* url;
        bool active;
        std::optional<std::string> shown;  // nullopt: the field keeps its text
    } cases[] = {
        {"http://example.com/", true, "http://example.com/"},
        {"http://example.com/", false, std::nullopt},  // a background tab's report
        {"", true, ""},                                // empties the field
        {"", false, std::nullopt},
        {"javascript:void(0)", true, std::nullopt},
        {"JavaScript:history.back()", true, std::nullopt},
        {"vbscript:msgbox", true, std::nullopt},
        {"JSCRIPT:x", true, std::nullopt},
        {"script:x", true, std::nullopt},
        {"https://example.com/javascript:", true, "https://example.com/javascript:"},
        {"about:blank", true, "about:blank"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayRule(c.url, c.active), c.shown) << c.url << " " << c.active;
}

// Go/Enter and URL drops put the address first in the list, once: an address entered again
// moves up from its old row. Picks and ignored drops add nothing.
TEST(AddressBar, ListHoldsEachEnteredAddressOnceNewestFirst) {
    const AppSettings settings;
    AddressList list;
    auto record = [&list](std::string_view text, const AddressBarDecision& decision) {
        if (decision.appendToList)
            list.add(text);
    };
    record("a.example", GoEnterRule("a.example", true, false, settings));
    record("b.example", GoEnterRule("b.example", false, false, settings));
    record("c.example", GoEnterRule("c.example", true, false, settings));
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"c.example", "b.example", "a.example"}));
    record("a.example", GoEnterRule("a.example", true, true, settings));
    record("b.example", PickRule("b.example", true, settings));
    record("", GoEnterRule("", true, false, settings));
    record("not a url", DropRule("not a url"));
    record("http://c.example/", DropRule("http://c.example/"));
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"http://c.example/", "a.example",
                                                        "c.example", "b.example"}));
    record("http://c.example/", DropRule("http://c.example/"));
    EXPECT_EQ(list.entries().size(), 4u);
    EXPECT_EQ(list.entries().front(), "http://c.example/");
}
