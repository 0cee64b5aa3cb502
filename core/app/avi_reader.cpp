/*
 * Turns the bytes of an AVI file into a clip of whole decoded pictures. ReadAvi finds the header
 * and frame lists, ParseHeaderList picks the first video stream whose format can be decoded, and
 * FrameCollector then feeds that stream's chunks in file order to a FrameDecoder. The decoder
 * keeps one canvas for the whole clip, so a frame can depend on those before it and decoding
 * cannot start in the middle. Chunk bodies are views into the caller's bytes, while palette and
 * pixels are copied, so the returned clip does not need the input any more.
 */
#include "core/app/avi_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ferulo::app {
namespace {

// The first character lands in the low byte, just as U32At reads it from the file, so ids compare
// as plain integers: "RIFF" becomes 0x46464952. The fifth array element is the closing zero and is
// not used.
constexpr uint32_t FourCc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

constexpr uint32_t kRiff = FourCc("RIFF");
constexpr uint32_t kList = FourCc("LIST");
constexpr uint32_t kAvi = FourCc("AVI ");
constexpr uint32_t kHdrl = FourCc("hdrl");
constexpr uint32_t kAvih = FourCc("avih");
constexpr uint32_t kStrl = FourCc("strl");
constexpr uint32_t kStrh = FourCc("strh");
constexpr uint32_t kStrf = FourCc("strf");
constexpr uint32_t kVids = FourCc("vids");
constexpr uint32_t kMovi = FourCc("movi");
constexpr uint32_t kRec = FourCc("rec ");

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr std::size_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kOpaque = 0xFF000000u;

// Callers check the bounds first.
uint32_t U32At(std::string_view b, std::size_t pos) {
    // The casts to uint8_t come first because char may be signed: a byte of 0x80 or more would
    // otherwise spread its sign over the higher bytes.
    return uint32_t(uint8_t(b[pos])) | uint32_t(uint8_t(b[pos + 1])) << 8 |
           uint32_t(uint8_t(b[pos + 2])) << 16 | uint32_t(uint8_t(b[pos + 3])) << 24;
}
uint16_t U16At(std::string_view b, std::size_t pos) {
    return uint16_t(uint8_t(b[pos]) | uint8_t(b[pos + 1]) << 8);
}
int32_t I32At(std::string_view b, std::size_t pos) {
    return static_cast<int32_t>(U32At(b, pos));
}

// The body is a view, valid only as long as the bytes given to ReadAvi.
struct Chunk {
    uint32_t id = 0;
    uint32_t listType = 0;  // only for RIFF and LIST chunks
    std::string_view body;  // for lists: what follows the list type
};

// Walks the chunks of one RIFF list. A data chunk that runs past its parent ends the walk; a list
// that does is cut to what is there, so a truncated file still yields the frames that arrived.
class ChunkCursor {
public:
    explicit ChunkCursor(std::string_view span) : span_(span) {}

    // Fills the chunk and steps past it. A false return leaves pos_ where it was, so each further
    // call returns false as well.
    bool Next(Chunk& chunk) {
        // The id and the size field take 8 bytes. pos_ is clamped to the end of the span after
        // each step, so this subtraction cannot wrap.
        if (span_.size() - pos_ < 8) {
            return false;
        }
        const uint32_t id = U32At(span_, pos_);
        std::size_t size = U32At(span_, pos_ + 4);
        const std::size_t start = pos_ + 8;
        const std::size_t available = span_.size() - start;
        const bool isList = id == kRiff || id == kList;
        if (size > available) {
            if (!isList) {
                return false;
            }
            size = available;
        }
        chunk = Chunk{id, 0, span_.substr(start, size)};
        if (isList) {
            // Too short to hold a list type. The chunk is already overwritten here, so callers may
            // use it only after a true return.
            if (chunk.body.size() < 4) {
                return false;
            }
            chunk.listType = U32At(chunk.body, 0);
            chunk.body.remove_prefix(4);
        }
        // Chunks start on even offsets; a missing pad byte at the very end is harmless.
        pos_ = std::min(start + size + (size & 1), span_.size());
        return true;
    }

private:
    std::string_view span_;
    std::size_t pos_ = 0;
};

// The height is kept positive and its sign goes into topDown. The palette keeps all 256 entries,
// so a pixel byte can index it without a check.
struct VideoFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    std::vector<uint32_t> palette = std::vector<uint32_t>(256, kOpaque);
};

