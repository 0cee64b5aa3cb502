#include "core/panes/favorite_folder.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/app/file_io.h"
#include "core/text/cp932.h"
#include "core/text/text_utils.h"

namespace ferulo::panes {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUrlKey = "URL=";

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        if (text::NextCodePoint(bytes, pos) == 0xFFFD && bytes.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// Shortcut files were made on Windows, where names do not depend on letter case.
bool IsShortcutName(const std::string& name) {
    if (name.size() <= 4)
        return false;
    return text::AsciiLower(std::string_view(name).substr(name.size() - 4)) == ".url";
}

std::optional<std::string> ShortcutUrl(const fs::path& file) {
    std::optional<std::string> bytes = app::ReadWholeFile(file.string());
    if (!bytes)
        return std::nullopt;
    for (const std::string& line : app::SplitLines(text::DecodeTextFile(*bytes))) {
        if (line.starts_with(kUrlKey)) {
            std::string url = line.substr(kUrlKey.size());
            if (url.empty())
                return std::nullopt;
            return url;
        }
    }
    return std::nullopt;
}

// Absolute, with "..", "." and symbolic links of the existing part resolved, and without a
// trailing separator.
std::optional<fs::path> ResolvedFolder(const std::string& folder) {
    if (folder.empty())
        return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec)
        return std::nullopt;
    resolved = resolved.lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

// The folder a link names, UTF-8; empty for a link of another scheme.
std::string LinkedFolder(std::string_view frFavaUrl) {
    if (!frFavaUrl.starts_with(kFavoriteFolderScheme))
        return {};
    std::string folder = text::PercentDecode(frFavaUrl.substr(kFavoriteFolderScheme.size()));
    return IsValidUtf8(folder) ? folder : text::Cp932ToUtf8(folder);
}

FavoriteFolderLinks ReadFolderLinks(std::string folder) {
    FavoriteFolderLinks links;
    links.folder = std::move(folder);
    if (links.folder.empty())
        return links;

    std::vector<fs::path> shortcuts;
    std::error_code ec;
    for (fs::directory_iterator it(links.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsShortcutName(it->path().filename().string()))
            shortcuts.push_back(it->path());
    }
    std::sort(shortcuts.begin(), shortcuts.end());
    links.foundShortcutFiles = !shortcuts.empty();
    for (const fs::path& shortcut : shortcuts) {
        if (std::optional<std::string> url = ShortcutUrl(shortcut))
            links.urls.push_back(std::move(*url));
    }
    return links;
}

}  // namespace

FavoriteFolderLinks ReadFavoriteFolder(std::string_view frFavaUrl) {
    return ReadFolderLinks(LinkedFolder(frFavaUrl));
}

std::optional<FavoriteFolderLinks> ReadFavoriteFolderInside(std::string_view frFavaUrl,
                                                            const std::string& favoritesRoot) {
    std::string folder = LinkedFolder(frFavaUrl);
    if (!IsInsideFolder(folder, favoritesRoot))
        return std::nullopt;
    return ReadFolderLinks(std::move(folder));
}

bool IsInsideFolder(const std::string& folder, const std::string& favoritesRoot) {
    std::optional<fs::path> inner = ResolvedFolder(folder);
    std::optional<fs::path> root = ResolvedFolder(favoritesRoot);
    if (!inner || !root)
        return false;
    return std::mismatch(root->begin(), root->end(), inner->begin(), inner->end()).first ==
           root->end();
}

}  // namespace ferulo::panes
