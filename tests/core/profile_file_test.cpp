/*
 * Checks the reading, editing and saving of INI text and the numbers taken from its values. The
 * Get and Set tests stay in memory with Parse and Serialize, while those on ProfileFileTest send
 * real bytes through Load and Save in a temporary folder. Lookups ignore letter case and use the
 * first of several equal sections or keys. An edit must leave the other lines where they are, down
 * to bytes that are no valid text, though line ends become CR LF.
 */
#include "core/app/profile_file.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "temp_folder_test.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "core/app/file_io.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using ferulo::app::ProfileFile;

namespace {

// The fixture only names the file and does not create it, so path_ is missing until a test writes
// to it.
class ProfileFileTest : public ferulo::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = File("Ferulo.ini");
    }

    void WriteBytes(const std::string& bytes) {
        ASSERT_TRUE(ferulo::app::WriteFileAtomically(path_, bytes));
    }
    std::string ReadBytes() { return ferulo::app::ReadWholeFile(path_).value_or("<missing>"); }

    std::string path_;
};

// The second [main] repeats [Main] in another case and alone holds Other, so finding that key
// would show that sections are merged. "キーK" mixes Japanese with one ASCII letter, to test case
// folding next to multibyte text.
constexpr const char* kSample =
    "orphan=before any section\n"
    "[Main]\n"
    "Key=plain\n"
    "  Spaced  =   padded value \t \n"
    "Quoted=\" keep blanks \"\n"
    "Single='single'\n"
    "Mismatch=\"half'\n"
    "LoneQuote=\"\n"
    "Empty=\n"
    "Eq=a=b\n"
    "NoEqualsLine\n"
    "Dup=first\n"
    "Dup=second\n"
    "; note=inside a comment\n"
    "[main]\n"
    "Other=from the repeated section\n"
    "[ア]\n"
    "キーK=値\n"
    "[ Padded ]\n"
    "k = v\n";

// An expected nullopt means the key is not there; an empty string means it is there without a
// value.
struct GetCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(ProfileFileGet, ReadsValuesAsWindowsDoes) {
    // Blanks around a value are trimmed first, then one matching pair of quotes is removed, which
    // keeps the blanks inside it. Unequal quotes or a single one stay part of the value. The first
    // "=" ends the key, so "Eq=a=b" gives "a=b".
    const GetCase cases[] = {
        {"Main", "Key", "plain"},
        {"MAIN", "key", "plain"},
        {"mAiN", "KEY", "plain"},
        {"Main", "Spaced", "padded value"},
        {"Main", "Quoted", " keep blanks "},
        {"Main", "Single", "single"},
        {"Main", "Mismatch", "\"half'"},
        {"Main", "LoneQuote", "\""},
        {"Main", "Empty", ""},
        {"Main", "Eq", "a=b"},
        {"Main", "NoEqualsLine", std::nullopt},
        {"Main", "Dup", "first"},
        {"Main", "Other", std::nullopt},  // the repeated section does not count
        {"Main", "orphan", std::nullopt},
        {"", "orphan", std::nullopt},
        {"Missing", "Key", std::nullopt},
        {"ア", "キーk", "値"},
        // ア and ヂ differ only by a trail byte 'A' / 'a' in code page 932.
        {"ヂ", "キーK", std::nullopt},
        {"Padded", "K", "v"},
    };
    ProfileFile file;
    file.Parse(kSample);
    for (const GetCase& c : cases) {
        EXPECT_EQ(file.Get(c.section, c.key), c.expected) << c.section << " / " << c.key;
    }
}

TEST(ProfileFileSet, KeepsEverythingElseInPlace) {
    ProfileFile file;
    file.Parse(
        "; settings\n"
        "[A]\n"
        "x=1\n"
        "junk line\n"
        "\n"
        "[Unknown]\n"
        "keep=me\n"
        "[a]\n"
        "y=2\n");
    file.Set("a", "X", "10");  // in place, spelling of the key kept
    file.Set("A", "y", "20");  // the repeated section does not count: added to the first
    file.Set("Unknown", "new", "3");
    file.Set("Fresh", "z", "4");
    // The new y goes after the last filled line of the first [A], ahead of the blank line, so the
    // gap before [Unknown] stays. The y=2 in the repeated section is untouched, and the new
    // section Fresh goes to the end.
    EXPECT_EQ(file.Serialize(),
              "; settings\r\n"
              "[A]\r\n"
              "x=10\r\n"
              "junk line\r\n"
              "y=20\r\n"
              "\r\n"
              "[Unknown]\r\n"
              "keep=me\r\n"
              "new=3\r\n"
              "[a]\r\n"
              "y=2\r\n"
              "[Fresh]\r\n"
              "z=4\r\n");
    EXPECT_EQ(file.Get("A", "y"), "20");
}

