#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/app/avi_reader.h"

namespace {

using ferulo::app::AviClip;
using ferulo::app::ReadAvi;

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string Le16(uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF)});
}
std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id + Le32(uint32_t(body.size())) + body;
    if (body.size() % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

std::string List(const std::string& type, const std::string& body) {
    return Chunk("LIST", type + body);
}

constexpr uint32_t kRle8 = 1;

// Describes a one-stream clip; the builder writes it as an AVI file would be laid out.
struct ClipPlan {
    int32_t width = 2;
    int32_t height = 2;  // negative: rows stored top-down
    int bitCount = 8;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    uint32_t colourCount = 0;       // biClrUsed; 0 means the palette's size
    uint32_t microSecPerFrame = 40000;
    uint32_t scale = 1;
    uint32_t rate = 25;
    std::vector<std::string> frames;
    std::string frameId = "00dc";
};

std::string StreamHeader(const ClipPlan& plan) {
    return "vids" + std::string("\0\0\0\0", 4) + Le32(0) + Le16(0) + Le16(0) + Le32(0) +
           Le32(plan.scale) + Le32(plan.rate) + Le32(0) + Le32(uint32_t(plan.frames.size())) +
           Le32(0) + Le32(0xFFFFFFFF) + Le32(0) + Le16(0) + Le16(0) + Le16(plan.width) +
           Le16(plan.height);
}

std::string BitmapInfo(const ClipPlan& plan) {
    std::string out = Le32(40) + Le32(uint32_t(plan.width)) + Le32(uint32_t(plan.height)) +
                      Le16(1) + Le16(plan.bitCount) + Le32(plan.compression) + Le32(0) + Le32(0) +
                      Le32(0) + Le32(plan.colourCount ? plan.colourCount : plan.palette.size()) +
                      Le32(0);
    for (uint32_t rgb : plan.palette) {
        out += Bytes({int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF), 0});
    }
    return out;
}

std::string MainHeader(const ClipPlan& plan) {
    std::string out = Le32(plan.microSecPerFrame) + Le32(0) + Le32(0) + Le32(0) +
                      Le32(uint32_t(plan.frames.size())) + Le32(0) + Le32(1) + Le32(0) +
                      Le32(uint32_t(plan.width)) + Le32(uint32_t(plan.height));
    return out + std::string(16, '\0');
}

std::string StreamList(const ClipPlan& plan) {
    return List("strl", Chunk("strh", StreamHeader(plan)) + Chunk("strf", BitmapInfo(plan)));
}

std::string Movie(const ClipPlan& plan) {
    std::string frames;
    for (const std::string& frame : plan.frames) {
        frames += Chunk(plan.frameId, frame);
    }
    return List("movi", frames);
}

std::string Avi(const std::string& hdrlBody, const std::string& rest) {
    return Chunk("RIFF", "AVI " + List("hdrl", hdrlBody) + rest);
}

std::string BuildAvi(const ClipPlan& plan) {
    return Avi(Chunk("avih", MainHeader(plan)) + StreamList(plan), Movie(plan));
}

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kGrey = 0x808080;

ClipPlan Rle8Plan(int width, int height, std::vector<std::string> frames) {
    ClipPlan plan;
    plan.width = width;
    plan.height = height;
    plan.compression = kRle8;
    plan.palette = {kWhite, kRed, kGreen, kBlue, kGrey};
    plan.frames = std::move(frames);
    return plan;
}

std::vector<uint32_t> Opaque(std::vector<uint32_t> rgb) {
    for (uint32_t& p : rgb) {
        p |= kOpaque;
    }
    return rgb;
}

struct UncompressedCase {
    const char* name;
    int bitCount;
    int32_t height;
    std::string frame;
    std::vector<uint32_t> expected;  // top-down
};

