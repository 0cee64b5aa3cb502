// The page's own right-click menu, in Japanese, built from what the engine says lies under the
// pointer.
#pragma once

#include <QPoint>
#include <QUrl>
#include <functional>

class QMenu;
class QWebEngineView;

namespace ferulo::ui {

// A menu for the view's last context-menu request; null when there is nothing to offer. Links
// and pictures to open in a new tab go to `openInNewTab`, so that the program's tab rules apply.
QMenu* MakePageContextMenu(QWebEngineView* view, std::function<void(const QUrl&)> openInNewTab);

}  // namespace ferulo::ui
