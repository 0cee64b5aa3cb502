// The core's texts (UTF-8, often string views of constants) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace ferulo::ui {

inline QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace ferulo::ui
