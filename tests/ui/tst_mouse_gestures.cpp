// Mouse gestures over a real page in the main window: mouse events go to the engine's render
// widget as the window system delivers them, and the page, the tabs and the status bar answer.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

namespace {
constexpr int kGesturesOnOff = 36405;

QMenu* OpenMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}
}  // namespace

class MouseGesturesTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;
    ulong clock_ = 1000;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QString urlOf(CChildFrame* tab) const { return tab->view()->engine()->LocationURL(); }

    CChildFrame* openLoaded(const QString& path) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url(path), 0);
        return tab && waitForLoad(tab) ? tab : nullptr;
    }
    bool waitForLoad(CChildFrame* tab) {
        QSignalSpy done(tab->view()->engine(), &BrowserEngine::documentComplete);
        return done.wait(10000);
    }
    QWidget* renderWidget(CChildFrame* tab) const {
        return tab->view()->engine()->widget()->focusProxy();
    }
    // One mouse event at `pos` in the render widget, `gap` ms after the one before.
    void mouse(CChildFrame* tab, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               QPoint pos, int gap = 10) {
        QWidget* target = renderWidget(tab);
        QVERIFY(target);
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
        clock_ += gap;
        event.setTimestamp(clock_);
        QApplication::sendEvent(target, &event);
    }
    // A right-button drag through `points`.
    void rightDrag(CChildFrame* tab, const QList<QPoint>& points) {
        mouse(tab, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, points.first());
        for (const QPoint& p : points.mid(1))
            mouse(tab, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, p);
        mouse(tab, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, points.last());
    }
    // A tab that went from /p to /q, so that it can go back.
    CChildFrame* tabWithHistory() {
        CChildFrame* tab = openLoaded("/p");
        if (!tab)
            return nullptr;
        tab->view()->navigate(url("/q"));
        return waitForLoad(tab) ? tab : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/p",
                      "<html><head><title>P</title></head><body style='height:2000px'>p"
                      "</body></html>");
        server_.route("/q",
                      "<html><head><title>Q</title></head><body style='height:2000px'>q"
                      "</body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
        settings_.bMouseJ = 1;
        // The actions a new profile starts with.
        settings_.mouseL = 0;
        settings_.mouseR = 1;
        settings_.mouseLR = 5;
        settings_.mouseRL = 4;
        settings_.mouseDC = 7;
    }
    void cleanup() {
        if (QMenu* menu = OpenMenu())
            menu->close();
        delete frame_;
        frame_ = nullptr;
    }

    void aLeftStrokeGoesBack() {
        CChildFrame* tab = tabWithHistory();
        QVERIFY(tab);
        rightDrag(tab, {{200, 200}, {170, 202}, {120, 205}});
        QCOMPARE(frame_->statusBar()->currentMessage(), QStringLiteral("マウスジェスチャー : ← "));
        FERULO_TRY_COMPARE(urlOf(tab), url("/p"));
        QVERIFY(!OpenMenu());
    }

    // A page of another site comes in a new render widget; the gestures follow it.
    void gesturesFollowTheEnginesWidget() {
        CChildFrame* tab = openLoaded("/p");
        QVERIFY(tab);
        QWidget* before = renderWidget(tab);
        QUrl otherSite = server_.url("/q");
        otherSite.setHost(QStringLiteral("localhost"));
        tab->view()->navigate(otherSite.toString());
        QVERIFY(waitForLoad(tab));
        QVERIFY(renderWidget(tab) != before);
        rightDrag(tab, {{200, 200}, {170, 202}, {120, 205}});
        FERULO_TRY_COMPARE(urlOf(tab), url("/p"));
    }

    // Down then right runs nothing and shows both arrows; no menu follows the drawn gesture.
    void aTwoArrowGestureRunsNothing() {
        CChildFrame* tab = tabWithHistory();
        QVERIFY(tab);
        rightDrag(tab, {{200, 100}, {200, 160}, {260, 160}});
        QCOMPARE(frame_->statusBar()->currentMessage(), QStringLiteral("マウスジェスチャー : ↓→ "));
        ferulo::test::Pause(300);
        QCOMPARE(urlOf(tab), url("/q"));
        QVERIFY(!OpenMenu());
    }

    // A drag shorter than the threshold is a right click: the page's menu opens.
    void aShortRightDragOpensTheMenu() {
        CChildFrame* tab = openLoaded("/p");
        QVERIFY(tab);
        QVERIFY(ferulo::test::WaitUntilPageTakesClicks(tab->view()->engine()));
        rightDrag(tab, {{200, 200}, {205, 203}, {210, 206}});
        // The menu comes from the engine's renderer, which is slow on a busy machine.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(OpenMenu(), 15000);
        QCOMPARE(urlOf(tab), url("/p"));
    }

    // Gestures off: the drag is still the gesture's, but nothing runs and nothing shows.
    void switchedOffGesturesRunNothing() {
        CChildFrame* tab = tabWithHistory();
        QVERIFY(tab);
        ferulo::test::FindAction(frame_, kGesturesOnOff)->trigger();
        QCOMPARE(settings_.bMouseJ, 0);
        frame_->statusBar()->clearMessage();
        rightDrag(tab, {{200, 200}, {170, 202}, {120, 205}});
        ferulo::test::Pause(300);
        QCOMPARE(urlOf(tab), url("/q"));
        QVERIFY(frame_->statusBar()->currentMessage().isEmpty());
        QVERIFY(!OpenMenu());
    }

    void rockersSwitchTabs_data() {
        QTest::addColumn<bool>("leftFirst");
        QTest::addColumn<int>("expected");  // index of the tab that becomes active
        QTest::newRow("left held, right pressed: next") << true << 2;
        QTest::newRow("right held, left pressed: previous") << false << 0;
    }
    void rockersSwitchTabs() {
        QFETCH(bool, leftFirst);
        QFETCH(int, expected);
        for (int i = 0; i < 3; ++i)
            QVERIFY(openLoaded("/p"));
        const QList<CChildFrame*> tabs = frame_->tabHost()->tabs();
        frame_->tabHost()->activate(tabs[1]);
        QCOMPARE(frame_->tabHost()->activeTab(), tabs[1]);
        const QPoint at(150, 150);
        const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
        const Qt::MouseButton first = leftFirst ? Qt::LeftButton : Qt::RightButton;
        const Qt::MouseButton second = leftFirst ? Qt::RightButton : Qt::LeftButton;
        mouse(tabs[1], QEvent::MouseButtonPress, first, first, at);
        mouse(tabs[1], QEvent::MouseButtonPress, second, both, at);
        mouse(tabs[1], QEvent::MouseButtonRelease, second, first, at);
        mouse(tabs[1], QEvent::MouseButtonRelease, first, Qt::NoButton, at);
        FERULO_TRY_COMPARE(frame_->tabHost()->activeTab(), tabs[expected]);
        ferulo::test::Pause(200);
        QVERIFY(!OpenMenu());
    }

    void aDoubleClickRunsItsAction() {
        settings_.mouseDC = 6;  // close
        CChildFrame* kept = openLoaded("/p");
        CChildFrame* closing = openLoaded("/q");
        QVERIFY(kept && closing);
        const QPoint at(100, 100);
        mouse(closing, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        mouse(closing, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        mouse(closing, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        mouse(closing, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(), QList<CChildFrame*>{kept});
    }
};

FERULO_ENGINE_TEST_MAIN(MouseGesturesTest)
#include "tst_mouse_gestures.moc"
