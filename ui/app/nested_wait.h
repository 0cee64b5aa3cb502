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

// Counts one nested wait while it lives.
struct NestedWaitScope {
    NestedWaitScope() { ++NestedWaitDepth(); }
    ~NestedWaitScope() { --NestedWaitDepth(); }
};

// True when `signal` arrived before the timeout.
template <typename Sender, typename Signal>
bool WaitForSignal(Sender* sender, Signal signal, int timeoutMs) {
    NestedWaitScope depth;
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

// True when `done()` holds before the timeout; it is asked again every few milliseconds.
template <typename Condition>
bool WaitUntil(Condition done, int timeoutMs) {
    if (done())
        return true;
    NestedWaitScope depth;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

}  // namespace ferulo::ui
