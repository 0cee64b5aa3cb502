#include "core/text/text_utils.h"

#include <array>

#include "core/text/cp932.h"

namespace ferulo::text {
namespace {

constexpr std::string_view kEllipsis = "…";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::array<std::string_view, 12> kKnownSchemePrefixes = {
    "http://", "https://",    "ftp://",    "file://", "mailto:",    "news:",
    "nntp://", "prospero://", "telnet://", "wais://", "ms-help://", "gopher://",
};

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string ShortenText(std::string_view text, std::size_t n) {
    if (Cp932Length(text) <= n)
        return std::string(text);
    // Walking whole characters keeps the cut off a character boundary without guessing from
    // lead bytes, which can also occur as trail bytes.
    std::string out(Cp932Prefix(text, n >= 2 ? n - 2 : 0));
    out += kEllipsis;
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        if (c == '%' && i + 2 < text.size()) {
            int high = HexDigitValue(text[i + 1]);
            int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                char decoded = static_cast<char>(high * 16 + low);
                if (decoded != '\r')
                    out.push_back(decoded);
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

bool IsKnownSchemeUrl(std::string_view text) {
    for (std::string_view prefix : kKnownSchemePrefixes) {
        if (text.starts_with(prefix))
            return true;
    }
    return false;
}

std::string RepairClipboardUrl(std::string_view text) {
    if (text.starts_with("ttp://") || text.starts_with("ttps://"))
        return "h" + std::string(text);
    return std::string(text);
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t sep = line.find(kFieldSeparator, start);
        if (sep == std::string_view::npos) {
            // The appended separator closes the last field.
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, sep - start));
        start = sep + kFieldSeparator.size();
    }
}

std::string WithoutMnemonicMarks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            shown += text[i];
        else if (i + 1 < text.size() && text[i + 1] == '&')
            shown += text[++i];
    }
    return shown;
}

}  // namespace ferulo::text
