#include "core/tab/tab_lifecycle.h"

#include <filesystem>
#include <fstream>

#include "core/app/app_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace ferulo::tab {
namespace {

TabActivity Unseen(int64_t seconds) {
    TabActivity tab;
    tab.unseenSeconds = seconds;
    return tab;
}

TEST(TabLifecycle, AnUnseenTabMovesDownWithTime) {
    const LifecycleSettings settings;  // freeze after 5 minutes, discard after 30
    struct Case {
        int64_t unseen;
        Lifecycle wanted;
        std::optional<int64_t> next;
    };
    const Case cases[] = {
        {0, Lifecycle::Active, 300},
        {299, Lifecycle::Active, 1},
        {300, Lifecycle::Frozen, 1500},
        {1799, Lifecycle::Frozen, 1},
        {1800, Lifecycle::Discarded, std::nullopt},
        {100000, Lifecycle::Discarded, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unseen));
        EXPECT_EQ(WantedLifecycle(Unseen(c.unseen), settings), c.wanted);
        EXPECT_EQ(SecondsUntilNextStep(Unseen(c.unseen), settings), c.next);
    }
}

TEST(TabLifecycle, WhatMustKeepRunningIsNeverFrozen) {
    const LifecycleSettings settings;
    bool TabActivity::*reasons[] = {&TabActivity::shown,       &TabActivity::playsSound,
                                    &TabActivity::editingForm, &TabActivity::lockedByUser,
                                    &TabActivity::autoReload,  &TabActivity::loading};
    for (bool TabActivity::*reason : reasons) {
        TabActivity tab = Unseen(100000);
        tab.*reason = true;
        EXPECT_EQ(WantedLifecycle(tab, settings), Lifecycle::Active);
        EXPECT_EQ(SecondsUntilNextStep(tab, settings), std::nullopt);
    }
}

TEST(TabLifecycle, EachStepCanBeTurnedOff) {
    LifecycleSettings settings;
    settings.discard = false;
    EXPECT_EQ(WantedLifecycle(Unseen(100000), settings), Lifecycle::Frozen);
    EXPECT_EQ(SecondsUntilNextStep(Unseen(400), settings), std::nullopt);

    settings = {};
    settings.freeze = false;
    EXPECT_EQ(WantedLifecycle(Unseen(600), settings), Lifecycle::Active);
    EXPECT_EQ(SecondsUntilNextStep(Unseen(600), settings), 1200);
    EXPECT_EQ(WantedLifecycle(Unseen(1800), settings), Lifecycle::Discarded);

    settings.discard = false;
    EXPECT_EQ(WantedLifecycle(Unseen(100000), settings), Lifecycle::Active);
    EXPECT_EQ(SecondsUntilNextStep(Unseen(0), settings), std::nullopt);
}

TEST(TabLifecycle, ADiscardDelayShorterThanTheFreezeDelaySkipsFreezing) {
    LifecycleSettings settings;
    settings.freezeAfterSeconds = 600;
    settings.discardAfterSeconds = 120;
    EXPECT_EQ(WantedLifecycle(Unseen(130), settings), Lifecycle::Discarded);
    EXPECT_EQ(SecondsUntilNextStep(Unseen(60), settings), 60);
}

TEST(TabLifecycle, SettingsComeFromTheTabLifeSection) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "ferulo-tab-life-settings";
    std::filesystem::create_directories(dir);
    const std::string ini = (dir / "Ferulo.ini").string();

    app::AppSettings defaults;
    ASSERT_FALSE(app::LoadSettings(defaults, (dir / "missing.ini").string()));
    const LifecycleSettings fromDefaults = LifecycleSettingsOf(defaults);
    EXPECT_TRUE(fromDefaults.freeze);
    EXPECT_EQ(fromDefaults.freezeAfterSeconds, 300);
    EXPECT_TRUE(fromDefaults.discard);
    EXPECT_EQ(fromDefaults.discardAfterSeconds, 1800);

    std::ofstream(ini) << "[TabLife]\r\nbFreezeTabs=0\r\niFreezeTabsSeconds=-5\r\n"
                          "bDiscardTabs=1\r\niDiscardTabsSeconds=90000\r\n";
    app::AppSettings read;
    ASSERT_TRUE(app::LoadSettings(read, ini));
    const LifecycleSettings fromFile = LifecycleSettingsOf(read);
    EXPECT_FALSE(fromFile.freeze);
    EXPECT_EQ(fromFile.freezeAfterSeconds, 0);  // a negative delay is none
    EXPECT_TRUE(fromFile.discard);
    EXPECT_EQ(fromFile.discardAfterSeconds, 90000);  // a whole day fits
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ferulo::tab
