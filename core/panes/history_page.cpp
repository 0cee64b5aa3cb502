#include "core/panes/history_page.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unordered_set>

#include "core/app/file_io.h"
#include "core/panes/folder_listing.h"
#include "core/panes/history_index.h"
#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

namespace chrono = std::chrono;

constexpr std::string_view kIndentStep = "　";  // ideographic space

constexpr std::string_view kHistoryHeader =
    "<HTML><HEAD><TITLE>IE履歴</TITLE>\r\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">\r\n"
    "    <link href='fav.css' rel=\"styleSheet\" type=\"text/css\">\r\n"
    "</HEAD>\r\n"
    "<SCRIPT language=\"JavaScript\">\r\n"
    "<!--\r\n"
    "function exMenu(tName){\r\n"
    "tMenu=document.all[tName].style;\r\n"
    "if(tMenu.display=='none')tMenu.display=\"block\";\r\n"
    "else tMenu.display=\"none\";}\r\n"
    "//-->\r\n"
    "</SCRIPT>\r\n"
    "<body><NOBR><img src='images/home.png' align='top'>IE履歴<BR>\r\n";
constexpr std::string_view kHistoryFooter = "</BODY></HTML>\r\n";

// The folder Internet Explorer keeps its period folders in.
constexpr std::string_view kWindowsHistoryTop = "History.IE5";
constexpr int kIndexFileDepth = 2;

void AppendIndent(PageText& page, int depth) {
    for (int i = 0; i < depth; ++i)
        page.Add(kIndentStep);
}

std::string Yyyymmdd(chrono::sys_days day) {
    const chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The Monday on or before the visit's local day.
chrono::sys_days WeekStart(int64_t visitedAt) {
    const time_t seconds = static_cast<time_t>(visitedAt);
    struct tm local {};
    ::localtime_r(&seconds, &local);
    const chrono::sys_days day = chrono::year_month_day(
        chrono::year(local.tm_year + 1900), chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        chrono::day(static_cast<unsigned>(local.tm_mday)));
    const unsigned sinceMonday = (chrono::weekday(day).c_encoding() + 6) % 7;
    return day - chrono::days(sinceMonday);
}

class HistoryPage {
public:
    HistoryPage() { page_.Add(kHistoryHeader); }

    PageRun Finish() {
        page_.Add(kHistoryFooter);
        PageRun run{page_.Take(), warning_.Take()};
        run.stopped = walk_ && walk_->Stopped();
        return run;
    }

    void WalkRoot(const std::string& folder, std::stop_token stop, FolderWalkBounds bounds) {
        walk_.emplace(folder, std::move(stop), bounds);
        std::optional<FolderListing> listing = walk_->List(folder, nullptr, 0);
        if (!listing)
            return;
        trail_.push_back(listing->id);
        WalkFolder(folder, listing->entries, 0);
    }

    void AppendFolderLine(int depth, std::string_view label) {
        const std::string id = "treeMenu" + std::to_string(++folderCounter_);
        AppendIndent(page_, depth);
        page_.Add("<A href=\"JavaScript:exMenu('");
        page_.Add(id);
        page_.Add("')\"><img src='images/folder.png' align='top' border=0>");
        if (depth >= 1)
            page_.Add(kIndentStep);
        page_.AddHtml(label);
        page_.Add("</A><BR>\r\n<DIV id=\"");
        page_.Add(id);
        page_.Add("\" style=\"display:none\">\r\n");
    }

    void AppendAddresses(int depth, const std::vector<std::string>& urls) {
        for (std::size_t i = 0; i < urls.size(); ++i) {
            AppendIndent(page_, depth + 1);
            page_.Add(i + 1 == urls.size() ? "<img src='images/l.png' align='top'>"
                                           : "<img src='images/t.png' align='top'>");
            page_.Add("<A href=\"");
            page_.AddHtml(urls[i]);
            page_.Add("\"><img src='images/iefile.png' align='top' border=0>");
            page_.AddHtml(urls[i]);
            page_.Add("</A><BR>\r\n");
        }
    }

    void CloseFolder() { page_.Add("</DIV>\r\n"); }

private:
    void WalkFolder(const std::string& folder, const std::vector<FolderEntry>& entries, int depth) {
        if (depth >= kIndexFileDepth) {
            for (const FolderEntry& entry : entries) {
                if (walk_->StopRequested())
                    break;
                if (!entry.isFolder && HasExtension(entry.name, kHistoryIndexExtension))
                    AppendIndexFile(JoinPath(folder, entry.name), depth);
            }
        }
        for (const FolderEntry& entry : entries) {
            if (!entry.isFolder)
                continue;
            AppendFolderLine(depth, HistoryFolderLabel(entry.name));
            WalkSubfolder(JoinPath(folder, entry.name), entry, depth + 1);
        }
        CloseFolder();
    }

    // A folder that cannot be listed, that a link leads back into or out of the root to, or that
    // lies beyond the walk's bounds shows as empty.
    void WalkSubfolder(const std::string& path, const FolderEntry& entry, int depth) {
        std::optional<FolderListing> listing = walk_->List(path, &entry, depth);
        if (!listing || std::find(trail_.begin(), trail_.end(), listing->id) != trail_.end()) {
            CloseFolder();
            return;
        }
        trail_.push_back(listing->id);
        WalkFolder(path, listing->entries, depth);
        trail_.pop_back();
    }

    void AppendIndexFile(const std::string& path, int depth) {
        const app::FileRead read = app::ReadFile(path);
        if (read.status != app::ReadStatus::Read) {
            warning_.FileUnreadable(path);
            return;
        }
        std::vector<std::string> urls = HistoryIndexUrls(read.bytes);
        for (std::string& url : urls)
            url = text::Cp932ToUtf8(url);
        AppendAddresses(depth, urls);
    }

    std::optional<FolderWalk> walk_;
    PageText page_;
    int folderCounter_ = 0;
    WarnOnce warning_;
    std::vector<FolderId> trail_;
};

struct Period {
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
};

}  // namespace

