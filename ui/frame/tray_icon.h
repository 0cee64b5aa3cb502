// The window's icon in the desktop's tray (bTaskTray, read at start). While a tray is there the
// close box and minimising hide the window and its Favorite popups instead of closing it; a
// click on the icon brings them back, a right click also opens the File menu. The program then
// ends only through the exit command (or an exit signal). Without a tray on the desktop nothing
// of this happens.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include "ui/frame/feature_context.h"

class QTimer;
class QWidget;

namespace ferulo::ui {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const FeatureContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canHide() const;
    void hideIntoTray(bool closePopups);
    void bringBack();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void showFileMenu(const QPoint& globalPos);
    void checkTrayStillThere();
    QList<QWidget*> shownPopups() const;

    const FeatureContext context_;
    QSystemTrayIcon* icon_ = nullptr;
    QTimer* trayCheck_ = nullptr;
    QList<QPointer<QWidget>> hiddenPopups_;
    bool maximizedBeforeMinimize_ = false;
    bool inTray_ = false;            // hidden by the icon's rules, until the window shows again
    bool restoreMaximized_ = false;  // how it comes back from the tray
};

}  // namespace ferulo::ui
