/*
 * Reads and writes the proxy settings in one section of a profile file, which the caller passes in
 * and which holds all the state. List entries sit under numbered keys, and ReadProxyList stops at
 * the first empty one, so a writer has to fill them without gaps. Stored text is cut to the length
 * limit both when it is read and when a list is written. ProxyText and BypassText fall back to the
 * desktop's values when the file has none.
 */
#include "core/frame/proxy_settings.h"

#include <algorithm>

#include "core/text/cp932.h"

namespace ferulo::frame {

namespace {
constexpr std::string_view kSection = "PROXY";
constexpr std::size_t kLongestText = 2047;
constexpr int64_t kModeBits = 7;
constexpr int64_t kSystemBit = 1;
constexpr int64_t kDirectBit = 2;
constexpr int64_t kProxyBit = 4;

std::string EntryKey(int index) {
    return "Proxy" + std::to_string(index);
}

// The limit is the file's: code page 932 bytes, cut on a character boundary.
std::string Cut(std::string_view text) {
    return std::string(text::Cp932Prefix(text, kLongestText));
}

std::string Entry(const app::ProfileFile& file, int index) {
    return Cut(file.Get(kSection, EntryKey(index)).value_or(""));
}

int64_t Style(const app::ProfileFile& file) {
    return app::GetNumber(file, kSection, "Extended_Style").value_or(0);
}

// Pasted text may end its lines with CR LF.
std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
}  // namespace

std::vector<std::string> ReadProxyList(const app::ProfileFile& file) {
    std::vector<std::string> entries;
    // An empty entry counts as the end because WriteProxyList blanks surplus keys instead of
    // removing them.
    for (int i = 0; i < kMaxProxyEntries; ++i) {
        std::string entry = Entry(file, i);
        if (entry.empty())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

int ChosenProxyIndex(const app::ProfileFile& file) {
    const int64_t index = app::GetNumber(file, kSection, "UseProxyIndex").value_or(0);
    return index < 0 || index > kMaxProxyEntries ? 0 : static_cast<int>(index);
}

ProxyMode ReadProxyMode(const app::ProfileFile& file) {
    const int64_t style = Style(file);
    // Direct is tested first, so it wins when both bits are set: 6 reads as Direct. System is
    // whatever remains, so its own bit is not looked at, and a missing key, read as 0, means
    // System too.
    if (style & kDirectBit)
        return ProxyMode::Direct;
    if (style & kProxyBit)
        return ProxyMode::Proxy;
    return ProxyMode::System;
}

void WriteProxyMode(app::ProfileFile& file, ProxyMode mode) {
    const int64_t bit = mode == ProxyMode::Direct  ? kDirectBit
                        : mode == ProxyMode::Proxy ? kProxyBit
                                                   : kSystemBit;
    // Clearing all mode bits first leaves exactly one set: 12 with Direct becomes (12 & ~7) | 2 =
    // 10.
    file.Set(kSection, "Extended_Style", std::to_string((Style(file) & ~kModeBits) | bit));
}

void WriteChosenProxyIndex(app::ProfileFile& file, int index) {
    file.Set(kSection, "UseProxyIndex", std::to_string(std::max(index, 0)));
}

std::string ProxyText(const app::ProfileFile& file, int index, const SystemProxy& system) {
    std::string entry = Entry(file, index < 0 ? ChosenProxyIndex(file) : index);
    return entry.empty() ? system.server : entry;
}

std::string BypassText(const app::ProfileFile& file, const SystemProxy& system) {
    std::string bypass = Cut(file.Get(kSection, "Bypass").value_or(""));
    return bypass.empty() ? system.bypass : bypass;
}

void WriteProxyList(app::ProfileFile& file, const std::vector<std::string>& rows) {
    // The old length has to be taken before the loop overwrites any keys. With five old entries
    // and two new rows, Proxy2 to Proxy4 are then blanked.
    const int before = static_cast<int>(ReadProxyList(file).size());
    int written = 0;
    for (const std::string& row : rows) {
        // The counter moves on only for a stored row, so skipped empty rows leave no gap at which
        // reading would stop.
        if (row.empty() || written == kMaxProxyEntries)
            continue;
        file.Set(kSection, EntryKey(written++), Cut(row));
    }
    for (int i = written; i < before; ++i)
        file.Set(kSection, EntryKey(i), "");
}

std::vector<std::string> BulkProxyEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < text.size() && static_cast<int>(entries.size()) < kMaxProxyEntries) {
        // The last line may lack a line feed: find then gives npos, min turns that into the text's
        // size, and start ends up past the end, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = WithoutCr(text.substr(start, end - start));
        start = end + 1;
        const std::size_t first = line.find(':');
        const std::size_t last = line.rfind(':');
        // The npos test covers both searches, since they fail together. "host:80" passes with both
        // at 4, ":80" fails on first and "host:" on last.
        if (first == std::string_view::npos || first == 0 || last + 1 >= line.size())
            continue;
        entries.emplace_back(line);
    }
    return entries;
}

}  // namespace ferulo::frame
