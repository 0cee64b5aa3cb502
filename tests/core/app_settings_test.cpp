#include "core/app/app_settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "temp_folder_test.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/file_io.h"
#include "core/app/profile_file.h"
#include "core/app/window_layout.h"

namespace fs = std::filesystem;
using namespace ferulo::app;

namespace {

const SettingKey& Entry(std::string_view key) {
    for (const SettingKey& k : SettingsTable()) {
        if (k.key == key)
            return k;
    }
    throw std::invalid_argument(std::string(key));
}

int64_t NumberOf(const AppSettings& s, std::string_view key) {
    return std::visit(
        [&](auto AppSettings::*m) -> int64_t {
            if constexpr (std::is_integral_v<std::decay_t<decltype(s.*m)>>) {
                return s.*m;
            } else {
                ADD_FAILURE() << key << " is not a number";
                return 0;
            }
        },
        Entry(key).member);
}

// Names of the values that differ, so that a failure says which key went wrong.
std::vector<std::string> DifferingKeys(const AppSettings& a, const AppSettings& b) {
    std::vector<std::string> keys;
    for (const SettingKey& k : SettingsTable()) {
        if (!std::visit([&](auto AppSettings::*m) { return a.*m == b.*m; }, k.member)) {
            keys.emplace_back(k.key);
        }
    }
    if (a.startUserAgent != b.startUserAgent)
        keys.emplace_back("startUserAgent");
    if (a.strHomePage != b.strHomePage)
        keys.emplace_back("strHomePage");
    return keys;
}

// Root ignores permissions, so tests that need a refused write drop to an ordinary user id for
// their duration.
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    ~UnprivilegedScope() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool Effective() const { return dropped_ || ::geteuid() != 0; }

private:
    bool dropped_ = false;
};

using AppSettingsTest = ferulo::test::IniFileTest;

TEST_F(AppSettingsTest, MissingFileOrFolderGivesTheNoFileValues) {
    AppSettings expected;
    expected.InitMode = 1;
    expected.mouseL = 0;
    expected.mouseR = 1;
    expected.mouseU = 3;
    expected.mouseD = 2;
    expected.mouseLR = 5;
    expected.mouseRL = 4;
    expected.mouseDC = 7;
    expected.bTabmouseR = 5;
    expected.bTabmouseDC = 1;
    expected.bTabmouseWC = 3;
    expected.bDocmouseR = 4;
    expected.bDocmouseDC = 2;

    fs::create_directory(dir_ + "/AsFolder.ini");
    for (const std::string& path : {path_, dir_ + "/AsFolder.ini"}) {
        AppSettings s;
        s.InitMode = 3;  // loading starts from the defaults
        EXPECT_FALSE(LoadSettings(s, path)) << path;
        EXPECT_EQ(DifferingKeys(s, expected), std::vector<std::string>{}) << path;
    }
}

TEST_F(AppSettingsTest, FileLackingTheKeysKeepsTheDefaults) {
    WriteText("[Other]\r\nInitMode=4\r\n");
    AppSettings s;
    EXPECT_TRUE(LoadSettings(s, path_));
    EXPECT_EQ(DifferingKeys(s, AppSettings{}), std::vector<std::string>{});
    EXPECT_EQ(s.InitMode, 0);
    EXPECT_EQ(s.mouseR, 0);
    EXPECT_EQ(s.bTabmouseR, 0);
    EXPECT_EQ(s.bDocmouseR, 0);
    EXPECT_EQ(s.SearchIndex, 32844);
    EXPECT_EQ(s.dwDLControlFlags, 112);
    EXPECT_EQ(s.bFixedWidth, 60);
    EXPECT_EQ(s.strHomePage, "about:blank");
    EXPECT_EQ(s.ViewSourceEditor, "notepad.exe");
}

TEST_F(AppSettingsTest, EditorIsReadAsWrittenAndEmptyKeepsTheDefault) {
    const struct {
        const char* fileText;
        const char* expected;
    } cases[] = {
        {"[Editor]\r\nViewSourceEditor=\r\n", "notepad.exe"},
        {"[editor]\r\nviewsourceeditor=  gvim -f \r\n", "gvim -f"},
        {"[Editor]\r\nViewSourceEditor='/opt/My Editor/edit' -n\r\n", "'/opt/My Editor/edit' -n"},
    };
    for (const auto& c : cases) {
        WriteText(c.fileText);
        AppSettings s;
        ASSERT_TRUE(LoadSettings(s, path_));
        EXPECT_EQ(s.ViewSourceEditor, c.expected) << c.fileText;
    }
}

