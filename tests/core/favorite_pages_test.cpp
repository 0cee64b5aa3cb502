/*
 * Checks the HTML pages made from a favorites folder and from browsing history, along with the
 * pieces they rest on: name order, shortcut parsing, the scan of index files and weekly period
 * names. Many page tests lay out files below a temporary root, run a page maker and compare the
 * bytes with a fixture, while others search the page for single fragments. A PageRun carries the
 * bytes, an optional warning and a stopped flag. History comes either from a Windows history
 * folder or from the program's own store, and a HistorySource fills one of two paths to say which.
 */
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/app/file_io.h"
#include "core/app/history_store.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/folder_listing.h"
#include "core/panes/history_index.h"
#include "core/panes/history_page.h"
#include "core/panes/page_sources.h"
#include "core/panes/shortcut_file.h"
#include "tests/core/temp_folder_test.h"

namespace ferulo::panes {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, which code page 932 cannot hold

// An expected page beside the tests, with "{root}" standing for the test's folder.
std::string ExpectedPage(const std::string& name, const std::string& root = "") {
    const fs::path path =
        fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "favorite_pages" / name;
    std::string page = app::ReadWholeFile(path.string()).value_or("<missing " + name + ">");
    // The search goes on after the inserted path, so a root that itself contained "{root}" could
    // not make the loop run forever. The 6 is the length of the marker.
    for (std::size_t at = page.find("{root}"); at != std::string::npos;
         at = page.find("{root}", at + root.size())) {
        page.replace(at, 6, root);
    }
    return page;
}

std::string Shortcut(const std::string& url) {
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// An index file whose first 19000 bytes hold an address that must not be found.
std::string IndexFile(const std::string& records) {
    std::string bytes(kHistoryIndexSkippedBytes, '\0');
    // The replaced span and the new text are both 25 bytes long, so the zero-filled part keeps its
    // exact size and `records` begins at the first byte the scan looks at.
    bytes.replace(100, 25, "bob@http://header.example");
    return bytes + records;
}

int64_t LocalTime(int year, int month, int day, int hour) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value lets mktime work out whether daylight saving time applies; 0 would shift
    // summer dates by an hour in zones that use it.
    t.tm_isdst = -1;
    return static_cast<int64_t>(::mktime(&t));
}

class FavoritePagesTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        root_ = File("Favorites");
        fs::create_directory(root_);
    }

    // Writes a file below `folder`, making the folders on the way.
    static void Put(const std::string& folder, const std::string& relative,
                    const std::string& bytes) {
        const fs::path path = fs::path(folder) / relative;
        fs::create_directories(path.parent_path());
        // ASSERT_TRUE leaves only this helper when it fails: the test is marked as failed but goes
        // on running with the file absent.
        ASSERT_TRUE(app::WriteFileAtomically(path.string(), bytes)) << path;
    }
    void Put(const std::string& relative, const std::string& bytes) { Put(root_, relative, bytes); }
    void MakeFolder(const std::string& relative) {
        fs::create_directories(fs::path(root_) / relative);
    }

    // False when taking the permission away changes nothing (running as root).
    static bool TakeAwayReading(const std::string& path) {
        ::chmod(path.c_str(), 0);
        return ::access(path.c_str(), R_OK) != 0;
    }

    std::string root_;
};

TEST(ListingOrderTest, NamesAreComparedAsWindowsListsThem) {
    // Upper-cased UTF-16 first, then the names as they are: "_" after the letters, "ς" and "σ"
    // both as "Σ", the emoji's surrogates before the half-width forms.
    const std::vector<std::string> expected = {
        "a.b",  "Alpha",  "Banana", "cherry", "README", "ReadMe", "readme",
        "Zeta", "_under", "Ä",      "ä",      "Äb",     "ς",      "σ",
        "あ",   "ア",     "漢",     kSmile,   "ｙ",     "Ｚ",     "ｱ",
    };
    std::vector<std::string> names(expected.rbegin(), expected.rend());
    // "README", "ReadMe" and "readme" are equal once upper-cased, so the second comparison has to
    // decide. Without it std::sort, which is not stable, could return them in any order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ListsBefore(a, b); });
    EXPECT_EQ(names, expected);
}

