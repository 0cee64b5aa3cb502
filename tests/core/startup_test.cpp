#include <gtest/gtest.h>

#include <stdlib.h>
#include "temp_folder_test.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/session_files.h"
#include "core/app/startup.h"

namespace fs = std::filesystem;
using namespace ferulo::app;

namespace {
using Urls = std::vector<std::string>;
const std::string kHome(HOME_MARKER);
}  // namespace

TEST(Startup, RemoveQuotes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\"http://a.test/\"", "http://a.test/"}, {"\"\"", ""}, {"a\"b\"c", "abc"},
        {"http://a.test/", "http://a.test/"},     {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveQuotes(c.in), c.out) << c.in;
}

TEST(Startup, HandOffTextDropsOuterCharactersOnlyAfterALeadingQuote) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\"http://a.test/\"", "http://a.test/"},
        {"http://a.test/", "http://a.test/"},
        {"http://a.test/\"", "http://a.test/"},
        {"\"http://a.test/x", "http://a.test/"},  // the last character goes whatever it is
        {"\"a\"b\"", "ab"},
        {"\"\"", ""},
        {"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandOffText(c.in), c.out) << c.in;
}

TEST(Startup, ChooseStartBranch) {
    struct Case {
        bool commandLine, exceptionFile, doubleInstance;
        StartBranch branch;
    } cases[] = {
        {true, true, false, StartBranch::OpenCommandLine},
        {true, false, true, StartBranch::OpenCommandLine},
        {false, true, false, StartBranch::AskRecovery},
        {false, true, true, StartBranch::ApplyStartMode},
        {false, false, false, StartBranch::ApplyStartMode},
        {false, false, true, StartBranch::ApplyStartMode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseStartBranch(c.commandLine, c.exceptionFile, c.doubleInstance), c.branch)
            << c.commandLine << c.exceptionFile << c.doubleInstance;
    }
}

TEST(Startup, CommandLineUrlsAreQuoteFreeAndEmptyMeansHome) {
    EXPECT_EQ(CommandLineUrls({"\"http://a.test/\"", "\"\"", "http://b.test/x y"}),
              (Urls{"http://a.test/", kHome, "http://b.test/x y"}));
    EXPECT_TRUE(CommandLineUrls({}).empty());
}

using StartModeTest = ferulo::test::TempFolderTest;

TEST_F(StartModeTest, EachModeOpensItsUrls) {
    ASSERT_TRUE(
        WriteUrlList(dir_ + "/" + kWindowCloseFile, {"http://a.test/", "", "http://b.test/"}));
    ASSERT_TRUE(WriteStartUpEntries(dir_ + "/" + kStartUpUrlFile, {{"http://s1.test/", "1"},
                                                                   {"http://off.test/", "0"},
                                                                   {"", "1"},
                                                                   {"http://s2.test/", "1"}}));
    struct Case {
        int mode;
        Urls urls;
    } cases[] = {
        {0, {}},
        {1, {kHome}},
        {2, {"about:blank"}},
        {3, {"http://a.test/", "", "http://b.test/"}},
        {4, {"http://s1.test/", "http://s2.test/"}},
        {5, {kHome}},
        {-1, {kHome}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartModeUrls(c.mode, dir_), c.urls) << c.mode;
        EXPECT_EQ(StartModeUrls(c.mode, dir_ + "/"), c.urls) << c.mode;
    }
}

TEST_F(StartModeTest, MissingFilesOpenNothing) {
    EXPECT_TRUE(StartModeUrls(3, dir_).empty());
    EXPECT_TRUE(StartModeUrls(4, dir_).empty());
}
