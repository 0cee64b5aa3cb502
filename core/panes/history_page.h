// "history.htm", the Favorite window's history page: one collapsible folder per history period,
// each listing the addresses visited in it, laid out as Internet Explorer keeps its History
// folder ("History.IE5" holding weekly "MSHist01…" folders).
#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/history_store.h"
#include "core/panes/folder_listing.h"
#include "core/panes/page_run.h"

namespace ferulo::panes {

inline constexpr std::string_view kHistoryPage = "history.htm";
inline constexpr std::string_view kHistoryProgress = "IE履歴更新中・・・";

// Where the history comes from.
struct HistorySource {
    std::string windowsHistoryFolder;  // a History folder copied from Windows; empty: the store
    std::string storePath;             // our History.sqlite
};

// From the named folder, else from the store; a store that is there but cannot be opened gives
// the page without visits and a warning.
PageRun MakeHistoryPage(const HistorySource& source, std::stop_token stop = {});

// The folder's index files two levels down and deeper, as Internet Explorer left them. The walk
// stays inside the folder and within `bounds` as the favorites page's does (FolderWalk).
PageRun MakeHistoryPageFromFolder(const std::string& historyFolder, std::stop_token stop = {},
                                  FolderWalkBounds bounds = {});

// Visits in weekly period folders from Monday to the next Monday (local time), oldest period
// first as the folder listing would show them; in each period every address once, the latest
// visit first. Without visits the page is its header and footer.
PageRun MakeHistoryPageFromVisits(std::vector<app::Visit> visits);

// The period folder a visit belongs to, "MSHist01" + first day + next period's first day
// (YYYYMMDD each).
std::string WeeklyPeriodFolderName(int64_t visitedAt);

// The page shown until the user first asks for the history page.
std::string HistoryPlaceholderPage();

}  // namespace ferulo::panes