TEST(ShortcutFileTest, UrlLine) {
    // The first line that starts with exactly "URL=" wins, even with no section header before it.
    // Lower case or an indent makes a line not count, and the value runs to the line end with its
    // spaces kept. After a byte order mark the text is UTF-8; the bytes 97 E1, which are not valid
    // UTF-8, are read as code page 932.
    const std::pair<std::string, std::string> cases[] = {
        {Shortcut("http://a.example/"), "http://a.example/"},
        {"URL=http://first/\r\nURL=http://second/\r\n", "http://first/"},
        {"[DEFAULT]\nBASEURL=http://base/\n[InternetShortcut]\nURL=http://lf/\n", "http://lf/"},
        {"[InternetShortcut]\r\nurl=http://lower/\r\n", ""},
        {" URL=http://indented/\r\n", ""},
        {"URL= http://spaced/ \r\n", " http://spaced/ "},
        {"URL=\r\n", ""},
        {"URL=http://last-line/", "http://last-line/"},
        {kBom + "URL=http://bom.example/日本\r\n", "http://bom.example/日本"},
        {"URL=http://\x97\xE1.jp/\r\n", "http://例.jp/"},  // code page 932
        {"", ""},
    };
    for (const auto& [bytes, url] : cases)
        EXPECT_EQ(ShortcutUrlOf(bytes), url) << bytes;
}

TEST(ShortcutFileTest, DisplayName) {
    // Just the last extension goes, in capitals or not, so "a.b.url" keeps its inner dot and
    // ".url" leaves an empty name.
    const std::pair<std::string, std::string> cases[] = {
        {"a.b.url", "a.b"}, {"My.Site.url", "My.Site"}, {"News.URL", "News"}, {".url", ""}};
    for (const auto& [file, name] : cases)
        EXPECT_EQ(ShortcutDisplayName(file), name) << file;
}

TEST(ShortcutFileTest, OnlyAddressesThatGoSomewhereAreLinks) {
    // Browsers ignore leading spaces and control characters, and tabs and line breaks inside an
    // address, so "java\tscript:" would run as "javascript:". The check therefore has to see the
    // scheme as a browser would, without regard to case. "1http:" is no scheme, since one must
    // start with a letter.
    const std::pair<std::string, bool> cases[] = {
        {"http://a.example/", true},
        {"HTTPS://a.example/", true},
        {"ftp://files.example/", true},
        {"file:///home/user/page.htm", true},
        {"mailto:someone@example.com", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"  javascript:alert(1)", false},
        {"\x01\x1Fjavascript:alert(1)", false},
        {"java\tscript:alert(1)", false},
        {"java\r\nscript:alert(1)", false},
        {"vbscript:msgbox(1)", false},
        {"livescript:x", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"DATA:text/html;base64,PHNjcmlwdD4=", false},
        {"blob:file:///0f6c", false},
        {"filesystem:file:///temporary/x", false},
        {"about:blank", false},
        {"fr-fava:/home/user/Favorites/News/", false},
        // Without a scheme an address resolves into the page's own folder.
        {"page.htm", false},
        {"//evil.example/x", false},
        {"1http://a.example/", false},
        {"", false},
    };
    for (const auto& [url, live] : cases)
        EXPECT_EQ(IsLiveShortcutUrl(url), live) << url;
}

TEST_F(FavoritePagesTest, AShortcutThatCouldRunInThePageIsNoLink) {
    Put("Script.url", Shortcut("javascript:fetch('/leak')"));
    Put("Hidden.url", Shortcut(" java\tscript:fetch('/leak')"));
    Put("Data.url", Shortcut("data:text/html,x"));
    Put("Web.url", Shortcut("http://web.example/"));
    const std::string page = MakeBookmarkPage(root_).bytes;
    // A shortcut that is refused as a link still shows its name, in an anchor without href.
    for (const std::string name : {"Script", "Hidden", "Data"}) {
        EXPECT_NE(page.find("<A title=\"" + name + "\r\n"), std::string::npos) << name;
    }
    EXPECT_EQ(page.find("href=\"javascript:fetch"), std::string::npos);
    EXPECT_EQ(page.find("href=\" java"), std::string::npos);
    EXPECT_EQ(page.find("href=\"data:"), std::string::npos);
    EXPECT_NE(page.find("<A href=\"http://web.example/\" title=\"Web\r\n"), std::string::npos);
}

