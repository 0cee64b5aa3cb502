#include "core/tab/navigation_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ferulo::tab {
namespace {

using ND = NavigationDecision;

enum class Folder { NotAsked, Opened, NothingOpened };

struct NavigationCase {
    const char* name;
    const char* url;
    ND expected;
    const char* currentUrl = "http://www.example.com/index.html";
    bool navigateLock = false;
    bool domainLock = false;
    bool intoNamedFrame = false;
    uint8_t mailToNotOpen = 0;
    Folder folder = Folder::NotAsked;  // what the favorite-folder callback answers
};

TEST(NavigationPolicyTest, FirstDecidingRuleWins) {
    const NavigationCase cases[] = {
        {"plain link", "http://www.example.com/a", ND::Proceed},
        {"popup URL rule", "http://ads.example.net/banner", ND::CloseTab},
        {"popup URL rule before the locks", "http://ads.example.net/", ND::CloseTab, "", true,
         true},
        {"mail link ignored", "MAILTO:someone@example.com", ND::Cancel, "", false, false, false, 1},
        {"mail link allowed", "MailTo:someone@example.com", ND::ProceedQuietly},
        {"mail link before the navigate lock", "mailto:a@b", ND::ProceedQuietly, "", true},
        {"script under navigate lock", "JavaScript:void(0)", ND::Proceed, "", true},
        {"vbscript under domain lock", "VBScript:go", ND::Proceed, "http://a/", false, true},
        {"jscript", "jscript:go", ND::Proceed, "", true},
        {"script", "SCRIPT:go", ND::Proceed, "", true},
        {"navigate lock: web link", "http://www.example.com/b", ND::OpenInNewTab, "", true},
        {"navigate lock: about:blank", "about:blank", ND::ProceedQuietly, "", true},
        {"domain lock: other port", "http://www.example.com:8080/b", ND::Proceed,
         "http://www.example.com/a", false, true},
        {"domain lock: other host", "http://other.example.com/", ND::OpenInNewTab,
         "http://www.example.com/a", false, true},
        {"domain lock: other letter case", "http://WWW.example.com/", ND::OpenInNewTab,
         "http://www.example.com/a", false, true},
        {"domain lock: named frame", "http://other.example.com/", ND::Proceed,
         "http://www.example.com/a", false, true, true},
        {"domain lock: nothing loaded yet", "http://other.example.com/", ND::Proceed, "", false,
         true},
        {"domain lock: not a web address", "about:blank", ND::Proceed, "http://www.example.com/",
         false, true},
        {"favorite folder opened", "fr-fava:/home/u/Favorites/News/", ND::Cancel, "", true, false,
         false, 0, Folder::Opened},
        {"favorite folder without shortcuts", "fr-fava:/home/u/Favorites/Empty/", ND::Proceed, "",
         false, false, false, 0, Folder::NothingOpened},
        {"favorite folder without shortcuts, navigate lock", "fr-fava:/x/", ND::ProceedQuietly, "",
         true, false, false, 0, Folder::NothingOpened},
    };
    PopupRules rules;
    rules.assign({PopupRule{1, 1, "Ads", "*ads.example.net*"}});
    for (const NavigationCase& c : cases) {
        app::AppSettings settings;
        settings.bMailToNotOpen = c.mailToNotOpen;
        const NavigationRequestInfo request{c.url, c.intoNamedFrame, false};
        const TabPolicyState tab{c.currentUrl, c.navigateLock, c.domainLock};
        std::optional<std::string> askedFor;
        auto openFolder = [&](std::string_view url) {
            askedFor = std::string(url);
            return c.folder == Folder::Opened;
        };
        EXPECT_EQ(DecideNavigation(request, tab, settings, rules, openFolder), c.expected)
            << c.name;
        if (c.folder == Folder::NotAsked)
            EXPECT_FALSE(askedFor) << c.name;
        else
            EXPECT_EQ(askedFor, c.url) << c.name;
    }
}

TEST(NavigationPolicyTest, WithoutAFolderOpenerFavoriteLinksFallThrough) {
    const app::AppSettings settings;
    EXPECT_EQ(DecideNavigation({"fr-fava:/x/"}, {}, settings, PopupRules{}, nullptr), ND::Proceed);
}

using NW = NewWindowDecision;

struct NewWindowCase {
    const char* name;
    uint8_t tabOpen;
    uint8_t clickOpen;
    const char* url;
    bool userInitiated;
    NW expected;
};

TEST(NewWindowPolicyTest, Decisions) {
    const NewWindowCase cases[] = {
        {"windows of the engine", 0, 1, "http://ads.example.net/", false, NW::EngineWindow},
        {"popup URL rule", 1, 0, "http://ads.example.net/", true, NW::Refuse},
        {"click", 1, 1, "http://www.example.com/", true, NW::OpenTab},
        {"no click, click rule on", 1, 1, "http://www.example.com/", false,
         NW::OpenTabBehindAndClose},
        {"no click, click rule off", 1, 0, "http://www.example.com/", false, NW::OpenTab},
    };
    PopupRules rules;
    rules.assign({PopupRule{0, 1, "", "*ads.example.net*"}});
    for (const NewWindowCase& c : cases) {
        app::AppSettings settings;
        settings.bTabOpen = c.tabOpen;
        settings.bClickOpen = c.clickOpen;
        EXPECT_EQ(DecideNewWindow(c.url, c.userInitiated, settings, rules), c.expected) << c.name;
    }
}

TEST(UrlHostPartTest, HostAsTheDomainLockComparesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.example.com/path/page.html", "www.example.com"},
        {"http://www.example.com:8080/", "www.example.com"},
        {"http://WWW.Example.com/", "WWW.Example.com"},
        {"https://user:secret@host.example/", "host.example"},
        {"http://[::1]:8080/", "[::1]"},
        {"http://host.example?q=a/b", "host.example"},
        {"http://host.example", "host.example"},
        {"file:///home/u/page.html", ""},
        {"about:blank", ""},
        {"", ""},
    };
    for (const auto& [url, host] : cases)
        EXPECT_EQ(UrlHostPart(url), host) << url;
}