struct VideoStream {
    int index = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    VideoFormat format;
};

// DecodeRgb takes bitCount / 8 as its pixel size and treats anything but 1 byte as blue, green,
// red, so a new depth needs work there too.
bool IsSupported(int bitCount, uint32_t compression) {
    if (compression == kBiRle8) {
        return bitCount == 8;
    }
    return compression == kBiRgb && (bitCount == 8 || bitCount == 24 || bitCount == 32);
}

// BITMAPINFOHEADER (or a larger version of it) followed by the colour table.
std::optional<VideoFormat> ParseBitmapInfo(std::string_view strf) {
    if (strf.size() < kBitmapInfoHeaderSize) {
        return std::nullopt;
    }
    const std::size_t headerSize = U32At(strf, 0);
    // The header size also says where the colour table starts; its upper bound keeps the
    // subtraction for the table length from wrapping.
    if (headerSize < kBitmapInfoHeaderSize || headerSize > strf.size()) {
        return std::nullopt;
    }
    const int64_t width = I32At(strf, 4);
    const int64_t signedHeight = I32At(strf, 8);
    // The values are widened to 64 bits so that even the lowest 32-bit height can be negated
    // without overflow.
    const int64_t height = std::abs(signedHeight);
    VideoFormat format;
    format.bitCount = U16At(strf, 14);
    format.compression = U32At(strf, 16);
    if (width <= 0 || width > kMaxAviSide || height == 0 || height > kMaxAviSide ||
        !IsSupported(format.bitCount, format.compression)) {
        return std::nullopt;
    }
    format.width = static_cast<int>(width);
    format.height = static_cast<int>(height);
    format.topDown = signedHeight < 0;
    if (format.bitCount == 8) {
        // A count of 0 stands for the full 256. The data may still hold fewer: 48 bytes with a
        // 40-byte header give only 2 entries.
        const uint32_t used = U32At(strf, 32);
        const std::size_t colours = used == 0 ? 256 : used;
        if (colours > 256) {
            return std::nullopt;
        }
        // Entries the file leaves out stay black.
        const std::size_t present = std::min(colours, (strf.size() - headerSize) / 4);
        for (std::size_t i = 0; i < present; ++i) {
            const std::size_t at = headerSize + i * 4;  // blue, green, red, unused
            format.palette[i] = kOpaque | uint32_t(uint8_t(strf[at + 2])) << 16 |
                                uint32_t(uint8_t(strf[at + 1])) << 8 | uint8_t(strf[at]);
        }
    }
    return format;
}

struct Header {
    uint32_t microSecPerFrame = 0;
    std::optional<VideoStream> video;
};

Header ParseHeaderList(std::string_view hdrl) {
    Header header;
    ChunkCursor cursor(hdrl);
    Chunk chunk;
    int streamIndex = 0;
    while (cursor.Next(chunk)) {
        if (chunk.id == kAvih && chunk.body.size() >= 4) {
            header.microSecPerFrame = U32At(chunk.body, 0);
        } else if (chunk.id == kList && chunk.listType == kStrl) {
            // Streams of all kinds are counted, even after the video is found, because frame
            // chunks are named by this position.
            const int index = streamIndex++;
            if (header.video) {
                continue;
            }
            std::optional<VideoStream> stream;
            ChunkCursor inner(chunk.body);
            Chunk part;
            while (inner.Next(part)) {
                // Scale and rate end at byte 28. A strf is used only after a strh of type vids, so
                // other streams leave the optional empty.
                if (part.id == kStrh && part.body.size() >= 28 && U32At(part.body, 0) == kVids) {
                    stream = VideoStream{index, U32At(part.body, 20), U32At(part.body, 24), {}};
                } else if (part.id == kStrf && stream) {
                    if (auto format = ParseBitmapInfo(part.body)) {
                        stream->format = std::move(*format);
                        header.video = std::move(stream);
                    }
                    // If the format was refused, header.video is still empty and the next strl
                    // list gets its turn.
                    break;
                }
            }
        }
    }
    return header;
}