PageRun MakeHistoryPage(const HistorySource& source, std::stop_token stop) {
    if (!source.windowsHistoryFolder.empty())
        return MakeHistoryPageFromFolder(source.windowsHistoryFolder, std::move(stop));
    std::error_code ec;
    if (!std::filesystem::exists(source.storePath, ec))
        return MakeHistoryPageFromVisits({});
    app::HistoryStore store;
    if (!store.Open(source.storePath)) {
        PageRun run = MakeHistoryPageFromVisits({});
        run.warning = std::string(kUnreadableFileWarning) + source.storePath;
        return run;
    }
    return MakeHistoryPageFromVisits(store.RecentVisits(INT_MAX));
}

PageRun MakeHistoryPageFromFolder(const std::string& historyFolder, std::stop_token stop,
                                  FolderWalkBounds bounds) {
    HistoryPage page;
    page.WalkRoot(historyFolder, std::move(stop), bounds);
    return page.Finish();
}

PageRun MakeHistoryPageFromVisits(std::vector<app::Visit> visits) {
    HistoryPage page;
    if (visits.empty())
        return page.Finish();

    std::stable_sort(visits.begin(), visits.end(), [](const app::Visit& a, const app::Visit& b) {
        return a.visitedAt > b.visitedAt;
    });
    std::map<std::string, Period> periods;  // by folder name: oldest first
    for (const app::Visit& visit : visits) {
        Period& period = periods[WeeklyPeriodFolderName(visit.visitedAt)];
        if (period.seen.insert(visit.url).second)
            period.urls.push_back(visit.url);
    }

    page.AppendFolderLine(0, kWindowsHistoryTop);
    for (const auto& [folderName, period] : periods) {
        page.AppendFolderLine(1, HistoryFolderLabel(folderName));
        page.AppendAddresses(kIndexFileDepth, period.urls);
        page.CloseFolder();
    }
    page.CloseFolder();  // History.IE5
    page.CloseFolder();  // the History folder itself
    return page.Finish();
}

std::string WeeklyPeriodFolderName(int64_t visitedAt) {
    const chrono::sys_days start = WeekStart(visitedAt);
    return "MSHist01" + Yyyymmdd(start) + Yyyymmdd(start + chrono::days(7));
}

std::string HistoryPlaceholderPage() {
    PageText page;
    page.Add(
        "<HTML><HEAD><TITLE>IE履歴</TITLE><BODY>IE履歴を利用する場合は、<br>「ツール」－「IE履歴の"
        "再読込」をして下さい。</BODY></HTML>\r\n");
    return page.Take();
}

}  // namespace ferulo::panes
