#include <gtest/gtest.h>

#include <string>

#include "core/frame/web_search.h"
#include "core/text/cp932.h"

using namespace ferulo::frame;
using ferulo::app::AppSettings;

TEST(WebSearch, EncodesContextTextAsCp932Query) {
    struct Case {
        std::string text, query;
    } cases[] = {
        {"a b", "a+b"},
        {"1+1", "1%2B1"},
        {"x.y", "x%2Ey"},
        {"AZaz09", "AZaz09"},
        {"-_.~*'()", "%2D%5F%2E%7E%2A%27%28%29"},  // no "unreserved" exceptions
        {"a&b=c?d#e/f%", "a%26b%3Dc%3Fd%23e%2Ff%25"},
        {"  ", "++"},
        {"a\tb\r\n", "a%09b%0D%0A"},
        {"検索", "%8C%9F%8D%F5"},
        {"ア", "%83%41"},  // trail byte 'A' belongs to the character
        {"ソ", "%83%5C"},  // trail byte '\'
        {"ｱ", "%B1"},      // half-width katakana: one byte
        {"日本 語x", "%93%FA%96%7B+%8C%EAx"},
        {"①～", "%87%40%81%60"},  // Windows' own code page 932 characters
        {"a😀b", "a%3Fb"},         // no code page 932 form: searched as "?"
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeSearchQuery(c.text), c.query) << c.text;
}

TEST(WebSearch, RawBytesReadFromFilesAreEncodedAsThemselves) {
    // Bytes an undecodable file left behind: an unused single byte and a lone lead byte.
    const std::string text =
        ferulo::text::Cp932ToUtf8(std::string("\xA0"
                                              "a\x83",
                                              3));
    EXPECT_EQ(EncodeSearchQuery(text), "%A0a%83");
}

TEST(WebSearch, EachEngineAndTheDictionary) {
    struct Case {
        int id;
        std::string url;
    } cases[] = {
        {kCmdSearchGoogle,
         "https://www.google.co.jp/search?ie=Shift_JIS&lr=lang_ja&hl=ja&q=a+%8C%9F"},
        {kCmdSearchInfoseek, "https://www.infoseek.co.jp/Titles?qt=a+%8C%9F"},
        {kCmdSearchYahoo, "https://search.yahoo.co.jp/bin/search?p=a+%8C%9F"},
        {kCmdSearchLycos, "http://www.lycos.co.jp/main.html?query=a+%8C%9F"},
        {kCmdSearchGoo, "https://search.goo.ne.jp/default.asp?SDB=PG&MT=a+%8C%9F"},
        {kCmdSearchExcite, "https://www.excite.co.jp/search.gw?search=a+%8C%9F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchUrl(c.id, "a 検"), c.url) << c.id;
    EXPECT_EQ(DictionaryUrl("a 検"), "https://dic.yahoo.co.jp/bin/dsearch?t=f&all=d&p=a+%8C%9F");
    EXPECT_EQ(SearchUrl(kCmdSearchGoogle - 1, "x"), std::nullopt);
    EXPECT_EQ(SearchUrl(kCmdSearchExcite + 1, "x"), std::nullopt);
    EXPECT_EQ(SearchUrl(kCmdSearchGoo, ""), "https://search.goo.ne.jp/default.asp?SDB=PG&MT=");
}

TEST(WebSearch, ChosenEngineIsRememberedForTheSearchCommand) {
    AppSettings s;
    s.SearchIndex = kCmdSearchGoogle;
    EXPECT_EQ(RunWebSearchCommand(kCmdSearch, "x", s), SearchUrl(kCmdSearchGoogle, "x"));

    EXPECT_EQ(RunWebSearchCommand(kCmdSearchGoo, "y", s), SearchUrl(kCmdSearchGoo, "y"));
    EXPECT_EQ(s.SearchIndex, kCmdSearchGoo);
    EXPECT_EQ(RunWebSearchCommand(kCmdSearch, "z", s), SearchUrl(kCmdSearchGoo, "z"));

    // The dictionary leaves the chosen engine alone.
    EXPECT_EQ(RunWebSearchCommand(kCmdDictionary, "w", s), DictionaryUrl("w"));
    EXPECT_EQ(s.SearchIndex, kCmdSearchGoo);
}

TEST(WebSearch, SearchCommandDoesNothingWithoutAnEngine) {
    for (int bad : {0, 32843, 32850, 65535}) {
        AppSettings s;
        s.SearchIndex = static_cast<uint16_t>(bad);
        EXPECT_EQ(RunWebSearchCommand(kCmdSearch, "x", s), std::nullopt) << bad;
        EXPECT_EQ(s.SearchIndex, bad);
    }
    AppSettings s;
    EXPECT_EQ(RunWebSearchCommand(1018, "x", s), std::nullopt);  // not a search command
}