// Needs header.video to be set; ReadAvi checks that first.
uint32_t FrameTime(const Header& header) {
    if (header.microSecPerFrame != 0) {
        return header.microSecPerFrame;
    }
    const VideoStream& video = *header.video;
    if (video.scale != 0 && video.rate != 0) {
        // Scale 1 and rate 25 give 40000 microseconds. The product needs 64 bits, and the clamp
        // keeps a tiny quotient from becoming 0.
        const uint64_t micro = uint64_t{1000000} * video.scale / video.rate;
        return static_cast<uint32_t>(std::clamp<uint64_t>(micro, 1, UINT32_MAX));
    }
    return kDefaultAviMicroSecPerFrame;
}

// Keeps the current picture: uncompressed frames replace it; RLE8 frames paint over it, and what
// they skip keeps the previous frame's pixels.
class FrameDecoder {
public:
    // Only a reference to the format is kept, so it must outlive the decoder. Before the first
    // frame the canvas shows palette entry 0, or black without a palette.
    explicit FrameDecoder(const VideoFormat& format)
        : format_(format),
          canvas_(std::size_t(format.width) * format.height,
                  format.bitCount == 8 ? format.palette[0] : kOpaque) {}

    // False when the data cannot make a picture; the canvas is unchanged then.
    bool Decode(std::string_view data) {
        return format_.compression == kBiRle8 ? DecodeRle8(data) : DecodeRgb(data);
    }

    const std::vector<uint32_t>& Picture() const { return canvas_; }

private:
    // Bottom-up files store the lowest row first: with height 4, stored row 0 is picture row 3.
    std::size_t RowStart(int64_t storedRow) const {
        const int64_t row = format_.topDown ? storedRow : format_.height - 1 - storedRow;
        return std::size_t(row) * format_.width;
    }

    bool DecodeRgb(std::string_view data) {
        const std::size_t width = format_.width;
        // Stored rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16
        // bytes.
        const std::size_t stride = (width * format_.bitCount + 31) / 32 * 4;
        if (data.size() / stride < std::size_t(format_.height)) {
            return false;
        }
        const std::size_t bytesPerPixel = format_.bitCount / 8;
        for (int stored = 0; stored < format_.height; ++stored) {
            const std::string_view row = data.substr(stored * stride, stride);
            uint32_t* out = &canvas_[RowStart(stored)];
            for (std::size_t x = 0; x < width; ++x) {
                if (bytesPerPixel == 1) {
                    out[x] = format_.palette[uint8_t(row[x])];
                } else {
                    const std::size_t at = x * bytesPerPixel;  // blue, green, red (, unused)
                    out[x] = kOpaque | uint32_t(uint8_t(row[at + 2])) << 16 |
                             uint32_t(uint8_t(row[at + 1])) << 8 | uint8_t(row[at]);
                }
            }
        }
        return true;
    }

    bool DecodeRle8(std::string_view data) {
        int64_t x = 0;
        int64_t row = 0;  // in stored order: from the bottom unless the clip is top-down
        // x runs on past the right edge, where pixels are dropped instead of wrapping into the
        // next row.
        auto put = [&](uint8_t index) {
            if (x < format_.width) {
                canvas_[RowStart(row) + x] = format_.palette[index];
            }
            ++x;
        };
        std::size_t pos = 0;
        // The row changes only between commands, so this one check covers each pixel that put
        // writes.
        while (pos + 2 <= data.size() && row < format_.height) {
            const uint8_t count = data[pos];
            const uint8_t code = data[pos + 1];
            pos += 2;
            if (count > 0) {
                for (int i = 0; i < count; ++i) {
                    put(code);
                }
            } else if (code == 0) {  // end of line
                x = 0;
                ++row;
            } else if (code == 1) {  // end of bitmap
                break;
            } else if (code == 2) {  // move right and up (towards later rows)
                if (pos + 2 > data.size()) {
                    break;
                }
                x += uint8_t(data[pos]);
                row += uint8_t(data[pos + 1]);
                pos += 2;
            } else {  // absolute run, padded to a 16-bit boundary
                const std::size_t n = std::min<std::size_t>(code, data.size() - pos);
                for (std::size_t i = 0; i < n; ++i) {
                    put(uint8_t(data[pos + i]));
                }
                // A run of 5 takes 6 bytes. For a cut run this moves pos past the end, which ends
                // the loop.
                pos += code + (code & 1);
            }
        }
        // Even empty data succeeds and leaves the canvas as it was, so an empty first RLE8 frame
        // yields a picture of palette entry 0.
        return true;
    }

