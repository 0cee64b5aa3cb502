// The tabs closed during this run, as the Document window's second page lists them.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace ferulo::panes {

// Local date and time as "YYYY/MM/DD HH:MM:SS".
std::string FormatClosingTime(std::time_t t);

struct ClosedDocument {
    int number;  // this list's own running number, from 1
    std::string date;
    std::string title;
    std::string url;
};

class ClosedDocuments {
public:
    static constexpr int kColumnCount = 4;  // No., Date, Title, URL

    const ClosedDocument& add(std::string title, std::string url, std::time_t closedAt);
    const std::vector<ClosedDocument>& rows() const { return rows_; }

    // The cell text of a column; "No." is written "%02d".
    static std::string CellText(const ClosedDocument& row, int column);

    // Row indices sorted by one column's text compared as code page 932 bytes; equal texts keep
    // their closing order. An unknown column leaves the order as it is.
    std::vector<int> sortedOrder(int column, bool descending) const;

private:
    std::vector<ClosedDocument> rows_;
    int lastNumber_ = 0;
};

}  // namespace ferulo::panes