TEST(ProfileFileSet, ValuesComeBackAsTheyWereSet) {
    // Get trims blanks and removes a pair of quotes, so "\"quoted\"" or " leading" written bare
    // would come back changed. Set has to protect such values in the text it stores.
    const std::string values[] = {
        "", "plain", " leading", "trailing\t", "\"quoted\"", "'single'", "\"half'", "\"", "日本語",
    };
    for (const std::string& value : values) {
        ProfileFile file;
        file.Set("S", "k", value);
        ProfileFile reread;
        reread.Parse(file.Serialize());
        EXPECT_EQ(reread.Get("S", "k"), value);
    }
}

TEST(ProfileFileSet, LineBreaksInAValueDoNotMakeNewLines) {
    ProfileFile file;
    // Each CR and each LF becomes one blank, hence two after the a and one after "[Evil]". Kept as
    // line breaks, they would let a value add a section and a key of its own.
    file.Set("S", "k", "a\r\n[Evil]\nx=1");
    ProfileFile reread;
    reread.Parse(file.Serialize());
    EXPECT_EQ(reread.Get("Evil", "x"), std::nullopt);
    EXPECT_EQ(reread.Get("S", "k"), "a  [Evil] x=1");
}

TEST_F(ProfileFileTest, ReadsEveryLineEndAndEncoding) {
    // In code page 932 the second bytes of "セクシ" are the ASCII letters Z, N and V, so folding case
    // byte by byte would damage the section name. The last case also mixes both line ends in one
    // file.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"code page 932, CR LF", "[\x83Z\x83N\x83V\x83\x87\x83\x93]\r\nk=\x92l\r\n[S]\r\nk=v\r\n"},
        {"code page 932, LF", "[\x83Z\x83N\x83V\x83\x87\x83\x93]\nk=\x92l\n[S]\nk=v"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[セクション]\r\nk=値\r\n[S]\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(c.bytes);
        ProfileFile file;
        ASSERT_TRUE(file.Load(path_)) << c.name;
        EXPECT_EQ(file.Get("セクション", "K"), "値") << c.name;
        EXPECT_EQ(file.Get("s", "k"), "v") << c.name;
    }
}

TEST_F(ProfileFileTest, SavesCodePage932WithCrLf) {
    ProfileFile file;
    file.Set("セクション", "k", "値");
    ASSERT_TRUE(file.Save(path_));
    EXPECT_EQ(ReadBytes(), "[\x83Z\x83N\x83V\x83\x87\x83\x93]\r\nk=\x92l\r\n");
}

TEST_F(ProfileFileTest, BinaryJunkDoesNotHideLaterLines) {
    std::string junk;
    // 131 is odd, so each run of 256 steps yields every byte value once, starting 7, 138, 13; the
    // 4096 steps go through them 16 times.
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    // The s suffix keeps the NULs, where a plain literal would end at the first. The lone lead
    // bytes \x81 and \x82 stand right before a line end and must not swallow it as their second
    // byte.
    junk += "\0\0[\0]=\0\n[Broken\n\x81\n\x82"s;
    WriteBytes(junk + "\r\n[Good]\r\nkey=value\r\n");
    ProfileFile file;
    ASSERT_TRUE(file.Load(path_));
    EXPECT_EQ(file.Get("Good", "key"), "value");
}

