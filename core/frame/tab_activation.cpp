/*
 * Decides whether a newly opened tab is brought to the front. A window's first tab is shown before
 * the source is considered, even for a refused popup; after that a setting of 1 keeps the tab
 * behind, and unknown sources follow the link setting.
 */
#include "core/frame/tab_activation.h"

namespace ferulo::frame {

bool ShouldActivateNewTab(int openSource, int tabCount, const app::AppSettings& settings) {
    if (tabCount <= 1)
        return true;
    switch (openSource) {
        case kOpenFavorites:
            return settings.bTabActivate_FAV != 1;
        case kOpenAddressBar:
            return settings.bTabActivate_AddBar != 1;
        case kOpenClosedHistory:
            return settings.bTabActivate_DocHistory != 1;
        case kOpenWheelClick:
            return settings.bTabActivate_WC != 1;
        case kOpenPlugin:
            return true;
        case kOpenRefusedPopup:
            return false;
        default:
            return settings.bTabActivate_LINK != 1;
    }
}

}  // namespace ferulo::frame
