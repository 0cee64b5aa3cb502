// How much of a background tab's page is kept alive: running, frozen (no script, no timers) or
// discarded (the page dropped, its address and history kept, loaded again when shown). A tab the
// user is not looking at moves down the longer it stays unseen, unless something in it must keep
// running.
#pragma once

#include <cstdint>
#include <optional>

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::tab {

enum class Lifecycle { Active, Frozen, Discarded };

struct LifecycleSettings {
    bool freeze = true;
    int64_t freezeAfterSeconds = 5 * 60;
    bool discard = true;
    int64_t discardAfterSeconds = 30 * 60;
};

// The [TabLife] settings; a negative delay counts as none.
LifecycleSettings LifecycleSettingsOf(const app::AppSettings& settings);

struct TabActivity {
    bool shown = false;         // the active tab, or visible beside it
    int64_t unseenSeconds = 0;  // since it was last shown
    bool playsSound = false;
    bool editingForm = false;  // a form field holds text the user typed
    bool lockedByUser = false;
    bool autoReload = false;  // reloading needs its timers
    bool loading = false;     // freezing now would leave the page half loaded
};

// Where the tab should be now.
Lifecycle WantedLifecycle(const TabActivity& tab, const LifecycleSettings& settings);

// Seconds from now until the tab is due to move down, as long as nothing else changes; nothing
// when it stays where it is.
std::optional<int64_t> SecondsUntilNextStep(const TabActivity& tab,
                                            const LifecycleSettings& settings);

}  // namespace ferulo::tab
