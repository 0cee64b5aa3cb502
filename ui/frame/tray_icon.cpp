#include "ui/frame/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <utility>

#include "core/app/app_settings.h"
#include "core/app/window_layout.h"
#include "core/frame/menu_data.h"
#include "ui/app/application_icon.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/menu_look.h"

namespace ferulo::ui {

namespace {
// While the window is hidden: how often to look whether the tray is still there.
constexpr int kTrayCheckMs = 1000;
}  // namespace

TrayIcon::TrayIcon(const FeatureContext& context) : QObject(&context.window), context_(context) {
    // Without a tray the window behaves as without the setting: no icon, no hiding.
    if (!context.settings.bTaskTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    QIcon picture = ApplicationIcon();
    if (picture.isNull())  // an icon nobody can see would leave the window out of reach
        picture = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    icon_ = new QSystemTrayIcon(picture, this);
    icon_->setToolTip(context.window.windowTitle());  // the program's title, before any tab
    // A tray that is started again gets the icon again by itself.
    icon_->show();
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::iconActivated);
    trayCheck_ = new QTimer(this);
    trayCheck_->setInterval(kTrayCheckMs);
    connect(trayCheck_, &QTimer::timeout, this, &TrayIcon::checkTrayStillThere);
    context.window.installEventFilter(this);
    // In the tray it is stored as it will come back, also for the next start.
    connect(&context.window, &CMainFrame::layoutSaving, this, [this](app::WindowLayout& layout) {
        if (inTray_)
            layout.winPos.showCmd = restoreMaximized_ ? 3 : 1;
    });
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &context_.window)
        return false;
    CMainFrame& window = context_.window;
    switch (event->type()) {
        case QEvent::Close:
            // Only the window manager's close (close box, its key) hides; the exit command and
            // the exit signals close the window themselves and go through.
            if (event->spontaneous() && canHide()) {
                event->ignore();
                hideIntoTray(true);
                return true;
            }
            break;
        case QEvent::WindowStateChange: {
            // While the window is withdrawn the window manager's late reports say nothing.
            if (!window.isVisible())
                break;
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (!window.isMinimized()) {
                maximizedBeforeMinimize_ = window.isMaximized();
            } else if (!(change->oldState() & Qt::WindowMinimized)) {
                maximizedBeforeMinimize_ = (change->oldState() & Qt::WindowMaximized) != 0;
                // Not from inside the state change itself.
                QTimer::singleShot(0, this, [this] {
                    if (context_.window.isMinimized() && context_.window.isVisible() && canHide())
                        hideIntoTray(false);
                });
            }
            break;
        }
        case QEvent::Show: {
            // However the window comes back (the icon, a second start), its popups come along.
            // Qt also reports a window leaving the minimised state as shown, hidden or not.
            if (event->spontaneous() || !window.isVisible())
                break;
            const QList<QPointer<QWidget>> popups = std::exchange(hiddenPopups_, {});
            for (QWidget* popup : popups) {
                if (popup)
                    popup->show();
            }
            inTray_ = false;
            trayCheck_->stop();
            break;
        }
        default:
            break;
    }
    return false;
}

bool TrayIcon::canHide() const {
    return icon_ && !context_.window.isClosing() && QSystemTrayIcon::isSystemTrayAvailable();
}

QList<QWidget*> TrayIcon::shownPopups() const {
    // The window's own tool windows are its Favorite popups; the panes, docked or floating,
    // belong to the window's layout and stay as they are.
    QList<QWidget*> popups;
    for (QWidget* child : context_.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->windowType() == Qt::Tool && child->isVisible() &&
            !qobject_cast<QDockWidget*>(child))
            popups.append(child);
    }
    return popups;
}

void TrayIcon::hideIntoTray(bool closePopups) {
    CMainFrame& window = context_.window;
    for (QWidget* popup : shownPopups()) {
        if (closePopups) {
            popup->close();  // a popup keeps its size and page when it closes
        } else {
            popup->hide();
            hiddenPopups_.append(popup);
        }
    }
    restoreMaximized_ = window.isMinimized() ? maximizedBeforeMinimize_ : window.isMaximized();
    // Withdrawn while minimised, the window would come back minimised: it leaves that state on
    // its way out.
    if (window.isMinimized())
        window.setWindowState(restoreMaximized_ ? Qt::WindowMaximized : Qt::WindowNoState);
    window.hide();
    inTray_ = true;
    trayCheck_->start();
}

void TrayIcon::bringBack() {
    CMainFrame& window = context_.window;
    // Maximised when it was, else normal; a window that is shown stays as it is.
    bool maximized = window.isMaximized();
    if (inTray_)
        maximized = restoreMaximized_;
    else if (window.isMinimized())
        maximized = maximizedBeforeMinimize_;
    window.setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    window.show();
    window.raise();
    window.activateWindow();
}

void TrayIcon::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (context_.window.isClosing())
        return;
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        bringBack();
    } else if (reason == QSystemTrayIcon::Context) {
        const QPoint at = QCursor::pos();
        bringBack();
        showFileMenu(at);
    }
}

void TrayIcon::showFileMenu(const QPoint& globalPos) {
    // The first menu of the menu bar without tabs, "ファイル(&F)".
    QMenu* bar = context_.commands.buildMenu(frame::kNoTabMenu, &context_.window);
    if (!bar)
        return;
    QMenu* file = nullptr;
    for (QAction* item : bar->actions()) {
        if ((file = item->menu()))
            break;
    }
    if (!file) {
        delete bar;
        return;
    }
    ApplyMenuLook(file, context_.settings.MENU_STYLE, kContextMenuTitleBand);
    connect(file, &QMenu::aboutToHide, bar, &QObject::deleteLater);
    file->popup(globalPos);
}

void TrayIcon::checkTrayStillThere() {
    // The tray went while the window was in it: nothing would bring the window back.
    if (!context_.window.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable())
        bringBack();
}

}  // namespace ferulo::ui
