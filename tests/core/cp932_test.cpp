/*
 * Checks the conversions between UTF-8 and code page 932, and the reading and writing of text
 * files in those two encodings. Decoding keeps bytes that form no character in the text, so that
 * encoding gives the same bytes back. A file goes out in code page 932 while its characters have a
 * form there, and otherwise as UTF-8 behind a byte order mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/cp932.h"

using namespace ferulo::text;

namespace {
constexpr char kBom[] = "\xEF\xBB\xBF";
}

TEST(Cp932, ConvertsBothWays) {
    struct Case {
        std::string utf8, bytes;
    } cases[] = {
        {"Hello, world! ~{}", "Hello, world! ~{}"},
        {"C:\\dir\\", "C:\\dir\\"},  // 0x5C stays a backslash
        {"あ", "\x82\xA0"},
        {"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
        {"ソ表", "\x83\x5C\x95\x5C"},  // trail byte 0x5C is not a backslash
        {"ｱｲｳﾞ", "\xB1\xB2\xB3\xDE"},
        {"｀", "\x81\x4D"},
        {"…", "\x81\x63"},
        {"①", "\x87\x40"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(Cp932Length(c.utf8), c.bytes.size()) << c.utf8;
        EXPECT_EQ(EncodeTextFile(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(DecodeTextFile(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Cp932, InvalidBytesSurviveARoundTrip) {
    const std::string inputs[] = {
        "\x80",
        "a\xA0"
        "b",
        "\xFD\xFE\xFF",
        "abc\x82",    // lead byte at the end
        "\x81\x20x",  // lead byte before a byte that cannot follow it
        "\x81\x7F",
        "\x85\x40\x82\xA0",  // unassigned pair before a valid character
        "\x85\x81\x40",      // unassigned lead, then a valid pair
    };
    // Only the bytes are compared: what stands for a broken byte in the text is left open, as long
    // as it encodes back to that byte.
    for (const std::string& bytes : inputs) {
        std::string text = Cp932ToUtf8(bytes);
        EXPECT_EQ(Utf8ToCp932(text), bytes);
        EXPECT_EQ(EncodeTextFile(DecodeTextFile(bytes)), bytes);
    }
}

TEST(Cp932, InvalidUtf8InAFileWithByteOrderMarkSurvives) {
    const std::string inputs[] = {
        std::string(kBom) + "\xF8\x88\x80",  // no UTF-8 sequence starts with 0xF5..0xFF
        std::string(kBom) +
            "\xFF\xFE"
            "ok",
        std::string(kBom) + "\xC3",
        std::string(kBom) +
            "\xE3\x81"
            "x",
        std::string(kBom) + "\xC0\xAF",      // overlong form
        std::string(kBom) + "\xED\xA0\x80",  // surrogate
    };
    for (const std::string& bytes : inputs) {
        std::string text = DecodeTextFile(bytes);
        // The added character has no code page 932 form, which forces UTF-8 output with the mark;
        // the damaged bytes must come out unchanged in front of its three bytes ED 95 9C.
        std::string again = EncodeTextFile(text + "한");
        EXPECT_EQ(again, bytes + "\xED\x95\x9C");
    }
}

TEST(Cp932, CharactersWithoutCodePage932FormFallBackToUtf8WithBom) {
    // The yen sign and the overline must not be folded into 5C and 7E, which would read back as a
    // backslash and a tilde.
    const std::string texts[] = {"한국어", "😀 smile", "日本語と한국어", "¥100", "‾"};
    for (const std::string& text : texts) {
        EXPECT_FALSE(Utf8ToCp932(text).has_value()) << text;
        std::string file = EncodeTextFile(text);
        EXPECT_TRUE(file.starts_with(kBom)) << text;
        EXPECT_EQ(DecodeTextFile(file), text);
    }
}

TEST(Cp932, UnmappableCallbackFillsIn) {
    // The callback receives the code point, U+D55C or 54620 in decimal, and what it returns takes
    // the character's place.
    std::string bytes =
        Utf8ToCp932("a한b", [](char32_t cp) { return "&#" + std::to_string(cp) + ";"; });
    EXPECT_EQ(bytes, "a&#54620;b");
}

TEST(Cp932, DecodeReadsUtf8WithByteOrderMark) {
    EXPECT_EQ(DecodeTextFile(std::string(kBom) + "あ\r\n"), "あ\r\n");
    EXPECT_EQ(DecodeTextFile(kBom), "");
}

TEST(Cp932, PrefixNeverSplitsACharacter) {
    const std::string text = "aあｱ\\日";  // 1 + 2 + 1 + 1 + 2 bytes
    ASSERT_EQ(Cp932Length(text), 7u);
    const char* expected[] = {"",       "a",      "a",        "aあ",     "aあｱ",
                              "aあｱ\\", "aあｱ\\", "aあｱ\\日", "aあｱ\\日"};
    // The index is the byte limit. At 2 only "a" fits, because "あ" would end at byte 3; at 8, past
    // the end, the whole text comes back.
    for (std::size_t max = 0; max < std::size(expected); ++max) {
        EXPECT_EQ(Cp932Prefix(text, max), expected[max]) << max;
    }
}

TEST(Cp932, LengthCountsRawBytesAsOne) {
    EXPECT_EQ(Cp932Length(Cp932ToUtf8("\x80\xFF"
                                      "a")),
              3u);
    EXPECT_EQ(Cp932Prefix(Cp932ToUtf8("\x80\xFF"), 1), Cp932ToUtf8("\x80"));
}
