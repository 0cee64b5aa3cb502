#include "core/settings/dialog_checks.h"

namespace ferulo::settings {

std::optional<int> ParseWindowSize(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kMaxWindowSize)  // stops long digit runs before they overflow
            return std::nullopt;
    }
    if (value < kMinWindowSize)
        return std::nullopt;
    return value;
}

SizeField FirstWrongSizeField(std::string_view widthText, std::string_view heightText) {
    if (!ParseWindowSize(heightText))
        return SizeField::kHeight;
    if (!ParseWindowSize(widthText))
        return SizeField::kWidth;
    return SizeField::kNone;
}

bool IsEntryMissing(std::string_view text) {
    return text.empty();
}

}  // namespace ferulo::settings