TEST(ParentDirectoryTest, OneFolderUp) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"http://www.example.com/", std::nullopt},
        {"http://www.example.com", std::nullopt},
        {"http://www.example.com/a/b/page.html", "http://www.example.com/a/b/"},
        {"http://www.example.com/a/b/", "http://www.example.com/a/"},
        {"http://www.example.com/a/page.html?next=/x/y#p/q", "http://www.example.com/a/"},
        {"http://www.example.com/?next=/x/y", std::nullopt},
        {"file:///home/u/page.html", "file:///home/u/"},
        {"about:blank", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, parent] : cases)
        EXPECT_EQ(ParentDirectoryUrl(url), parent) << url;
}

TEST(RequestLogTest, ListsPostAndGetFieldsOnTheirOwnLines) {
    EXPECT_EQ(RequestLogText("http://h/s?q=a&lang=ja#top", 2, "main", "Referer: x", "id=1&pw=2"),
              "Browse To:\thttp://h/s?q=a&lang=ja#top\r\n"
              "Flags:\t2\r\n"
              "Target Frame:\tmain\r\n"
              "Headers:\tReferer: x\r\n"
              "Post Data:\r\nid=1\r\npw=2\r\n"
              "Get Data:\r\nq=a\r\nlang=ja\r\n");
    EXPECT_EQ(RequestLogText("http://h/", 0, "", "", ""),
              "Browse To:\thttp://h/\r\nFlags:\t0\r\nTarget Frame:\t\r\nHeaders:\t\r\n"
              "Post Data:\r\nGet Data:\r\n");
    // The query begins at the first "?"; a later one is part of a value.
    const std::string log = RequestLogText("http://h/?u=http://x/?y=1", 0, "", "", "");
    EXPECT_TRUE(log.ends_with("Post Data:\r\nGet Data:\r\nu=http://x/?y=1\r\n")) << log;
}

}  // namespace
}  // namespace ferulo::tab
