#include "ui/tab/child_frame.h"

#include <QCloseEvent>

#include "ui/frame/command_ids.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

CChildFrame::CChildFrame(const TabEnvironment& environment, const CFeruloView* opener,
                         QWidget* parent)
    : QMdiSubWindow(parent), view_(new CFeruloView(environment, opener, this)) {
    setWidget(view_);
    setWindowTitle(QStringLiteral("about:blank"));
    connect(view_, &CFeruloView::stateChanged, this, [this](CFeruloView* view) {
        const auto& state = view->state();
        const std::string& text = state.title.empty() ? state.url : state.title;
        setWindowTitle(QString::fromStdString(text));
    });
    // Without a favicon the tab shows what it inherits from the main window: the program's icon.
    connect(view_->engine(), &BrowserEngine::iconChanged, this, [this](const QIcon& icon) {
        setWindowIcon(icon.isNull() && parentWidget() ? parentWidget()->windowIcon() : icon);
    });
    // A page closing itself goes the way of every other close.
    connect(view_, &CFeruloView::closeRequested, this, &QMdiSubWindow::close, Qt::QueuedConnection);
}

void CChildFrame::toggleAutoReload() {
    if (view_->state().autoReload) {
        view_->stopAutoReload();
        reloadMenuChoice = cmd::kReloadNone;
    } else {
        view_->startAutoReload();
        reloadMenuChoice = cmd::kReloadUser;
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        emit closing(this);
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace ferulo::ui
