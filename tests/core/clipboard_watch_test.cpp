#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame/clipboard_watch.h"

using ferulo::frame::ClipboardUrlToOpen;

TEST(ClipboardWatch, OpensCopiedUrlsThatNoTabShows) {
    const std::vector<std::string> open = {"http://a.test/", "https://b.test/x?y=1", ""};
    struct Case {
        std::string copied, opened;
    } cases[] = {
        {"http://c.test/", "http://c.test/"},
        {"ftp://c.test/f", "ftp://c.test/f"},
        {"mailto:x@c.test", "mailto:x@c.test"},
        // Line breaks anywhere go, also inside a wrapped address.
        {"http://c.test/\r\n", "http://c.test/"},
        {"\nhttp://c.test/\n", "http://c.test/"},
        {"http://c.test/very/\r\nlong/path", "http://c.test/very/long/path"},
        // The lost "h", also behind a line break.
        {"ttp://c.test/", "http://c.test/"},
        {"ttps://c.test/", "https://c.test/"},
        {"\r\nttps://c.test/\r\n", "https://c.test/"},
        // Already shown by a tab, exactly.
        {"http://a.test/", ""},
        {"http://a.test/\r\n", ""},
        {"ttps://b.test/x?y=1", ""},
        // Not exactly what a tab shows.
        {"http://a.test", "http://a.test"},
        {"HTTP://A.TEST/", ""},  // schemes are matched with case
        {"https://B.test/x?y=1", "https://B.test/x?y=1"},
        // Not a URL to open.
        {"", ""},
        {"\r\n", ""},
        {"plain words", ""},
        {" http://c.test/", ""},
        {"\thttp://c.test/", ""},
        {"tp://c.test/", ""},
        {"javascript:alert(1)", ""},
        {"about:blank", ""},
        {"www.c.test", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardUrlToOpen(c.copied, open), c.opened) << c.copied;
}

TEST(ClipboardWatch, WithoutTabsEveryUrlOpens) {
    EXPECT_EQ(ClipboardUrlToOpen("http://a.test/", {}), "http://a.test/");
}
