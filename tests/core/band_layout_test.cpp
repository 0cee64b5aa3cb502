#include "core/frame/band_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/window_layout.h"

using namespace ferulo::frame;

namespace {

// The bands as the main window creates them, before any layout is restored: animation,
// address, Go button, toolbar, with style bits of their own (child edge 0x4, gripper 0x80...).
const std::vector<BandEntry> kCreatedBands = {
    {kAnimationBand, 40, 0x00000004},
    {kAddressBand, 200, 0x00000084},
    {kGoBand, 30, 0x00000204},
    {kToolbarBand, 500, 0x00000084},
};

TEST(BandLayoutTest, FormatAndParseRoundTrip) {
    const std::vector<BandEntry> entries = {
        {kAddressBand, 634, 0x20}, {0x1A, -3, 0xFFFFFFFF}, {kToolbarBand, 0, 0x2A1}};
    const std::string text = FormatBandLayout(entries);
    EXPECT_EQ(text,
              "wID=E803,cx=634,fStyle=00000020@wID=001A,cx=-3,fStyle=FFFFFFFF@"
              "wID=E800,cx=0,fStyle=000002A1");
    EXPECT_EQ(ParseBandLayout(text), entries);
    EXPECT_EQ(FormatBandLayout(std::vector<BandEntry>{}), "");
}

TEST(BandLayoutTest, DefaultTextPutsAddressGoAnimationThenToolbarOnANewRow) {
    const std::vector<BandEntry> restored =
        RestoreBandLayout(kCreatedBands, ferulo::app::kDefaultRebarText);
    const std::vector<BandEntry> expected = {
        {kAddressBand, 634, 0x00000084},
        {kGoBand, 65, 0x00000204},
        {kAnimationBand, 47, 0x00000004},
        {kToolbarBand, 825, 0x00000085},
    };
    EXPECT_EQ(restored, expected);
    EXPECT_EQ(FormatBandLayout(restored),
              "wID=E803,cx=634,fStyle=00000084@wID=E802,cx=65,fStyle=00000204@"
              "wID=E801,cx=47,fStyle=00000004@wID=E800,cx=825,fStyle=00000085");
}

TEST(BandLayoutTest, OnlyBreakAndHiddenBitsComeFromTheText) {
    const std::vector<BandEntry> current = {{kGoBand, 30, 0xF0F0F0F0 | kBandBreak},
                                            {kToolbarBand, 100, 0x00000200}};
    // The text sets hidden and clears break on the Go band, sets both on the toolbar, and
    // carries other bits that must not reach either band.
    const auto restored =
        RestoreBandLayout(current, "wID=E802,cx=31,fStyle=0000FF0E@wID=E800,cx=99,fStyle=FFFFFFFF");
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0], (BandEntry{kGoBand, 31, 0xF0F0F0F0 | kBandHidden}));
    EXPECT_EQ(restored[1], (BandEntry{kToolbarBand, 99, 0x00000200 | kBandBreak | kBandHidden}));
}

TEST(BandLayoutTest, HiddenGoBandSurvivesSaveAndRestore) {
    std::vector<BandEntry> bands = RestoreBandLayout(kCreatedBands, ferulo::app::kDefaultRebarText);
    bands[1].style |= kBandHidden;
    const std::string saved = FormatBandLayout(bands);
    const auto restored = RestoreBandLayout(kCreatedBands, saved);
    EXPECT_EQ(restored, bands);
    EXPECT_TRUE(restored[1].style & kBandHidden);
}

TEST(BandLayoutTest, TextThatRestoresNothingKeepsTheBands) {
    for (const char* text : {"", "@", "garbage", "wID=E999,cx=10,fStyle=00000000"}) {
        EXPECT_EQ(RestoreBandLayout(kCreatedBands, text), kCreatedBands) << text;
    }
}

TEST(BandLayoutTest, UnknownRepeatedAndMissingBandsAreSkippedOrKept) {
    // E999 does not exist, the toolbar is named twice, the animation and Go bands not at all.
    const auto restored =
        RestoreBandLayout(kCreatedBands,
                          "wID=E999,cx=1,fStyle=00000001@wID=E800,cx=300,fStyle=00000000@"
                          "wID=E803,cx=400,fStyle=00000000@wID=E800,cx=5,fStyle=00000009");
    const std::vector<BandEntry> expected = {
        {kToolbarBand, 300, 0x00000084},
        {kAddressBand, 400, 0x00000084},
        {kAnimationBand, 40, 0x00000004},
        {kGoBand, 30, 0x00000204},
    };
    EXPECT_EQ(restored, expected);
}

TEST(BandLayoutTest, NegativeWidthRestoresAsZero) {
    const auto restored = RestoreBandLayout(kCreatedBands, "wID=E801,cx=-20,fStyle=00000000");
    EXPECT_EQ(restored.front(), (BandEntry{kAnimationBand, 0, 0x00000004}));
}

TEST(BandLayoutTest, MalformedEntriesAreSkipped) {
    struct Case {
        const char* text;
        std::vector<BandEntry> expected;
    };
    const BandEntry good{kGoBand, 65, 0x2A0};
    const char* goodText = "wID=E802,cx=65,fStyle=000002A0";
    const Case cases[] = {
        {"wID=E802,cx=65,fStyle=000002A0", {good}},
        {"wID=e802,cx=65,fStyle=2a0", {good}},  // lower case and short hex are still numbers
        {"wID=E802,cx=65", {}},
        {"wID=E802,cx=,fStyle=000002A0", {}},
        {"wID=,cx=65,fStyle=000002A0", {}},
        {"wID=E8G2,cx=65,fStyle=000002A0", {}},
        {"wID=E802,cx=65,fStyle=000002A0x", {}},
        {"wID=E802,cx=65,fStyle=1000002A0", {}},          // more than 32 bits
        {"wID=E802,cx=99999999999,fStyle=00000000", {}},  // width beyond an int
        {" wID=E802,cx=65,fStyle=000002A0", {}},
        {"cx=65,wID=E802,fStyle=000002A0", {}},
        {"wID=E802;cx=65;fStyle=000002A0", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseBandLayout(c.text), c.expected) << c.text;
        // A bad entry between good ones costs only itself.
        const std::string mixed = std::string(goodText) + "@" + c.text + "@@" + goodText;
        EXPECT_EQ(ParseBandLayout(mixed).size(), c.expected.size() + 2) << mixed;
    }
}

}  // namespace
