// Per-tab rules of the tab frame: auto reload, the reload menu, text size, the settings a new
// tab starts with and the page Ctrl+N opens.
#pragma once

#include <optional>

#include "core/app/app_settings.h"
#include "core/tab/tab_state.h"

namespace ferulo::tab {

// Auto reload on the tab's record; the caller runs the one-second timer.
void StartAutoReload(TabState& tab);  // countdown = interval, on, reloadUrl = url
void StopAutoReload(TabState& tab);

enum class ReloadTick { Stopped, Counting, Reload };

// One second of auto reload. When the tab has moved on from the URL it started on, auto reload
// stops and the countdown is left as it was; when the countdown runs out it starts again from
// the interval and the page is to be reloaded.
ReloadTick AutoReloadTick(TabState& tab);

// Commands of the auto-reload menu.
inline constexpr int kCmdReloadNone = 36264;
inline constexpr int kCmdReloadUser = 36271;

// The interval in seconds a reload-menu command sets; nullopt for "none" and other commands.
std::optional<int> ReloadIntervalFor(int commandId, int iReload);

// Text-size commands, largest to smallest; zoom levels run the other way, 4 largest to 0.
inline constexpr int kCmdTextSizeLargest = 32774;
inline constexpr int kCmdTextSizeSmallest = 32778;

int NextTextSizeCommand(int currentCommand);  // one size smaller; from the smallest to the largest
int TextSizeCommandForZoom(int zoomLevel);    // out-of-range levels are clamped
int ZoomForTextSizeCommand(int command);      // 2 (medium) for a command that is no text size

struct InitialTabSettings {
    int dlControlFlags;
    bool domainLock;
};

// What a new tab starts with, taken over from the tab that was active when it was made (or none).
InitialTabSettings InitialSettings(const app::AppSettings& settings, const TabState* opener);

// The new-page command Ctrl+N stands for, by CtrlN.
int NewPageCommandForCtrlN(int ctrlN);

}  // namespace ferulo::tab
