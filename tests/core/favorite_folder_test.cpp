/*
 * Checks how a favorites folder link is turned into the web addresses kept in that folder's
 * shortcut files. Each test builds a small tree under a temporary folder, and the reading tests
 * encode a path with FrFavaUrl and hand the link to ReadFavoriteFolder, or to
 * ReadFavoriteFolderInside, which also takes the favorites root and yields nothing for a folder
 * beyond it. IsInsideFolder is tested directly with paths whose text and real location differ,
 * such as links and "..".
 */
#include "core/panes/favorite_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/temp_folder_test.h"

namespace ferulo::panes {
namespace {

namespace fs = std::filesystem;

// As the pages write their links: every byte outside letters, digits and "/.-_" escaped.
std::string FrFavaUrl(std::string_view pathBytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url(kFavoriteFolderScheme);
    // Read as unsigned char because std::isalnum is undefined for negative values and the table
    // lookups below need 0 to 255. The first UTF-8 byte of "ニ", 0xE3, becomes "%E3".
    for (unsigned char c : pathBytes) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 15]);
        }
    }
    return url;
}

class FavoriteFolderTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        root_ = dir_ + "/Favorites";
        news_ = root_ + "/ニュース";
        fs::create_directories(news_);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string root_;
    std::string news_;
};

TEST_F(FavoriteFolderTest, ReadsTheUrlLineOfEachShortcutInNameOrder) {
    Write(news_ + "/b.url", "[InternetShortcut]\nURL=http://b.example/\n");
    Write(news_ + "/a.URL",
          "[DEFAULT]\r\nBASEURL=http://x/\r\n[InternetShortcut]\r\nURL=http://a.example/"
          "\r\nURL=http://second/\r\n");
    // "URL=http://例.jp/" in code page 932.
    Write(news_ + "/c.url", "[InternetShortcut]\r\nURL=http://\x97\xE1.jp/\r\n");
    Write(news_ + "/d.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    Write(news_ + "/notes.txt", "URL=http://not-a-shortcut/\r\n");
    // A directory whose name ends in .url must be neither read as a shortcut nor entered, so e.url
    // stays out of the result.
    fs::create_directory(news_ + "/folder.url");
    Write(news_ + "/folder.url/e.url", "URL=http://inside-a-subfolder/\r\n");

    const FavoriteFolderLinks links = ReadFavoriteFolder(FrFavaUrl(news_ + "/"));
    EXPECT_TRUE(links.foundShortcutFiles);
    EXPECT_EQ(links.folder, news_ + "/");
    EXPECT_EQ(links.urls, (std::vector<std::string>{"http://a.example/", "http://b.example/",
                                                    "http://例.jp/"}));
}

TEST_F(FavoriteFolderTest, CodePage932PathsAreAccepted) {
    Write(news_ + "/a.url", "URL=http://a.example/\r\n");
    // "ニュース" in code page 932.
    const std::string cp932Folder = root_ + "/\x83\x6A\x83\x85\x81\x5B\x83\x58/";
    const FavoriteFolderLinks links = ReadFavoriteFolder(FrFavaUrl(cp932Folder));
    EXPECT_EQ(links.folder, news_ + "/");
    EXPECT_EQ(links.urls, std::vector<std::string>{"http://a.example/"});
}

TEST_F(FavoriteFolderTest, FoldersWithoutShortcutFilesOpenNothing) {
    Write(news_ + "/empty.url", "[InternetShortcut]\r\n");
    // root_ holds just the ニュース directory, so its own level has no shortcut file even though one
    // lies further down.
    const std::string onlySubfolders = root_;
    const std::string missing = root_ + "/missing/";
    struct Case {
        std::string url;
        bool found;
    };
    const Case cases[] = {
        {FrFavaUrl(news_ + "/"), true},  // a shortcut without a URL still counts
        {FrFavaUrl(onlySubfolders + "/"), false},
        {FrFavaUrl(missing), false},
        {std::string(kFavoriteFolderScheme), false},
        {"http://example.com/", false},
    };
    for (const Case& c : cases) {
        const FavoriteFolderLinks links = ReadFavoriteFolder(c.url);
        EXPECT_EQ(links.foundShortcutFiles, c.found) << c.url;
        EXPECT_TRUE(links.urls.empty()) << c.url;
    }
}

TEST_F(FavoriteFolderTest, InsideTheFavoritesFolder) {
    fs::create_directory(dir_ + "/outside");
    // This link leads outside although its path text starts with root_, so comparing strings is
    // not enough. FavoritesX below shares the prefix too, without a "/" after it.
    fs::create_directory_symlink(dir_ + "/outside", root_ + "/escape");
    fs::create_directory(dir_ + "/FavoritesX");
    const std::pair<std::string, bool> cases[] = {
        {news_ + "/", true},
        {news_, true},
        {root_, true},
        {root_ + "/", true},
        {root_ + "/../Favorites/ニュース/", true},
        {root_ + "/not-made-yet/", true},
        {news_ + "/../../outside/", false},
        {root_ + "/escape/", false},
        {root_ + "/escape/../ニュース/", false},  // ".." after a link leaves the link's target
        {dir_ + "/FavoritesX/", false},
        {dir_, false},
        {"", false},
    };
    for (const auto& [folder, inside] : cases)
        EXPECT_EQ(IsInsideFolder(folder, root_), inside) << folder;
    // An empty root contains nothing; it is not taken as a prefix of every path.
    EXPECT_FALSE(IsInsideFolder(news_, ""));
}

TEST_F(FavoriteFolderTest, AFolderOutsideTheFavoritesIsNotRead) {
    Write(news_ + "/a.url", "[InternetShortcut]\nURL=http://a.example/\n");
    fs::create_directory(dir_ + "/outside");
    Write(dir_ + "/outside/b.url", "[InternetShortcut]\nURL=http://b.example/\n");

    const std::optional<FavoriteFolderLinks> inside =
        ReadFavoriteFolderInside(FrFavaUrl(news_ + "/"), root_);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->urls, (std::vector<std::string>{"http://a.example/"}));
    // An empty optional means refused, which differs from a value without addresses. Of the next
    // two links, one leaves root_ through ".." and the other is no folder link at all.
    EXPECT_FALSE(ReadFavoriteFolderInside(FrFavaUrl(dir_ + "/outside/"), root_).has_value());
    EXPECT_FALSE(ReadFavoriteFolderInside(FrFavaUrl(root_ + "/../outside/"), root_).has_value());
    EXPECT_FALSE(ReadFavoriteFolderInside("http://a.example/", root_).has_value());
}

}  // namespace
}  // namespace ferulo::panes
