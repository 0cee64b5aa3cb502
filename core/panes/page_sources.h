// Where the Favorite window's pages read from and are written to. The Favorites folder and the
// history are the profile's own unless the [Folders] section of Ferulo.ini names folders copied
// from Windows: Favorites= and IEHistory= (absolute, or relative to the profile folder).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/panes/history_page.h"

namespace ferulo::panes {

inline constexpr std::string_view kFavoritesFolderUnknown =
    "お気に入りフォルダの取得に失敗しました。";
inline constexpr std::string_view kHistoryFolderUnknown = "IE履歴フォルダの取得に失敗しました。";

// The named folder, else "Favorites" in the profile, made when missing as Windows always has
// one. nullopt when the folder is not there: show kFavoritesFolderUnknown and leave the page.
std::optional<std::string> FindFavoritesFolder(const std::string& profileDir);

// The named History folder, else the profile's history store. nullopt when the named folder is
// not there: show kHistoryFolderUnknown and leave the page.
std::optional<HistorySource> FindHistorySource(const std::string& profileDir);

// The page's file in the profile's "Favorite" folder.
std::string FavoritePagePath(const std::string& profileDir, std::string_view pageName);

}  // namespace ferulo::panes
