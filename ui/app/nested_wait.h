// The one bounded nested wait of the program, for the few places that must answer at once while
// the engine answers later. Never call it from inside an engine callback.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace ferulo::ui {

// True when `signal` arrived before the timeout.
template <typename Sender, typename Signal>
bool WaitForSignal(Sender* sender, Signal signal, int timeoutMs) {
    QEventLoop loop;
    bool arrived = false;
    QObject::connect(sender, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return arrived;
}

}  // namespace ferulo::ui