TEST_F(AppSettingsTest, NumbersAreReadIntoTheirWidth) {
    const struct {
        const char* key;
        const char* fileValue;
        int64_t expected;
    } cases[] = {
        {"bTabOpen", "256", 0},
        {"bTabOpen", "-1", 255},
        {"iTabStrLen", "300", 300},
        {"iTabStrLen", "abc", 0},
        {"iTabStrLen", "\"  12xyz\"", 12},
        {"iTabStrLen", "  12xyz", 12},
        {"iTabStrLen", "70000", 70000 - 65536},
        {"mouseL", "-1", 65535},
        {"dwDLControlFlags", "-1", -1},
        {"dwDLControlFlags", "4294967295", -1},
        {"dwDLControlFlags", "2147483648", -2147483648LL},
        {"iReload", "", 1},  // empty keeps the default
        {"SearchIndex", "32849", 32849},
    };
    for (const auto& c : cases) {
        const SettingKey& k = Entry(c.key);
        // The section in another case still matches.
        std::string section(k.section);
        for (char& ch : section)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        WriteText("[" + section + "]\r\n" + c.key + "=" + c.fileValue + "\r\n");
        AppSettings s;
        ASSERT_TRUE(LoadSettings(s, path_));
        EXPECT_EQ(NumberOf(s, k.key), c.expected) << c.key << "=" << c.fileValue;
    }
}

TEST_F(AppSettingsTest, UserAgentIsCutAt499BytesWithoutSplittingACharacter) {
    const std::string ascii499(499, 'a');
    const struct {
        std::string fileValue;  // UTF-8; written as code page 932
        std::string expected;
    } cases[] = {
        {ascii499, ascii499},
        {ascii499 + "b", ascii499},
        {std::string(498, 'a') + "あ", std::string(498, 'a')},
        {std::string(497, 'a') + "あ", std::string(497, 'a') + "あ"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ProfileFile file;
        file.Set("UserAgent", "strUserAgent", c.fileValue);
        ASSERT_TRUE(file.Save(path_));
        AppSettings s;
        ASSERT_TRUE(LoadSettings(s, path_));
        EXPECT_EQ(s.strUserAgent, c.expected) << c.fileValue.size();
    }
}

TEST_F(AppSettingsTest, EmptyUserAgentBecomesTheEnginesAndIsSavedNextTime) {
    WriteText("[UserAgent]\r\nstrUserAgent=\r\n");
    AppSettings s;
    ASSERT_TRUE(LoadSettings(s, path_));
    ApplyUserAgentFallback(s, "Mozilla/5.0 Engine");
    EXPECT_EQ(s.strUserAgent, "Mozilla/5.0 Engine");
    EXPECT_EQ(s.startUserAgent, "Mozilla/5.0 Engine");
    ASSERT_TRUE(SaveSettings(s, path_));

    AppSettings again;
    ASSERT_TRUE(LoadSettings(again, path_));
    EXPECT_EQ(again.strUserAgent, "Mozilla/5.0 Engine");
    ApplyUserAgentFallback(again, "Other Engine");
    EXPECT_EQ(again.strUserAgent, "Mozilla/5.0 Engine");
    EXPECT_EQ(again.startUserAgent, "Mozilla/5.0 Engine");
}

TEST_F(AppSettingsTest, EveryKeyRoundTripsAndANewFileFollowsTheTable) {
    AppSettings saved;
    int offset = 1;
    for (const SettingKey& k : SettingsTable()) {
        // Distinct from the default and from the other keys, so that a key read from the wrong
        // place or not at all shows.
        std::visit(
            [&](auto AppSettings::*m) {
                using T = std::decay_t<decltype(saved.*m)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    saved.*m = "エージェント \"x\" " + std::to_string(offset);
                } else if constexpr (std::is_signed_v<T>) {
                    saved.*m = -100000 - offset;
                } else {
                    saved.*m = static_cast<T>(k.defaultValue + offset);
                }
            },
            k.member);
        ++offset;
    }
    ASSERT_TRUE(SaveSettings(saved, path_));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(loaded, path_));
    EXPECT_EQ(DifferingKeys(loaded, saved), std::vector<std::string>{});

    std::vector<std::string> expectedSections;
    std::set<std::string> seen;
    for (const SettingKey& k : SettingsTable()) {
        if (seen.insert(std::string(k.section)).second) {
            expectedSections.push_back("[" + std::string(k.section) + "]");
        }
    }
    std::vector<std::string> sections;
    for (const std::string& line : SplitLines(ReadText())) {
        if (line.starts_with("["))
            sections.push_back(line);
    }
    EXPECT_EQ(sections, expectedSections);
    EXPECT_NE(ReadText().find("\r\n"), std::string::npos);
}

TEST_F(AppSettingsTest, NumbersAreWrittenUnsignedExceptTheDownloadFlags) {
    AppSettings s;
    s.bTabOpen = 255;
    s.mouseL = 65535;
    s.dwDLControlFlags = -1;
    ASSERT_TRUE(SaveSettings(s, path_));
    ProfileFile file;
    ASSERT_TRUE(file.Load(path_));
    EXPECT_EQ(file.Get("TabOpen", "bTabOpen"), "255");
    EXPECT_EQ(file.Get("bMouseJ", "mouseL"), "65535");
    EXPECT_EQ(file.Get("dwDLControlFlags", "dwDLControlFlags"), "-1");
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(loaded, path_));
    EXPECT_EQ(loaded.dwDLControlFlags, -1);
}

