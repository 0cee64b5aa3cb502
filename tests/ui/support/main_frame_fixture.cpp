#include "support/main_frame_fixture.h"

#include <QAction>
#include <QTest>

#include "core/app/app_settings.h"
#include "ui/app/main_window_root.h"
#include "ui/frame/main_frame.h"

namespace ferulo::test {

ui::CMainFrame* OpenTestMainFrame(app::AppSettings& settings, const QString& profileDir,
                                  const app::HistoryStore* history) {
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

QAction* FindAction(const ui::CMainFrame* frame, int commandId) {
    for (QAction* action : frame->actions()) {
        if (action->data().toInt() == commandId)
            return action;
    }
    return nullptr;
}

}  // namespace ferulo::test
