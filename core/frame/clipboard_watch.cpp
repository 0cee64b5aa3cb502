#include "core/frame/clipboard_watch.h"

#include <algorithm>

#include "core/text/text_utils.h"

namespace ferulo::frame {

std::string ClipboardUrlToOpen(std::string_view copied, const std::vector<std::string>& openUrls) {
    std::string joined;
    joined.reserve(copied.size());
    for (char c : copied) {
        if (c != '\r' && c != '\n')
            joined.push_back(c);
    }
    std::string url = text::RepairClipboardUrl(joined);
    if (!text::IsKnownSchemeUrl(url) || std::ranges::find(openUrls, url) != openUrls.end())
        return {};
    return url;
}

}  // namespace ferulo::frame
