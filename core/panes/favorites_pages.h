// The Favorite window's pages made from the user's Favorites folder: "bookmark.htm", the whole
// tree as a collapsible outline, and "bookallopen.htm", one line per top-level folder that opens
// all of its shortcuts; and the frameset "index.htm" that keeps the frame division.
#pragma once

#include <string>
#include <string_view>

#include "core/panes/page_run.h"

namespace ferulo::panes {

inline constexpr std::string_view kBookmarkPage = "bookmark.htm";
inline constexpr std::string_view kBookAllOpenPage = "bookallopen.htm";
inline constexpr std::string_view kIndexPage = "index.htm";

inline constexpr std::string_view kBookmarkProgress = "お気に入り更新中・・・";
inline constexpr std::string_view kBookAllOpenProgress = "一括オープン更新中";

// A folder that cannot be listed shows as an empty folder; when the Favorites folder itself
// cannot be listed the page holds only its header and footer.
PageRun MakeBookmarkPage(const std::string& favoritesFolder);
PageRun MakeBookAllOpenPage(const std::string& favoritesFolder);

// "index.htm" with the frameset's rows as the page reports them ("60,*"), written unquoted.
std::string IndexPageText(std::string_view rows);

}  // namespace ferulo::panes
