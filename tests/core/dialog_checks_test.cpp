/*
 * Checks the rules a dialog applies to typed text: which window sizes count as numbers in range,
 * which of two wrong fields is reported, and when an entry counts as missing.
 */
#include "core/settings/dialog_checks.h"

#include <gtest/gtest.h>

using ferulo::settings::FirstWrongSizeField;
using ferulo::settings::IsEntryMissing;
using ferulo::settings::ParseWindowSize;
using ferulo::settings::SizeField;

// Blanks around the number and leading zeros are accepted, and "0800" is read as decimal 800.
// Whatever is not a whole number from 1 to 5000 gives nullopt, with no clamping to the nearest
// limit.
TEST(DialogChecks, WindowSizeFieldsHoldOneToFiveThousand) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"1", 1},
        {"5000", 5000},
        {"1024", 1024},
        {" 800 ", 800},
        {"0800", 800},
        {"0", std::nullopt},
        {"5001", std::nullopt},
        {"6000", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-5", std::nullopt},
        {"12px", std::nullopt},
        {"１０２４", std::nullopt},              // full-width digits are no number here
        {"99999999999999999999", std::nullopt},  // too long for any integer
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWindowSize(c.text), c.expected) << '"' << c.text << '"';
}

// Only one field is reported at a time, so the order of the checks decides the answer when both
// are wrong; kNone means that both sizes are usable.
TEST(DialogChecks, TheHeightIsCheckedBeforeTheWidth) {
    struct Case {
        const char* width;
        const char* height;
        SizeField expected;
    } cases[] = {
        {"6000", "0", SizeField::kHeight},  // both wrong: the height first
        {"6000", "768", SizeField::kWidth}, {"1024", "", SizeField::kHeight},
        {"", "768", SizeField::kWidth},     {"1024", "768", SizeField::kNone},
        {"1", "5000", SizeField::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstWrongSizeField(c.width, c.height), c.expected)
            << c.width << " x " << c.height;
}

TEST(DialogChecks, OnlyAnEmptyEntryIsMissing) {
    EXPECT_TRUE(IsEntryMissing(""));
    EXPECT_FALSE(IsEntryMissing(" "));  // the caller's own checks judge what was typed
    EXPECT_FALSE(IsEntryMissing("proxy:8080"));
}
