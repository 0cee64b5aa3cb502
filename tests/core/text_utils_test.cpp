#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/text_utils.h"

using namespace ferulo::text;

TEST(TextUtils, TrimBlanksRemovesSpacesTabsAndLineEndsOnly) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {" \t http://a/ b \r\n", "http://a/ b"},
        {"", ""},
        {" \t\r\n", ""},
        {"x", "x"},
        {"　全角　", "　全角　"},  // full-width spaces are text
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

TEST(TextUtils, ShortenTextCutsInWholeCharacters) {
    struct Case {
        std::string in;
        std::size_t n;
        std::string out;
    } cases[] = {
        {"abcdefghij", 10, "abcdefghij"},   // exactly n bytes: unchanged
        {"abcdefghijk", 10, "abcdefgh…"},   // n - 2 bytes kept
        {"あいうえお", 10, "あいうえお"},   // ten bytes
        {"あいうえおか", 10, "あいうえ…"},  // cut falls between characters
        {"aあいうえお", 10, "aあいう…"},    // cut would split "え": one byte fewer
        {"ｱｲｳｴｵｶｷｸｹｺｻ", 10, "ｱｲｳｴｵｶｷｸ…"},   // half-width katakana take one byte
        {"abc", 0, "…"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenText(c.in, c.n), c.out) << c.in << " " << c.n;
}

TEST(TextUtils, ShortenTextNeverExceedsLimitAndKeepsAPrefix) {
    const std::string text = "aあｱbいう\\cえ日本語xyz";
    const std::size_t length = Cp932Length(text);
    for (std::size_t n = 2; n < length; ++n) {
        std::string shortened = ShortenText(text, n);
        ASSERT_TRUE(shortened.ends_with("…")) << n;
        std::string kept = shortened.substr(0, shortened.size() - std::string("…").size());
        EXPECT_TRUE(text.starts_with(kept)) << n;
        EXPECT_LE(Cp932Length(shortened), n) << n;
        EXPECT_GE(Cp932Length(kept) + 3, n) << n;  // at most one byte more than n - 2 given up
    }
}

TEST(TextUtils, PercentDecode) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a+b", "a b"},
        {"%41%42", "AB"},
        {"%2B", "+"},
        {"%e3%81%82", "あ"},
        {"%82%A0", "\x82\xA0"},  // bytes, whatever their encoding
        {"a%0Db%0d%0Ac", "ab\nc"},
        {"a\rb", "a\rb"},  // only a decoded carriage return is dropped
        {"%zz", "%zz"},
        {"%4g", "%4g"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%%41", "%A"},
        {std::string("a%00b"), std::string("a\0b", 3)},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(TextUtils, IsKnownSchemeUrl) {
    struct Case {
        const char* text;
        bool known;
    } cases[] = {
        {"http://a.test/", true},
        {"https://a.test/", true},
        {"ftp://a.test/", true},
        {"file:///tmp/x", true},
        {"mailto:a@b.test", true},
        {"news:comp.lang", true},
        {"nntp://a.test/g", true},
        {"prospero://a.test/", true},
        {"telnet://a.test", true},
        {"wais://a.test/", true},
        {"ms-help://x", true},
        {"gopher://a.test/", true},
        {"http://", true},
        {"HTTP://a.test/", false},
        {"Https://a.test/", false},
        {"", false},
        {" http://a.test/", false},
        {"http:/a.test", false},
        {"httpx://a.test", false},
        {"about:blank", false},
        {"javascript:alert(1)", false},
        {"www.a.test", false},
        {"ttp://a.test/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsKnownSchemeUrl(c.text), c.known) << c.text;
}

TEST(TextUtils, RepairClipboardUrl) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ttp://a.test/", "http://a.test/"},
        {"ttps://a.test/", "https://a.test/"},
        {"http://a.test/", "http://a.test/"},
        {"tp://a.test/", "tp://a.test/"},
        {"TTP://a.test/", "TTP://a.test/"},
        {" ttp://a.test/", " ttp://a.test/"},
        {"ttp:/", "ttp:/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairClipboardUrl(c.in), c.out) << c.in;
}

TEST(TextUtils, SplitFieldsCountsEmptyPieces) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"http://a/", {"http://a/"}},
        {"http://a/｀1", {"http://a/", "1"}},
        {"http://a/｀", {"http://a/", ""}},
        {"｀", {"", ""}},
        {"a｀｀b", {"a", "", "b"}},
        {"http://a/x｀y｀1", {"http://a/x", "y", "1"}},
        {"日本｀語", {"日本", "語"}},
        {"a`1", {"a`1"}},  // the ASCII grave accent is no separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFields(c.line), c.fields) << c.line;
}

TEST(TextUtils, WithoutMnemonicMarksShowsTheTextAsAMenuDoes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"リンク抽出(&L)", "リンク抽出(L)"},
        {"&Save", "Save"},
        {"R&&D", "R&D"},
        {"R&&&D", "R&D"},
        {"end&", "end"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(WithoutMnemonicMarks(text), shown) << text;
}
