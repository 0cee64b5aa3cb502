#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "core/app/profile_file.h"
#include "core/app/session_files.h"
#include "core/app/startup.h"
#include "core/app/window_layout.h"
#include "core/frame/toolbar_state.h"
#include "core/tab/popup_rules.h"
#include "finishes_in_time.h"
#include "temp_folder_test.h"

namespace fs = std::filesystem;
using namespace ferulo::app;
using namespace std::chrono_literals;

namespace {

using FileIoTest = ferulo::test::TempFolderTest;

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool IsFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

TEST(SplitLinesTest, LineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r", {"a"}},  // a cut-off CR LF at the end
        {"a\r\nb\r", {"a", "b"}},
        {"\r", {""}},
        {"a\rb\r\n", {"a\rb"}},  // a CR inside a line stays
        {"a\r\r\n", {"a\r"}},
        {"a\r\r", {"a\r"}},
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST_F(FileIoTest, ReadTellsMissingFromUnreadable) {
    Put(File("plain"), "bytes");
    fs::create_directory(File("folder"));
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        ReadStatus status;
    };
    const Case cases[] = {
        {File("plain"), ReadStatus::Read},
        {File("none"), ReadStatus::Missing},
        {File("plain") + "/below", ReadStatus::Missing},
        {File("folder"), ReadStatus::Unreadable},
        {File("pipe"), ReadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        FileRead read;
        EXPECT_TRUE(ferulo::test::FinishesWithin(2s, [&] { ReadFile(c.path); })) << c.path;
        read = ReadFile(c.path);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.bytes, c.status == ReadStatus::Read ? "bytes" : "") << c.path;
    }
}

// Every reader and writer of the profile's files meets a named pipe where a file should be:
// none may wait for a writer that never comes, and none may replace the pipe.
TEST_F(FileIoTest, NamedPipesNeitherBlockNorGetReplaced) {
    const std::string pipe = File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* name : {kWindowCloseFile, kStartUpUrlFile})
        ASSERT_EQ(::mkfifo(File(name).c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"ReadWholeFile", [&] { ReadWholeFile(pipe); }},
        {"ProfileFile::Load", [&] { ProfileFile().Load(pipe); }},
        {"LoadSettings",
         [&] {
             AppSettings s;
             LoadSettings(s, pipe);
         }},
        {"SaveSettings", [&] { SaveSettings(AppSettings{}, pipe); }},
        {"SaveSingleKey", [&] { SaveSingleKey(pipe, "A", "b", "1"); }},
        {"LoadWindowLayout",
         [&] {
             WindowLayout layout;
             LoadWindowLayout(layout, pipe);
         }},
        {"SaveWindowLayout", [&] { SaveWindowLayout(WindowLayout{}, pipe); }},
        {"ReadUrlList", [&] { ReadUrlList(pipe); }},
        {"WriteUrlList", [&] { WriteUrlList(pipe, {"http://a/"}); }},
        {"AppendStartUpEntry", [&] { AppendStartUpEntry(pipe, "http://a/", true); }},
        {"StartModeUrls 3", [&] { StartModeUrls(3, dir_); }},
        {"StartModeUrls 4", [&] { StartModeUrls(4, dir_); }},
        {"ReadPopupRules", [&] { ferulo::tab::ReadPopupRules(pipe); }},
        {"ReadToolbarState", [&] { ferulo::frame::ReadToolbarState(pipe); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ferulo::test::FinishesWithin(2s, c.call)) << c.name;
        EXPECT_TRUE(IsFifo(pipe)) << c.name;
    }
    EXPECT_FALSE(WriteFileAtomically(pipe, "x"));
    EXPECT_TRUE(IsFifo(pipe));
}

TEST_F(FileIoTest, RewriteKeepsTheFileMode) {
    for (mode_t mode : {0600, 0644, 0640, 0400, 0664}) {
        const std::string path = File("mode" + std::to_string(mode));
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomically(path, "new"));
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadWholeFile(path), "new");
    }
    ASSERT_TRUE(WriteFileAtomically(File("fresh"), "x"));
    EXPECT_EQ(ModeOf(File("fresh")), 0600u);
}

TEST_F(FileIoTest, RewriteGoesThroughSymbolicLinks) {
    fs::create_directories(File("repo/sub"));
    Put(File("repo/sub/Ferulo.ini"), "old");
    ASSERT_EQ(::chmod(File("repo/sub/Ferulo.ini").c_str(), 0644), 0);
    struct Case {
        std::string link;
        std::string linkText;
        std::string target;
    };
    const Case cases[] = {
        {File("relative.ini"), "repo/sub/Ferulo.ini", File("repo/sub/Ferulo.ini")},
        {File("absolute.ini"), File("repo/sub/Ferulo.ini"), File("repo/sub/Ferulo.ini")},
        {File("chain.ini"), "relative.ini", File("repo/sub/Ferulo.ini")},
        {File("dangling.ini"), "repo/sub/New.ini", File("repo/sub/New.ini")},
    };
    for (const Case& c : cases) {
        fs::create_symlink(c.linkText, c.link);
        const std::string content = "via " + c.link;
        ASSERT_TRUE(WriteFileAtomically(c.link, content)) << c.link;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        EXPECT_EQ(fs::read_symlink(c.link), c.linkText);
        EXPECT_EQ(ReadWholeFile(c.target), content) << c.link;
    }
    EXPECT_EQ(ModeOf(File("repo/sub/Ferulo.ini")), 0644u);
    EXPECT_EQ(ModeOf(File("repo/sub/New.ini")), 0600u);
    // Nothing is left beside the link or the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(File("repo/sub")), {}), 2);

    fs::create_symlink("loop2", File("loop1"));
    fs::create_symlink("loop1", File("loop2"));
    EXPECT_FALSE(WriteFileAtomically(File("loop1"), "x"));
    fs::remove(File("loop1"));
    fs::remove(File("loop2"));
    fs::create_directory(File("folder"));
    EXPECT_FALSE(WriteFileAtomically(File("folder"), "x"));
    EXPECT_TRUE(fs::is_directory(File("folder")));
}

