// The composition root: the main window and, one line each, the features that fill it.
#pragma once

#include <QString>

namespace ferulo::app {
struct AppSettings;
class HistoryStore;
}  // namespace ferulo::app

namespace ferulo::ui {

class CMainFrame;

// A new main window over `settings` on the profile folder, not yet shown. The address field
// offers the recent visits of `history` when one is given.
CMainFrame* MakeMainWindow(app::AppSettings& settings, const QString& profileDir,
                           const app::HistoryStore* history = nullptr);

}  // namespace ferulo::ui
