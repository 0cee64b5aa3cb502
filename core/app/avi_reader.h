// Reads the small silent AVI clips shown by the animation widgets: RIFF 'AVI ' files whose first
// video stream holds uncompressed DIB frames (8 bits with a palette, 24 or 32 bits) or RLE8 frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ferulo::app {

struct AviClip {
    int width = 0;
    int height = 0;
    uint32_t microSecPerFrame = 0;
    // Every frame is a whole picture, rows top-down, width * height opaque 0xAARRGGBB pixels.
    std::vector<std::vector<uint32_t>> frames;
};

// Clips larger than this are refused; a file that would decode to more than kMaxAviPixels pixels
// in all keeps only the frames that fit.
inline constexpr int kMaxAviSide = 4096;
inline constexpr std::size_t kMaxAviFrames = 10000;
inline constexpr std::size_t kMaxAviPixels = std::size_t{1} << 24;

// The frame time when the file gives none.
inline constexpr uint32_t kDefaultAviMicroSecPerFrame = 100000;

// nullopt when the bytes are no AVI this reader understands or hold no readable frame. A file cut
// short keeps the frames that arrived whole.
std::optional<AviClip> ReadAvi(std::string_view bytes);

}  // namespace ferulo::app
