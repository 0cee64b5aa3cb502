// The main window as the window tests use it: fresh settings, shown and on screen.
#pragma once

#include <QString>

class QAction;

namespace ferulo::app {
struct AppSettings;
class HistoryStore;
}  // namespace ferulo::app
namespace ferulo::ui {
class CChildFrame;
class CMainFrame;
}  // namespace ferulo::ui

namespace ferulo::test {

// A new main window with all its features over `settings` on the profile folder, shown; null
// when it never appeared.
ui::CMainFrame* OpenTestMainFrame(app::AppSettings& settings, const QString& profileDir,
                                  const app::HistoryStore* history = nullptr);

// A new tab at `url`, once its view has committed that address; null when it never did.
ui::CChildFrame* OpenTabAt(ui::CMainFrame* frame, const QString& url);

// The window's action for a command id, or null.
QAction* FindAction(const ui::CMainFrame* frame, int commandId);

}  // namespace ferulo::test
