/*
 * Checks the text form of the plug-in list, the list file on disk and the folder search that
 * builds on them. The list tests hand bytes to ParsePluginList or rows to FormatPluginList and
 * need no disk. The folder tests write dummy files and a list into the temporary folder dir_ and
 * compare what FindPlugins makes of the two together. A row is a path, a '?' and a flag, written
 * in code page 932 with CR LF, so Japanese paths appear below both as text and as hex escapes.
 */
#include "core/plugins/plugin_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/file_io.h"
#include "tests/core/temp_folder_test.h"

namespace ferulo::plugins {
namespace {

struct ListCase {
    const char* what;
    std::string bytes;
    std::vector<RegisteredPlugin> rows;
};

TEST(PluginListTest, KeepsOnlyLinesOfTwoFields) {
    // The fields are counted, so "/p/a.dll?1?" has three, the last one empty, and is dropped,
    // while "/p/a.dll?" has two and stays. Parsing does not judge the flag: "2" comes through
    // unchanged, and enabled() decides later what it means.
    const ListCase cases[] = {
        {"path and flag", "/p/a.dll?1\r\n", {{"/p/a.dll", "1"}}},
        {"a further separator makes three fields", "/p/a.dll?1?\r\n", {}},
        {"a path alone is one field", "/p/a.dll\r\n", {}},
        {"an empty flag still makes two", "/p/a.dll?\r\n", {{"/p/a.dll", ""}}},
        {"any other flag is kept as written", "/p/a.dll?2\r\n", {{"/p/a.dll", "2"}}},
        {"empty lines are skipped",
         "\r\n/p/a.dll?1\r\n\r\n/p/b.frp?0\r\n",
         {{"/p/a.dll", "1"}, {"/p/b.frp", "0"}}},
        {"LF, CR LF and an unended last line",
         "/p/a.dll?1\n/p/b.frp?0\r\n/p/c.so?1",
         {{"/p/a.dll", "1"}, {"/p/b.frp", "0"}, {"/p/c.so", "1"}}},
        {"code page 932 path", "/p/\x83\x76\x83\x89\x83\x4F.dll?1\r\n", {{"/p/プラグ.dll", "1"}}},
        {"UTF-8 file with byte-order mark", "\xEF\xBB\xBF/p/😀.so?1\r\n", {{"/p/😀.so", "1"}}},
        {"empty file", "", {}},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(ParsePluginList(c.bytes), c.rows) << c.what;
}

// The flag is compared as a whole string, without trimming or number parsing, so " 1" leaves the
// plug-in disabled.
TEST(PluginListTest, FlagOneAloneEnables) {
    EXPECT_TRUE((RegisteredPlugin{"/p/a.dll", "1"}).enabled());
    EXPECT_FALSE((RegisteredPlugin{"/p/a.dll", "2"}).enabled());
    EXPECT_FALSE((RegisteredPlugin{"/p/a.dll", " 1"}).enabled());
    EXPECT_FALSE((RegisteredPlugin{"/p/a.dll", ""}).enabled());
}

TEST(PluginListTest, FormatsCodePage932LinesWithCrLf) {
    // Writing reduces the flag to enabled or not: the row with "2" goes out as "?0". Reading and
    // writing a list therefore keeps its meaning but not each flag's spelling.
    EXPECT_EQ(FormatPluginList({{"/p/a.dll", "1"}, {"/p/プラグ.frp", "2"}, {"/p/c.so", "0"}}),
              "/p/a.dll?1\r\n/p/\x83\x76\x83\x89\x83\x4F.frp?0\r\n/p/c.so?0\r\n");
    EXPECT_EQ(FormatPluginList({}), "");
}

TEST(PluginListTest, LeavesOutPathsThatWouldNotReadBack) {
    // With its flag, "/p/what?.so" would read back as three fields, and a line feed would cut a
    // row in two. Such rows are left out one by one; the good row after them is still written.
    EXPECT_EQ(FormatPluginList({{"/p/what?.so", "1"},
                                {"/p/two\nlines.so", "1"},
                                {"/p/cr\r.so", "1"},
                                {"/p/ok.so", "1"}}),
              "/p/ok.so?1\r\n");
}

class PluginFolderTest : public test::TempFolderTest {
protected:
    // ASSERT_TRUE returns from this helper only, which is why it must be void. After a failed
    // write the test itself runs on, already marked as failed.
    void Touch(const std::string& name) { ASSERT_TRUE(app::WriteFileAtomically(File(name), "x")); }
    void MakeFolder(const std::string& name) { std::filesystem::create_directory(File(name)); }
    void WriteList(const std::string& bytes) {
        ASSERT_TRUE(app::WriteFileAtomically(File(kPluginListFile), bytes));
    }
    // Drops the flags, for tests that look only at which paths are found and in what order.
    std::vector<std::string> FoundPaths() {
        std::vector<std::string> paths;
        for (const FoundPlugin& plugin : FindPlugins(dir_))
            paths.push_back(plugin.path);
        return paths;
    }
};

TEST_F(PluginFolderTest, WrittenListReadsBack) {
    // The emoji does not exist in code page 932, yet its path must come back equal, so the writer
    // cannot simply replace such characters.
    const std::vector<RegisteredPlugin> rows = {
        {File("a.dll"), "1"}, {File("プラグイン.frp"), "0"}, {File("😀.so"), "1"}};
    ASSERT_TRUE(WritePluginList(dir_, rows));
    EXPECT_EQ(ReadPluginList(dir_), rows);
}

TEST_F(PluginFolderTest, WritingReplacesTheWholeList) {
    ASSERT_TRUE(WritePluginList(dir_, {{File("a.dll"), "1"}, {File("b.dll"), "1"}}));
    ASSERT_TRUE(WritePluginList(dir_, {{File("c.dll"), "0"}}));
    EXPECT_EQ(app::ReadWholeFile(File(kPluginListFile)), File("c.dll") + "?0\r\n");
}

TEST_F(PluginFolderTest, MissingListReadsEmptyAndUnwritableFolderFails) {
    // A missing list is no error to the reader and looks the same as an empty one. The writer does
    // report failure, and it does not create the folder.
    EXPECT_TRUE(ReadPluginList(dir_).empty());
    EXPECT_FALSE(WritePluginList(File("no-such-folder"), {{File("a.dll"), "1"}}));
}

TEST_F(PluginFolderTest, RegisteredFirstInFileOrderThenTheFolderByKindAndName) {
    for (const char* name : {"c.frp", "a.so", "b.dll", "z.dll", "y.dll", "x.frp", "w.so", "v.so",
                             "notes.txt", "plugin.dat.so.bak", "UPPER.DLL", "Upper.So"})
        Touch(name);
    // The ending of dir.dll fits, but it is an unregistered folder and must not be found. The file
    // inside sub shows that the search does not go down into subfolders; sub has to exist before
    // that file can be written.
    MakeFolder("dir.dll");
    MakeFolder("registered_folder");
    MakeFolder("sub");
    Touch("sub/inner.dll");
    WriteList(File("c.frp") + "?1\r\n" +              // registered, enabled
              File("missing.dll") + "?1\r\n" +        // gone: skipped
              File("a.so") + "?0\r\n" +               // registered, disabled
              File("b.dll") + "?1?\r\n" +             // three fields: not registered
              File("registered_folder") + "?1\r\n" +  // a folder that exists counts
              File("v.so") + "?2\r\n");               // any flag but "1" disables

    // The first four follow the lines of the list. The scan then adds what the list did not name:
    // .dll, .frp and .so files in that order, sorted by name within each kind. b.dll is among
    // these because its three-field line was dropped, and so it counts as enabled.
    const struct {
        std::string path;
        bool registered;
        bool enabled;
    } expected[] = {
        {File("c.frp"), true, true},
        {File("a.so"), true, false},
        {File("registered_folder"), true, true},
        {File("v.so"), true, false},
        {File("UPPER.DLL"), false, true},  // letter case aside, as where plug-ins come from
        {File("b.dll"), false, true},
        {File("y.dll"), false, true},
        {File("z.dll"), false, true},
        {File("x.frp"), false, true},
        {File("Upper.So"), false, true},
        {File("w.so"), false, true},
    };
    std::vector<FoundPlugin> found = FindPlugins(dir_);
    // Stops the test on a wrong count, since the loop below indexes both arrays with the same i.
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(found[i].path, expected[i].path) << i;
        EXPECT_EQ(found[i].registered, expected[i].registered) << i;
        EXPECT_EQ(found[i].enabled, expected[i].enabled) << i;
    }
}

TEST_F(PluginFolderTest, ScanSortsNamesByBytes) {
    for (const char* name : {"b.so", "B.so", "a.so", "ア.so", "_.so", "0.so"})
        Touch(name);
    // The order is that of unsigned bytes: 0x30, 0x42, 0x5F, 0x61, 0x62, then 0xE3, the first
    // UTF-8 byte of "ア". Compared as signed chars, "ア.so" would come first.
    EXPECT_EQ(FoundPaths(), (std::vector<std::string>{File("0.so"), File("B.so"), File("_.so"),
                                                      File("a.so"), File("b.so"), File("ア.so")}));
}

TEST_F(PluginFolderTest, FolderGivenWithTrailingSlashNamesTheSamePaths) {
    Touch("a.so");
    WriteList(File("a.so") + "?0\r\n");
    // If the extra slash ended up in the scanned path, it would no longer equal the path in the
    // list, and a.so would be found a second time as unregistered and enabled.
    std::vector<FoundPlugin> found = FindPlugins(dir_ + "/");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].enabled);
}

TEST_F(PluginFolderTest, MissingFolderFindsNothing) {
    EXPECT_TRUE(FindPlugins(File("absent")).empty());
}

}  // namespace
}  // namespace ferulo::plugins