// The page-edit and selection-source files: whatever stands at the name is replaced by a new
// private file; a planted link is never written through.
TEST_F(FileIoTest, NewPrivateFileReplacesTheEntryNeverItsTarget) {
    const ferulo::test::ScopedUmask usual(022);
    Put(File("victim"), "keep");
    ASSERT_EQ(::chmod(File("victim").c_str(), 0644), 0);
    struct Case {
        std::string name;
        std::function<void(const std::string&)> plant;
        bool written;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, true},
        {"older", [](const std::string& p) { Put(p, "older"); }, true},
        {"link", [&](const std::string& p) { fs::create_symlink(File("victim"), p); }, true},
        {"dangling", [&](const std::string& p) { fs::create_symlink(File("made"), p); }, true},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name);
        c.plant(path);
        EXPECT_EQ(WriteNewPrivateFile(path, "<p>page</p>"), c.written) << c.name;
        if (!c.written) {
            EXPECT_TRUE(fs::is_directory(path)) << c.name;
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.name;
        EXPECT_EQ(ModeOf(path), 0600u) << c.name;
        EXPECT_EQ(ReadWholeFile(path), "<p>page</p>") << c.name;
    }
    EXPECT_EQ(ReadWholeFile(File("victim")), "keep");
    EXPECT_EQ(ModeOf(File("victim")), 0644u);
    EXPECT_FALSE(fs::exists(File("made")));
}

TEST_F(FileIoTest, PrivateFolderIsMadeOrTightened) {
    const ferulo::test::ScopedUmask usual(022);
    struct Case {
        std::string path;
        mode_t before;  // 0: not there
        mode_t after;
    };
    const Case cases[] = {
        {File("new/share/Ferulo"), 0, 0700}, {File("open"), 0755, 0700},
        {File("group"), 0770, 0700},         {File("readonly"), 0555, 0500},
        {File("private"), 0700, 0700},
    };
    for (const Case& c : cases) {
        if (c.before != 0) {
            fs::create_directory(c.path);
            ASSERT_EQ(::chmod(c.path.c_str(), c.before), 0);
        }
        EXPECT_TRUE(MakePrivateFolder(c.path)) << c.path;
        EXPECT_EQ(ModeOf(c.path), c.after) << c.path;
    }
    EXPECT_EQ(ModeOf(File("new/share")), 0755u);  // parents are made as usual

    // A profile kept elsewhere behind a link: the folder it names is what holds the history.
    fs::create_directory(File("real"));
    ASSERT_EQ(::chmod(File("real").c_str(), 0755), 0);
    fs::create_directory_symlink(File("real"), File("linked"));
    EXPECT_TRUE(MakePrivateFolder(File("linked")));
    EXPECT_EQ(ModeOf(File("real")), 0700u);

    Put(File("file"), "x");
    EXPECT_FALSE(MakePrivateFolder(File("file")));
    EXPECT_FALSE(MakePrivateFolder(File("file/below")));
}

TEST_F(FileIoTest, StaleTempFilesOfOurFilesAreRemoved) {
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"Ferulo.ini.tmp012345", true},
        {"WindowClose.dat.tmp999999", true},
        {"Exception.dat.tmp42", true},  // written before the number was padded
        {"Ferulo.ini", false},
        {"Ferulo.ini.tmp", false},
        {"Ferulo.ini.tmp1234567", false},
        {"Ferulo.ini.tmp12a456", false},
        {"notes.txt.tmp123456", false},
        {".ini.tmp123456", false},
        {"History.sqlite.tmp123456", false},
    };
    for (const Case& c : cases)
        Put(File(c.name), "x");
    fs::create_directory(File("Window.dat.tmp000001"));
    fs::create_directory(File("Favorite"));
    Put(File("Favorite/Window.dat.tmp000002"), "x");
    Put(File("elsewhere"), "keep");
    fs::create_symlink("elsewhere", File("Toolbar.dat.tmp000003"));
    Put(File("Someone.dat.tmp000004"), "x");
    const bool canGiveAway =
        ::chown(File("Someone.dat.tmp000004").c_str(), ::geteuid() + 1, ::getegid()) == 0;

    RemoveStaleTempFiles(dir_);

    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(File("Window.dat.tmp000001")));
    EXPECT_TRUE(fs::exists(File("Favorite/Window.dat.tmp000002")));
    EXPECT_TRUE(fs::is_symlink(File("Toolbar.dat.tmp000003")));
    EXPECT_EQ(ReadWholeFile(File("elsewhere")), "keep");
    if (canGiveAway) {
        EXPECT_TRUE(fs::exists(File("Someone.dat.tmp000004")));
    }
}

}  // namespace
