#include "core/tab/tab_lifecycle.h"

#include <algorithm>

namespace ferulo::tab {

namespace {
bool MustKeepRunning(const TabActivity& tab) {
    return tab.shown || tab.playsSound || tab.editingForm || tab.lockedByUser || tab.autoReload ||
           tab.loading;
}
}  // namespace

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
