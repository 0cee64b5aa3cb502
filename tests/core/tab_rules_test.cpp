/*
 * Pins the per-tab rules: the auto-reload countdown, the mapping between menu commands and reload
 * intervals, text sizes or new-page choices, and the settings a new tab starts with. The rules are
 * free functions over plain TabState and AppSettings values, so a case fills in a struct, calls a
 * function and checks the result or the changed tab. The countdown lives in the tab, so the order
 * of the tick calls within a reload test matters.
 */
#include <gtest/gtest.h>

#include "core/tab/tab_rules.h"

using ferulo::app::AppSettings;
using ferulo::tab::AutoReloadTick;
using ferulo::tab::InitialSettings;
using ferulo::tab::NewPageCommandForCtrlN;
using ferulo::tab::NextTextSizeCommand;
using ferulo::tab::ReloadIntervalFor;
using ferulo::tab::ReloadTick;
using ferulo::tab::StartAutoReload;
using ferulo::tab::StopAutoReload;
using ferulo::tab::TabState;
using ferulo::tab::TextSizeCommandForZoom;
using ferulo::tab::ZoomForTextSizeCommand;

namespace {

// The url and interval are set before the start because StartAutoReload takes both from the tab.
// The countdown of 99 is a stale value that the start has to overwrite with the interval.
TabState ReloadingTab(int interval) {
    TabState tab;
    tab.url = "http://a.example/";
    tab.reloadInterval = interval;
    tab.reloadCountdown = 99;
    StartAutoReload(tab);
    return tab;
}

}  // namespace

TEST(TabRules, StartAutoReloadTakesIntervalAndUrl) {
    const TabState tab = ReloadingTab(15);
    EXPECT_TRUE(tab.autoReload);
    EXPECT_EQ(tab.reloadCountdown, 15);
    EXPECT_EQ(tab.reloadUrl, "http://a.example/");
}

TEST(TabRules, AutoReloadCountsDownReloadsAndStartsOver) {
    // With an interval of 3 the ticks go to 2, then 1, and the third returns Reload with the
    // countdown already back at 3, so the cycle goes on without another start.
    TabState tab = ReloadingTab(3);
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Counting);
    EXPECT_EQ(tab.reloadCountdown, 2);
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Counting);
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Reload);
    EXPECT_EQ(tab.reloadCountdown, 3);
    EXPECT_TRUE(tab.autoReload);
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Counting);
    EXPECT_EQ(tab.reloadCountdown, 2);
}

TEST(TabRules, AutoReloadStopsWhenTheTabMovedOn) {
    TabState tab = ReloadingTab(60);
    // One tick brings the countdown to 59, so the checks below can tell a countdown left alone
    // from one reset to 60.
    AutoReloadTick(tab);
    tab.url = "http://a.example/other";
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Stopped);
    EXPECT_FALSE(tab.autoReload);
    EXPECT_EQ(tab.reloadCountdown, 59) << "the countdown is left as it was";
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Stopped);
    EXPECT_EQ(tab.reloadCountdown, 59);

    // Restarting takes the new page.
    StartAutoReload(tab);
    EXPECT_EQ(tab.reloadUrl, "http://a.example/other");
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Counting);
}

TEST(TabRules, StoppedAutoReloadDoesNotCount) {
    TabState tab = ReloadingTab(60);
    StopAutoReload(tab);
    EXPECT_FALSE(tab.autoReload);
    EXPECT_EQ(AutoReloadTick(tab), ReloadTick::Stopped);
    EXPECT_EQ(tab.reloadCountdown, 60);
}

TEST(TabRules, ReloadMenuIntervals) {
    const struct {
        int command;
        std::optional<int> seconds;
    } cases[] = {
        {36264, std::nullopt}, {36265, 15},          {36266, 30},  {36267, 60},
        {36268, 120},          {36269, 180},         {36270, 300}, {36271, 7 * 60},
        {36272, std::nullopt}, {1036, std::nullopt},
    };
    // The second argument is in minutes and counts only for 36271, where 7 gives 420 seconds. The
    // commands on either side of 36265 to 36271 give no interval.
    for (const auto& c : cases)
        EXPECT_EQ(ReloadIntervalFor(c.command, 7), c.seconds) << c.command;
    EXPECT_EQ(ReloadIntervalFor(36271, 255), 255 * 60);
}