TEST(AviReader, UncompressedFramesComeOutTopDownAndOpaque) {
    const UncompressedCase cases[] = {
        // 3 pixels of 1 byte fill a 4-byte row; the stored first row is the bottom one.
        {"8-bit palette, bottom-up", 8, 2, Bytes({1, 2, 3, 9, 4, 0, 1, 9}),
         Opaque({kGrey, kWhite, kRed, kRed, kGreen, kBlue})},
        {"8-bit palette, top-down", 8, -2, Bytes({1, 2, 3, 9, 4, 0, 1, 9}),
         Opaque({kRed, kGreen, kBlue, kGrey, kWhite, kRed})},
        // 9 bytes of pixels padded to 12 per row, blue-green-red order.
        {"24-bit, bottom-up", 24, 2,
         Bytes({0x30, 0x20, 0x10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 7, 7, 7,  //
                3,    2,    1,    6, 5, 4, 9,    8,    7,    7, 7, 7}),
         Opaque({0x010203, 0x040506, 0x070809, 0x102030, 0x000000, 0xFFFFFF})},
        // The fourth byte is never alpha: frames are opaque.
        {"32-bit, top-down", 32, -2, Bytes({3,   2,   1,   0x00, 6, 5, 4, 0x7F, 9, 8, 7, 0xFF,  //
                                            0xC, 0xB, 0xA, 0,    0, 0, 0, 0,    1, 1, 1, 0}),
         Opaque({0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x000000, 0x010101})},
    };
    for (const UncompressedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPlan plan;
        plan.width = 3;
        plan.height = c.height;
        plan.bitCount = c.bitCount;
        if (c.bitCount == 8) {
            plan.palette = {kWhite, kRed, kGreen, kBlue, kGrey};
        }
        plan.frames = {c.frame};
        const std::optional<AviClip> clip = ReadAvi(BuildAvi(plan));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->width, 3);
        EXPECT_EQ(clip->height, 2);
        ASSERT_EQ(clip->frames.size(), 1u);
        EXPECT_EQ(clip->frames[0], c.expected);
    }
}

TEST(AviReader, Rle8RunsAbsoluteRunsAndLineEnds) {
    // 5x3, bottom-up. Row 0 (bottom): run of 2 red, absolute 3 pixels (odd: one pad byte), EOL.
    // Row 1: absolute 4 pixels (even: no pad), run 1 grey, EOL. Row 2: run of 5 blue, end.
    const std::string frame = Bytes({2, 1, 0, 3, 2, 3, 4, 0xEE, 0, 0,  //
                                     0, 4, 4, 3, 2, 1, 1, 4,    0, 0,  //
                                     5, 3, 0, 1});
    const std::optional<AviClip> clip = ReadAvi(BuildAvi(Rle8Plan(5, 3, {frame})));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames.size(), 1u);
    EXPECT_EQ(clip->frames[0], Opaque({kBlue, kBlue, kBlue, kBlue, kBlue,  //
                                       kGrey, kBlue, kGreen, kRed, kGrey,  //
                                       kRed, kRed, kGreen, kBlue, kGrey}));
}

TEST(AviReader, Rle8DeltaAndLineEndKeepThePreviousPicture) {
    const std::string fillRed = Bytes({4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1});
    // Move 2 right and 1 up from the bottom-left, paint one green pixel, end the line early.
    const std::string dotAndSkip = Bytes({0, 2, 2, 1, 1, 2, 0, 0, 1, 3, 0, 1});
    const std::optional<AviClip> clip =
        ReadAvi(BuildAvi(Rle8Plan(4, 3, {fillRed, dotAndSkip, ""})));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_EQ(clip->frames[0], std::vector<uint32_t>(12, kOpaque | kRed));
    EXPECT_EQ(clip->frames[1], Opaque({kBlue, kRed, kRed, kRed,   //
                                       kRed, kRed, kGreen, kRed,  //
                                       kRed, kRed, kRed, kRed}));
    // An empty frame repeats the picture.
    EXPECT_EQ(clip->frames[2], clip->frames[1]);
}

TEST(AviReader, Rle8FirstFrameStartsFromTheFirstPaletteColour) {
    const std::optional<AviClip> clip =
        ReadAvi(BuildAvi(Rle8Plan(2, 2, {Bytes({0, 2, 1, 1, 1, 3, 0, 1})})));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames[0], Opaque({kWhite, kBlue, kWhite, kWhite}));
}

TEST(AviReader, Rle8RunsPastTheRightEdgeAreClippedNotWrapped) {
    const std::optional<AviClip> clip =
        ReadAvi(BuildAvi(Rle8Plan(3, 2, {Bytes({200, 1, 0, 6, 2, 2, 2, 2, 2, 2, 0, 1})})));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames[0], Opaque({kWhite, kWhite, kWhite, kRed, kRed, kRed}));
}

