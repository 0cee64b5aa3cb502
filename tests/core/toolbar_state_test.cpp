#include "core/frame/toolbar_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/file_io.h"
#include "core/frame/command_table.h"
#include "temp_folder_test.h"

using namespace ferulo::frame;
using ferulo::app::ReadWholeFile;
using ferulo::app::WriteFileAtomically;

namespace {

class ToolbarStateTest : public ferulo::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = File("toolbar.dat");
    }
    std::optional<std::vector<int>> ReadText(const std::string& text) {
        EXPECT_TRUE(WriteFileAtomically(path_, text));
        return ReadToolbarState(path_);
    }

    std::string path_;
};

TEST_F(ToolbarStateTest, WritesOneCrLfLinePerSlotAndReadsItBack) {
    const std::vector<int> order = {1013, kToolbarSeparator, 36286, kToolbarSeparator, 32790};
    ASSERT_TRUE(WriteToolbarState(path_, order));
    EXPECT_EQ(ReadWholeFile(path_), "1013\r\n-\r\n36286\r\n-\r\n32790\r\n");
    EXPECT_EQ(ReadToolbarState(path_), order);
}

TEST_F(ToolbarStateTest, DefaultLayoutRoundTrips) {
    const auto defaults = DefaultToolbarLayout();
    ASSERT_TRUE(WriteToolbarState(path_, defaults));
    EXPECT_EQ(ReadToolbarState(path_), std::vector<int>(defaults.begin(), defaults.end()));
}

TEST_F(ToolbarStateTest, EmptyToolbarIsAnEmptyFileAndStaysEmpty) {
    ASSERT_TRUE(WriteToolbarState(path_, std::vector<int>{}));
    EXPECT_EQ(ReadWholeFile(path_), "");
    EXPECT_EQ(ReadToolbarState(path_), std::vector<int>{});
}

TEST_F(ToolbarStateTest, MissingFileOrFolderGivesNothing) {
    EXPECT_EQ(ReadToolbarState(path_), std::nullopt);
    EXPECT_EQ(ReadToolbarState(dir_), std::nullopt);
}

TEST_F(ToolbarStateTest, UnusableLinesAreSkipped) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        // LF only, blanks around values, a byte-order mark in front.
        {"\xEF\xBB\xBF 1013 \n-\n\t1014\n", std::vector<int>{1013, kToolbarSeparator, 1014}},
        // Not toolbar buttons: an unknown id, the Go button, a menu-only command, a range.
        {"99999\n36401\n32858\n33001\n1017\n", std::vector<int>{1017}},
        // Signs, hex, trailing text, huge numbers.
        {"+1013\n-1013\n0x3F5\n1013abc\n10130000000000\n--\n1016\n", std::vector<int>{1016}},
        // A button twice keeps its first place; separators may repeat.
        {"1013\n-\n-\n1013\n1014\n",
         std::vector<int>{1013, kToolbarSeparator, kToolbarSeparator, 1014}},
        {"\r\n\r\n", std::vector<int>{}},
        // Text without one usable line (another program's state, say) is no state at all.
        {"junk\nmore junk\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadText(c.text), c.expected) << c.text;
    }
}

TEST_F(ToolbarStateTest, BinaryBlockIsNoState) {
    const std::string block("\x14\x00\x00\x00\x0A\x00\xD5\x03\x00\x00\x0D\x0A\x31", 13);
    EXPECT_EQ(ReadText(block), std::nullopt);
}

TEST_F(ToolbarStateTest, ReadsAtMostTheSlotLimit) {
    std::string text = "1013\r\n";
    for (size_t i = 0; i < kMaxToolbarSlots + 50; ++i)
        text += "-\r\n";
    text += "1014\r\n";
    const auto order = ReadText(text);
    ASSERT_TRUE(order.has_value());
    ASSERT_EQ(order->size(), kMaxToolbarSlots);
    EXPECT_EQ(order->front(), 1013);
    EXPECT_EQ(order->back(), kToolbarSeparator);
}

TEST_F(ToolbarStateTest, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(WriteToolbarState(File("missing/toolbar.dat"), std::vector<int>{1014}));
}

}  // namespace
