// What a tab does with a navigation request and with a page's request for a new window, and the
// URL rules they use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/app_settings.h"
#include "core/tab/popup_rules.h"

namespace ferulo::tab {

// The host of a URL as the domain lock compares it: after "://", up to the path, query or
// fragment, without user name and port. Empty when the URL has no "://".
std::string UrlHostPart(std::string_view url);

// Whether a lower-cased address runs script ("javascript:", "vbscript:" and their kin): the page
// then runs its own script instead of navigating.
bool IsScriptUrl(std::string_view lowerUrl);

// The folder one level up, with a trailing "/"; nullopt at a site's root and for URLs without a
// path. The query and fragment are left out before the search.
std::optional<std::string> ParentDirectoryUrl(std::string_view url);

// The request log shown in the Document window's details. The caller passes what the engine
// tells it and empty texts for the rest; the "Get Data" lines come from the URL's query.
std::string RequestLogText(std::string_view url, int flags, std::string_view targetFrame,
                           std::string_view headers, std::string_view postData);

struct NavigationRequestInfo {
    std::string url;
    bool intoNamedFrame = false;
    bool typedByUser = false;  // for the caller's favorite-folder check; the rules do not read it
};

struct TabPolicyState {
    std::string currentUrl;
    bool navigateLock = false;
    bool domainLock = false;
};

enum class NavigationDecision {
    CloseTab,        // popup URL rule: stop, cancel, close the tab
    Cancel,          // refused here (mailto ignored, a favorite-folder link dealt with)
    ProceedQuietly,  // goes ahead without the navigation-begins message
    OpenInNewTab,    // open the URL in a new tab (source link) and cancel here
    Proceed,         // goes ahead: request log if wanted, navigation begins
};

// The first rule that decides: popup URL rules, mailto, script URLs, "fr-fava:" links, navigate
// lock, domain lock. `openFavoriteFolder` gets the "fr-fava:" URL and returns true when it dealt
// with the link (opened its shortcuts, or refused it); the navigation is cancelled then, and
// otherwise the later rules go on.
NavigationDecision DecideNavigation(
    const NavigationRequestInfo& request, const TabPolicyState& tab,
    const app::AppSettings& settings, const PopupRules& rules,
    const std::function<bool(std::string_view url)>& openFavoriteFolder);

enum class NewWindowDecision {
    EngineWindow,           // bTabOpen 0: the engine's own window
    Refuse,                 // popup URL rule: no window
    OpenTab,                // a new tab
    OpenTabBehindAndClose,  // bClickOpen and no click: shown behind, then closed at once
};

NewWindowDecision DecideNewWindow(std::string_view requestedUrl, bool userInitiated,
                                  const app::AppSettings& settings, const PopupRules& rules);

}  // namespace ferulo::tab