TEST_F(AppSettingsTest, SaveKeepsUnknownContentAndTheHomePage) {
    WriteText(
        "; kept\r\n"
        "[Custom]\r\n"
        "foo=bar\r\n"
        "[initmode]\r\n"
        "INITMODE=4\r\n"
        "extra=1\r\n"
        "[InternetOption]\r\n"
        "StartPage=https://example.test/\r\n");
    AppSettings s;
    ASSERT_TRUE(LoadSettings(s, path_));
    EXPECT_EQ(s.InitMode, 4);
    EXPECT_EQ(s.strHomePage, "https://example.test/");
    s.InitMode = 2;
    s.strHomePage = "https://changed.test/";  // written only through its own dialog
    ASSERT_TRUE(SaveSettings(s, path_));

    const std::string text = ReadText();
    EXPECT_TRUE(
        text.starts_with("; kept\r\n[Custom]\r\nfoo=bar\r\n[initmode]\r\nINITMODE=2\r\nextra=1\r\n"
                         "[InternetOption]\r\nStartPage=https://example.test/\r\n"))
        << text;
}

TEST_F(AppSettingsTest, HomePageComesFromItsOwnKeyOnly) {
    AppSettings s;
    ASSERT_TRUE(SaveSettings(s, path_));
    EXPECT_EQ(ReadText().find("InternetOption"), std::string::npos);

    ASSERT_TRUE(SaveSingleKey(path_, "InternetOption", "StartPage", "https://home.test/"));
    ASSERT_TRUE(LoadSettings(s, path_));
    EXPECT_EQ(s.strHomePage, "https://home.test/");

    ASSERT_TRUE(SaveSingleKey(path_, "InternetOption", "StartPage", ""));
    ASSERT_TRUE(LoadSettings(s, path_));
    EXPECT_EQ(s.strHomePage, "about:blank");
}

TEST_F(AppSettingsTest, SingleKeyCreatesOrUpdatesOnlyThatKey) {
    ASSERT_TRUE(SaveSingleKey(path_, "bDoubleInstance", "bDoubleInstance", "1"));
    EXPECT_EQ(ReadText(), "[bDoubleInstance]\r\nbDoubleInstance=1\r\n");

    WriteText("[A]\r\nx=1\r\n[bDoubleInstance]\r\nbDoubleInstance=1\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(SaveSingleKey(path_, "bDoubleInstance", "bDoubleInstance", "0"));
    EXPECT_EQ(ReadText(), "[A]\r\nx=1\r\n[bDoubleInstance]\r\nbDoubleInstance=0\r\n[B]\r\ny=2\r\n");
}

TEST_F(AppSettingsTest, ReadOnlyFolderRefusesTheSave) {
    WriteText("[InitMode]\r\nInitMode=4\r\n");
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    AppSettings s;
    s.InitMode = 2;
    {
        UnprivilegedScope unprivileged;
        if (!unprivileged.Effective())
            GTEST_SKIP() << "cannot drop root rights";
        EXPECT_FALSE(SaveSettings(s, path_));
        EXPECT_FALSE(SaveSingleKey(path_, "InitMode", "InitMode", "3"));
        EXPECT_FALSE(SaveSettings(s, dir_ + "/New.ini"));
    }
    EXPECT_EQ(ReadText(), "[InitMode]\r\nInitMode=4\r\n");
}

TEST_F(AppSettingsTest, UnreadableFileIsNotReplaced) {
    WriteText("[Custom]\r\nprecious=1\r\n");
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);  // the folder itself would allow the write
    ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
    {
        UnprivilegedScope unprivileged;
        if (!unprivileged.Effective())
            GTEST_SKIP() << "cannot drop root rights";
        AppSettings s;
        EXPECT_TRUE(LoadSettings(s, path_));  // it exists: defaults, not the no-file values
        EXPECT_EQ(s.InitMode, 0);
        EXPECT_FALSE(SaveSettings(s, path_));
        EXPECT_FALSE(SaveSingleKey(path_, "InitMode", "InitMode", "3"));
    }
    ::chmod(path_.c_str(), 0600);
    EXPECT_EQ(ReadText(), "[Custom]\r\nprecious=1\r\n");
}

// A row copied with the wrong member would leave one value never loaded nor saved, and no round
// trip could tell.
TEST(SettingsTable, NamesEachKeyAndMemberOnce) {
    std::set<std::pair<std::string_view, std::string_view>> names;
    std::vector<SettingMember> members;
    for (const SettingKey& k : SettingsTable()) {
        EXPECT_TRUE(names.insert({k.section, k.key}).second) << k.key;
        for (const SettingMember& other : members)
            EXPECT_FALSE(other == k.member) << k.key;
        members.push_back(k.member);
    }
}

}  // namespace
