// Sees a page's mouse events before the engine does and feeds them to the gesture recogniser:
// what it swallows never reaches the page, a plain right click is replayed so that the page's
// menu still opens. The engine replaces its render widget on some navigations, so the filter
// watches every widget the engine puts in the view.
#pragma once

#include <QObject>
#include <QPointer>

#include "core/tab/mouse_gesture.h"

class QMouseEvent;
class QWidget;

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class PageGestureFilter : public QObject {
    Q_OBJECT
public:
    // `engineView` is the engine's widget; the filter lives as long as it does.
    PageGestureFilter(QWidget* engineView, const app::AppSettings& settings);

signals:
    // An action number of the gesture settings, with the keys held when it was made.
    void actionRequested(int action, Qt::KeyboardModifiers modifiers);
    void statusTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleMouse(QMouseEvent* event);
    void feedCaptureLost();
    void handleOutput(const tab::GestureOutput& output, Qt::KeyboardModifiers modifiers);
    void replayClick(double globalX, double globalY);

    QWidget* engineView_;
    QPointer<QWidget> render_;
    const app::AppSettings& settings_;
    tab::GestureRecognizer recognizer_;
    Qt::KeyboardModifiers pressModifiers_;
    bool replaying_ = false;
    quint64 lastTimestamp_ = 0;  // of the last mouse event, for a replayed click
};

}  // namespace ferulo::ui
