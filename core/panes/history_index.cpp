#include "core/panes/history_index.h"

#include <algorithm>

namespace ferulo::panes {
namespace {

constexpr std::string_view kRecordStart = "URL ";
constexpr std::size_t kRecordSkip = 114;
constexpr std::string_view kAddressMark = "@http";

bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// The zero-terminated text the scan is in. What the scan asks of it only gets less likely as
// the scan moves on inside it ("holds 'URL ' from here on", "holds '@http' from here on"), so
// each text is searched once, which keeps long binary runs from costing quadratic time.
class TextAt {
public:
    explicit TextAt(std::string_view data) : data_(data) {}

    // Moves to the text that holds `pos`.
    void MoveTo(std::size_t pos) {
        if (valid_ && pos <= end_)
            return;
        valid_ = true;
        end_ = std::min(data_.find('\0', pos), data_.size());
        const std::string_view text = data_.substr(pos, end_ - pos);
        const std::size_t record = text.rfind(kRecordStart);
        lastRecordStart_ = record == std::string_view::npos ? std::string_view::npos : pos + record;
        const std::size_t mark = text.find(kAddressMark);
        addressMark_ = mark == std::string_view::npos ? std::string_view::npos : pos + mark;
    }

    bool HoldsRecordStartFrom(std::size_t pos) const {
        return lastRecordStart_ != std::string_view::npos && lastRecordStart_ >= pos;
    }

    // The first "@http" at or after `pos`, or npos.
    std::size_t AddressMarkFrom(std::size_t pos) {
        if (addressMark_ != std::string_view::npos && addressMark_ < pos) {
            const std::size_t mark = data_.substr(pos, end_ - pos).find(kAddressMark);
            addressMark_ = mark == std::string_view::npos ? std::string_view::npos : pos + mark;
        }
        return addressMark_;
    }

    std::size_t end() const { return end_; }

private:
    std::string_view data_;
    bool valid_ = false;
    std::size_t end_ = 0;  // the zero byte, or the end of the data
    std::size_t lastRecordStart_ = std::string_view::npos;
    std::size_t addressMark_ = std::string_view::npos;
};

// Characters counted from 0; a short name gives what it has.
std::string_view Part(std::string_view name, std::size_t first, std::size_t count) {
    return first < name.size() ? name.substr(first, count) : std::string_view();
}

}  // namespace

std::vector<std::string> HistoryIndexUrls(std::string_view fileBytes) {
    std::vector<std::string> urls;
    if (fileBytes.size() <= kHistoryIndexSkippedBytes)
        return urls;
    const std::string_view data = fileBytes.substr(kHistoryIndexSkippedBytes);
    TextAt text(data);
    for (std::size_t p = 0; p < data.size(); ++p) {
        if (!IsPrintable(data[p]))
            continue;
        text.MoveTo(p);
        if (text.HoldsRecordStartFrom(p)) {
            p += kRecordSkip;
            if (p >= data.size())
                break;
            text.MoveTo(p);
        }
        const std::size_t mark = text.AddressMarkFrom(p);
        if (mark != std::string_view::npos) {
            urls.emplace_back(data.substr(mark + 1, text.end() - mark - 1));
            p = text.end();
        }
    }
    return urls;
}

std::string HistoryFolderLabel(std::string_view folderName) {
    if (!folderName.starts_with("MSHist"))
        return std::string(folderName);
    std::string label;
    label.append(Part(folderName, 8, 4)).append("/");
    label.append(Part(folderName, 12, 2)).append("/");
    label.append(Part(folderName, 14, 2)).append("－");
    label.append(Part(folderName, 16, 4)).append("/");
    label.append(Part(folderName, 20, 2)).append("/");
    label.append(Part(folderName, 22, 2));
    return label;
}

}  // namespace ferulo::panes