    const VideoFormat& format_;
    std::vector<uint32_t> canvas_;
};

class FrameCollector {
public:
    FrameCollector(const VideoStream& video, AviClip& clip) : decoder_(video.format), clip_(clip) {
        // Stream 3 has its frames in chunks named "03dc" and "03db"; both go through the same
        // decoder.
        const char tens = char('0' + video.index / 10 % 10);
        const char ones = char('0' + video.index % 10);
        compressedId_ = FourCc({tens, ones, 'd', 'c', 0});
        uncompressedId_ = FourCc({tens, ones, 'd', 'b', 0});
        pixelsPerFrame_ = std::size_t(video.format.width) * video.format.height;
    }

    // 'rec ' lists group the chunks of one moment; they hold frames like 'movi' itself.
    void Collect(std::string_view movi, int depth = 0) {
        ChunkCursor cursor(movi);
        Chunk chunk;
        while (!full_ && cursor.Next(chunk)) {
            // Two nested levels are entered and deeper ones skipped, which bounds the recursion.
            // full_ is shared, so reaching a limit stops the outer walks too.
            if (chunk.id == kList && chunk.listType == kRec && depth < 2) {
                Collect(chunk.body, depth + 1);
            } else if (chunk.id == compressedId_ || chunk.id == uncompressedId_) {
                Add(chunk.body);
            }
        }
    }

private:
    void Add(std::string_view data) {
        // Checked before decoding. At 320 by 240 a frame has 76800 pixels, so 218 frames fit into
        // the 16777216 allowed.
        if (clip_.frames.size() >= kMaxAviFrames ||
            (clip_.frames.size() + 1) * pixelsPerFrame_ > kMaxAviPixels) {
            full_ = true;
            return;
        }
        // An empty or short frame repeats the previous picture, as encoders mark dropped frames.
        if (!decoder_.Decode(data) && clip_.frames.empty()) {
            // There is no earlier picture to repeat yet, so unreadable frames at the start are
            // left out.
            return;
        }
        clip_.frames.push_back(decoder_.Picture());
    }

    FrameDecoder decoder_;
    AviClip& clip_;
    uint32_t compressedId_ = 0;
    uint32_t uncompressedId_ = 0;
    std::size_t pixelsPerFrame_ = 0;
    bool full_ = false;
};

}  // namespace

std::optional<AviClip> ReadAvi(std::string_view bytes) {
    ChunkCursor top(bytes);
    Chunk riff;
    if (!top.Next(riff) || riff.id != kRiff || riff.listType != kAvi) {
        return std::nullopt;
    }
    // Both lists are located before either is parsed, so their order in the file does not matter.
    // The first of each kind counts.
    std::optional<std::string_view> hdrl;
    std::optional<std::string_view> movi;
    ChunkCursor cursor(riff.body);
    Chunk chunk;
    while (cursor.Next(chunk)) {
        if (chunk.id == kList && chunk.listType == kHdrl && !hdrl) {
            hdrl = chunk.body;
        } else if (chunk.id == kList && chunk.listType == kMovi && !movi) {
            movi = chunk.body;
        }
    }
    if (!hdrl || !movi) {
        return std::nullopt;
    }
    const Header header = ParseHeaderList(*hdrl);
    if (!header.video) {
        return std::nullopt;
    }
    AviClip clip;
    clip.width = header.video->format.width;
    clip.height = header.video->format.height;
    clip.microSecPerFrame = FrameTime(header);
    // The collector refers to both header and clip, which outlive this temporary.
    FrameCollector(*header.video, clip).Collect(*movi);
    if (clip.frames.empty()) {
        return std::nullopt;
    }
    return clip;
}

}  // namespace ferulo::app
