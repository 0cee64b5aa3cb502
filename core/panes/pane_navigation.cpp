#include "core/panes/pane_navigation.h"

#include <string>

namespace ferulo::panes {

namespace {
std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// File addresses carry the folder percent-encoded; the folder test compares the decoded form.
std::string DecodePercents(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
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

bool IsScriptAddress(std::string_view lowered) {
    for (std::string_view scheme : {"javascript", "script", "vbscript", "jscript"}) {
        if (StartsWith(lowered, scheme))
            return true;
    }
    return false;
}
}  // namespace

PaneDecision DecidePaneNavigation(std::string_view url, bool& firstNavigation,
                                  const PaneNavigationContext& context,
                                  const std::function<bool(std::string_view)>& openFavoriteFolder) {
    if (firstNavigation) {
        firstNavigation = false;
        return {PaneAction::Proceed, false};
    }
    const std::string lowered = Lower(url);
    if (IsScriptAddress(lowered))
        return {PaneAction::Proceed, false};
    if (StartsWith(url, "fr-fava:") && openFavoriteFolder(url))
        return {PaneAction::Cancel, false};
    const std::string folder = Lower(context.favoriteFolder);
    if (!folder.empty() && (lowered.find(folder) != std::string::npos ||
                            Lower(DecodePercents(url)).find(folder) != std::string::npos)) {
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
