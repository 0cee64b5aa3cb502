// The top bar's band layout as kept in the `Rebar` text: one "wID=%04X,cx=%d,fStyle=%08X" entry
// per band in display order, joined by "@".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::frame {

inline constexpr int kToolbarBand = 0xE800;
inline constexpr int kAnimationBand = 0xE801;
inline constexpr int kGoBand = 0xE802;
inline constexpr int kAddressBand = 0xE803;

// The style bits a saved layout restores; the others belong to the band itself.
inline constexpr uint32_t kBandBreak = 0x1;   // starts a new row
inline constexpr uint32_t kBandHidden = 0x8;  // not shown

struct BandEntry {
    int id = 0;
    int cx = 0;  // width in pixels
    uint32_t style = 0;
    bool operator==(const BandEntry&) const = default;
};

// The well-formed entries of the text in order; malformed ones are skipped.
std::vector<BandEntry> ParseBandLayout(std::string_view text);

std::string FormatBandLayout(std::span<const BandEntry> entries);

// The bands in `current` rearranged by the text: the entries' bands first, in the entries'
// order, each with the entry's width and break and hidden bits (its other bits kept), then the
// bands the text does not name, in their current order. Entries naming no current band, or a
// band already placed, are skipped; an empty text leaves `current` as it is.
std::vector<BandEntry> RestoreBandLayout(std::span<const BandEntry> current, std::string_view text);

}  // namespace ferulo::frame
