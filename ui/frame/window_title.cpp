/*
 * Each activeTabUpdated signal builds the caption anew: an active tab titled "News" gives "News -
 * Ferulo", and with no active tab the program's name stands alone.
 */
#include "ui/frame/window_title.h"

#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

WindowTitle::WindowTitle(const FeatureContext& context) : QObject(&context.window) {
    CMainFrame* window = &context.window;
    TabHost* tabs = &context.tabs;
    connect(tabs, &TabHost::activeTabUpdated, this, [window, tabs] {
        CChildFrame* active = tabs->activeTab();
        window->setWindowTitle(active ? active->windowTitle() + QStringLiteral(" - Ferulo")
                                      : QStringLiteral("Ferulo"));
    });
}

}  // namespace ferulo::ui
