#include <gtest/gtest.h>

#include "core/frame/tab_activation.h"

using ferulo::app::AppSettings;
using ferulo::frame::ShouldActivateNewTab;

namespace {
struct Case {
    int source;
    uint8_t AppSettings::*setting;  // the background switch consulted, or null
};
}  // namespace

TEST(TabActivation, EachSourceConsultsItsOwnSetting) {
    const Case cases[] = {
        {0, &AppSettings::bTabActivate_LINK},   {1, &AppSettings::bTabActivate_FAV},
        {2, &AppSettings::bTabActivate_AddBar}, {3, &AppSettings::bTabActivate_DocHistory},
        {4, &AppSettings::bTabActivate_WC},     {42, &AppSettings::bTabActivate_LINK},
    };
    for (const Case& c : cases) {
        AppSettings s;
        EXPECT_TRUE(ShouldActivateNewTab(c.source, 2, s)) << c.source;
        s.*c.setting = 1;
        EXPECT_FALSE(ShouldActivateNewTab(c.source, 2, s)) << c.source;
        EXPECT_TRUE(ShouldActivateNewTab(c.source, 1, s)) << "first tab is always shown";
    }
}

TEST(TabActivation, PluginAlwaysAndRefusedPopupNever) {
    AppSettings s;
    s.bTabActivate_LINK = 1;
    EXPECT_TRUE(ShouldActivateNewTab(5, 3, s));
    s.bTabActivate_LINK = 0;
    EXPECT_FALSE(ShouldActivateNewTab(6, 3, s));
    EXPECT_TRUE(ShouldActivateNewTab(6, 1, s));
}
