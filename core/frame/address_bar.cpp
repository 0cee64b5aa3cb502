#include "core/frame/address_bar.h"

#include "core/text/text_utils.h"

namespace ferulo::frame {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool IsScriptUrl(std::string_view url) {
    for (std::string_view prefix : {"javascript", "script", "vbscript", "jscript"}) {
        if (StartsWithNoCase(url, prefix))
            return true;
    }
    return false;
}

AddressBarDecision Open(bool tabActive, bool newTab) {
    AddressBarDecision decision;
    decision.focusAddressBar = true;
    if (!tabActive) {
        decision.action = AddressBarAction::OpenNewTab;
        decision.openSource = kOpenLink;
    } else if (newTab) {
        decision.action = AddressBarAction::OpenNewTab;
        decision.openSource = kOpenAddressBar;
    } else {
        decision.action = AddressBarAction::NavigateActiveTab;
    }
    return decision;
}

}  // namespace

AddressBarDecision GoEnterRule(std::string_view text, bool tabActive, bool ctrlOrShiftHeld,
                               const app::AppSettings& settings) {
    if (text.empty())
        return {};
    AddressBarDecision decision =
        Open(tabActive, (settings.bOpenNewTab_AddBar == 1) != ctrlOrShiftHeld);
    decision.appendToList = true;
    return decision;
}

AddressBarDecision PickRule(std::string_view text, bool tabActive,
                            const app::AppSettings& settings) {
    if (text.empty())
        return {};
    return Open(tabActive, settings.bOpenNewTab_AddBar == 1);
}

AddressBarDecision DropRule(std::string_view text) {
    if (!text::IsKnownSchemeUrl(text))
        return {};
    AddressBarDecision decision;
    decision.action = AddressBarAction::OpenNewTab;
    decision.openSource = kOpenAddressBar;
    decision.appendToList = true;
    return decision;
}

void AddressList::add(std::string_view text) {
    std::erase(entries_, text);
    entries_.emplace(entries_.begin(), text);
}

std::optional<std::string> DisplayRule(std::string_view url, bool fromActiveTab) {
    if (!fromActiveTab || IsScriptUrl(url))
        return std::nullopt;
    return std::string(url);
}

}  // namespace ferulo::frame
