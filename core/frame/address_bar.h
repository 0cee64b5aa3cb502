// The address bar's rules: what Go, Enter, a picked entry and a drop open and where, what the
// field shows for a tab's URL, and its drop-down list of entered addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"

namespace ferulo::frame {

enum class AddressBarAction { None, NavigateActiveTab, OpenNewTab };

struct AddressBarDecision {
    AddressBarAction action = AddressBarAction::None;
    int openSource = kOpenLink;  // of the new tab
    bool appendToList = false;   // the text goes to the end of the drop-down list
    bool focusAddressBar = false;

    bool operator==(const AddressBarDecision&) const = default;
};

// Go button or Enter with the typed text. bOpenNewTab_AddBar 1 opens a new tab; Ctrl or Shift
// held inverts that. Without an active tab the text always opens in a new tab, as a plain
// opener (open source 0). Empty text does nothing.
AddressBarDecision GoEnterRule(std::string_view text, bool tabActive, bool ctrlOrShiftHeld,
                               const app::AppSettings& settings);

// An entry picked from the drop-down: as Go, but the modifiers do not count and the list stays
// as it is.
AddressBarDecision PickRule(std::string_view text, bool tabActive,
                            const app::AppSettings& settings);

// Text dropped on the address bar opens in a new tab only when it is a URL of a known scheme.
AddressBarDecision DropRule(std::string_view text);

// What the address field shows when a tab reports its URL; nullopt keeps the field as it is.
// Only the active tab's URL is shown, and a script URL keeps the address the user last saw.
std::optional<std::string> DisplayRule(std::string_view url, bool fromActiveTab);

// The drop-down's entries for this run: one row per address, the newest first, no limit;
// nothing is stored between runs.
class AddressList {
public:
    // Puts `text` first, taking it from where it stood before.
    void add(std::string_view text);
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

}  // namespace ferulo::frame
