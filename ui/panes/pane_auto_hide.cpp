/*
 * Keeps a docked pane out of the way behind a thin strip in the same dock area, driven by mouse
 * moves that an application-wide event filter sees. A move outside the pane or on the strip starts
 * one of two single-shot timers, and the timer's handler tests the conditions again before it
 * hides or shows. Whether the pane is behind its strip is read from the strip's own hidden flag,
 * so pane and strip have to change together. The size noted on hiding is put back on showing.
 */
#include "ui/panes/pane_auto_hide.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/panes/auto_hide.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/picture_strip.h"
#include "ui/panes/pane_gripper.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
panes::DockSide SideOf(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::TopDockWidgetArea:
            return panes::DockSide::Top;
        case Qt::RightDockWidgetArea:
            return panes::DockSide::Right;
        case Qt::BottomDockWidgetArea:
            return panes::DockSide::Bottom;
        default:
            return panes::DockSide::Left;
    }
}

// Right and bottom are one past the last pixel: a rectangle at 10 with width 200 ends at 210,
// where QRect::right() would give 209.
panes::Rect RectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool ButtonsUp() {
    return QGuiApplication::mouseButtons() == Qt::NoButton;
}
}  // namespace

// Belongs to the pane and is deleted with it. The settings are references, so what they refer to
// has to outlive this object.
PaneAutoHide::PaneAutoHide(const FeatureContext& context, QDockWidget* pane, PaneGripper* gripper,
                           const AutoHideCommands& commands, AutoHideSettings settings,
                           std::function<void()> focusPane)
    : QObject(pane),
      context_(context),
      gripper_(gripper),
      pane_(pane),
      strip_(new QDockWidget(&context.window)),
      settings_(settings),
      focusPane_(std::move(focusPane)),
      hideTimer_(new QTimer(this)),
      showTimer_(new QTimer(this)) {
    QAction* stripCommand =
        context.commands.add(commands.stripButton, pane->windowTitle(), [this] { showPane(); });
    toggleAction_ =
        context.commands.add(commands.toggle, commands.toggleText, [this] { toggle(); });
    toggleAction_->setCheckable(true);
    // The grip goes through the command, so button and command share one path into toggle().
    connect(gripper, &PaneGripper::autoHideClicked, toggleAction_, &QAction::trigger);

    // QMainWindow saves and restores docks by object name, so the pane needs its name before this
    // runs.
    strip_->setObjectName(pane->objectName() + QStringLiteral("Strip"));
    strip_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    strip_->setTitleBarWidget(new QWidget(strip_));
    auto* button = new QToolButton(strip_);
    button->setAutoRaise(true);
    button->setDefaultAction(stripCommand);
    const QList<QIcon> picture = LoadPictureStrip(commands.stripPicture, 16);
    if (!picture.isEmpty())
        stripCommand->setIcon(picture.first());
    button->setIconSize(QSize(16, 64));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    strip_->setWidget(button);
    // An explicit hide keeps the strip from appearing together with the window, and isHidden()
    // reads this flag.
    strip_->hide();

    hideTimer_->setSingleShot(true);
    showTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, &PaneAutoHide::hideIfStillOutside);
    connect(showTimer_, &QTimer::timeout, this, &PaneAutoHide::showIfStillOnStrip);
    // Applies the stored setting to the filter, the command and the grip. With it on, hideNow()
    // then needs the pane's dock area, so the pane has to be docked already.
    setOn(isOn());
    if (isOn())
        hideNow();
}

void PaneAutoHide::toggle() {
    setOn(!isOn());
}

void PaneAutoHide::setOn(bool on) {
    settings_.enabled = on ? 1 : 0;
    // The filter sits on the application because moves go to whatever widget is under the pointer.
    // `watching_` keeps repeated calls from installing it again.
    if (on && !watching_)
        qApp->installEventFilter(this);
    else if (!on && watching_)
        qApp->removeEventFilter(this);
    watching_ = on;
    toggleAction_->setChecked(on);
    gripper_->setAutoHideOn(on);
    if (!on) {
        hideTimer_->stop();
        showTimer_->stop();
        if (isHidden())
            showPane();
    }
}

