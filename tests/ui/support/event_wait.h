// Waiting in tests for what the engine does. QTest::qWaitFor sleeps between its looks, and the
// engine, which works through the event loop, then runs many times slower; these waits run a
// real event loop and look again every few milliseconds.
#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;
class QWidget;

namespace ferulo::ui {
class BrowserEngine;
}

namespace ferulo::test {

// True once `done` holds; false when `timeoutMs` passed first.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Lets the event loop run for `ms` milliseconds.
void Pause(int ms);

// Runs `script` in the page's own script world and gives its value ("(no answer)" when none
// came).
QVariant RunInPage(ui::BrowserEngine* engine, const QString& script);

// Runs `script` now and then until it gives `expected`.
bool WaitForPageValue(ui::BrowserEngine* engine, const QString& script, const QVariant& expected,
                      int timeoutMs = 10000);

// Waits until the page has shown a frame: input that comes before is dropped by the engine.
bool WaitForFirstFrame(ui::BrowserEngine* engine);

// Even after its first frame a page may drop clicks until that frame has reached the screen:
// clicks `bareSpot` (where a click does nothing) now and then until the page has seen one.
bool WaitUntilPageTakesClicks(ui::BrowserEngine* engine, QPoint bareSpot = QPoint(600, 300));

// Runs `act` on the next modal window other than the one active now, once it shows, within a
// few seconds, unless `owner` is gone by then. For a dialog that the test opens with exec().
void OnNextModal(QObject* owner, std::function<void(QWidget*)> act);

}  // namespace ferulo::test

// The QTRY_ checks with a wait that lets the engine work at its speed.
#define FERULO_WAIT_VERIFY(expr, timeoutMs) \
    QVERIFY2(ferulo::test::WaitUntil([&] { return bool(expr); }, timeoutMs), #expr)
#define FERULO_WAIT_COMPARE(actual, expected, timeoutMs)                            \
    do {                                                                            \
        ferulo::test::WaitUntil([&] { return (actual) == (expected); }, timeoutMs); \
        QCOMPARE(actual, expected);                                                 \
    } while (false)
#define FERULO_TRY_VERIFY(expr) FERULO_WAIT_VERIFY(expr, 5000)
#define FERULO_TRY_VERIFY_WITH_TIMEOUT(expr, timeoutMs) FERULO_WAIT_VERIFY(expr, timeoutMs)
#define FERULO_TRY_COMPARE(actual, expected) FERULO_WAIT_COMPARE(actual, expected, 5000)
#define FERULO_TRY_COMPARE_WITH_TIMEOUT(actual, expected, timeoutMs) \
    FERULO_WAIT_COMPARE(actual, expected, timeoutMs)
