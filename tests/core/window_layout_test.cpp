#include "core/app/window_layout.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "temp_folder_test.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "core/app/profile_file.h"

namespace fs = std::filesystem;
using namespace ferulo::app;

namespace {

using WindowLayoutTest = ferulo::test::IniFileTest;

TEST_F(WindowLayoutTest, MissingFileGivesTheStartLayout) {
    WindowLayout layout;
    layout.winPos.left = 77;
    EXPECT_FALSE(LoadWindowLayout(layout, path_));
    EXPECT_EQ(layout.winPos, (WinPos{0, 0, 800, 600, 1, 3}));
    EXPECT_EQ(layout.favoritePane, (PaneLayout{1024, 100, 210, 336, 200, 200, 1, 0, 0}));
    EXPECT_EQ(layout.documentPane, (PaneLayout{796, 148, 287, 202, 200, 200, 3, 0, 0}));
    EXPECT_EQ(layout.pluginBar, (PluginBarLayout{59423, 0, 0}));
    EXPECT_EQ(layout.rebarText, kDefaultRebarText);
    EXPECT_FALSE(layout.placementStored);
}

TEST_F(WindowLayoutTest, PlacementCountsAsStoredOnlyWithItsKeys) {
    const struct {
        const char* text;
        bool stored;
    } cases[] = {
        {"[Rebar]\r\nstrlen=0\r\n", false},
        {"[WinPos]\r\nleft=5\r\n", false},
        {"[WinPos]\r\nleft=5\r\ntop=6\r\nright=900\r\nbottom=700\r\n", true},
    };
    for (const auto& c : cases) {
        WriteText(c.text);
        WindowLayout layout;
        ASSERT_TRUE(LoadWindowLayout(layout, path_));
        EXPECT_EQ(layout.placementStored, c.stored) << c.text;
    }
}

TEST_F(WindowLayoutTest, ReadsTheBandLayout) {
    WriteText("[Rebar]\r\nstrlen=11\r\nRebar=wID=E800,cx=1,fStyle=0\r\n");
    WindowLayout layout;
    ASSERT_TRUE(LoadWindowLayout(layout, path_));
    EXPECT_EQ(layout.rebarText, "wID=E800,cx");
}

TEST_F(WindowLayoutTest, NewFileHoldsEveryKeyInOrder) {
    WindowLayout layout;
    layout.winPos = {10, 20, 1010, 720, 3, 1};
    layout.favoritePane = {1, 2, 3, 4, 5, 6, kDockRight, -7, -8};
    layout.documentPane = {11, 12, 13, 14, 15, 16, kDockFloating, 17, 18};
    layout.pluginBar = {kPluginBarDockLeft, 21, 22};
    layout.rebarText = "wID=E800,cx=9,fStyle=00000001";
    ASSERT_TRUE(SaveWindowLayout(layout, path_));
    EXPECT_EQ(ReadText(),
              "[WinPos]\r\nleft=10\r\ntop=20\r\nright=1010\r\nbottom=720\r\nshowCmd=3\r\n"
              "showChildCmd=1\r\n"
              "[wndMyBar]\r\nsizeHorzCX=1\r\nsizeHorzCY=2\r\nsizeVertCX=3\r\nsizeVertCY=4\r\n"
              "sizeFloatCX=5\r\nsizeFloatCY=6\r\nsizeFloatX=-7\r\nsizeFloatY=-8\r\nDocPos=2\r\n"
              "[wndMyBarDoc]\r\ndocsizeHorzCX=11\r\ndocsizeHorzCY=12\r\ndocsizeVertCX=13\r\n"
              "docsizeVertCY=14\r\ndocsizeFloatCX=15\r\ndocsizeFloatCY=16\r\nsizeFloatX=17\r\n"
              "sizeFloatY=18\r\nDocPos=4\r\n"
              "[wndPluginBar]\r\nDocPos=59420\r\nsizeFloatX=21\r\nsizeFloatY=22\r\n"
              "[Rebar]\r\nstrlen=29\r\nRebar=wID=E800,cx=9,fStyle=00000001\r\n");

    WindowLayout loaded;
    EXPECT_TRUE(LoadWindowLayout(loaded, path_));
    layout.placementStored = true;
    EXPECT_EQ(loaded, layout);
}

TEST_F(WindowLayoutTest, MissingKeysKeepTheStartLayoutAndNumbersKeepTheirWidth) {
    WriteText(
        "[winpos]\r\nleft=-8\r\nTOP=70000\r\nright=abc\r\n"
        "[wndMyBar]\r\nsizeFloatX=-30\r\nDocPos=\r\n"
        "[wndPluginBar]\r\nsizeFloatY=4294967297\r\n");
    WindowLayout layout;
    EXPECT_TRUE(LoadWindowLayout(layout, path_));
    WindowLayout expected;
    expected.winPos.left = 65528;
    expected.winPos.top = 70000 - 65536;
    expected.winPos.right = 0;
    expected.favoritePane.sizeFloatX = -30;
    expected.pluginBar.sizeFloatY = 1;
    expected.placementStored = true;  // damaged numbers, but keys the user's file holds
    EXPECT_EQ(layout, expected);
}

TEST_F(WindowLayoutTest, SavingKeepsTheSettings) {
    AppSettings settings;
    settings.InitMode = 3;
    ASSERT_TRUE(SaveSettings(settings, path_));
    WindowLayout layout;
    layout.winPos.left = 5;
    ASSERT_TRUE(SaveWindowLayout(layout, path_));
    ASSERT_TRUE(SaveSettings(settings, path_));

    AppSettings loadedSettings;
    ASSERT_TRUE(LoadSettings(loadedSettings, path_));
    EXPECT_EQ(loadedSettings.InitMode, 3);
    WindowLayout loadedLayout;
    ASSERT_TRUE(LoadWindowLayout(loadedLayout, path_));
    EXPECT_EQ(loadedLayout.winPos.left, 5);
}

TEST_F(WindowLayoutTest, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(SaveWindowLayout(WindowLayout{}, dir_ + "/missing/Ferulo.ini"));
}

TEST(ReadRebarText, ReadsNoFurtherThanItsLength) {
    const struct {
        const char* fileText;
        std::optional<std::string> expected;
    } cases[] = {
        {"[Rebar]\nstrlen=7\nRebar=wID=E800\n", "wID=E80"},
        {"[Rebar]\nstrlen=100\nRebar=abc\n", "abc"},
        {"[Rebar]\nRebar=abc\n", std::nullopt},  // no length: nothing is read
        {"[Rebar]\nstrlen=0\nRebar=abc\n", std::nullopt},
        {"[Rebar]\nstrlen=-4\nRebar=abc\n", std::nullopt},
        {"[Rebar]\nstrlen=5\nRebar=\n", std::nullopt},
        {"[Rebar]\nstrlen=5\n", std::nullopt},
        {"[Rebar]\nstrlen=3\nRebar=日本語\n", "日"},  // a character is never split
        {"[REBAR]\nSTRLEN=2\nrebar=xyz\n", "xy"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        ProfileFile file;
        file.Parse(c.fileText);
        EXPECT_EQ(ReadRebarText(file), c.expected) << c.fileText;
    }
}

}  // namespace
