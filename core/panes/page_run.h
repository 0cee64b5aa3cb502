// What a page generator of the Favorite window hands back, and the writer its pages share. The
// window only shows the progress box and the warning, and writes the bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferulo::panes {

inline constexpr std::string_view kUnreadableFileWarning = "ファイルが読み込めません。";

struct PageRun {
    std::string bytes;  // the page: code page 932, CR LF line ends, no byte-order mark
    // For a warning box: kUnreadableFileWarning and the path of the first file that could not be
    // read, so that one run shows at most one box.
    std::optional<std::string> warning;
    // The run was asked to stop before it was done: the page is incomplete, not to be written.
    bool stopped = false;
};

class WarnOnce {
public:
    void FileUnreadable(const std::string& path);
    std::optional<std::string> Take() { return std::move(warning_); }

private:
    std::optional<std::string> warning_;
};

// A page being written: texts go in as UTF-8 and are kept as code page 932 bytes, escaped and
// encoded in one pass; a character code page 932 cannot hold becomes a reference ("&#x1F600;").
class PageText {
public:
    PageText();

    // Markup, as it is.
    void Add(std::string_view text);
    // HTML text or attribute value: & < > " ' become character references.
    void AddHtml(std::string_view text);
    // A script string literal inside an HTML attribute: backslashes doubled, quotes
    // backslash-escaped, then as AddHtml.
    void AddScriptString(std::string_view text);

    std::string Take() { return std::move(bytes_); }

private:
    void Append(std::string_view text, bool escapeHtml);

    std::string bytes_;
};

// Replaces the page file atomically; false when it could not be written.
bool WritePage(const std::string& path, std::string_view bytes);

}  // namespace ferulo::panes
