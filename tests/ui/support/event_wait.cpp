/*
 * Waits for engine and window events while a real event loop runs. WaitUntil is the base: Pause,
 * RunInPage and the page waits all go through it, and the page waits build on RunInPage, which
 * turns the engine's callback into a plain return value. OnNextModal works the other way round: it
 * returns at once and lets a timer act later, from inside the dialog's own loop.
 */
#include "support/event_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "ui/tab/browser_engine.h"

namespace ferulo::test {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    // A pause after each look, however long the look took: the engine's own events come first.
    QTimer look;
    look.setSingleShot(true);
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
        else
            look.start();
    });
    // The loop is the context object, so the deadline timer does nothing once an early success has
    // ended this wait.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    // The loop ends for success and for the deadline alike, so the condition is asked once more to
    // tell them apart.
    return done();
}

void Pause(int ms) {
    WaitUntil([] { return false; }, ms);
}

QVariant RunInPage(ui::BrowserEngine* engine, const QString& script) {
    QVariant result;
    bool answered = false;
    engine->RunPageScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    if (!WaitUntil([&] { return answered; }, 10000))
        return QStringLiteral("(no answer)");
    return result;
}

bool WaitForPageValue(ui::BrowserEngine* engine, const QString& script, const QVariant& expected,
                      int timeoutMs) {
    // Every look runs the script afresh and waits for its answer in a nested loop, so a slow
    // answer can stretch the wait beyond timeoutMs.
    return WaitUntil([&] { return RunInPage(engine, script) == expected; }, timeoutMs);
}

bool WaitForFirstFrame(ui::BrowserEngine* engine) {
    // The inner callback runs one frame after the outer one, so the flag is set when a frame has
    // already gone through.
    RunInPage(engine, QStringLiteral("window.framed = false; requestAnimationFrame(() => "
                                     "requestAnimationFrame(() => window.framed = true))"));
    return WaitForPageValue(engine, QStringLiteral("window.framed"), true);
}

bool WaitUntilPageTakesClicks(ui::BrowserEngine* engine, QPoint bareSpot) {
    if (!WaitForFirstFrame(engine))
        return false;
    RunInPage(engine, QStringLiteral("window.sawClick = false; document.addEventListener("
                                     "'mousedown', function () { window.sawClick = true; });"));
    QElapsedTimer sinceClick;
    return WaitUntil([&] {
        // The timer is invalid until the first click, which therefore goes out at once; later ones
        // are at least 100 ms apart, though the looks come more often.
        if (!sinceClick.isValid() || sinceClick.elapsed() >= 100) {
            QTest::mouseClick(engine->widget()->focusProxy(), Qt::LeftButton, {}, bareSpot);
            sinceClick.start();
        }
        return RunInPage(engine, QStringLiteral("window.sawClick")) == QVariant(true);
    });
}

void OnNextModal(QObject* owner, std::function<void(QWidget*)> act) {
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer(owner);
    // The lambda outlives this call and its copies are const, so the count lives behind a shared
    // pointer. 500 ticks of 10 ms give up after about 5 seconds.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool shown = modal && modal != before && modal->isVisible();
        if (shown || ++*ticks > 500) {
            // Stopped before act runs: act may start an event loop, in which further ticks would
            // call it again.
            timer->stop();
            timer->deleteLater();
            if (shown)
                act(modal);
        }
    });
    timer->start(10);
}

}  // namespace ferulo::test
