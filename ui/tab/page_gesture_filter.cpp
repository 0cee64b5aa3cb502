#include "ui/tab/page_gesture_filter.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QWidget>

#include "core/app/app_settings.h"

namespace ferulo::ui {

namespace {
std::optional<tab::MouseEventKind> KindOf(const QMouseEvent& event) {
    using Kind = tab::MouseEventKind;
    switch (event.type()) {
        case QEvent::MouseMove:
            return Kind::Move;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event.button() == Qt::RightButton)
                return Kind::RightDown;  // a quick second right click starts a gesture too
            if (event.button() == Qt::LeftButton)
                return event.type() == QEvent::MouseButtonDblClick ? Kind::LeftDoubleClick
                                                                   : Kind::LeftDown;
            return std::nullopt;
        case QEvent::MouseButtonRelease:
            if (event.button() == Qt::RightButton)
                return Kind::RightUp;
            if (event.button() == Qt::LeftButton)
                return Kind::LeftUp;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}
}  // namespace

PageGestureFilter::PageGestureFilter(QWidget* engineView, const app::AppSettings& settings)
    : QObject(engineView), engineView_(engineView), settings_(settings) {
    engineView_->installEventFilter(this);
    for (QWidget* child : engineView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

bool PageGestureFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == engineView_) {
        // Every widget the engine puts in the view is watched from its birth: the engine makes
        // a new one for some navigations, before it is known as the view's focus proxy.
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
        return false;
    }
    if (replaying_ || !watched->isWidgetType())
        return false;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            render_ = static_cast<QWidget*>(watched);  // the page's widget that has the pointer
            return handleMouse(static_cast<QMouseEvent*>(event));
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == render_)
                feedCaptureLost();
            return false;
        default:
            return false;
    }
}

bool PageGestureFilter::handleMouse(QMouseEvent* event) {
    std::optional<tab::MouseEventKind> kind = KindOf(*event);
    if (!kind)
        return false;
    // The right button's release went elsewhere: the gesture has lost the pointer.
    if (*kind == tab::MouseEventKind::Move && recognizer_.tracking() &&
        !(event->buttons() & Qt::RightButton)) {
        feedCaptureLost();
        return true;
    }
    if (*kind == tab::MouseEventKind::RightDown && !recognizer_.tracking())
        pressModifiers_ = event->modifiers();
    recognizer_.setSettings(tab::GestureSettingsFrom(settings_));
    const QPointF global = event->globalPosition();
    const tab::MouseInput input{*kind,
                                (event->buttons() & Qt::LeftButton) != 0,
                                (event->buttons() & Qt::RightButton) != 0,
                                global.x(),
                                global.y(),
                                static_cast<int64_t>(event->timestamp())};
    lastTimestamp_ = event->timestamp();
    const tab::GestureOutput output = recognizer_.feed(input);
    handleOutput(output, event->modifiers());
    return output.disposition == tab::Disposition::Swallow;
}

void PageGestureFilter::feedCaptureLost() {
    if (!recognizer_.tracking())
        return;
    tab::MouseInput input{tab::MouseEventKind::CaptureLost};
    input.timeMs = QDateTime::currentMSecsSinceEpoch();
    handleOutput(recognizer_.feed(input), pressModifiers_);
}

void PageGestureFilter::handleOutput(const tab::GestureOutput& output,
                                     Qt::KeyboardModifiers modifiers) {
    if (output.statusText)
        emit statusTextChanged(QString::fromStdString(*output.statusText));
    // The engine opens its menu on the press: a press passed on alone after a drawn gesture
    // would show the menu the gesture is meant to suppress, so only the plain click goes on.
    if (output.heldPress == tab::HeldPress::ReplayedAsClick)
        replayClick(output.replayX, output.replayY);
    if (output.action)
        emit actionRequested(*output.action, modifiers);
}

void PageGestureFilter::replayClick(double globalX, double globalY) {
    if (!render_)
        return;
    const QPointF global(globalX, globalY);
    const QPointF local = render_->mapFromGlobal(global);
    QPointer<QWidget> target = render_;
    replaying_ = true;
    // The click happens now, not at the start of the input clock: the engine orders input by time.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
                      pressModifiers_);
    press.setTimestamp(lastTimestamp_);
    QCoreApplication::sendEvent(target, &press);
    if (target) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton,
                            Qt::NoButton, pressModifiers_);
        release.setTimestamp(lastTimestamp_);
        QCoreApplication::sendEvent(target, &release);
    }
    replaying_ = false;
}

}  // namespace ferulo::ui
