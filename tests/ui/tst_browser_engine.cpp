// The engine's operations and events on pages from a loopback server.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/browser_engine_profile.h"

using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::NavigationKind;
using ferulo::ui::NavigationRequest;
using ferulo::ui::NewWindowRequest;

// Adopts the first new window a page asks for into an engine of its own.
struct NewWindowCatcher {
    // The handler takes the window while the signal is being delivered, since the request arrives
    // by reference. Once an engine is adopted, later requests are left alone, so url and
    // userInitiated describe the first one.
    explicit NewWindowCatcher(BrowserEngine* engine) {
        connection = QObject::connect(engine, &BrowserEngine::newWindowRequested,
                                      [this](NewWindowRequest& request) {
                                          if (adopted)
                                              return;
                                          url = request.url();
                                          userInitiated = request.userInitiated();
                                          adopted = std::make_unique<BrowserEngine>();
                                          request.openIn(adopted.get());
                                      });
    }
    // The watched engine outlives the catcher, and the handler holds this. Without the disconnect,
    // a later request would write into a destroyed object.
    ~NewWindowCatcher() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    std::unique_ptr<BrowserEngine> adopted;
    QUrl url;
    bool userInitiated = false;
};

// All tests but the popup one work on the same engine, and Qt Test runs them in declaration order.
// History and zoom therefore carry over, which is why tests load their own start page and compare
// request counts with an earlier value.
class BrowserEngineTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QWidget window_;
    // Lives from initTestCase to cleanupTestCase.
    BrowserEngine* engine_ = nullptr;

    // Loads a path of the test server and waits for it. The spy exists before the navigation
    // starts, so a quick completion cannot be missed. Returns false after 15 seconds without
    // completion, or if the engine still reports being busy.
    bool load(const QString& path) {
        QSignalSpy done(engine_, &BrowserEngine::documentComplete);
        engine_->Navigate2(server_.url(path).toString());
        return done.wait(15000) && !engine_->Busy();
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/a",
                      "<html><head><title>Page A</title></head><body>"
                      "<a id=l href='/b'>to b</a> <p>Hello engine</p></body></html>");
        server_.route("/b", "<html><head><title>Page B</title></head><body>B</body></html>");
        server_.route("/c", "<html><head><title>Page C</title></head><body>C</body></html>");
        // The window closes itself after 50 ms, not at once, which leaves the test time to attach
        // its windowClosing spy after adopting the window.
        server_.route("/closer",
                      "<html><body><script>setTimeout(() => window.close(), 50)"
                      "</script></body></html>");
        // The link is a block of 400 by 300 pixels near the top left corner, so a click at (100,
        // 100) hits it and one at (100, 400) falls below it.
        server_.route("/opener",
                      "<html><body><a id=n href='/b' target=_blank "
                      "style='display:block;width:400px;height:300px'>new</a>"
                      "</body></html>");
        window_.resize(800, 600);
        engine_ = new BrowserEngine(&window_);
        engine_->widget()->resize(800, 600);
        window_.show();
        // The window must really be on screen before tests send mouse input or rely on focus.
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void navigateReportsCompletionTitleAndLocation() {
        QSignalSpy titles(engine_, &BrowserEngine::titleChange);
        QSignalSpy navigated(engine_, &BrowserEngine::navigateComplete);
        QVERIFY(load("/a"));
        QCOMPARE(engine_->LocationURL(), server_.url("/a").toString());
        QCOMPARE(engine_->ReadyState(), BrowserEngine::kReadyStateComplete);
        QCOMPARE(engine_->Title(), QStringLiteral("Page A"));
        // The signal may come after the document completes, and other titles may come before it,
        // so all recorded emissions are searched until the timeout.
        QVERIFY(ferulo::test::WaitUntil(
            [&] {
                for (const auto& args : titles) {
                    if (args.at(0).toString() == QLatin1String("Page A"))
                        return true;
                }
                return false;
            },
            5000));
        QVERIFY(!navigated.isEmpty());
        QCOMPARE(navigated.last().at(0).toString(), server_.url("/a").toString());
    }

    void travelLogAndCommandStates() {
        QVERIFY(load("/a"));
        QVERIFY(load("/b"));
        QSignalSpy states(engine_, &BrowserEngine::commandStateChange);
        QVERIFY(load("/c"));
        const auto back = engine_->BackEntries();
        // Earlier tests may have left entries of their own, so only a lower bound holds. The list
        // starts with the nearest page: /b, then /a.
        QVERIFY(back.size() >= 2);
        QCOMPARE(back.at(0).url, server_.url("/b").toString());
        QCOMPARE(back.at(0).title, QStringLiteral("Page B"));
        QVERIFY(engine_->ForwardEntries().isEmpty());

        QSignalSpy done(engine_, &BrowserEngine::documentComplete);
        // Two steps back from /c pass over /b and land on /a. Both pages then become forward
        // entries, again nearest first, so /b is at index 0.
        engine_->GoToTravelEntry(-2);
        QVERIFY(done.wait(10000));
        QCOMPARE(engine_->LocationURL(), server_.url("/a").toString());
        QCOMPARE(engine_->ForwardEntries().size(), 2);
        QCOMPARE(engine_->ForwardEntries().at(0).url, server_.url("/b").toString());
        // Each emission carries a command and whether it is enabled. Going back must at some point
        // have enabled Forward.
        QVERIFY(ferulo::test::WaitUntil(
            [&] {
                for (const auto& args : states) {
                    if (args.at(0).toInt() == BrowserEngine::kCommandForward && args.at(1).toBool())
                        return true;
                }
                return false;
            },
            5000));

        done.clear();
        engine_->GoForward();
        QVERIFY(done.wait(10000));
        QCOMPARE(engine_->LocationURL(), server_.url("/b").toString());
        done.clear();
        engine_->GoBack();
        QVERIFY(done.wait(10000));
        QCOMPARE(engine_->LocationURL(), server_.url("/a").toString());
    }

    void beforeNavigateCanCancel() {
        QVERIFY(load("/a"));
        QList<NavigationRequest> seen;
        // Returning false cancels the navigation. The hook refers to the local list, so it must
        // not stay installed after this test.
        engine_->beforeNavigate = [&](const NavigationRequest& r) {
            seen.append(r);
            return !r.url.path().endsWith(QLatin1String("/c"));
        };
        const int before = server_.requestCount("/c");
        engine_->Navigate2(server_.url("/c").toString());
        // A cancelled navigation gives no completion to wait for, so the test allows a fixed time
        // in which a wrong request would show up.
        ferulo::test::Pause(500);
        // Removed before the checks: a failing QVERIFY or QCOMPARE returns at once and would leave
        // a hook pointing at dead locals.
        engine_->beforeNavigate = nullptr;
        // An unchanged count shows that the request never reached the server, which the address
        // alone would not prove.
        QCOMPARE(server_.requestCount("/c"), before);
        QCOMPARE(engine_->LocationURL(), server_.url("/a").toString());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().url, server_.url("/c"));
        QVERIFY(seen.last().isMainFrame);
        QCOMPARE(seen.last().kind, NavigationKind::Typed);
    }

    void refreshAsksTheServerAgain() {
        QVERIFY(load("/b"));
        const int before = server_.requestCount("/b");
        QSignalSpy done(engine_, &BrowserEngine::documentComplete);
        engine_->Refresh();
        QVERIFY(done.wait(10000));
        done.clear();
        engine_->Refresh2(BrowserEngine::kRefreshCompletely);
        QVERIFY(done.wait(10000));
        // Each of the two reloads must reach the server exactly once and not be served from a
        // cache.
        QCOMPARE(server_.requestCount("/b"), before + 2);
        const auto& last = server_.requests().last();
        // The last request belongs to the complete refresh, which also tells caches on the way not
        // to answer.
        QCOMPARE(last.headers.value("cache-control"), QByteArray("no-cache"));
    }

    void zoomLevels_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expected");
        QTest::newRow("smallest") << 0 << 0;
        QTest::newRow("medium") << 2 << 2;
        QTest::newRow("largest") << 4 << 4;
        // Depends on the row before it: the shared engine is still at 4, and the ignored 7 must
        // leave it there.
        QTest::newRow("out of range is ignored") << 7 << 4;
    }
    void zoomLevels() {
        QFETCH(int, level);
        QFETCH(int, expected);
        engine_->SetZoomLevel(level);
        QCOMPARE(engine_->ZoomLevel(), expected);
    }

    void homeGoesToTheHomePage() {
        // This setting is not made through engine_ and outlasts the test, so the last line sets a
        // neutral page again.
        ferulo::ui::EngineProfile::SetHomePage(server_.url("/c").toString());
        QSignalSpy done(engine_, &BrowserEngine::documentComplete);
        engine_->GoHome();
        QVERIFY(done.wait(10000));
        QCOMPARE(engine_->LocationURL(), server_.url("/c").toString());
        ferulo::ui::EngineProfile::SetHomePage(QStringLiteral("about:blank"));
    }

    void selectAllAndCopyFillTheClipboard() {
        QVERIFY(load("/a"));
        // Text left from before could otherwise satisfy the check below.
        QApplication::clipboard()->clear();
        engine_->widget()->setFocus();
        engine_->SelectAll();
        // The test has no signal for a finished selection, so it gives the page a moment before
        // copying. The copy itself is polled for the same reason.
        ferulo::test::Pause(200);
        engine_->Copy();
        QVERIFY(ferulo::test::WaitUntil(
            [] {
                return QApplication::clipboard()->text().contains(QLatin1String("Hello engine"));
            },
            5000));
    }

    void clickOnTargetBlankAsksForANewWindow() {
        QVERIFY(load("/opener"));
        NewWindowCatcher catcher(engine_);
        // Mouse input goes to the focus proxy, not to the outer widget, so the test cannot go on
        // without one.
        QWidget* target = engine_->widget()->focusProxy();
        QVERIFY(target);
        // The point lies below the link, so a click there cannot open a window before the catcher
        // is meant to see one.
        QVERIFY(ferulo::test::WaitUntilPageTakesClicks(engine_, QPoint(100, 400)));
        QTest::mouseMove(target, QPoint(100, 100));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(ferulo::test::WaitUntil([&] { return catcher.adopted != nullptr; }, 10000));
        QCOMPARE(catcher.url, server_.url("/b"));
        QVERIFY(catcher.userInitiated);
        // Adoption happens before the page has loaded, so the address of the new engine is polled.
        QVERIFY(ferulo::test::WaitUntil(
            [&] { return catcher.adopted->LocationURL() == server_.url("/b").toString(); }, 10000));
    }

    void scriptClosingItsWindowIsReported() {
        // Pages may close only windows that a script opened, so open the closer from a script.
        QVERIFY(load("/a"));
        NewWindowCatcher catcher(engine_);
        // void() discards the value of window.open; otherwise a javascript: address could replace
        // the page with its result.
        engine_->Navigate2(QStringLiteral("javascript:void(window.open('%1'))")
                               .arg(server_.url("/closer").toString()));
        QVERIFY(ferulo::test::WaitUntil([&] { return catcher.adopted != nullptr; }, 10000));
        // The spy watches the adopted engine, because that is the window that closes, not its
        // opener.
        QSignalSpy closing(catcher.adopted.get(), &BrowserEngine::windowClosing);
        QVERIFY(closing.wait(10000));
    }

    void viewSourceOpensTheSourceInANewWindow() {
        QVERIFY(load("/a"));
        NewWindowCatcher catcher(engine_);
        engine_->ViewSource();
        QVERIFY(ferulo::test::WaitUntil([&] { return catcher.adopted != nullptr; }, 10000));
        QCOMPARE(catcher.url.toString(),
                 QStringLiteral("view-source:") + server_.url("/a").toString());
    }

    void aPageOpensTwentyWindowsByItselfAndItsWindowsShareThem() {
        // Every window it gets opens 300 more, as a popup storm does.
        const QByteArray storm =
            "<html><body><script>for (let i = 0; i < 300; i++) window.open('/storm?' + i);"
            "</script></body></html>";
        server_.route("/storm", storm);
        // Holding the engines by pointer keeps their addresses fixed while the vector grows, which
        // the connections and openIn rely on.
        std::vector<std::unique_ptr<BrowserEngine>> opened;
        // A named std::function lets the handler call it again for each new window, so windows
        // opened by opened windows are caught too.
        std::function<void(BrowserEngine*)> adoptAll = [&](BrowserEngine* engine) {
            connect(engine, &BrowserEngine::newWindowRequested, this,
                    [&](NewWindowRequest& request) {
                        opened.push_back(std::make_unique<BrowserEngine>());
                        // Connected before the page is put into the engine, so its first
                        // window.open already finds a handler.
                        adoptAll(opened.back().get());
                        request.openIn(opened.back().get());
                    });
        };
        BrowserEngine opener;
        adoptAll(&opener);
        QSignalSpy refused(&opener, &BrowserEngine::popupsRefused);
        QSignalSpy done(&opener, &BrowserEngine::documentComplete);
        opener.Navigate2(server_.url("/storm").toString());
        QVERIFY(done.wait(15000));
        // The signal carries a running total: of 300 requested windows 20 are granted, so it must
        // reach 280.
        QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty() && refused.last().at(0).toInt() == 280, 15000);
        QTest::qWait(1500);  // the opened windows' own storms
        // Had each opened window an allowance of its own, their storms would have pushed the
        // number past 20 by now.
        QCOMPARE(int(opened.size()), 20);
        // The opened engines go first, while adoptAll and the vector their handlers refer to still
        // exist.
        opened.clear();
    }

    void cleanupTestCase() {
        // Deleted here while window_, which was passed to its constructor, is still alive.
        delete engine_;
        engine_ = nullptr;
    }
};

FERULO_ENGINE_TEST_MAIN(BrowserEngineTest)
#include "tst_browser_engine.moc"
