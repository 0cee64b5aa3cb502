// The one bounded nested wait of the program, for the few places that must answer at once while
// the engine answers later. Never call it from inside an engine callback.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace ferulo::ui {

// How many of these waits run now, one inside another.
inline int& NestedWaitDepth() {
    static int depth = 0;
    return depth;
}

// True when `signal` arrived before the timeout.
template <typename Sender, typename Signal>
bool WaitForSignal(Sender* sender, Signal signal, int timeoutMs) {
    struct Depth {
        Depth() { ++NestedWaitDepth(); }
        ~Depth() { --NestedWaitDepth(); }
    } depth;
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