TEST(TabRules, TextSizeStepsDownAndWraps) {
    const int steps[][2] = {
        {32774, 32775}, {32775, 32776}, {32776, 32777}, {32777, 32778}, {32778, 32774},
    };
    for (const auto& step : steps)
        EXPECT_EQ(NextTextSizeCommand(step[0]), step[1]) << step[0];
    // A command outside the ring of five starts at its first entry.
    EXPECT_EQ(NextTextSizeCommand(0), 32774);
}

// Commands and zoom run in opposite directions, command = 32778 - zoom. A zoom out of range is
// clamped to the nearest end, while an unknown command gives the middle zoom, 2.
TEST(TabRules, TextSizeAndZoomRoundTrip) {
    EXPECT_EQ(TextSizeCommandForZoom(4), 32774) << "largest";
    EXPECT_EQ(TextSizeCommandForZoom(0), 32778) << "smallest";
    for (int zoom = 0; zoom <= 4; ++zoom)
        EXPECT_EQ(ZoomForTextSizeCommand(TextSizeCommandForZoom(zoom)), zoom);
    for (int command = 32774; command <= 32778; ++command)
        EXPECT_EQ(TextSizeCommandForZoom(ZoomForTextSizeCommand(command)), command);
    EXPECT_EQ(TextSizeCommandForZoom(9), 32774);
    EXPECT_EQ(TextSizeCommandForZoom(-1), 32778);
    EXPECT_EQ(ZoomForTextSizeCommand(1042), 2);
}

TEST(TabRules, InitialSettingsTakeOverFromTheOpener) {
    // Both 1 and 112 in takeFlags bring over the opener's 0x90 unchanged, whereas takeDomainLock
    // works at 2 and not at 0x01.
    struct Case {
        const char* what;
        uint8_t linkActivate;
        uint16_t takeFlags;
        uint16_t takeDomainLock;
        bool hasOpener;
        int flags;
        bool domainLock;
    };
    // Settings: dwDLControlFlags 0x70, bDiffDomainNewWnd 0; the opener has 0x90 and its lock on.
    const Case cases[] = {
        {"take-over off", 0, 1, 2, true, 0x70, false},
        {"no opener", 1, 1, 2, false, 0x70, false},
        {"flags and lock", 1, 1, 2, true, 0x90, true},
        {"flags only", 1, 112, 0, true, 0x90, false},
        {"lock only", 1, 0, 2, true, 0x70, true},
        {"other tool bits leave the lock", 1, 0, 0x01, true, 0x70, false},
    };
    TabState opener;
    opener.dlControlFlags = 0x90;
    opener.domainLock = true;
    for (const Case& c : cases) {
        AppSettings s;
        s.dwDLControlFlags = 0x70;
        s.bDiffDomainNewWnd = 0;
        s.bLinkActivateSetting = c.linkActivate;
        s.dwDLControlFlags_LinkActivate = c.takeFlags;
        s.dwTool_LinkActivate = c.takeDomainLock;
        const auto initial = InitialSettings(s, c.hasOpener ? &opener : nullptr);
        EXPECT_EQ(initial.dlControlFlags, c.flags) << c.what;
        EXPECT_EQ(initial.domainLock, c.domainLock) << c.what;
    }
}

TEST(TabRules, DomainLockDefaultWhenNotTakenOver) {
    // bLinkActivateSetting is left at its default here, and the last expectation relies on that
    // default allowing the take-over.
    AppSettings s;
    s.bDiffDomainNewWnd = 1;
    s.dwTool_LinkActivate = 0;
    TabState opener;  // lock off
    EXPECT_TRUE(InitialSettings(s, &opener).domainLock);
    EXPECT_TRUE(InitialSettings(s, nullptr).domainLock);
    s.dwTool_LinkActivate = 2;
    EXPECT_FALSE(InitialSettings(s, &opener).domainLock);
}

TEST(TabRules, CtrlNChoosesTheNewPageCommand) {
    // Values outside 0 to 3 fall back to 1066, the command for 0.
    const int cases[][2] = {{0, 1066}, {1, 1067}, {2, 1065}, {3, 1064}, {4, 1066}, {-1, 1066}};
    for (const auto& c : cases)
        EXPECT_EQ(NewPageCommandForCtrlN(c[0]), c[1]) << c[0];
}