TEST_F(ProfileFileTest, InvalidBytesSurviveASaveByteForByte) {
    // Bytes that are not code page 932: undefined single bytes, lead bytes without a valid
    // trail byte, a NUL.
    const std::string oddLine = "odd=\x80\xA0\xFD\xFE\xFF \x81\x20\x85\x40 \0 end\x82"s;
    const std::string before = "[Keep]\r\n" + oddLine + "\r\n; comment\r\n[Edit]\r\nk=old\r\n";
    WriteBytes(before);
    ProfileFile file;
    ASSERT_TRUE(file.Load(path_));
    // The edit is in another section, so the odd line passes through loading and saving untouched.
    // Decoding its bytes to a replacement character would lose them here.
    file.Set("Edit", "k", "new");
    ASSERT_TRUE(file.Save(path_));
    EXPECT_EQ(ReadBytes(), "[Keep]\r\n" + oddLine + "\r\n; comment\r\n[Edit]\r\nk=new\r\n");
}

TEST_F(ProfileFileTest, MissingFileOrFolderLoadsEmpty) {
    ProfileFile file;
    // Filled first, to show that a failed Load also clears what the object held before.
    file.Parse("[S]\nk=v\n");
    EXPECT_FALSE(file.Load(path_));
    EXPECT_EQ(file.Get("S", "k"), std::nullopt);
    EXPECT_FALSE(file.Load(dir_));
    EXPECT_EQ(file.Serialize(), "");
}

TEST_F(ProfileFileTest, SaveIntoAMissingFolderFails) {
    ProfileFile file;
    file.Set("S", "k", "v");
    EXPECT_FALSE(file.Save(dir_ + "/no/such/folder/Ferulo.ini"));
}

TEST_F(ProfileFileTest, TenMegabytesLoadQuickly) {
    std::string big;
    big.reserve(10'500'000);
    // The size is checked between sections only, so the text ends slightly above ten million
    // bytes; the reserve leaves room for that and for [Last].
    for (int section = 0; big.size() < 10'000'000; ++section) {
        big += "[Section" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 10; ++key) {
            big += "Key" + std::to_string(key) + "=\x93\xFA\x96\x7B\x8C\xEA value " +
                   std::to_string(section) + "\r\n";
        }
    }
    big += "[Last]\r\nk=found\r\n";
    WriteBytes(big);

    // Processor time, not time on the clock: other programs on a busy machine must not count.
    const std::clock_t start = std::clock();
    ProfileFile file;
    ASSERT_TRUE(file.Load(path_));
    // The section stands at the very end and is asked for in another case, so the whole file has
    // to be parsed for it to be found.
    EXPECT_EQ(file.Get("last", "K"), "found");
    EXPECT_EQ(file.Get("Section7", "Key3"), "日本語 value 7");
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 2.0);
}

struct NumberCase {
    const char* text;
    int64_t expected;
};

TEST(ParseDecimalPrefix, ReadsLikeTheCLibrary) {
    // 4294967297 is 2^32 + 1 and must not be cut to 32 bits. 18446744073709551617 is 2^64 + 1, of
    // which the low 64 bits leave 1. Text without digits gives 0, even after a sign.
    const NumberCase cases[] = {
        {"12", 12},
        {"  12xyz", 12},
        {"\t-7", -7},
        {"+5", 5},
        {"abc", 0},
        {"-", 0},
        {"", 0},
        {"1 2", 1},
        {"4294967297", 4294967297},
        // Too long for 64 bits: the low bits of the exact value stay.
        {"18446744073709551617", 1},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(ferulo::app::ParseDecimalPrefix(c.text), c.expected) << c.text;
    }
}

TEST(GetNumber, EmptyOrMissingIsNoNumberAndLongValuesAreCut) {
    ProfileFile file;
    // 31 blanks inside quotes leave one digit within the first 32 bytes.
    file.Parse("[S]\nempty=\nn= 42 \nlong=\"" + std::string(31, ' ') + "98\"\n");
    // ParseDecimalPrefix gives 0 for empty text, so GetNumber has to catch this case itself to
    // keep it apart from a written 0.
    EXPECT_EQ(ferulo::app::GetNumber(file, "S", "empty"), std::nullopt);
    EXPECT_EQ(ferulo::app::GetNumber(file, "S", "missing"), std::nullopt);
    EXPECT_EQ(ferulo::app::GetNumber(file, "s", "N"), 42);
    // The 31 blanks and the 9 fill the 32 bytes and the 8 is cut off, so the result is 9 and not
    // 98.
    EXPECT_EQ(ferulo::app::GetNumber(file, "S", "long"), 9);
}

}  // namespace
