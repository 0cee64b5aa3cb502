#include "core/panes/document_rows.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>

#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

constexpr const char* kOn = "○";
constexpr const char* kOff = "－";

struct ColumnLayout {
    const char* header;
    ColumnAlign align;
    int width;
    int detail;  // the wDocListViewState bit that shows it, 0 when always shown
};

// clang-format off
constexpr ColumnLayout kColumns[kDocumentColumnCount] = {
    {"No.", ColumnAlign::Right, 35, 0},
    {"再読込", ColumnAlign::Center, 25, 0},
    {"ナビロック", ColumnAlign::Center, 25, 0},
    {"ドメインロック", ColumnAlign::Center, 25, 0},
    {"Title", ColumnAlign::Left, 200, 0},
    {"URL", ColumnAlign::Left, 250, 0},
    {"画像", ColumnAlign::Center, 25, 0},
    {"音", ColumnAlign::Center, 25, 0},
    {"ビデオ", ColumnAlign::Center, 25, 0},
    {"スクリプト", ColumnAlign::Center, 25, 0},
    {"Java", ColumnAlign::Center, 25, 0},
    {"RunActiveX", ColumnAlign::Center, 25, 0},
    {"DLActiveX", ColumnAlign::Center, 25, 0},
    {"キャッシュ", ColumnAlign::Center, 25, 0},
    {"DLG抑止", ColumnAlign::Center, 25, 0},
    {"Referer", ColumnAlign::Left, 250, kDetailReferer},
    {"Domain", ColumnAlign::Left, 200, kDetailDomain},
    {"IP Address", ColumnAlign::Left, 100, kDetailIpAddress},
    {"FileSize", ColumnAlign::Right, 70, kDetailFileSize},
    {"UserAgent", ColumnAlign::Left, 150, kDetailUserAgent},
};
// clang-format on

// The download-control flag each switch column shows; `setMeansOn` is false for the flags that
// forbid something (their column shows "○" while the flag is clear).
struct FlagColumn {
    int flag;
    bool setMeansOn;
};

constexpr int kFirstFlagColumn = 6;
constexpr FlagColumn kFlagColumns[] = {
    {0x10, true},        // 6 images
    {0x40, true},        // 7 background sounds
    {0x20, true},        // 8 videos
    {0x80, false},       // 9 no scripts
    {0x100, false},      // 10 no Java
    {0x200, false},      // 11 no running of ActiveX
    {0x400, false},      // 12 no ActiveX download
    {0x4000, true},      // 13 no cache
    {0x40000000, true},  // 14 dialogs suppressed
};
constexpr int kFlagColumnCount = sizeof(kFlagColumns) / sizeof(kFlagColumns[0]);

const FlagColumn* FlagColumnAt(int column) {
    const int i = column - kFirstFlagColumn;
    return i >= 0 && i < kFlagColumnCount ? &kFlagColumns[i] : nullptr;
}

bool FlagShownOn(const tab::TabState& tab, const FlagColumn& c) {
    return ((tab.dlControlFlags & c.flag) != 0) == c.setMeansOn;
}

const char* Mark(bool on) {
    return on ? kOn : kOff;
}

std::string TwoDigits(int number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", number);
    return buffer;
}

// The string columns, by column index; null for the others.
const std::string* TextField(const tab::TabState& tab, int column) {
    switch (column) {
        case 4:
            return &tab.title;
        case 5:
            return &tab.url;
        case 15:
            return &tab.referrer;
        case 16:
            return &tab.domain;
        case 17:
            return &tab.ipAddress;
        case 18:
            return &tab.fileSize;
        default:
            return nullptr;
    }
}

// Keys compare in code page 932, the form the program's texts take on disk, so that the order
// does not depend on the in-memory encoding (UTF-8 puts kana and kanji in another order). A
// character code page 932 cannot hold stands as "?".
std::string Cp932Key(const std::string& utf8) {
    return text::Utf8ToCp932(utf8, [](char32_t) { return std::string("?"); });
}

