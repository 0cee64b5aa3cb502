#include "core/panes/shortcut_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "core/app/file_io.h"
#include "core/panes/folder_listing.h"
#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

constexpr std::string_view kUrlKey = "URL=";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Windows writes shortcuts of a few hundred bytes; icons and extra sections stay far below this.
constexpr off_t kLargestShortcut = 1024 * 1024;

// Schemes whose address is a document or a script of its own rather than a place to go to; any
// scheme ending in "script" counts as script too ("javascript", "vbscript", "livescript" …).
constexpr std::array<std::string_view, 5> kContentSchemes = {"data", "blob", "filesystem", "about",
                                                             "fr-fava"};

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
    return IsAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme, lower-cased, of the address the engine would make of the text; empty when it has
// none.
std::string SchemeOf(std::string_view url) {
    while (!url.empty() && static_cast<unsigned char>(url.front()) <= 0x20)
        url.remove_prefix(1);
    std::string scheme;
    for (char c : url) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == ':')
            return scheme.empty() || !IsAsciiAlpha(scheme.front()) ? std::string() : scheme;
        if (!IsSchemeChar(c))
            return {};
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return {};
}

}  // namespace

bool IsShortcutFile(std::string_view fileName) {
    return HasExtension(fileName, kShortcutExtension);
}

std::string ShortcutDisplayName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string ShortcutUrlOf(std::string_view fileBytes) {
    // A byte-order mark makes the file UTF-8 and must not hide a "URL=" on the first line.
    const bool utf8 = fileBytes.starts_with(kByteOrderMark);
    const std::string_view text = utf8 ? fileBytes.substr(kByteOrderMark.size()) : fileBytes;
    // Only the URL line is decoded; a line feed is never part of a code page 932 character.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with(kUrlKey)) {
            const std::string_view url = line.substr(kUrlKey.size());
            return utf8 ? text::DecodeTextFile(std::string(kByteOrderMark).append(url))
                        : text::Cp932ToUtf8(url);
        }
        start = end + 1;
    }
    return {};
}

bool IsLiveShortcutUrl(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty() || scheme.ends_with("script"))
        return false;
    return std::find(kContentSchemes.begin(), kContentSchemes.end(), scheme) ==
           kContentSchemes.end();
}

std::string ReadShortcutUrl(const std::string& path, WarnOnce& warning) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > kLargestShortcut) {
        warning.FileUnreadable(path);
        return {};
    }
    app::FileRead read = app::ReadFile(path);
    if (read.status != app::ReadStatus::Read) {
        warning.FileUnreadable(path);
        return {};
    }
    return ShortcutUrlOf(read.bytes);
}

}  // namespace ferulo::panes
