#include "core/tab/navigation_policy.h"

#include <array>

#include "core/text/text_utils.h"

namespace ferulo::tab {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFavoriteFolderScheme = "fr-fava:";

constexpr std::array<std::string_view, 4> kScriptPrefixes = {"javascript", "script", "vbscript",
                                                             "jscript"};

std::string_view WithoutFragment(std::string_view url) {
    return url.substr(0, url.find('#'));
}

void AppendSplitAtAmpersands(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '&')
            out += kLineEnd;
        else
            out.push_back(c);
    }
    out += kLineEnd;
}

}  // namespace

bool IsScriptUrl(std::string_view lowerUrl) {
    for (std::string_view prefix : kScriptPrefixes) {
        if (lowerUrl.starts_with(prefix))
            return true;
    }
    return false;
}

std::string UrlHostPart(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {
        // An IPv6 address is full of colons; its port comes after the bracket.
        const std::size_t close = authority.find(']');
        if (close != std::string_view::npos)
            authority = authority.substr(0, close + 1);
        return std::string(authority);
    }
    return std::string(authority.substr(0, authority.find(':')));
}

std::optional<std::string> ParentDirectoryUrl(std::string_view url) {
    std::string_view trimmed = url.substr(0, url.find_first_of("?#"));
    if (trimmed.ends_with('/'))
        trimmed.remove_suffix(1);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    if (slash >= 2 && trimmed.substr(slash - 2, 3) == "://")
        return std::nullopt;
    std::string_view parent = trimmed.substr(0, slash + 1);
    if (parent == trimmed)
        return std::nullopt;
    return std::string(parent);
}

std::string RequestLogText(std::string_view url, int flags, std::string_view targetFrame,
                           std::string_view headers, std::string_view postData) {
    std::string log = "Browse To:\t";
    log += url;
    log += "\r\nFlags:\t";
    log += std::to_string(flags);
    log += "\r\nTarget Frame:\t";
    log += targetFrame;
    log += "\r\nHeaders:\t";
    log += headers;
    log += "\r\nPost Data:\r\n";
    if (!postData.empty())
        AppendSplitAtAmpersands(log, postData);
    log += "Get Data:\r\n";
    // The query starts at the first "?"; later ones belong to its values.
    std::string_view address = WithoutFragment(url);
    if (const std::size_t question = address.find('?'); question != std::string_view::npos) {
        std::string_view query = address.substr(question + 1);
        if (!query.empty())
            AppendSplitAtAmpersands(log, query);
    }
    return log;
}

NavigationDecision DecideNavigation(
    const NavigationRequestInfo& request, const TabPolicyState& tab,
    const app::AppSettings& settings, const PopupRules& rules,
    const std::function<bool(std::string_view url)>& openFavoriteFolder) {
    const std::string& url = request.url;
    if (rules.matchesUrl(url))
        return NavigationDecision::CloseTab;

    const std::string lowerUrl = text::AsciiLower(url);
    if (lowerUrl.starts_with("mailto:")) {
        return settings.bMailToNotOpen != 0 ? NavigationDecision::Cancel
                                            : NavigationDecision::ProceedQuietly;
    }
    // Page script runs in place whatever lock the tab has.
    if (IsScriptUrl(lowerUrl))
        return NavigationDecision::Proceed;

    if (url.starts_with(kFavoriteFolderScheme) && openFavoriteFolder && openFavoriteFolder(url))
        return NavigationDecision::Cancel;

    if (tab.navigateLock) {
        return text::IsKnownSchemeUrl(url) ? NavigationDecision::OpenInNewTab
                                           : NavigationDecision::ProceedQuietly;
    }
    if (tab.domainLock && !tab.currentUrl.empty() && text::IsKnownSchemeUrl(url) &&
        !request.intoNamedFrame && UrlHostPart(url) != UrlHostPart(tab.currentUrl)) {
        return NavigationDecision::OpenInNewTab;
    }
    return NavigationDecision::Proceed;
}

NewWindowDecision DecideNewWindow(std::string_view requestedUrl, bool userInitiated,
                                  const app::AppSettings& settings, const PopupRules& rules) {
    if (settings.bTabOpen == 0)
        return NewWindowDecision::EngineWindow;
    if (rules.matchesUrl(requestedUrl))
        return NewWindowDecision::Refuse;
    if (settings.bClickOpen != 0 && !userInitiated)
        return NewWindowDecision::OpenTabBehindAndClose;
    return NewWindowDecision::OpenTab;
}

}  // namespace ferulo::tab
