#include "core/frame/toolbar_state.h"

#include <algorithm>
#include <string_view>

#include "core/app/file_io.h"
#include "core/frame/command_table.h"

namespace ferulo::frame {
namespace {

constexpr std::string_view kSeparatorLine = "-";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The command id of a toolbar button, or nullopt.
std::optional<int> ButtonId(std::string_view line) {
    if (line.empty() || line.size() > 9 ||
        !std::ranges::all_of(line, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int id = 0;
    for (char c : line)
        id = id * 10 + (c - '0');
    const CommandInfo* info = FindCommand(id);
    if (!info || !info->toolbar)
        return std::nullopt;
    return id;
}

}  // namespace

std::optional<std::vector<int>> ReadToolbarState(const std::string& path) {
    std::optional<std::string> bytes = app::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    std::string_view text = *bytes;
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    std::vector<int> order;
    bool sawText = false;
    bool sawUsableLine = false;
    for (const std::string& rawLine : app::SplitLines(text)) {
        std::string_view line = Trim(rawLine);
        if (line.empty())
            continue;
        sawText = true;
        if (line == kSeparatorLine) {
            sawUsableLine = true;
            if (order.size() < kMaxToolbarSlots)
                order.push_back(kToolbarSeparator);
            continue;
        }
        std::optional<int> id = ButtonId(line);
        if (!id)
            continue;
        sawUsableLine = true;
        // A button lives in one slot only.
        if (order.size() < kMaxToolbarSlots && std::ranges::find(order, *id) == order.end())
            order.push_back(*id);
    }
    if (sawText && !sawUsableLine)
        return std::nullopt;
    return order;
}

bool WriteToolbarState(const std::string& path, std::span<const int> order) {
    std::string text;
    for (int id : order) {
        text += id == kToolbarSeparator ? std::string(kSeparatorLine) : std::to_string(id);
        text += "\r\n";
    }
    return app::WriteFileAtomically(path, text);
}

}  // namespace ferulo::frame
