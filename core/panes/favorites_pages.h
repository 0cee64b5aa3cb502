// The Favorite window's pages made from the user's Favorites folder: "bookmark.htm", the whole
// tree as a collapsible outline, and "bookallopen.htm", one line per top-level folder that opens
// all of its shortcuts; and the frameset "index.htm" that keeps the frame division.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "core/panes/folder_listing.h"
#include "core/panes/page_run.h"

namespace ferulo::panes {

inline constexpr std::string_view kBookmarkPage = "bookmark.htm";
inline constexpr std::string_view kBookAllOpenPage = "bookallopen.htm";
inline constexpr std::string_view kIndexPage = "index.htm";

inline constexpr std::string_view kBookmarkProgress = "お気に入り更新中・・・";
inline constexpr std::string_view kBookAllOpenProgress = "一括オープン更新中";

// A folder that cannot be listed shows as an empty folder; when the Favorites folder itself
// cannot be listed the page holds only its header and footer. The walk stays inside the
// Favorites folder: a link that leads out of it, or back up into a folder the walk is in, shows
// as an empty folder. A shortcut whose URL could run in the page (IsLiveShortcutUrl) keeps its
// line without a link. When `stop` is requested the walk ends early and the run is marked
// stopped.
PageRun MakeBookmarkPage(const std::string& favoritesFolder, std::stop_token stop = {},
                         FolderWalkBounds bounds = {});
PageRun MakeBookAllOpenPage(const std::string& favoritesFolder, std::stop_token stop = {},
                            FolderWalkBounds bounds = {});

// "index.htm" with the frameset's rows as the page reports them ("60,*"), written unquoted.
std::string IndexPageText(std::string_view rows);

}  // namespace ferulo::panes