TEST_F(FavoritePagesTest, BookmarkPageShowsTheWholeTree) {
    Put("zeta.url", Shortcut("http://zeta.example/"));
    Put("Alpha.url", Shortcut("http://alpha.example/?a=1&b=<2>"));
    Put("a.b.url", "URL=https://ab.example/\n");
    Put("bom.url", kBom + "URL=http://bom.example/日本" + kSmile + "\r\n");
    Put("lower.url", "[InternetShortcut]\r\nurl=http://lower.example/\r\n");
    Put("Mixed.URL", Shortcut("http://mixed.example/"));
    Put("notes.txt", Shortcut("http://not-a-shortcut.example/"));
    // The name mixes a backslash, both kinds of quote and an ampersand, which POSIX allows in file
    // names but which are special in script strings or HTML.
    Put("Back\\slash \"Q\" & 'S'/only.url", Shortcut("http://only.example/"));
    Put("beta" + kSmile + "/b2.url", Shortcut("http://b2.example/"));
    Put("beta" + kSmile + "/b1.url", Shortcut("http://b1.example/"));
    MakeFolder("Only Subfolders/empty");
    Put("Only Subfolders/Inner/Deeper/deep.url", Shortcut("http://deep.example/"));
    Put("ニュース/Tom & Jerry's \"Show\".url", Shortcut("http://e.example/?q=\"x\"&y='z'"));
    Put("ニュース/例.url", Shortcut("http://\x97\xE1.jp/"));
    Put("ニュース/表.url", Shortcut("http://hyo.example/\x95\x5C"));  // trail byte 0x5C
    Put("ニュース/smile" + kSmile + ".url", Shortcut("http://smile.example/"));
    Put("ニュース/表示/hyoji.url", Shortcut("http://hyoji.example/"));

    const PageRun run = MakeBookmarkPage(root_);
    EXPECT_EQ(run.bytes, ExpectedPage("bookmark_tree.htm", root_));
    EXPECT_EQ(run.warning, std::nullopt);
}