void AppendLine(std::string& out, std::string_view label, const std::string& value) {
    if (value.empty())
        return;
    out += label;
    out += value;
    out += "\r\n";
}

}  // namespace

std::vector<DocumentColumn> DocumentColumns(int docListViewState) {
    std::vector<DocumentColumn> columns;
    columns.reserve(kDocumentColumnCount);
    for (const ColumnLayout& layout : kColumns) {
        const bool shown = layout.detail == 0 || (docListViewState & layout.detail) != 0;
        columns.push_back({layout.header, layout.align, shown ? layout.width : 0});
    }
    return columns;
}

bool IsStateColumn(int column) {
    return (column >= 1 && column <= 3) || FlagColumnAt(column) != nullptr;
}

std::string DocumentCellText(const tab::TabState& tab, int column, int docListViewState,
                             const std::string& userAgent) {
    if (const FlagColumn* flag = FlagColumnAt(column))
        return Mark(FlagShownOn(tab, *flag));
    if (const std::string* field = TextField(tab, column))
        return *field;
    switch (column) {
        case 0:
            return TwoDigits(tab.listNumber);
        case 1:
            return tab.autoReload ? std::to_string(tab.reloadCountdown) : kOff;
        case 2:
            return Mark(tab.navigateLock);
        case 3:
            return Mark(tab.domainLock);
        case 19:
            return (docListViewState & kDetailUserAgent) != 0 ? userAgent : std::string();
        default:
            return {};
    }
}

std::string DocumentSortKey(const tab::TabState& tab, int column) {
    if (const FlagColumn* flag = FlagColumnAt(column))
        return FlagShownOn(tab, *flag) ? "1" : "0";
    if (const std::string* field = TextField(tab, column))
        return *field;
    switch (column) {
        case 0:
            return std::to_string(tab.listNumber);
        case 1:
            return std::to_string(tab.reloadCountdown);
        case 2:
            return tab.navigateLock ? "1" : "0";
        case 3:
            return tab.domainLock ? "1" : "0";
        default:
            return {};  // column 19: every row equal
    }
}

std::vector<int> SortedOrder(const std::vector<const tab::TabState*>& tabs, int column,
                             bool descending) {
    std::vector<std::string> keys;
    keys.reserve(tabs.size());
    for (const tab::TabState* tab : tabs)
        keys.push_back(Cp932Key(DocumentSortKey(*tab, column)));

    std::vector<int> order(tabs.size());
    std::iota(order.begin(), order.end(), 0);
    // std::string compares its bytes as unsigned char, as the byte comparison needs.
    std::stable_sort(order.begin(), order.end(), [&keys, descending](int a, int b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    return order;
}

std::string DocDetailText(const tab::TabState& tab, int docListViewState,
                          const std::string& userAgent) {
    std::string out;
    AppendLine(out, "Title:\t", tab.title);
    AppendLine(out, "URL:\t", tab.url);
    AppendLine(out, "IP Address:\t", tab.ipAddress);
    AppendLine(out, "Referer:\t", tab.referrer);
    AppendLine(out, "Domain:\t", tab.domain);
    AppendLine(out, "FileSize:\t", tab.fileSize);
    if ((docListViewState & kDetailUserAgent) != 0)
        AppendLine(out, "UserAgent:\t", userAgent);

    out += tab.requestLog;
    // The log ends its own lines; one that does not must not run into the cookie header.
    if (!tab.requestLog.empty() && !tab.requestLog.ends_with("\r\n"))
        out += "\r\n";

    if (!tab.cookie.empty()) {
        out += "Cookie:\r\n";
        std::string_view rest = tab.cookie;
        while (!rest.empty()) {
            const std::size_t end = rest.find("; ");
            const std::string_view cookie = rest.substr(0, end);
            if (!cookie.empty()) {
                out += cookie;
                out += "; \r\n";
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace ferulo::panes
