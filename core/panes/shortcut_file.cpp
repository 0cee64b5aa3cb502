#include "core/panes/shortcut_file.h"

#include <algorithm>

#include "core/app/file_io.h"
#include "core/panes/folder_listing.h"
#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

constexpr std::string_view kUrlKey = "URL=";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

std::string ReadShortcutUrl(const std::string& path, WarnOnce& warning) {
    app::FileRead read = app::ReadFile(path);
    if (read.status != app::ReadStatus::Read) {
        warning.FileUnreadable(path);
        return {};
    }
    return ShortcutUrlOf(read.bytes);
}

}  // namespace ferulo::panes
