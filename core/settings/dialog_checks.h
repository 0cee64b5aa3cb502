// The input checks of the small dialogs: plain rules over the texts the fields hold.
#pragma once

#include <optional>
#include <string_view>

namespace ferulo::settings {

inline constexpr int kMinWindowSize = 1;
inline constexpr int kMaxWindowSize = 5000;

// The number a window-size field holds when it is a whole number from 1 to 5000 (spaces around
// it allowed); nothing otherwise.
std::optional<int> ParseWindowSize(std::string_view text);

enum class SizeField { kNone, kHeight, kWidth };

// The field the window-size dialog complains about: the height is checked before the width.
SizeField FirstWrongSizeField(std::string_view widthText, std::string_view heightText);

// A required entry (a URL, a proxy's host:port) is missing only when its field is empty.
bool IsEntryMissing(std::string_view text);

}  // namespace ferulo::settings