TEST(AviReader, FrameTimeFromMainHeaderElseStreamRateElseDefault) {
    struct Case {
        uint32_t microSecPerFrame, scale, rate, expected;
    } cases[] = {
        {40000, 1, 10, 40000},
        {0, 1, 10, 100000},
        {0, 3, 50, 60000},
        {0, 0, 0, ferulo::app::kDefaultAviMicroSecPerFrame},
    };
    for (const Case& c : cases) {
        ClipPlan plan = Rle8Plan(1, 1, {Bytes({0, 1})});
        plan.microSecPerFrame = c.microSecPerFrame;
        plan.scale = c.scale;
        plan.rate = c.rate;
        const std::optional<AviClip> clip = ReadAvi(BuildAvi(plan));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->microSecPerFrame, c.expected) << c.microSecPerFrame << " " << c.rate;
    }
}

TEST(AviReader, FindsFramesOfTheVideoStreamInRecordListsPastOddChunks) {
    // An audio stream comes first, so the video frames are '01db'; odd-sized chunks are padded.
    ClipPlan plan = Rle8Plan(1, 1, {});
    const std::string audioList =
        List("strl", Chunk("strh", "auds" + std::string(52, '\0')) + Chunk("strf", "xyz"));
    const std::string frames =
        Chunk("JUNK", "odd") + Chunk("01wb", "noise") +
        List("rec ", Chunk("01wb", "a") + Chunk("01db", Bytes({1, 1, 0, 1}))) +
        Chunk("00dc", Bytes({1, 3, 0, 1})) + List("rec ", Chunk("01dc", Bytes({1, 2, 0, 1})));
    const std::string file =
        Avi(Chunk("avih", MainHeader(plan)) + audioList + StreamList(plan),
            Chunk("JUNK", "padding") + List("movi", frames) + Chunk("idx1", std::string(16, '\0')));
    const std::optional<AviClip> clip = ReadAvi(file);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames.size(), 2u);
    EXPECT_EQ(clip->frames[0], Opaque({kRed}));
    EXPECT_EQ(clip->frames[1], Opaque({kGreen}));
}

TEST(AviReader, ShortUncompressedFrameRepeatsThePreviousOne) {
    ClipPlan plan;
    plan.width = 1;
    plan.height = 1;
    plan.palette = {kWhite, kRed};
    plan.frames = {"", Bytes({1, 0, 0, 0}), Bytes({0, 0}), Bytes({0, 0, 0, 0})};
    const std::optional<AviClip> clip = ReadAvi(BuildAvi(plan));
    ASSERT_TRUE(clip);
    // The leading empty frame has nothing to repeat and is left out.
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_EQ(clip->frames[0], Opaque({kRed}));
    EXPECT_EQ(clip->frames[1], Opaque({kRed}));
    EXPECT_EQ(clip->frames[2], Opaque({kWhite}));
}

ClipPlan TwoFrameRle() {
    return Rle8Plan(4, 3,
                    {Bytes({4, 1, 0, 0, 0, 4, 1, 2, 3, 4, 0, 0, 4, 2, 0, 1}),
                     Bytes({0, 2, 1, 1, 0, 3, 3, 3, 3, 0, 0, 0, 0, 1})});
}

TEST(AviReader, TruncatedFileNeverReadsPastItsEnd) {
    const std::string file = BuildAvi(TwoFrameRle());
    const std::optional<AviClip> whole = ReadAvi(file);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->frames.size(), 2u);
    // A copy of each prefix on the heap, so that a sanitizer sees any read past the cut.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        const std::string prefix = file.substr(0, cut);
        const std::optional<AviClip> clip = ReadAvi(prefix);
        if (!clip) {
            continue;
        }
        ASSERT_LE(clip->frames.size(), 2u) << cut;
        for (std::size_t i = 0; i < clip->frames.size(); ++i) {
            EXPECT_EQ(clip->frames[i], whole->frames[i]) << "cut " << cut << " frame " << i;
        }
    }
    // Cut within the last frame: the first frame survives.
    const std::optional<AviClip> firstOnly = ReadAvi(file.substr(0, file.size() - 3));
    ASSERT_TRUE(firstOnly);
    EXPECT_EQ(firstOnly->frames.size(), 1u);
}

