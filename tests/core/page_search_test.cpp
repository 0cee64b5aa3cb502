#include "core/search/page_search.h"

#include <gtest/gtest.h>

namespace ferulo::search {
namespace {

TEST(PageSearch, ContextListLines) {
    const std::vector<HitContext> hits = {
        {false, "  Hello,\r\n\tbig world  "},  // blanks and line breaks go, inside too
        {true, ""},                            // straight in the body: the search text
        {false, " \t\r\n"},                    // nothing left: no line
        {false, std::string(60, 'x')},         // shortened to 50 bytes
        {false, "日本語の本文です。日本語の本文です。日本語の本文です。"},
    };
    EXPECT_EQ(ContextList(hits, "word"),
              "Hello,bigworld\n"
              "word\n" +
                  std::string(48, 'x') + "…\n" +
                  "日本語の本文です。日本語の本文です。日本語の本文…\n");  // 2 bytes a character
}

TEST(PageSearch, FirstWordAndMessages) {
    EXPECT_EQ(FirstWord("two words"), "two");
    EXPECT_EQ(FirstWord("single"), "single");
    EXPECT_EQ(FirstWord(" lead"), "");
    EXPECT_EQ(HighlightResultMessage(3, "語"), "3個見つかりました。: '語'");
    EXPECT_EQ(HighlightResultMessage(0, "x"), "見つかりませんでした。: 'x'");
    EXPECT_EQ(HighlightResultMessage(-1, "x"), "検索を中止しました。");
    EXPECT_EQ(HighlightResultMessage(-5, "x"), "検索を中止しました。");
}

}  // namespace
}  // namespace ferulo::search
