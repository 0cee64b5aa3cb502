#include "core/panes/text_search_bridge.h"

#include <gtest/gtest.h>

namespace ferulo::panes {
namespace {

TEST(TextSearchBridge, ParsesThePost) {
    struct Case {
        const char* data;
        TextSearchPost expected;
    };
    const Case cases[] = {
        {"op=1&text=qt&textorg=qt&maxcnt=100", {"1", "qt", "", "", "", ""}},
        // Names without case; "%" escapes, "+" a space, an escaped "=" in a value.
        {"OP=2&Text=a%3Db+c&TEXTRES=3&NowPos=1&url=http%3A%2F%2Fx.test%2F&hWnd=42",
         {"2", "a=b c", "3", "1", "http://x.test/", "42"}},
        // Code page 932 text: "日本" is 93 FA 96 7B.
        {"op=1&text=%93%FA%96%7B", {"1", "日本", "", "", "", ""}},
        // Pieces without exactly one "=" are left out; missing fields stay empty.
        {"op=1&text&=x&a=b=c&text=ok", {"1", "ok", "", "", "", ""}},
        // A repeated field keeps its last value.
        {"text=first&op=1&text=second", {"1", "second", "", "", "", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const TextSearchPost post = ParseTextSearchPost(c.data);
        EXPECT_EQ(post.op, c.expected.op) << c.data;
        EXPECT_EQ(post.text, c.expected.text) << c.data;
        EXPECT_EQ(post.textres, c.expected.textres) << c.data;
        EXPECT_EQ(post.nowpos, c.expected.nowpos) << c.data;
        EXPECT_EQ(post.url, c.expected.url) << c.data;
        EXPECT_EQ(post.hwnd, c.expected.hwnd) << c.data;
    }
}

TEST(TextSearchBridge, PlansMoves) {
    struct Case {
        int textres, nowpos, steps;
        bool forward;
    };
    for (const Case& c : {Case{0, 0, 1, true}, Case{3, 1, 2, true}, Case{1, 3, 2, false},
                          Case{2, 2, 0, false}, Case{1, 0, 1, true}}) {
        const MovePlan plan = PlanMove(c.textres, c.nowpos);
        EXPECT_EQ(plan.steps, c.steps) << c.textres << "," << c.nowpos;
        if (plan.steps > 0)
            EXPECT_EQ(plan.forward, c.forward) << c.textres << "," << c.nowpos;
    }
}

TEST(TextSearchBridge, AnswersANewSearchInOrder) {
    const std::vector<PageCall> found = NewSearchAnswers(3, "a\nb\nc\n", "qt", "http://x/", "7");
    EXPECT_EQ(found, (std::vector<PageCall>{{"SetTextAreaAll", "a\nb\nc\n"},
                                            {"setURL", "http://x/"},
                                            {"sethWnd", "7"},
                                            {"SetFindText", "qt"},
                                            {"SetFindResult", "3個見つかりました"}}));
    EXPECT_EQ(NewSearchAnswers(0, "", "qt", "http://x/", "7"),
              (std::vector<PageCall>{{"SetFindText", "qt"}, {"SetFindResult", "見つかりません"}}));
}

}  // namespace
}  // namespace ferulo::panes
