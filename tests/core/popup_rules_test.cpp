/*
 * Checks wildcard patterns, the rules that apply them to titles and URLs, the check of a newly
 * entered rule, and the file that stores the rules. PatternMatches is tested alone first, then
 * through PopupRules, which adds the flags, the exception for error pages and the refusal of empty
 * patterns. The file tests put bytes or rules into a temporary folder and compare what the other
 * direction of the conversion gives. Files are written in code page 932, and "?" counts bytes of
 * that encoding too, although the strings in memory are not held in it.
 */
#include "core/tab/popup_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/app/file_io.h"
#include "tests/core/temp_folder_test.h"

namespace ferulo::tab {
namespace {

using Clock = std::chrono::steady_clock;

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(PopupPatternTest, MatchesAsTheRulesSay) {
    const MatchCase cases[] = {
        // Without wildcards: the whole text, letter case included.
        {"Hello", "Hello", true},
        {"HELLO", "hello", false},
        {"Hello", "Hello world", false},
        {"広告", "広告", true},
        {"", "", true},
        // A wildcard makes ASCII letters match without case.
        {"HELL?", "hello", true},
        {"*ADS.example.COM/*", "http://ads.example.com/banner", true},
        {"*ads*", "http://www.example.com/", false},
        {"a*c", "ABBBC", true},
        {"a*c", "abcd", false},
        // "*" may match nothing.
        {"*", "", true},
        {"abc*", "abc", true},
        {"*abc", "abc", true},
        {"?", "", false},
        // "?" is one byte: a Japanese character needs two.
        {"??", "ア", true},
        {"?", "ア", false},
        {"???", "ア", false},
        {"*広告*", "今日の広告です", true},
        {"?????", "広告a", true},
        // The second byte of "ア" is "A" and that of "ヂ" is "a": still two characters.
        {"*ア*", "ヂ", false},
        {"*ア*", "アイ", true},
        // A character outside code page 932 still matches itself.
        {"*😀*", "x😀y", true},
        {"*😀*", "x😁y", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(PatternMatches(c.pattern, c.text), c.matches)
            << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
    }
}

// A matcher that retries every earlier star after a mismatch would need time growing with a high
// power of the 102400 letters before it could say that there is no b. Going back to the latest
// star alone is enough, because moving an earlier one cannot open up a match that the latest one
// misses.
TEST(PopupPatternTest, BacktrackingStaysLinear) {
    const std::string text(100 * 1024, 'a');
    const auto start = Clock::now();
    EXPECT_FALSE(PatternMatches("*a*a*a*a*a*b", text));
    EXPECT_TRUE(PatternMatches("*a*a*a*a*a*", text));
    EXPECT_TRUE(PatternMatches("*a*a*a*a*a*b", text + "b"));
    // The costly case for a single star: at nearly every position a long run of a's fits before
    // the b fails.
    EXPECT_FALSE(PatternMatches("*aaaaaaaaaaaaaaaaab", text));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// The flags are bytes and not bools, because the file tests expect values such as 2 and 255 to
// come back.
PopupRule Rule(uint8_t titleOn, uint8_t urlOn, std::string title, std::string url) {
    return PopupRule{titleOn, urlOn, std::move(title), std::move(url)};
}

TEST(PopupRulesTest, FlagsChooseWhichTestARuleTakesPartIn) {
    PopupRules rules;
    // The first rule would match everything, but both its flags are 0, so it must have no effect;
    // otherwise the two negative checks below would fail. The second rule tests titles only and
    // the third URLs only.
    rules.assign(
        {Rule(0, 0, "*", "*"), Rule(1, 0, "*広告*", "*ads*"), Rule(0, 1, "*news*", "*ads*")});
    EXPECT_TRUE(rules.matchesTitle("今日の広告"));
    EXPECT_FALSE(rules.matchesTitle("news of the day"));  // that rule tests URLs only
    EXPECT_TRUE(rules.matchesUrl("http://ads.example.com/"));
    EXPECT_FALSE(rules.matchesUrl("http://www.example.com/"));
}

TEST(PopupRulesTest, StarOnTitlesSparesOnlyTheErrorPages) {
    PopupRules rules;
    rules.assign({Rule(1, 1, "*", "http://never/")});
    EXPECT_TRUE(rules.matchesTitle(""));
    EXPECT_TRUE(rules.matchesTitle("どこかのページ"));
    for (const char* title :
         {"表示するページなし", "ページを表示できません", "サーバーがみつかりません"}) {
        EXPECT_TRUE(IsErrorPageTitle(title));
        EXPECT_FALSE(rules.matchesTitle(title)) << title;
    }
    // Only the exact title counts as an error page; the added full stop makes this an ordinary
    // one.
    EXPECT_FALSE(IsErrorPageTitle("ページを表示できません。"));
}

// PatternMatches itself lets an empty pattern match an empty text, so it is PopupRules that has to
// rule this out.
TEST(PopupRulesTest, EmptyPatternNeverMatches) {
    PopupRules rules;
    rules.assign({Rule(1, 1, "", "")});
    EXPECT_FALSE(rules.matchesTitle(""));
    EXPECT_FALSE(rules.matchesUrl(""));
}

TEST(PopupRulesTest, EditingChangesTheFirstEqualRuleAndItsMatching) {
    PopupRules rules;
    const PopupRule ads = Rule(1, 1, "Ads", "*ads*");
    // With two equal rules, removing one must leave the other in place and still matching.
    rules.assign({ads, ads});
    EXPECT_TRUE(rules.removeFirstEqual(ads));
    ASSERT_EQ(rules.rules().size(), 1u);
    EXPECT_TRUE(rules.matchesUrl("http://ads/"));

    const PopupRule tracker = Rule(1, 1, "Tracker", "*track*");
    // An edit must reach the matching as well as the rules() list: the old URL stops matching and
    // the new one starts. Once no rule equals ads any more, the replace and remove calls below
    // report false.
    EXPECT_TRUE(rules.replaceFirstEqual(ads, tracker));
    EXPECT_FALSE(rules.matchesUrl("http://ads/"));
    EXPECT_TRUE(rules.matchesUrl("http://track/"));
    EXPECT_FALSE(rules.replaceFirstEqual(ads, tracker));
    EXPECT_FALSE(rules.removeFirstEqual(ads));

    rules.append(ads);
    // The replacement took the place of the old rule, and append added at the end.
    EXPECT_EQ(rules.rules(), (std::vector<PopupRule>{tracker, ads}));
    EXPECT_TRUE(rules.matchesUrl("http://ads/"));
}

struct RuleCheckCase {
    const char* title;
    const char* url;
    const char* message;
    RuleCheck::Field focus;
};

TEST(PopupRuleCheckTest, ChecksInOrder) {
    const char* errorMessage =
        "「表示するページなし」\n「ページを表示できません」\n「サーバーがみつかりません」\nは、"
        "設定できません。";
    // The first fault found decides message and focus. The first two cases have an empty URL as
    // well, yet report the title. An empty message with focus None means the rule is accepted.
    const RuleCheckCase cases[] = {
        {"サーバーがみつかりません", "", errorMessage, RuleCheck::Title},
        {"", "", "Titleを入力して下さい。", RuleCheck::Title},
        {"広告", "", "URLを入力して下さい。", RuleCheck::Url},
        {"広告", "*ads*", "", RuleCheck::None},
    };
    for (const RuleCheckCase& c : cases) {
        const RuleCheck check = CheckNewRule(c.title, c.url);
        EXPECT_EQ(check.message, c.message) << c.title;
        EXPECT_EQ(check.focus, c.focus) << c.title;
    }
}

class PopupRuleFileTest : public test::TempFolderTest {
protected:
    std::string Path() const { return File("PopClose.dat"); }
    void WriteBytes(const std::string& bytes) const {
        // Binary mode keeps the line ends exactly as given. The unnamed stream closes at the end
        // of the statement, so the bytes are in the file before a test reads it.
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
    std::string ReadBytes() const { return app::ReadWholeFile(Path()).value_or("<missing>"); }
};

// "｀" in code page 932.
#define SEP "\x81\x4D"

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<PopupRule> rules;
};

TEST_F(PopupRuleFileTest, ReadsFourFieldLinesOnly) {
    const std::string kokoku = "\x8D\x4C\x8D\x90";  // "広告"
    // A separator after the last flag opens a fifth, empty field, so that line is dropped. Flags
    // are read as integers and cut to a byte: 257 is 256 + 1 and gives 1, -1 gives 255, and " 1x"
    // gives 1 because reading stops at the x.
    const FileCase cases[] = {
        {"one rule", "Title" SEP "*ads*" SEP "1" SEP "0\r\n", {Rule(1, 0, "Title", "*ads*")}},
        {"line feeds only",
         "a" SEP "b" SEP "0" SEP "1\nc" SEP "d" SEP "1" SEP "1",
         {Rule(0, 1, "a", "b"), Rule(1, 1, "c", "d")}},
        {"separator after the last field", "a" SEP "b" SEP "1" SEP "1" SEP "\r\n", {}},
        {"three fields", "a" SEP "b" SEP "1\r\n", {}},
        {"flags keep their low byte", "a" SEP "b" SEP "2" SEP "257\r\n", {Rule(2, 1, "a", "b")}},
        {"flags read as integers", "a" SEP "b" SEP " 1x" SEP "-1\r\n", {Rule(1, 255, "a", "b")}},
        {"empty lines",
         "\r\n\r\n" + kokoku + SEP "u" SEP "1" SEP "1\r\n\r\n",
         {Rule(1, 1, "広告", "u")}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF広告｀u｀1｀1", {Rule(1, 1, "広告", "u")}},
    };
    for (const FileCase& c : cases) {
        WriteBytes(c.bytes);
        EXPECT_EQ(ReadPopupRules(Path()), c.rules) << c.name;
    }
    EXPECT_TRUE(ReadPopupRules(File("missing.dat")).empty());
}

TEST_F(PopupRuleFileTest, WritesCodePage932WithCrLf) {
    // A flag of 2 counts as set and is written as 1, so the number read from a file does not
    // survive a rewrite.
    ASSERT_TRUE(WritePopupRules(Path(), {Rule(1, 0, "広告", "*ads*"), Rule(2, 1, "a", "b")}));
    EXPECT_EQ(ReadBytes(),
              "\x8D\x4C\x8D\x90" SEP "*ads*" SEP "1" SEP "0\r\na" SEP "b" SEP "1" SEP "1\r\n");
}

TEST_F(PopupRuleFileTest, InvalidBytesSurviveAReadAndAWrite) {
    // The literal is split before the b because b is a hex digit and would otherwise become part
    // of the \xFF escape.
    const std::string bytes =
        "a\x80\xFF"
        "b" SEP "x\xFD" SEP "1" SEP "1\r\n";
    WriteBytes(bytes);
    const std::vector<PopupRule> rules = ReadPopupRules(Path());
    ASSERT_EQ(rules.size(), 1u);
    ASSERT_TRUE(WritePopupRules(Path(), rules));
    EXPECT_EQ(ReadBytes(), bytes);
}

TEST_F(PopupRuleFileTest, PatternsThatTheFormatCannotHoldStillLoadAsOneRule) {
    // Written as it stands, this title would add a field through its separator and split the line
    // at its break, and the rule would be lost on reading. The loaded title is therefore not
    // compared for equality; it only has to match the same text without the line break.
    const PopupRule awkward = Rule(1, 1, "a｀b\r\nc", "😀*");
    ASSERT_TRUE(WritePopupRules(Path(), {awkward}));
    const std::vector<PopupRule> rules = ReadPopupRules(Path());
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].urlPattern, "😀*");
    EXPECT_TRUE(PatternMatches(rules[0].titlePattern, "a｀bc"));
}

TEST_F(PopupRuleFileTest, AppendAddsOneLineAndKeepsTheRest) {
    // The odd line is no valid rule and would vanish if the file were rewritten from parsed rules.
    // Appending has to keep its bytes, end it with CR LF and only then add the new line.
    const std::string before = "a" SEP "b" SEP "1" SEP "1\nodd line";  // no line end at the end
    WriteBytes(before);
    ASSERT_TRUE(AppendPopupRule(Path(), Rule(1, 0, "広告", "u")));
    EXPECT_EQ(ReadBytes(), before + "\r\n\x8D\x4C\x8D\x90" SEP "u" SEP "1" SEP "0\r\n");
    EXPECT_EQ(ReadPopupRules(Path()),
              (std::vector<PopupRule>{Rule(1, 1, "a", "b"), Rule(1, 0, "広告", "u")}));

    // A missing file is created, and its first line gets no line end in front.
    ASSERT_TRUE(AppendPopupRule(File("new.dat"), Rule(1, 1, "t", "u")));
    EXPECT_EQ(app::ReadWholeFile(File("new.dat")), "t" SEP "u" SEP "1" SEP "1\r\n");

    // A last line ended by a lone CR gets only its LF, not an empty line.
    WriteBytes("a" SEP "b" SEP "1" SEP "1\r");
    ASSERT_TRUE(AppendPopupRule(Path(), Rule(1, 1, "t", "u")));
    EXPECT_EQ(ReadBytes(), "a" SEP "b" SEP "1" SEP "1\r\nt" SEP "u" SEP "1" SEP "1\r\n");
}

TEST_F(PopupRuleFileTest, AppendLeavesAFolderAlone) {
    std::filesystem::create_directory(Path());
    // A path that exists but cannot be read as a file must not be taken for a missing one and
    // replaced.
    EXPECT_FALSE(AppendPopupRule(Path(), Rule(1, 1, "t", "u")));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(PopupRuleFileTest, AppendLeavesAnUnreadableFileAlone) {
    WriteBytes("a" SEP "b" SEP "1" SEP "1\r\n");
    // Replacing a file takes rights on its folder, not on the file. Treating the unreadable file
    // as empty could therefore succeed and wipe out its rules.
    std::filesystem::permissions(Path(), std::filesystem::perms::none);
    if (app::ReadWholeFile(Path()))
        GTEST_SKIP() << "running with permission to read anything";
    EXPECT_FALSE(AppendPopupRule(Path(), Rule(1, 1, "t", "u")));
    // Gives back the right to read, so that the content can be compared.
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadBytes(), "a" SEP "b" SEP "1" SEP "1\r\n");
}

TEST_F(PopupRuleFileTest, LongLinesAndManyRules) {
    const std::string longTitle(100 * 1024, 'x');
    std::string bytes = longTitle + SEP "u" SEP "1" SEP "1\r\n";
    for (int i = 0; i < 10000; ++i)
        bytes += "*title" + std::to_string(i) + "*" SEP "*url" + std::to_string(i) +
                 "*" SEP "1" SEP "1\r\n";
    WriteBytes(bytes);

    const auto start = Clock::now();
    PopupRules rules;
    rules.assign(ReadPopupRules(Path()));
    // The limit covers reading the file and assign, not the matching below.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_EQ(rules.rules().size(), 10001u);
    EXPECT_EQ(rules.rules()[0].titlePattern, longTitle);
    EXPECT_TRUE(rules.matchesTitle(longTitle));
    EXPECT_TRUE(rules.matchesUrl("http://example/url9999/"));
    // No match here means that none of the 10001 rules fits. The "u" of the first rule has no
    // wildcard, so it would need a URL that is exactly "u".
    EXPECT_FALSE(rules.matchesUrl("http://example/"));
}

#undef SEP

}  // namespace
}  // namespace ferulo::tab