TEST_F(FavoritePagesTest, EmptyAndMissingFavoritesFolders) {
    const std::string missing = File("missing");
    struct Case {
        std::string folder;
        std::string bookmarkPage;
        std::string bookAllOpenPage;
    };
    // The bookmark page tells an empty folder from one that cannot be listed, while the page for
    // opening whole folders is the same for both.
    const Case cases[] = {
        {root_, "bookmark_empty_root.htm", "bookallopen_empty_root.htm"},
        {missing, "bookmark_unlistable_root.htm", "bookallopen_empty_root.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeBookmarkPage(c.folder).bytes, ExpectedPage(c.bookmarkPage)) << c.folder;
        EXPECT_EQ(MakeBookAllOpenPage(c.folder).bytes, ExpectedPage(c.bookAllOpenPage)) << c.folder;
    }
}

TEST_F(FavoritePagesTest, LinkLeadingBackUpShowsAsAnEmptyFolder) {
    Put("Loop/x.url", Shortcut("http://x.example/"));
    // Followed blindly, this link would show Loop again inside itself at each level, as
    // Loop/back/back and so on.
    fs::create_directory_symlink(root_ + "/Loop", root_ + "/Loop/back");
    EXPECT_EQ(MakeBookmarkPage(root_).bytes, ExpectedPage("bookmark_link_loop.htm", root_));
}

TEST_F(FavoritePagesTest, TheWalkStaysInsideTheFavoritesFolder) {
    const std::string outside = File("Elsewhere");
    Put(outside, "secret.url", Shortcut("http://outside.example/"));
    Put(outside, "Deeper/deep.url", Shortcut("http://outside-deep.example/"));
    Put("Real/in.url", Shortcut("http://inside.example/"));
    fs::create_directory_symlink(outside, root_ + "/Out");
    // A relative link target is resolved from the directory that holds the link, so "Up" leads to
    // the parent of root_, where Elsewhere and the favorites folder itself lie.
    fs::create_directory_symlink("..", root_ + "/Up");
    fs::create_directory_symlink(root_ + "/Real", root_ + "/Alias");
    fs::create_directory_symlink(outside, root_ + "/Real/Out too");

    const std::string page = MakeBookmarkPage(root_).bytes;
    EXPECT_EQ(page.find("outside"), std::string::npos);
    EXPECT_EQ(page.find("Elsewhere"), std::string::npos);
    // Links out show as empty folders; a link to a folder inside is walked like the folder.
    for (const std::string folder : {"Out", "Up", "Out too"}) {
        const std::size_t line = page.find(folder + "</A><BR>\r\n<DIV id=\"treeMenu");
        ASSERT_NE(line, std::string::npos) << folder;
        // Steps over the four characters that end the DIV's opening tag: the quote, the bracket
        // and CR LF. If "</DIV>" follows at once, the folder was left empty.
        const std::size_t content = page.find("\">\r\n", line) + 4;
        EXPECT_EQ(page.substr(content, 6), "</DIV>") << folder;
    }
    std::size_t inside = 0;
    for (std::size_t at = page.find("http://inside.example/\" title"); at != std::string::npos;
         at = page.find("http://inside.example/\" title", at + 1)) {
        ++inside;
    }
    // in.url is linked once under Real and once under Alias.
    EXPECT_EQ(inside, 2u);

    const std::string bulk = MakeBookAllOpenPage(root_).bytes;
    EXPECT_EQ(bulk.find(">Out("), std::string::npos);
    // The number in brackets is a count padded to two digits: in.url is the one shortcut in Alias,
    // and the empty folder beside it adds nothing.
    EXPECT_NE(bulk.find(">Alias(01)</A>"), std::string::npos);
}

TEST_F(FavoritePagesTest, TheWalkIsBounded) {
    std::string deep;
    // Makes L1/at1.url, L1/L2/at2.url and so on down to L6, one shortcut per level, so the deepest
    // one shown tells where the walk ended.
    for (int level = 1; level <= 6; ++level) {
        deep += "L" + std::to_string(level) + "/";
        Put(deep + "at" + std::to_string(level) + ".url", Shortcut("http://a.example/"));
    }
    for (int i = 0; i < 20; ++i)
        Put("Many/m" + std::to_string(100 + i) + ".url", Shortcut("http://m.example/"));
    // A walk cut short must still close the DIVs it opened, or the rest of the page would end up
    // nested inside a folder.
    const auto divsBalance = [](const std::string& page) {
        std::size_t open = 0, close = 0;
        for (std::size_t at = page.find("<DIV"); at != std::string::npos;
             at = page.find("<DIV", at + 1))
            ++open;
        for (std::size_t at = page.find("</DIV>"); at != std::string::npos;
             at = page.find("</DIV>", at + 1))
            ++close;
        return open + 1 == close;  // the root's walk closes one more than it opens
    };

    // The limits are the folder depth and the number of entries. With depth 3, at3.url inside
    // L1/L2/L3 still shows, whereas L4 is named but not opened.
    const std::string shallow = MakeBookmarkPage(root_, {}, {3, 1000}).bytes;
    EXPECT_NE(shallow.find(">at3</A>"), std::string::npos);
    EXPECT_EQ(shallow.find(">at4</A>"), std::string::npos);
    EXPECT_NE(shallow.find("L4</A>"), std::string::npos);  // shown, but empty
    EXPECT_TRUE(divsBalance(shallow));

    // Two entries at the root, then six from the first folders read: "Many" is left empty.
    const std::string few = MakeBookmarkPage(root_, {}, {32, 8}).bytes;
    EXPECT_NE(few.find(">L1</A>"), std::string::npos);
    EXPECT_NE(few.find(">Many</A>"), std::string::npos);
    std::size_t many = 0;
    // The twenty files are m100 to m119, so ">m1" matches each of them and a count of 20 would
    // mean that the limit had no effect.
    for (std::size_t at = few.find(">m1"); at != std::string::npos; at = few.find(">m1", at + 1))
        ++many;
    EXPECT_LT(many, 20u);
    EXPECT_TRUE(divsBalance(few));
}

TEST_F(FavoritePagesTest, AWalkAskedToStopEndsAndSaysSo) {
    Put("News/a.url", Shortcut("http://a.example/"));
    Put("b.url", Shortcut("http://b.example/"));
    EXPECT_FALSE(MakeBookmarkPage(root_).stopped);
    std::stop_source stop;
    // Requested before the three pages below are made, so each run starts with the token already
    // set. The call above shows that an ordinary run is not marked as stopped.
    stop.request_stop();
    for (const PageRun& run :
         {MakeBookmarkPage(root_, stop.get_token()), MakeBookAllOpenPage(root_, stop.get_token()),
          MakeHistoryPageFromFolder(root_, stop.get_token())}) {
        EXPECT_TRUE(run.stopped);
        EXPECT_EQ(run.bytes.find("example"), std::string::npos);
    }
}

TEST_F(FavoritePagesTest, UnreadableShortcutsAndFolders) {
    MakeFolder("Locked");
    Put("Mixed/a.url", Shortcut("http://a.example/"));
    Put("Mixed/b.url", Shortcut("http://b.example/"));
    Put("Mixed/c.url", Shortcut("http://c.example/"));
    if (!TakeAwayReading(root_ + "/Locked") || !TakeAwayReading(root_ + "/Mixed/a.url") ||
        !TakeAwayReading(root_ + "/Mixed/b.url")) {
        GTEST_SKIP() << "permissions do not keep this user out";
    }
    const PageRun run = MakeBookmarkPage(root_);
    EXPECT_EQ(run.bytes, ExpectedPage("bookmark_unreadable.htm", root_));
    // b.url is unreadable too, but the warning names one file, the first in list order.
    EXPECT_EQ(run.warning, std::string(kUnreadableFileWarning) + root_ + "/Mixed/a.url");

    // Has to come last: with mode 0 on the root, nothing below it can be reached any more. The
    // result is the same page as for a missing folder.
    ASSERT_TRUE(TakeAwayReading(root_));
    EXPECT_EQ(MakeBookmarkPage(root_).bytes, ExpectedPage("bookmark_unlistable_root.htm"));
}

TEST_F(FavoritePagesTest, BookAllOpenPageListsTopLevelFoldersWithShortcuts) {
    // A hundred shortcuts take the count past the two digits it is padded to.
    for (int i = 1; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "h%03d.url", i);
        Put(std::string("Hundred/") + name, Shortcut("http://h.example/"));
    }
    for (int i = 1; i <= 31; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%02d.url", i);
        Put(std::string("Thirty-one/") + name, Shortcut("http://s.example/"));
    }
    Put("Three/c.url", Shortcut("http://c.example/"));
    Put("Three/A.url", Shortcut("http://a.example/"));
    Put("Three/b.url", Shortcut("http://b.example/"));
    // Three thus also has a shortcut one level further down, while Only Subfolders, next, has none
    // directly inside.
    Put("Three/folder/x.url", Shortcut("http://x.example/"));
    Put("Only Subfolders/Inner/x.url", Shortcut("http://x.example/"));
    MakeFolder("Empty");
    Put("Tom & Jerry's \"Show\"/Tom & Jerry.url", Shortcut("http://t.example/"));
    Put("root.url", Shortcut("http://root.example/"));

    const PageRun run = MakeBookAllOpenPage(root_);
    EXPECT_EQ(run.bytes, ExpectedPage("bookallopen_tree.htm", root_));
    EXPECT_EQ(run.warning, std::nullopt);
}

