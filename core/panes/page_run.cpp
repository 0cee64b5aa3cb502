#include "core/panes/page_run.h"

#include <cstdio>

#include "core/app/file_io.h"
#include "core/text/cp932.h"

namespace ferulo::panes {
namespace {

const char* HtmlReference(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return nullptr;
    }
}

}  // namespace

void WarnOnce::FileUnreadable(const std::string& path) {
    if (!warning_)
        warning_ = std::string(kUnreadableFileWarning) + path;
}

// Most pages are large; growing from nothing would copy them many times.
PageText::PageText() {
    bytes_.reserve(64 * 1024);
}

void PageText::Add(std::string_view text) {
    Append(text, false);
}

void PageText::AddHtml(std::string_view text) {
    Append(text, true);
}

void PageText::AddScriptString(std::string_view text) {
    std::string literal;
    literal.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '\'')
            literal.push_back('\\');
        literal.push_back(c);
    }
    AddHtml(literal);
}

// Plain ASCII is copied in runs; only special and non-ASCII characters are looked at one by one.
void PageText::Append(std::string_view text, bool escapeHtml) {
    std::size_t runStart = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        const char* reference = escapeHtml ? HtmlReference(c) : nullptr;
        if (static_cast<unsigned char>(c) < 0x80 && reference == nullptr) {
            ++pos;
            continue;
        }
        bytes_.append(text.substr(runStart, pos - runStart));
        if (reference != nullptr) {
            bytes_ += reference;
            ++pos;
        } else {
            const char32_t cp = text::NextCodePoint(text, pos);
            if (!text::AppendCp932Char(bytes_, cp)) {
                char numeric[16];
                std::snprintf(numeric, sizeof numeric, "&#x%X;", static_cast<unsigned>(cp));
                bytes_ += numeric;
            }
        }
        runStart = pos;
    }
    bytes_.append(text.substr(runStart));
}

bool WritePage(const std::string& path, std::string_view bytes) {
    return app::WriteFileAtomically(path, bytes);
}

}  // namespace ferulo::panes
