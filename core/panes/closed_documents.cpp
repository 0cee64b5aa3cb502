#include "core/panes/closed_documents.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

// Characters without a code page 932 form keep their UTF-8 bytes, which sort after every
// single-byte character.
std::string SortKey(std::string_view utf8) {
    return text::Utf8ToCp932(utf8, [](char32_t cp) {
        std::string bytes;
        text::AppendUtf8(bytes, cp);
        return bytes;
    });
}

}  // namespace

std::string FormatClosingTime(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

const ClosedDocument& ClosedDocuments::add(std::string title, std::string url,
                                           std::time_t closedAt) {
    rows_.push_back(ClosedDocument{++lastNumber_, FormatClosingTime(closedAt), std::move(title),
                                   std::move(url)});
    return rows_.back();
}

std::string ClosedDocuments::CellText(const ClosedDocument& row, int column) {
    switch (column) {
        case 0: {
            char number[16];
            std::snprintf(number, sizeof number, "%02d", row.number);
            return number;
        }
        case 1:
            return row.date;
        case 2:
            return row.title;
        case 3:
            return row.url;
        default:
            return {};
    }
}

std::vector<int> ClosedDocuments::sortedOrder(int column, bool descending) const {
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    if (column < 0 || column >= kColumnCount)
        return order;
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    for (const ClosedDocument& row : rows_)
        keys.push_back(SortKey(CellText(row, column)));
    // std::string compares its bytes unsigned, so double-byte characters sort after ASCII.
    auto less = [&](int a, int b) { return keys[a] < keys[b]; };
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    return order;
}

}  // namespace ferulo::panes
