/*
 * Checks that one two-byte code page 932 character decodes to UTF-8.
 */
#include <gtest/gtest.h>

#include "core/text/cp932.h"

TEST(Cp932, RoundTrip) {
    EXPECT_EQ(ferulo::text::Cp932ToUtf8("\x82\xA0"), "あ");
}
