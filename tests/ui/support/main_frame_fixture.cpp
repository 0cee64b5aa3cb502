/*
 * Opens the main window and its tabs for tests and finds actions by command id. Each opener waits
 * until the result is usable and otherwise returns null, so callers check the pointer first.
 */
#include "support/main_frame_fixture.h"

#include <QAction>
#include <QTest>

#include "core/app/app_settings.h"
#include "support/event_wait.h"
#include "ui/app/main_window_root.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::test {

ui::CMainFrame* OpenTestMainFrame(app::AppSettings& settings, const QString& profileDir,
                                  const app::HistoryStore* history) {
    // Resets the caller's own object, so changes to the settings must come after this call.
    settings = app::AppSettings();
    ui::CMainFrame* frame = ui::MakeMainWindow(settings, profileDir, history);
    frame->resize(1000, 700);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

ui::CChildFrame* OpenTabAt(ui::CMainFrame* frame, const QString& url) {
    ui::CChildFrame* tab = frame->tabHost()->OpenUrlInNewTab(url, 0);
    // The address is compared as text: a page that ends up at another address runs into the
    // timeout.
    if (!tab || !WaitUntil([&] { return tab->view()->state().url == url.toStdString(); }))
        return nullptr;
    return tab;
}

QAction* FindAction(const ui::CMainFrame* frame, int commandId) {
    for (QAction* action : frame->actions()) {
        // An action without data reads as 0, so command id 0 would match the first of those.
        if (action->data().toInt() == commandId)
            return action;
    }
    return nullptr;
}

}  // namespace ferulo::test
