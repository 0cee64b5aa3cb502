#include "core/panes/pane_navigation.h"

#include <string>

#include "core/tab/navigation_policy.h"
#include "core/text/text_utils.h"

namespace ferulo::panes {

namespace {
// File addresses carry the folder percent-encoded; the folder test compares the decoded form.
std::string DecodePercents(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = text::HexDigitValue(text[i + 1]);
            const int low = text::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A page of the folder itself: a local file whose path, decoded and without steps up, begins with
// the folder. An address that merely mentions the folder (a remote page, a "data:" text, a file
// elsewhere whose path repeats the folder's) is not one.
bool IsPageOfFolder(std::string_view lowerUrl, std::string_view lowerFolder) {
    constexpr std::string_view kFileScheme = "file://";
    if (lowerFolder.empty() || !StartsWith(lowerUrl, kFileScheme))
        return false;
    std::string_view rest = lowerUrl.substr(kFileScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return false;
    rest = rest.substr(slash);
    const std::string path = DecodePercents(rest.substr(0, rest.find_first_of("?#")));
    if (path.find("/../") != std::string::npos || path.find("/./") != std::string::npos ||
        path.ends_with("/..") || path.ends_with("/."))
        return false;
    return StartsWith(path, lowerFolder);
}

}  // namespace

PaneDecision DecidePaneNavigation(std::string_view url, bool& firstNavigation,
                                  const PaneNavigationContext& context,
                                  const std::function<bool(std::string_view)>& openFavoriteFolder) {
    if (firstNavigation) {
        firstNavigation = false;
        return {PaneAction::Proceed, false};
    }
    const std::string lowered = text::AsciiLower(url);
    if (tab::IsScriptUrl(lowered))
        return {PaneAction::Proceed, false};
    // A folder without shortcuts opens nothing either: a tab could not show the link.
    if (StartsWith(url, "fr-fava:")) {
        openFavoriteFolder(url);
        return {PaneAction::Cancel, false};
    }
    if (IsPageOfFolder(lowered, text::AsciiLower(context.favoriteFolder))) {
        if (lowered.find("text_search.htm") != std::string::npos)
            return {PaneAction::TextSearch, false};
        return {PaneAction::Proceed, false};
    }
    return {PaneAction::OpenInBrowser, context.inPopup && !context.popupNewStyle};
}

OpenTarget ChooseOpenTarget(int openNewTabFav, bool hasLiveActiveTab) {
    if (openNewTabFav == 1)
        return OpenTarget::NewTabFromFavorites;
    return hasLiveActiveTab ? OpenTarget::ActiveTab : OpenTarget::NewTabFromLink;
}

bool NewWindowClosesPopup(bool inPopup, bool popupNewStyle, int popupPageIndex) {
    return inPopup && !popupNewStyle && popupPageIndex != 1;
}

}  // namespace ferulo::panes
