#include <gtest/gtest.h>

#include <stdlib.h>
#include "temp_folder_test.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app/session_files.h"

namespace fs = std::filesystem;
using namespace ferulo::app;

namespace {

constexpr char kSep[] = "\x81\x4D";  // "｀" in code page 932
constexpr char kBom[] = "\xEF\xBB\xBF";

class SessionFilesTest : public ferulo::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = File(kWindowFile);
    }

    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Get() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> DirectoryNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    std::string path_;
};

using Urls = std::vector<std::string>;

}  // namespace

TEST_F(SessionFilesTest, UrlListIsCodePage932WithCrLfAndKeepsEmptyLines) {
    const Urls urls = {"http://a.test/", "", "http://b.test/あ"};
    ASSERT_TRUE(WriteUrlList(path_, urls));
    EXPECT_EQ(Get(), "http://a.test/\r\n\r\nhttp://b.test/\x82\xA0\r\n");
    EXPECT_EQ(ReadUrlList(path_), urls);
}

TEST_F(SessionFilesTest, LineEndsAndEncodingsReadAlike) {
    const std::string files[] = {
        "a\r\nb\r\n\r\n\x82\xA0\r\n",
        "a\nb\n\n\x82\xA0\n",
        "a\nb\r\n\n\x82\xA0",  // mixed, last line without an end
        std::string(kBom) + "a\r\nb\r\n\r\nあ\r\n",
    };
    for (const std::string& bytes : files) {
        Put(bytes);
        EXPECT_EQ(ReadUrlList(path_), (Urls{"a", "b", "", "あ"})) << bytes;
    }
}

TEST_F(SessionFilesTest, OneEmptyUrlIsOneLineAndNoUrlsIsAnEmptyFile) {
    ASSERT_TRUE(WriteUrlList(path_, {""}));
    EXPECT_EQ(Get(), "\r\n");
    EXPECT_EQ(ReadUrlList(path_), Urls{""});

    ASSERT_TRUE(WriteUrlList(path_, {}));
    EXPECT_EQ(Get(), "");
    EXPECT_TRUE(ReadUrlList(path_).empty());
}

TEST_F(SessionFilesTest, MissingOrUnreadableFileReadsAsEmpty) {
    EXPECT_TRUE(ReadUrlList(path_).empty());
    EXPECT_TRUE(ReadUrlList(dir_).empty());  // a folder
    EXPECT_TRUE(ReadStartUpEntries(path_).empty());
    EXPECT_TRUE(StartUpUrlsToOpen(path_).empty());
}

TEST_F(SessionFilesTest, UrlOutsideCodePage932RoundTripsAsUtf8) {
    const Urls urls = {"http://ko.test/한국어", "http://ja.test/日本", "http://e.test/😀"};
    ASSERT_TRUE(WriteUrlList(path_, urls));
    EXPECT_TRUE(Get().starts_with(kBom));
    EXPECT_EQ(ReadUrlList(path_), urls);
}

TEST_F(SessionFilesTest, WriteReplacesWholeFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteUrlList(path_, {"http://1.test/", "http://2.test/", "http://3.test/"}));
    ASSERT_TRUE(WriteUrlList(path_, {"http://4.test/"}));
    EXPECT_EQ(ReadUrlList(path_), Urls{"http://4.test/"});
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{kWindowFile});
}

TEST_F(SessionFilesTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(WriteUrlList(dir_ + "/missing/" + kWindowFile, {"http://a.test/"}));
    EXPECT_FALSE(WriteStartUpEntries(dir_ + "/missing/" + kStartUpUrlFile, {{"x", "1"}}));
    EXPECT_FALSE(AppendStartUpEntry(dir_ + "/missing/" + kStartUpUrlFile, "x", true));
}

TEST_F(SessionFilesTest, LineBreakInsideUrlDoesNotSplitIt) {
    ASSERT_TRUE(WriteUrlList(path_, {"http://a.test/x\r\ny", "http://b.test/"}));
    EXPECT_EQ(ReadUrlList(path_), (Urls{"http://a.test/xy", "http://b.test/"}));
}

