#include "core/frame/proxy_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferulo::frame {
namespace {

app::ProfileFile FileOf(std::string_view text) {
    app::ProfileFile file;
    file.Parse(text);
    return file;
}

const SystemProxy kDesktop{"desktop.proxy:3128", "localhost,.internal"};

TEST(ProxySettings, AMissingFileMeansTheDesktopsSettings) {
    app::ProfileFile file;
    EXPECT_FALSE(file.Load("/nonexistent/Proxy.ini"));
    EXPECT_EQ(ReadProxyMode(file), ProxyMode::System);
    EXPECT_TRUE(ReadProxyList(file).empty());
    EXPECT_EQ(ChosenProxyIndex(file), 0);
    // With an empty list the proxy mode uses the desktop's server and bypass list.
    EXPECT_EQ(ProxyText(file, -1, kDesktop), kDesktop.server);
    EXPECT_EQ(BypassText(file, kDesktop), kDesktop.bypass);
    WriteProxyMode(file, ProxyMode::Direct);
    EXPECT_EQ(file.Get("PROXY", "Extended_Style"), "2");
}

TEST(ProxySettings, TheListEndsAtTheFirstEmptyEntry) {
    const app::ProfileFile file = FileOf(
        "[PROXY]\nProxy0=a.test:8080\nProxy1=b.test:3128\nProxy2=\nProxy3=c.test:1\n"
        "UseProxyIndex=1\nBypass=*.local\n");
    EXPECT_EQ(ReadProxyList(file), (std::vector<std::string>{"a.test:8080", "b.test:3128"}));
    EXPECT_EQ(ProxyText(file, -1, kDesktop), "b.test:3128");
    EXPECT_EQ(ProxyText(file, 0, kDesktop), "a.test:8080");
    // The chosen entry is empty: the desktop's server stands in.
    EXPECT_EQ(ProxyText(file, 2, kDesktop), kDesktop.server);
    EXPECT_EQ(ProxyText(file, 2, {}), "");
    EXPECT_EQ(BypassText(file, kDesktop), "*.local");
}

TEST(ProxySettings, ModesByTheirBits) {
    struct Case {
        const char* style;
        ProxyMode mode;
    };
    const Case cases[] = {
        {"", ProxyMode::System},  {"1", ProxyMode::System}, {"2", ProxyMode::Direct},
        {"4", ProxyMode::Proxy},  {"6", ProxyMode::Direct}, {"12", ProxyMode::Proxy},
        {"8", ProxyMode::System}, {"x", ProxyMode::System},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(ReadProxyMode(FileOf(std::string("[PROXY]\nExtended_Style=") + c.style)), c.mode);
    }
}

TEST(ProxySettings, WritingTheModeKeepsTheOtherBits) {
    app::ProfileFile file = FileOf("[PROXY]\nExtended_Style=26\n");  // 16 + 8 + direct
    WriteProxyMode(file, ProxyMode::Proxy);
    EXPECT_EQ(file.Get("PROXY", "Extended_Style"), "28");
    WriteProxyMode(file, ProxyMode::System);
    EXPECT_EQ(file.Get("PROXY", "Extended_Style"), "25");
    WriteChosenProxyIndex(file, -3);
    EXPECT_EQ(file.Get("PROXY", "UseProxyIndex"), "0");
}

TEST(ProxySettings, RemovingTheLastOfThreeLeavesTwoAndAnEmptyKey) {
    app::ProfileFile file = FileOf("[PROXY]\nProxy0=a.test:1\nProxy1=b.test:2\nProxy2=c.test:3\n");
    WriteProxyList(file, {"a.test:1", "", "b.test:2"});
    EXPECT_EQ(ReadProxyList(file), (std::vector<std::string>{"a.test:1", "b.test:2"}));
    EXPECT_EQ(file.Get("PROXY", "Proxy2"), "");
    WriteProxyList(file, {});
    EXPECT_TRUE(ReadProxyList(file).empty());
    EXPECT_EQ(file.Get("PROXY", "Proxy0"), "");
}

TEST(ProxySettings, BulkEntryKeepsWellFormedLinesUpTo200) {
    std::string pasted = "host.test:8080\r\n:8080\nnoport:\nplain\n\nv6:[::1]:3128\n";
    for (int i = 0; i < 250; ++i)
        pasted += "p" + std::to_string(i) + ".test:80\n";
    const std::vector<std::string> entries = BulkProxyEntries(pasted);
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries[0], "host.test:8080");
    EXPECT_EQ(entries[1], "v6:[::1]:3128");
    EXPECT_EQ(entries[2], "p0.test:80");
    EXPECT_EQ(entries.back(), "p197.test:80");
}

TEST(ProxySettings, AListOf250KeepsTheFirst200) {
    app::ProfileFile file;
    std::vector<std::string> rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back("p" + std::to_string(i) + ".test:80");
    WriteProxyList(file, rows);
    EXPECT_EQ(ReadProxyList(file).size(), 200u);
    EXPECT_FALSE(file.Get("PROXY", "Proxy200").has_value());
}

TEST(ProxySettings, TextsAreCutAt2047Cp932BytesOnACharacterBoundary) {
    const auto repeat = [](std::string_view one, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += one;
        return text;
    };
    const struct {
        std::string character;  // in UTF-8
        int count;
        int kept;
    } cases[] = {
        {"\xEF\xBD\xB1", 683, 683},    // half-width katakana: 683 bytes, 2049 in UTF-8
        {"\xE3\x81\x82", 1024, 1023},  // 2048 bytes: the last one would straddle the limit
        {"a", 3000, 2047},
    };
    for (const auto& c : cases) {
        const std::string text = repeat(c.character, c.count);
        const std::string expected = repeat(c.character, c.kept);
        const app::ProfileFile file = FileOf("[PROXY]\nProxy0=" + text + "\nBypass=" + text + "\n");
        EXPECT_EQ(ReadProxyList(file).at(0), expected);
        EXPECT_EQ(BypassText(file, kDesktop), expected);
        app::ProfileFile written;
        WriteProxyList(written, {text});
        EXPECT_EQ(written.Get("PROXY", "Proxy0"), expected);
    }
}

}  // namespace
}  // namespace ferulo::frame