// Unlike showPane(), this leaves the keyboard focus alone.
bool PaneAutoHide::togglePane() {
    // Behind its strip the pane is hidden: it comes back in its own place.
    if (isHidden()) {
        strip_->hide();
        pane_->show();
        restoreShownSize();
    } else {
        pane_->setVisible(pane_->isHidden());
    }
    return !pane_->isHidden();
}

bool PaneAutoHide::isHidden() const {
    // Tests the hidden flag, not visibility, so the answer also holds before the main window is
    // shown.
    return !strip_->isHidden();
}

void PaneAutoHide::hideNow() {
    if (pane_->isFloating())
        return;
    const Qt::DockWidgetArea area = context_.window.dockWidgetArea(pane_);
    // A pane not yet on screen has no useful position, so only its size is taken.
    const QRect paneRect = pane_->isVisible() ? pane_->geometry() : QRect(QPoint(), pane_->size());
    const panes::Size size = panes::StripSize(SideOf(area), RectOf(paneRect), settings_.thickness);
    // Done before hiding, since Qt would otherwise pass the focus of a hidden widget to the next
    // one in its chain.
    if (CFeruloView* view = context_.tabs.activeView())
        view->engine()->widget()->setFocus();
    shownSize_ = paneRect.size();
    pane_->hide();
    // Added anew each time, because the pane may have been moved to another side since.
    context_.window.addDockWidget(area, strip_);
    strip_->setFixedSize(size.width, size.height);
    strip_->show();
}

void PaneAutoHide::showPane() {
    showTimer_->stop();
    strip_->hide();
    pane_->show();
    restoreShownSize();
    if (focusPane_)
        focusPane_();
}

void PaneAutoHide::restoreShownSize() {
    // The dock area still has the strip's thickness, which the pane would otherwise take over.
    if (shownSize_.isEmpty() || pane_->isFloating())
        return;
    const Qt::DockWidgetArea area = context_.window.dockWidgetArea(pane_);
    // Only the thickness is restored: a pane of 240 × 600 at the left gets its width of 240 back,
    // and the layout settles the height.
    const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    context_.window.resizeDocks({pane_}, {across ? shownSize_.width() : shownSize_.height()},
                                across ? Qt::Horizontal : Qt::Vertical);
}

bool PaneAutoHide::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && watched->isWidgetType())
        pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // Returning false lets the event go on to its receiver.
    return false;
}

void PaneAutoHide::pointerMoved(const QPoint& globalPos) {
    pointer_ = globalPos;
    if (!context_.window.isActiveWindow() || !ButtonsUp() || pane_->isFloating())
        return;
    if (pane_->isVisible()) {
        // Each further move outside restarts the countdown. Moving back in does not stop it;
        // hideIfStillOutside() finds the pointer inside and does nothing.
        if (pointerOutsidePane())
            hideTimer_->start(panes::HideDelayMs(settings_.delayMs));
    } else if (isHidden() && pointerOnStrip()) {
        showTimer_->start(settings_.delayMs);
    }
}

bool PaneAutoHide::pointerOutsidePane() const {
    const Qt::DockWidgetArea area = context_.window.dockWidgetArea(pane_);
    // A docked pane's geometry is relative to the main window, so the pointer is mapped there too.
    const panes::Rect sensitive = panes::SensitiveRect(RectOf(pane_->geometry()), SideOf(area),
                                                       RectOf(context_.window.rect()));
    const QPoint pointer = context_.window.mapFromGlobal(pointer_);
    return !sensitive.contains(pointer.x(), pointer.y());
}

bool PaneAutoHide::pointerOnStrip() const {
    return strip_->rect().contains(strip_->mapFromGlobal(pointer_));
}

void PaneAutoHide::hideIfStillOutside() {
    // Buttons, setting and floating state may have changed during the delay. The pointer's place
    // is that of the last move seen, not a fresh reading.
    if (isOn() && pane_->isVisible() && ButtonsUp() && pointerOutsidePane() && !pane_->isFloating())
        hideNow();
}

void PaneAutoHide::showIfStillOnStrip() {
    if (isOn() && isHidden() && ButtonsUp() && pointerOnStrip())
        showPane();
}

}  // namespace ferulo::ui
