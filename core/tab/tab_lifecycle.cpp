#include "core/tab/tab_lifecycle.h"

#include <algorithm>

#include "core/app/app_settings.h"

namespace ferulo::tab {

namespace {
bool MustKeepRunning(const TabActivity& tab) {
    return tab.shown || tab.playsSound || tab.editingForm || tab.lockedByUser || tab.autoReload ||
           tab.loading;
}
}  // namespace

LifecycleSettings LifecycleSettingsOf(const app::AppSettings& settings) {
    return {settings.bFreezeTabs != 0, std::max<int64_t>(settings.iFreezeTabsSeconds, 0),
            settings.bDiscardTabs != 0, std::max<int64_t>(settings.iDiscardTabsSeconds, 0)};
}

Lifecycle WantedLifecycle(const TabActivity& tab, const LifecycleSettings& settings) {
    if (MustKeepRunning(tab))
        return Lifecycle::Active;
    if (settings.discard && tab.unseenSeconds >= settings.discardAfterSeconds)
        return Lifecycle::Discarded;
    if (settings.freeze && tab.unseenSeconds >= settings.freezeAfterSeconds)
        return Lifecycle::Frozen;
    return Lifecycle::Active;
}

std::optional<int64_t> SecondsUntilNextStep(const TabActivity& tab,
                                            const LifecycleSettings& settings) {
    if (MustKeepRunning(tab))
        return std::nullopt;
    std::optional<int64_t> next;
    const auto consider = [&](bool enabled, int64_t after) {
        if (enabled && after > tab.unseenSeconds)
            next = std::min(next.value_or(after - tab.unseenSeconds), after - tab.unseenSeconds);
    };
    consider(settings.freeze, settings.freezeAfterSeconds);
    consider(settings.discard, settings.discardAfterSeconds);
    return next;
}

}  // namespace ferulo::tab
