// Whether a new tab comes to the front, by the feature that opened it.
#pragma once

#include "core/app/app_settings.h"

namespace ferulo::frame {

enum OpenSource {
    kOpenLink = 0,
    kOpenFavorites = 1,
    kOpenAddressBar = 2,
    kOpenClosedHistory = 3,
    kOpenWheelClick = 4,
    kOpenPlugin = 5,
    kOpenRefusedPopup = 6,
};

// tabCount includes the new tab; the first tab of a window is always shown.
bool ShouldActivateNewTab(int openSource, int tabCount, const app::AppSettings& settings);

}  // namespace ferulo::frame
