#include "core/app/session_files.h"

#include <climits>
#include <optional>
#include <string_view>

#include "core/app/file_io.h"
#include "core/text/cp932.h"
#include "core/text/text_utils.h"

namespace ferulo::app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::vector<std::string> ReadLines(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return {};
    return SplitLines(text::DecodeTextFile(*bytes));
}

// A line break inside a value would turn one record into two on the next read.
std::string WithoutLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c != '\r' && c != '\n')
            out.push_back(c);
    }
    return out;
}

std::string StartUpLine(std::string_view url, bool enabled) {
    std::string line = WithoutLineBreaks(url);
    line += text::kFieldSeparator;
    line += enabled ? '1' : '0';
    line += kLineEnd;
    return line;
}

// Decimal reading as the C library's atoi does it: leading white space, a sign, then digits up
// to the first other character. Saturates instead of overflowing.
long ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < LONG_MAX / 10)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::vector<std::string> ReadUrlList(const std::string& path) {
    return ReadLines(path);
}

bool WriteUrlList(const std::string& path, const std::vector<std::string>& urls) {
    std::string content;
    for (const std::string& url : urls) {
        content += WithoutLineBreaks(url);
        content += kLineEnd;
    }
    return WriteFileAtomically(path, text::EncodeTextFile(content));
}

bool StartUpEntry::enabled() const {
    return ReadDecimal(flag) == 1;
}

std::vector<StartUpEntry> ReadStartUpEntries(const std::string& path) {
    std::vector<StartUpEntry> entries;
    for (const std::string& line : ReadLines(path)) {
        std::vector<std::string> fields = text::SplitFields(line);
        if (fields.size() != 2)
            continue;
        entries.push_back({std::move(fields[0]), std::move(fields[1])});
    }
    return entries;
}

bool WriteStartUpEntries(const std::string& path, const std::vector<StartUpEntry>& entries) {
    std::string content;
    for (const StartUpEntry& entry : entries)
        content += StartUpLine(entry.url, entry.flag == "1");
    return WriteFileAtomically(path, text::EncodeTextFile(content));
}

bool AppendStartUpEntry(const std::string& path, const std::string& url, bool enabled) {
    std::optional<std::string> existing = ReadWholeFile(path);
    // Replacing a file we could not read would lose its lines.
    if (!existing && IsRegularFile(path))
        return false;
    std::string bytes = existing.value_or(std::string());
    std::string line = StartUpLine(url, enabled);

    std::optional<std::string> lineCp932 = text::Utf8ToCp932(line);
    if (lineCp932 && !bytes.starts_with(kUtf8Bom)) {
        // Appending the bytes keeps the old lines exactly as they are on disk.
        EndLastLine(bytes);
        bytes += *lineCp932;
        return WriteFileAtomically(path, bytes);
    }
    std::string content = text::DecodeTextFile(bytes);
    EndLastLine(content);
    content += line;
    return WriteFileAtomically(path, text::EncodeTextFile(content));
}

std::vector<std::string> StartUpUrlsToOpen(const std::string& path) {
    std::vector<std::string> urls;
    for (StartUpEntry& entry : ReadStartUpEntries(path)) {
        if (entry.enabled() && !entry.url.empty())
            urls.push_back(std::move(entry.url));
    }
    return urls;
}

}  // namespace ferulo::app
