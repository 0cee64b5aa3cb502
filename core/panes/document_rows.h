// What the Document window shows of a tab: column texts, sort keys and the details text.
#pragma once

#include <string>
#include <vector>

#include "core/tab/tab_state.h"

namespace ferulo::panes {

inline constexpr int kDocumentColumnCount = 20;

// Bits of wDocListViewState.
enum DocDetail : int {
    kDetailIpAddress = 0x01,
    kDetailUserAgent = 0x02,
    kDetailDomain = 0x04,
    kDetailRequest = 0x08,
    kDetailFileSize = 0x10,
    kDetailCookie = 0x20,
    kDetailReferer = 0x40,
};

enum class ColumnAlign { Left, Center, Right };

struct DocumentColumn {
    const char* header;  // UTF-8
    ColumnAlign align;
    int width;  // 0 hides it
};

// The 20 columns with their widths for this set of details.
std::vector<DocumentColumn> DocumentColumns(int docListViewState);

// True for the state columns that are fitted to their contents after every refresh.
bool IsStateColumn(int column);

// The cell text of a column; userAgent fills column 19 only when that detail is on.
std::string DocumentCellText(const tab::TabState& tab, int column, int docListViewState,
                             const std::string& userAgent);

// The value a column sorts by, taken from the record (UTF-8); SortedOrder compares its code
// page 932 form as a byte string.
std::string DocumentSortKey(const tab::TabState& tab, int column);

// The row order after sorting `tabs` by `column`; stable; descending when asked.
std::vector<int> SortedOrder(const std::vector<const tab::TabState*>& tabs, int column,
                             bool descending);

// The text of the details dialog, lines ending in CR LF.
std::string DocDetailText(const tab::TabState& tab, int docListViewState,
                          const std::string& userAgent);

}  // namespace ferulo::panes
