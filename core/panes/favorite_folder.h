// The "fr-fava:" links of the Favorite window's pages: each names a folder whose Internet
// shortcuts are opened together.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::panes {

inline constexpr std::string_view kFavoriteFolderScheme = "fr-fava:";

struct FavoriteFolderLinks {
    bool foundShortcutFiles = false;  // some "*.url" file is there, with or without a URL in it
    std::string folder;               // the decoded folder path, UTF-8
    std::vector<std::string> urls;    // one per shortcut that names a URL, in file-name order
};

// Decodes the folder after the scheme (percent escapes; code page 932 bytes are accepted when
// the decoded path is not UTF-8) and reads the "URL=" line of each "*.url" file in it; folders
// inside are not visited.
FavoriteFolderLinks ReadFavoriteFolder(std::string_view frFavaUrl);

// As ReadFavoriteFolder, for a folder inside `favoritesRoot` only: nullopt, without reading
// anything, for a folder outside it.
std::optional<FavoriteFolderLinks> ReadFavoriteFolderInside(std::string_view frFavaUrl,
                                                            const std::string& favoritesRoot);

// True when `folder` is `favoritesRoot` or lies below it once ".." and symbolic links are
// resolved. False when either is empty.
bool IsInsideFolder(const std::string& folder, const std::string& favoritesRoot);

}  // namespace ferulo::panes
