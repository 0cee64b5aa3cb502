#include "core/panes/page_sources.h"

#include <filesystem>

#include "core/app/profile_file.h"

namespace ferulo::panes {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsFile = "Ferulo.ini";
constexpr std::string_view kFoldersSection = "Folders";

std::string ProfilePath(const std::string& profileDir, std::string_view name) {
    return (fs::path(profileDir) / name).string();
}

// Absolute, without "." and ".." steps and without a trailing separator.
std::string AbsoluteFolder(const std::string& profileDir, const std::string& folder) {
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(profileDir) / folder, ec).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::optional<std::string> ConfiguredFolder(const std::string& profileDir, std::string_view key) {
    app::ProfileFile settings;
    settings.Load(ProfilePath(profileDir, kSettingsFile));
    std::optional<std::string> folder = settings.Get(kFoldersSection, key);
    if (!folder || folder->empty())
        return std::nullopt;
    return AbsoluteFolder(profileDir, *folder);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

std::optional<std::string> FindFavoritesFolder(const std::string& profileDir) {
    if (profileDir.empty())
        return std::nullopt;
    if (std::optional<std::string> configured = ConfiguredFolder(profileDir, "Favorites"))
        return IsFolder(*configured) ? configured : std::nullopt;
    const std::string folder = AbsoluteFolder(profileDir, "Favorites");
    std::error_code ec;
    fs::create_directory(folder, ec);
    return IsFolder(folder) ? std::optional(folder) : std::nullopt;
}

std::optional<HistorySource> FindHistorySource(const std::string& profileDir) {
    if (profileDir.empty())
        return std::nullopt;
    if (std::optional<std::string> configured = ConfiguredFolder(profileDir, "IEHistory")) {
        if (!IsFolder(*configured))
            return std::nullopt;
        return HistorySource{*configured, {}};
    }
    return HistorySource{{}, ProfilePath(profileDir, app::kHistoryFile)};
}

std::string FavoritePagePath(const std::string& profileDir, std::string_view pageName) {
    return ProfilePath(profileDir, "Favorite") + "/" + std::string(pageName);
}

}  // namespace ferulo::panes
