#include "core/frame/band_layout.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/text/text_utils.h"

namespace ferulo::frame {
namespace {

// Reads `key` then one to eight hexadecimal digits from the front of `text`.
std::optional<uint32_t> TakeHex(std::string_view& text, std::string_view key) {
    if (!text.starts_with(key))
        return std::nullopt;
    text.remove_prefix(key.size());
    uint32_t value = 0;
    size_t digits = 0;
    for (; digits < text.size() && text::HexDigitValue(text[digits]) >= 0; ++digits) {
        if (digits == 8)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(text::HexDigitValue(text[digits]));
    }
    if (digits == 0)
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

// Reads `key` then a signed decimal number that fits an int.
std::optional<int> TakeDecimal(std::string_view& text, std::string_view key) {
    if (!text.starts_with(key))
        return std::nullopt;
    text.remove_prefix(key.size());
    bool negative = !text.empty() && text.front() == '-';
    size_t pos = negative ? 1 : 0;
    int64_t value = 0;
    size_t first = pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > int64_t{std::numeric_limits<int>::max()} + 1)
            return std::nullopt;
    }
    if (pos == first)
        return std::nullopt;
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    text.remove_prefix(pos);
    return static_cast<int>(value);
}

std::optional<BandEntry> ParseEntry(std::string_view text) {
    auto id = TakeHex(text, "wID=");
    if (!id || *id > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    auto cx = TakeDecimal(text, ",cx=");
    if (!cx)
        return std::nullopt;
    auto style = TakeHex(text, ",fStyle=");
    if (!style || !text.empty())
        return std::nullopt;
    return BandEntry{static_cast<int>(*id), *cx, *style};
}

}  // namespace

std::vector<BandEntry> ParseBandLayout(std::string_view text) {
    std::vector<BandEntry> entries;
    while (!text.empty()) {
        size_t end = std::min(text.find('@'), text.size());
        if (auto entry = ParseEntry(text.substr(0, end)))
            entries.push_back(*entry);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return entries;
}

std::string FormatBandLayout(std::span<const BandEntry> entries) {
    std::string text;
    for (const BandEntry& entry : entries) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "wID=%04X,cx=%d,fStyle=%08X",
                      static_cast<unsigned>(entry.id), entry.cx, entry.style);
        if (!text.empty())
            text += '@';
        text += buffer;
    }
    return text;
}

std::vector<BandEntry> RestoreBandLayout(std::span<const BandEntry> current,
                                         std::string_view text) {
    constexpr uint32_t kRestoredBits = kBandBreak | kBandHidden;
    std::vector<BandEntry> restored;
    std::vector<bool> placed(current.size(), false);
    for (const BandEntry& entry : ParseBandLayout(text)) {
        auto band = std::ranges::find(current, entry.id, &BandEntry::id);
        size_t index = static_cast<size_t>(band - current.begin());
        if (band == current.end() || placed[index])
            continue;
        placed[index] = true;
        // A width below zero cannot be shown; the band gets its smallest width instead.
        restored.push_back({band->id, std::max(entry.cx, 0),
                            (band->style & ~kRestoredBits) | (entry.style & kRestoredBits)});
    }
    for (size_t i = 0; i < current.size(); ++i) {
        if (!placed[i])
            restored.push_back(current[i]);
    }
    return restored;
}

}  // namespace ferulo::frame
