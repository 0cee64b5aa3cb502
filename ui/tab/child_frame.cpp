#include "ui/tab/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/frame/command_ids.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

namespace {
constexpr int kUsableWidth = 400;
constexpr int kUsableHeight = 300;
}  // namespace

CChildFrame::CChildFrame(const TabEnvironment& environment, const CFeruloView* opener,
                         QMdiArea* area)
    : view_(new CFeruloView(environment, opener, this)) {
    setWidget(view_);
    // Into the area while it has no title yet: moving there, a sub-window lays out its title bar
    // many times over, and each time shapes the title's text again.
    area->addSubWindow(this);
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
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                // Tabs pass through the normal state while another one is activated and
                // maximised; only one that stays normal matters.
                if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
                    QTimer::singleShot(0, this, &CChildFrame::giveUsableNormalSize);
            });
}

void CChildFrame::giveUsableNormalSize() {
    // A tab opened maximised has only its title bar as its normal size; restored by the user it
    // takes three quarters of the tab area. Tabs behind the active one keep their small size:
    // sizing them, or any tab before its first show, costs their page a layout.
    const QMdiArea* area = mdiArea();
    if (!area || area->activeSubWindow() != this ||
        windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    if (width() < kUsableWidth || height() < kUsableHeight) {
        const QSize space = area->viewport()->size();
        resize(std::max(space.width() * 3 / 4, kUsableWidth),
               std::max(space.height() * 3 / 4, kUsableHeight));
    }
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

void CChildFrame::showBehind(QWidget* front) {
    showingBehind_ = true;
    stackUnder(front);
    show();
}

bool CChildFrame::eventFilter(QObject* object, QEvent* event) {
    // The sub-window activates itself when its widget shows.
    if (showingBehind_ && object == view_ && event->type() == QEvent::Show)
        return false;
    return QMdiSubWindow::eventFilter(object, event);
}

void CChildFrame::showEvent(QShowEvent* event) {
    if (std::exchange(showingBehind_, false)) {
        QWidget::showEvent(event);  // without the activation that comes with it
        return;
    }
    QMdiSubWindow::showEvent(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        emit closing(this);
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace ferulo::ui