TEST(HistoryIndexTest, AddressesFoundByTheScan) {
    // A record's first 114 bytes, with an address the scan must jump over.
    std::string recordStart = "URL \x05\0\0\0x@http://skipped.example/\0"s;
    // Padding to exactly 114 bytes makes the next record start where the scan resumes. The address
    // inside ends well before that, so finding it would mean that the jump did not happen.
    recordStart.resize(114, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"shorter than the header", "bob@http://a.example/", {}},
        {"only the header", IndexFile(""), {}},
        {"cut by the header's end",
         std::string(kHistoryIndexSkippedBytes - 5, 'x') + "@http://a.example/",
         {}},
        {"a visit", IndexFile("Visited: bob@http://a.example/\0"s), {"http://a.example/"}},
        {"https", IndexFile("Visited: bob@https://s.example/\0"s), {"https://s.example/"}},
        {"bytes that are not printable",
         IndexFile("\x01\x80\xFF"
                   "bob@http://b.example/\0\x90\x91@http://c.example/\0a\x01@http://d.example/\0"s),
         {"http://b.example/", "http://c.example/", "http://d.example/"}},
        {"a record's first 114 bytes are skipped",
         IndexFile(recordStart + "Visited: bob@http://real.example/\0"s),
         {"http://real.example/"}},
        {"a record's address beyond its first 114 bytes",
         IndexFile("URL " + std::string(120, 'a') + "@http://far.example/"),
         {"http://far.example/"}},
        {"a record cut short", IndexFile("URL @http://cut.example/"), {}},
        {"an address at the very end",
         IndexFile("Visited: bob@http://end.example/"),
         {"http://end.example/"}},
        {"duplicates kept",
         IndexFile("a@http://same.example/\0b@http://same.example/\0"s),
         {"http://same.example/", "http://same.example/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryIndexUrls(c.bytes), c.urls) << c.name;
}

TEST(HistoryIndexTest, FolderLabels) {
    // The eight digits after "MSHist01" are the first day and the next eight the end day. The
    // other names, the lower-case one included, come back unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"MSHist012003011320030120", "2003/01/13－2003/01/20"},
        {"MSHist012024123020250106", "2024/12/30－2025/01/06"},
        {"History.IE5", "History.IE5"},
        {"mshist012003011320030120", "mshist012003011320030120"},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(HistoryFolderLabel(name), label) << name;
}

TEST_F(FavoritePagesTest, HistoryPageOfAWindowsHistoryFolder) {
    const std::string history = File("History");
    const std::string week = "History.IE5/MSHist012003011320030120/";
    Put(history, "index.dat", IndexFile("bob@http://depth0.example/"));
    Put(history, "History.IE5/index.dat", IndexFile("bob@http://depth1.example/"));
    Put(history, week + "index.dat",
        IndexFile("Visited: bob@http://a.example/\0Visited: bob@https://b.example/?x=1&y=2\0"s));
    Put(history, week + "extra.DAT", IndexFile("Visited: bob@http://c.example/"));
    Put(history, week + "notes.txt", IndexFile("Visited: bob@http://notes.example/"));
    Put(history, "History.IE5/MSHist012003012020030127/index.dat",
        std::string(kHistoryIndexSkippedBytes - 20, 'x') + "bob@http://x.example");
    Put(history, "History.IE5/mshist_lower/index.dat", IndexFile("bob@http://\x97\xE1.jp/"));

    const PageRun run = MakeHistoryPage({history, ""});
    EXPECT_EQ(run.bytes, ExpectedPage("history_folder.htm"));
    EXPECT_EQ(run.warning, std::nullopt);
}

TEST_F(FavoritePagesTest, UnreadableIndexFilesWarnOnce) {
    const std::string week = File("History/History.IE5/MSHist012003011320030120");
    Put(week, "a.dat", IndexFile("bob@http://a.example/"));
    Put(week, "b.dat", IndexFile("bob@http://b.example/"));
    if (!TakeAwayReading(week + "/a.dat") || !TakeAwayReading(week + "/b.dat"))
        GTEST_SKIP() << "permissions do not keep this user out";
    const PageRun run = MakeHistoryPageFromFolder(File("History"));
    // Both files fail, yet the warning holds a.dat alone, the first by name.
    EXPECT_EQ(run.warning, std::string(kUnreadableFileWarning) + week + "/a.dat");
}

TEST_F(FavoritePagesTest, HistoryPageOfTheStore) {
    const std::string storePath = File(app::kHistoryFile);
    // Nothing has been written at this path yet, so a store without a file has to give the page
    // for no visits.
    EXPECT_EQ(MakeHistoryPage({"", storePath}).bytes, ExpectedPage("history_no_visits.htm"));

    app::HistoryStore store;
    ASSERT_TRUE(store.Open(storePath));
    // The first four visits fall in the week from Monday 4 March 2024, with a.example in it twice;
    // the last one, on Monday the 11th, belongs to the next week.
    store.RecordVisit("http://a.example/", "A", LocalTime(2024, 3, 5, 10));
    store.RecordVisit("http://b.example/?q=1&r=2", "B", LocalTime(2024, 3, 7, 9));
    store.RecordVisit("http://a.example/", "A", LocalTime(2024, 3, 7, 18));
    store.RecordVisit("http://c.example/", "C", LocalTime(2024, 3, 10, 23));  // a Sunday
    store.RecordVisit("http://d.example/日本" + kSmile, "D", LocalTime(2024, 3, 11, 8));
    // MakeHistoryPage gets the path and not this object, so the store is closed before the file is
    // read from there.
    store.Close();

    const PageRun run = MakeHistoryPage({"", storePath});
    EXPECT_EQ(run.bytes, ExpectedPage("history_store.htm"));
    EXPECT_EQ(run.warning, std::nullopt);
}

TEST(HistoryPeriodTest, WeeksRunFromMondayToMonday) {
    // A name holds the Monday that starts the week and the Monday after it, which is already
    // outside. Sunday 19 January 2003 at 23:00 still belongs to 13 to 20 January, and one hour
    // later the next week begins. Wednesday 1 January 2025 falls in a week begun in the old year,
    // and 1 March 2024 in one that crosses 29 February.
    const std::pair<int64_t, std::string> cases[] = {
        {LocalTime(2003, 1, 13, 0), "MSHist012003011320030120"},
        {LocalTime(2003, 1, 19, 23), "MSHist012003011320030120"},
        {LocalTime(2003, 1, 20, 0), "MSHist012003012020030127"},
        {LocalTime(2025, 1, 1, 12), "MSHist012024123020250106"},
        {LocalTime(2024, 3, 1, 12), "MSHist012024022620240304"},
    };
    for (const auto& [time, folder] : cases)
        EXPECT_EQ(WeeklyPeriodFolderName(time), folder) << folder;
}

TEST(FixedPagesTest, PlaceholderAndFrameset) {
    EXPECT_EQ(HistoryPlaceholderPage(), ExpectedPage("history_placeholder.htm"));
    EXPECT_EQ(IndexPageText("60,*"), ExpectedPage("index.htm"));
}

TEST_F(FavoritePagesTest, FoldersNamedInTheSettingsFile) {
    const std::string profile = dir_;
    // Made up front because a folder named in the settings must exist: the last case names Missing
    // and gets no value at all, not the default.
    fs::create_directories(profile + "/WinFav");
    fs::create_directories(profile + "/WinHistory");
    struct Case {
        std::string settings;
        std::optional<std::string> favorites;
        std::optional<std::string> windowsHistory;  // "" for the store
    };
    // An absent or empty key means the default folder and the store. Relative names are taken from
    // the profile folder, with "./" and a trailing slash removed, and absolute ones are used as
    // they are. Section and key names match without regard to case.
    const Case cases[] = {
        {"", profile + "/Favorites", ""},
        {"[Folders]\r\nFavorites=\r\nIEHistory=\r\n", profile + "/Favorites", ""},
        {"[Folders]\r\nFavorites=WinFav/\r\nIEHistory=./WinHistory\r\n", profile + "/WinFav",
         profile + "/WinHistory"},
        {"[folders]\r\nfavorites=" + profile + "/WinFav\r\n", profile + "/WinFav", ""},
        {"[Folders]\r\nFavorites=Missing\r\nIEHistory=Missing\r\n", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both lookups take just the profile folder, so the settings file has to be rewritten
        // before each pair of calls.
        ASSERT_TRUE(app::WriteFileAtomically(profile + "/Ferulo.ini", c.settings));
        EXPECT_EQ(FindFavoritesFolder(profile), c.favorites) << c.settings;
        const std::optional<HistorySource> history = FindHistorySource(profile);
        ASSERT_EQ(history.has_value(), c.windowsHistory.has_value()) << c.settings;
        if (history) {
            EXPECT_EQ(history->windowsHistoryFolder, *c.windowsHistory) << c.settings;
            // One path is filled and the other empty: a Windows folder leaves the store path
            // blank, and the store leaves the folder blank.
            EXPECT_EQ(history->storePath,
                      c.windowsHistory->empty() ? profile + "/History.sqlite" : "")
                << c.settings;
        }
    }
    EXPECT_TRUE(fs::is_directory(profile + "/Favorites"));
}

}  // namespace
}  // namespace ferulo::panes