TEST(AviReader, RefusesWhatItCannotShow) {
    const std::string good = BuildAvi(TwoFrameRle());
    auto with = [](auto change) {
        ClipPlan plan = TwoFrameRle();
        change(plan);
        return BuildAvi(plan);
    };
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string(64, '\x5A')},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not AVI", good.substr(0, 8) + "WAVE" + good.substr(12)},
        {"RIFF shorter than its type", "RIFF" + Le32(2) + "AVI "},
        {"palette count too big", with([](ClipPlan& s) { s.colourCount = 257; })},
        {"width times height overflows", with([](ClipPlan& s) {
             s.width = 0x7FFFFFFF;
             s.height = 0x7FFFFFFF;
         })},
        {"most negative height", with([](ClipPlan& s) { s.height = INT32_MIN; })},
        {"too wide", with([](ClipPlan& s) { s.width = ferulo::app::kMaxAviSide + 1; })},
        {"zero height", with([](ClipPlan& s) { s.height = 0; })},
        {"negative width", with([](ClipPlan& s) { s.width = -4; })},
        {"16-bit", with([](ClipPlan& s) { s.bitCount = 16; })},
        {"RLE4", with([](ClipPlan& s) { s.compression = 2; })},
        {"RLE8 with 24 bits", with([](ClipPlan& s) { s.bitCount = 24; })},
        {"no frames", with([](ClipPlan& s) { s.frames.clear(); })},
        {"frames of another stream", with([](ClipPlan& s) { s.frameId = "01dc"; })},
        {"no movie list",
         Avi(Chunk("avih", MainHeader(TwoFrameRle())) + StreamList(TwoFrameRle()), "")},
        {"no stream format", Avi(Chunk("avih", MainHeader(TwoFrameRle())) +
                                     List("strl", Chunk("strh", StreamHeader(TwoFrameRle()))),
                                 Movie(TwoFrameRle()))},
        {"header size beyond the format chunk",
         Avi(List("strl", Chunk("strh", StreamHeader(TwoFrameRle())) +
                              Chunk("strf", Le32(4000) + std::string(36, '\0'))),
             Movie(TwoFrameRle()))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadAvi(c.file)) << c.name;
    }
}

TEST(AviReader, HugeDeclaredChunkSizeEndsTheFramesCleanly) {
    const ClipPlan plan = TwoFrameRle();
    const std::string frames = Chunk("00dc", plan.frames[0]) + "00dc" + Le32(0xFFFFFFF0) + "xx";
    const std::string file = Chunk("RIFF", "AVI " + List("hdrl", StreamList(plan)) + "LIST" +
                                               Le32(0xFFFFFFFF) + "movi" + frames);
    const std::optional<AviClip> clip = ReadAvi(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames.size(), 1u);
}

TEST(AviReader, StopsAtTheFrameAndPixelLimits) {
    using ferulo::app::kMaxAviFrames;
    using ferulo::app::kMaxAviPixels;
    using ferulo::app::kMaxAviSide;
    const std::string endOfBitmap = Bytes({0, 1});
    const ClipPlan many = Rle8Plan(1, 1, std::vector<std::string>(kMaxAviFrames + 5, endOfBitmap));
    const std::optional<AviClip> manyClip = ReadAvi(BuildAvi(many));
    ASSERT_TRUE(manyClip);
    EXPECT_EQ(manyClip->frames.size(), kMaxAviFrames);

    // A few bytes per frame must not make gigabytes of pictures.
    const int side = kMaxAviSide / 2;
    const ClipPlan big = Rle8Plan(side, side, std::vector<std::string>(50, endOfBitmap));
    const std::optional<AviClip> bigClip = ReadAvi(BuildAvi(big));
    ASSERT_TRUE(bigClip);
    EXPECT_EQ(bigClip->frames.size(), kMaxAviPixels / (std::size_t(side) * side));
}

TEST(AviReader, SurvivesCorruptedBytes) {
    const std::string good = BuildAvi(TwoFrameRle());
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string file = good;
        const int flips = 1 + int(next() % 4);
        for (int i = 0; i < flips; ++i) {
            file[next() % file.size()] = static_cast<char>(next());
        }
        const std::optional<AviClip> clip = ReadAvi(file);
        if (clip) {
            ASSERT_FALSE(clip->frames.empty());
            for (const auto& frame : clip->frames) {
                ASSERT_EQ(frame.size(), std::size_t(clip->width) * clip->height);
            }
        }
    }
}

}  // namespace