TEST_F(SessionFilesTest, StartUpLinesNeedExactlyTwoFields) {
    Put(std::string("http://on.test/") + kSep + "1\r\n" +      //
        "http://off.test/" + kSep + "0\r\n" +                  //
        "http://two.test/" + kSep + "2\r\n" +                  //
        "http://one-field.test/\r\n" +                         //
        "http://three.test/a" + kSep + "b" + kSep + "1\r\n" +  //
        kSep + "1\r\n" +                                       // empty URL
        "\r\n" +                                               //
        "http://last.test/\x82\xA0" + kSep + "1");             // no line end
    std::vector<StartUpEntry> entries = ReadStartUpEntries(path_);
    ASSERT_EQ(entries.size(), 5u);
    const char* expected[][2] = {{"http://on.test/", "1"},
                                 {"http://off.test/", "0"},
                                 {"http://two.test/", "2"},
                                 {"", "1"},
                                 {"http://last.test/あ", "1"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].url, expected[i][0]);
        EXPECT_EQ(entries[i].flag, expected[i][1]);
    }
    EXPECT_EQ(StartUpUrlsToOpen(path_), (Urls{"http://on.test/", "http://last.test/あ"}));
}

// An editor that cut the file after the CR of its last CR LF: the CR is a line end, not a part
// of the flag or the URL, for reading and for adding a line.
TEST_F(SessionFilesTest, CrAtTheVeryEndEndsTheLastLine) {
    Put(std::string("http://a/") + kSep + "1\r\nhttp://b/" + kSep + "1\r");
    EXPECT_EQ(StartUpUrlsToOpen(path_), (Urls{"http://a/", "http://b/"}));
    EXPECT_EQ(ReadStartUpEntries(path_).back().flag, "1");
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://c/", true));
    EXPECT_EQ(Get(), std::string("http://a/") + kSep + "1\r\nhttp://b/" + kSep + "1\r\nhttp://c/" +
                         kSep + "1\r\n");
    Put("http://a/\r\nhttp://b/\r");
    EXPECT_EQ(ReadUrlList(path_), (Urls{"http://a/", "http://b/"}));
}

TEST(StartUpEntry, FlagIsReadAsADecimalNumber) {
    struct Case {
        const char* flag;
        bool enabled;
    } cases[] = {
        {"1", true},
        {"0", false},
        {"2", false},
        {"", false},
        {"01", true},
        {" 1", true},
        {"1 ", true},
        {"1x", true},
        {"+1", true},
        {"-1", false},
        {"11", false},
        {"x1", false},
        {"99999999999999999999999", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((StartUpEntry{"http://a.test/", c.flag}.enabled()), c.enabled) << c.flag;
    }
}

TEST_F(SessionFilesTest, WriteStartUpEntriesWritesOneOrZero) {
    ASSERT_TRUE(WriteStartUpEntries(path_, {{"http://a.test/", "1"},
                                            {"http://b.test/", "2"},
                                            {"http://c.test/", "0"},
                                            {"http://d.test/あ", " 1"}}));
    EXPECT_EQ(Get(), std::string("http://a.test/") + kSep + "1\r\n" +  //
                         "http://b.test/" + kSep + "0\r\n" +           //
                         "http://c.test/" + kSep + "0\r\n" +           //
                         "http://d.test/\x82\xA0" + kSep + "0\r\n");
}

TEST_F(SessionFilesTest, AppendCreatesFileThenAddsLines) {
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://a.test/", true));
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://b.test/", false));
    EXPECT_EQ(Get(), std::string("http://a.test/") + kSep + "1\r\nhttp://b.test/" + kSep + "0\r\n");
    EXPECT_EQ(StartUpUrlsToOpen(path_), Urls{"http://a.test/"});
}

TEST_F(SessionFilesTest, AppendKeepsExistingBytesAndStartsANewLine) {
    // An invalid byte, LF-only ends and a last line without an end, as other tools leave them.
    const std::string old =
        std::string("http://x.test/\x80") + kSep + "1\nhttp://y.test/" + kSep + "1";
    Put(old);
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://z.test/", true));
    EXPECT_EQ(Get(), old + "\r\nhttp://z.test/" + kSep + "1\r\n");
    EXPECT_EQ(ReadStartUpEntries(path_).size(), 3u);
}

TEST_F(SessionFilesTest, AppendingUrlOutsideCodePage932SwitchesFileToUtf8) {
    Put(std::string("http://x.test/\x82\xA0") + kSep + "1\r\n");
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://ko.test/한", true));
    ASSERT_TRUE(AppendStartUpEntry(path_, "http://ja.test/い", true));
    EXPECT_TRUE(Get().starts_with(kBom));
    EXPECT_EQ(StartUpUrlsToOpen(path_),
              (Urls{"http://x.test/あ", "http://ko.test/한", "http://ja.test/い"}));
}

TEST_F(SessionFilesTest, AppendOverAFolderFailsAndKeepsIt) {
    fs::create_directory(path_);
    EXPECT_FALSE(AppendStartUpEntry(path_, "http://a.test/", true));
    EXPECT_TRUE(fs::is_directory(path_));
}
