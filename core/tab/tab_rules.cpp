#include "core/tab/tab_rules.h"

#include <algorithm>

namespace ferulo::tab {
namespace {

constexpr int kMediumZoom = 2;
// The domain-lock box of the take-over settings stores 2.
constexpr int kTakeOverDomainLock = 0x02;

constexpr int kCmdNewBlank = 1064;
constexpr int kCmdNewFromClipboard = 1065;
constexpr int kCmdNewThisPage = 1066;
constexpr int kCmdNewHome = 1067;

}  // namespace

void StartAutoReload(TabState& tab) {
    tab.reloadCountdown = tab.reloadInterval;
    tab.autoReload = true;
    tab.reloadUrl = tab.url;
}

void StopAutoReload(TabState& tab) {
    tab.autoReload = false;
}

ReloadTick AutoReloadTick(TabState& tab) {
    if (!tab.autoReload)
        return ReloadTick::Stopped;
    if (tab.reloadUrl != tab.url) {
        StopAutoReload(tab);
        return ReloadTick::Stopped;
    }
    if (--tab.reloadCountdown > 0)
        return ReloadTick::Counting;
    tab.reloadCountdown = tab.reloadInterval;
    return ReloadTick::Reload;
}

std::optional<int> ReloadIntervalFor(int commandId, int iReload) {
    constexpr int kSeconds[] = {15, 30, 60, 120, 180, 300};
    if (commandId > kCmdReloadNone && commandId < kCmdReloadUser)
        return kSeconds[commandId - kCmdReloadNone - 1];
    if (commandId == kCmdReloadUser)
        return iReload * 60;
    return std::nullopt;
}

int NextTextSizeCommand(int currentCommand) {
    if (currentCommand >= kCmdTextSizeLargest && currentCommand < kCmdTextSizeSmallest)
        return currentCommand + 1;
    return kCmdTextSizeLargest;
}

int TextSizeCommandForZoom(int zoomLevel) {
    return kCmdTextSizeSmallest - std::clamp(zoomLevel, 0, 4);
}

int ZoomForTextSizeCommand(int command) {
    if (command < kCmdTextSizeLargest || command > kCmdTextSizeSmallest)
        return kMediumZoom;
    return kCmdTextSizeSmallest - command;
}

InitialTabSettings InitialSettings(const app::AppSettings& settings, const TabState* opener) {
    InitialTabSettings initial{settings.dwDLControlFlags, settings.bDiffDomainNewWnd != 0};
    if (settings.bLinkActivateSetting == 0 || opener == nullptr)
        return initial;
    if (settings.dwDLControlFlags_LinkActivate != 0)
        initial.dlControlFlags = opener->dlControlFlags;
    if ((settings.dwTool_LinkActivate & kTakeOverDomainLock) != 0)
        initial.domainLock = opener->domainLock;
    return initial;
}

int NewPageCommandForCtrlN(int ctrlN) {
    switch (ctrlN) {
        case 1:
            return kCmdNewHome;
        case 2:
            return kCmdNewFromClipboard;
        case 3:
            return kCmdNewBlank;
        default:
            return kCmdNewThisPage;
    }
}

}  // namespace ferulo::tab
