#include "core/panes/favorites_pages.h"

#include <algorithm>
#include <vector>

#include "core/panes/folder_listing.h"
#include "core/panes/shortcut_file.h"

namespace ferulo::panes {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kIndentStep = "　";  // ideographic space

// The last line has no line end: the folder walk goes on on it.
constexpr std::string_view kBookmarkHeader =
    "<HTML><HEAD><TITLE>お気に入り</TITLE>\r\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">\r\n"
    "   <link href='fav.css' rel=\"styleSheet\" type=\"text/css\">\r\n"
    "\t<SCRIPT language='javascript' src='bookmark.js'></SCRIPT>\r\n"
    "</HEAD>\r\n"
    "<body><form name='s' onsubmit='return false;'>\r\n"
    "<NOBR><A href=\"JavaScript:exMenu('treeMenu0')\"><img src='images/home.png' align='top'  "
    "border=0 >お気に入りの検索</A><BR>\r\n"
    "<DIV id='treeMenu0' style='display:none'>\r\n"
    "<input size=20 maxLength=256 name='text' value='' onkeyup='javascript:getenterkey()'>"
    "<input valign='top' src='images/search_button.gif' TYPE='image' NAME='cmdEncode' VALUE='2' "
    "alt=お気に入りの検索\r\n"
    "onclick='javascript: showMenu();'><br>\r\n"
    "<a id='list' style='display:none;' href='#' onclick='preview();return false;'>"
    "検索結果をリスト表示</a>\r\n"
    "<select style='display:none;' id='selresult' name='selresult' width=100% height=100% "
    "ondblClick='openwnd()' size=1></select><br>\r\n"
    "</DIV>\r\n"
    "<A href=\"JavaScript:exMenuAllView(1)\">■フォルダ全展開</A>　"
    "<A href=\"JavaScript:exMenuAllView(0)\">■フォルダ全折畳</A><BR>";
constexpr std::string_view kBookmarkFooter = "</form></BODY></HTML>\r\n";

constexpr std::string_view kBookAllOpenHeader =
    "<HTML><HEAD><TITLE>お気に入り一括オープン</TITLE>\r\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">\r\n"
    "\t<link href='fav.css' rel=\"styleSheet\" type=\"text/css\">\r\n"
    "\t<SCRIPT language='javascript' src='bookmark.js'></SCRIPT>\r\n"
    "</HEAD>\r\n"
    "<body><NOBR><img src='images/home.png' align='top'>お気に入り一括オープン<BR>\r\n";
constexpr std::string_view kBookAllOpenFooter = "</BODY></HTML>\r\n";

// The bulk-open line's tooltip names this many shortcuts, then says the rest are left page.
constexpr std::size_t kTooltipNames = 30;
constexpr std::string_view kTooltipCut = "・・・・・・・以下省略・・・・・・・";

std::vector<std::string> ShortcutFiles(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder && IsShortcutFile(entry.name))
            names.push_back(entry.name);
    }
    return names;
}

// The path as the page's script hands it back through "fr-fava:": absolute, ending in "/".
std::string FolderScriptPath(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

void AppendIndent(PageText& page, int depth) {
    for (int i = 0; i < depth; ++i)
        page.Add(kIndentStep);
}

// "%02d": 5 shows as 05, 130 as 130.
std::string TwoDigitCount(std::size_t n) {
    std::string count = std::to_string(n);
    return count.size() < 2 ? "0" + count : count;
}

class BookmarkPage {
public:
    BookmarkPage(const std::string& root, std::stop_token stop, FolderWalkBounds bounds)
        : walk_(root, std::move(stop), bounds) {}

    PageRun Make(const std::string& root) {
        page_.Add(kBookmarkHeader);
        if (std::optional<FolderListing> listing = walk_.List(root, nullptr, 0)) {
            trail_.push_back(listing->id);
            WalkFolder(root, listing->entries, 0);
            // The root's own shortcuts come after all of its folders, without tree pictures.
            for (const std::string& file : ShortcutFiles(listing->entries)) {
                if (walk_.StopRequested())
                    break;
                AppendShortcutLink(root, file);
            }
        }
        page_.Add(kBookmarkFooter);
        PageRun run{page_.Take(), warning_.Take()};
        run.stopped = walk_.Stopped();
        return run;
    }

private:
    void WalkFolder(const std::string& folder, const std::vector<FolderEntry>& entries, int depth) {
        if (depth >= 1) {
            const std::vector<std::string> files = ShortcutFiles(entries);
            for (std::size_t i = 0; i < files.size() && !walk_.StopRequested(); ++i) {
                AppendIndent(page_, depth);
                page_.Add(i + 1 == files.size() ? "<img src='images/l.png' align='top'>"
                                                : "<img src='images/t.png' align='top'>");
                AppendShortcutLink(folder, files[i]);
            }
        }
        for (const FolderEntry& entry : entries) {
            if (!entry.isFolder)
                continue;
            const std::string path = JoinPath(folder, entry.name);
            AppendFolderLine(path, entry.name, depth);
            WalkSubfolder(path, entry, depth + 1);
        }
        page_.Add("</DIV>\r\n");
    }

    // A folder that cannot be listed, that a link leads back into or out of the root to, or that
    // lies beyond the walk's bounds shows as empty.
    void WalkSubfolder(const std::string& path, const FolderEntry& entry, int depth) {
        std::optional<FolderListing> listing = walk_.List(path, &entry, depth);
        if (!listing || std::find(trail_.begin(), trail_.end(), listing->id) != trail_.end()) {
            page_.Add("</DIV>\r\n");
            return;
        }
        trail_.push_back(listing->id);
        WalkFolder(path, listing->entries, depth);
        trail_.pop_back();
    }

    void AppendFolderLine(const std::string& path, std::string_view name, int depth) {
        const std::string id = "treeMenu" + std::to_string(++folderCounter_);
        AppendIndent(page_, depth);
        page_.Add("<A oncontextmenu='openfavall(\"");
        page_.AddScriptString(FolderScriptPath(path));
        page_.Add("\",\"");
        page_.AddScriptString(name);
        page_.Add("\");return false;' href=\"JavaScript:exMenu('");
        page_.Add(id);
        page_.Add("')\"><img src='images/folder.png' align='top'  border=0>");
        if (depth >= 1)
            page_.Add(kIndentStep);
        page_.AddHtml(name);
        page_.Add("</A><BR>\r\n<DIV id=\"");
        page_.Add(id);
        page_.Add("\" style=\"display:none\">\r\n");
    }

    void AppendShortcutLink(const std::string& folder, const std::string& file) {
        const std::string name = ShortcutDisplayName(file);
        const std::string url = ReadShortcutUrl(JoinPath(folder, file), warning_);
        // Without an address the link leads back to the page itself, which does no harm.
        if (url.empty() || IsLiveShortcutUrl(url)) {
            page_.Add("<A href=\"");
            page_.AddHtml(url);
            page_.Add("\" title=\"");
        } else {
            page_.Add("<A title=\"");
        }
        page_.AddHtml(name);
        page_.Add(kCrLf);
        page_.AddHtml(url);
        page_.Add("\"><img src='images/iefile.png' align='top' border=0>");
        page_.AddHtml(name);
        page_.Add("</A><BR>\r\n");
    }

    FolderWalk walk_;
    PageText page_;
    int folderCounter_ = 0;  // "treeMenu0" is the search box
    WarnOnce warning_;
    std::vector<FolderId> trail_;  // the folders the walk is inside of
};

void AppendBulkOpenLine(PageText& page, const std::string& path, std::string_view name,
                        const std::vector<std::string>& files) {
    page.Add("<A href='javascript:openfavall(\"");
    page.AddScriptString(FolderScriptPath(path));
    page.Add("\",\"");
    page.AddScriptString(name);
    page.Add("\");' title=\"");
    const std::size_t shown = std::min(files.size(), kTooltipNames);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            page.Add(kCrLf);
        page.AddHtml(ShortcutDisplayName(files[i]));
    }
    if (files.size() > kTooltipNames) {
        page.Add(kCrLf);
        page.Add(kTooltipCut);
    }
    page.Add("\"><img src='images/afolder.png' align='top' border=0>");
    page.AddHtml(name);
    page.Add("(");
    page.Add(TwoDigitCount(files.size()));
    page.Add(")</A><BR>\r\n");
}

}  // namespace

PageRun MakeBookmarkPage(const std::string& favoritesFolder, std::stop_token stop,
                         FolderWalkBounds bounds) {
    return BookmarkPage(favoritesFolder, std::move(stop), bounds).Make(favoritesFolder);
}

PageRun MakeBookAllOpenPage(const std::string& favoritesFolder, std::stop_token stop,
                            FolderWalkBounds bounds) {
    FolderWalk walk(favoritesFolder, std::move(stop), bounds);
    PageText page;
    page.Add(kBookAllOpenHeader);
    if (std::optional<FolderListing> root = walk.List(favoritesFolder, nullptr, 0)) {
        for (const FolderEntry& entry : root->entries) {
            if (!entry.isFolder)
                continue;
            const std::string path = JoinPath(favoritesFolder, entry.name);
            const std::optional<FolderListing> folder = walk.List(path, &entry, 1);
            const std::vector<std::string> files =
                folder ? ShortcutFiles(folder->entries) : std::vector<std::string>{};
            if (!files.empty())
                AppendBulkOpenLine(page, path, entry.name, files);
        }
    }
    page.Add(kBookAllOpenFooter);
    // No shortcut is opened here: their URLs are read when a line is clicked.
    PageRun run{page.Take(), std::nullopt};
    run.stopped = walk.Stopped();
    return run;
}

std::string IndexPageText(std::string_view rows) {
    PageText page;
    page.Add("<html><head><title>FeruloFavorite</title></head>\r\n<frameset rows=");
    page.Add(rows);
    page.Add(
        " frameborder=0 framespacing=0 border=0>\r\n"
        "<frame src=navtabs.htm name=frm_navtabs>\r\n"
        "<frame src=bookmark.htm name=frm_main>\r\n"
        "</frameset>\r\n"
        "</frameset>\r\n");
    return page.Take();
}

}  // namespace ferulo::panes
