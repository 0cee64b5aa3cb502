// Tabs behind the front in a real main window: hidden while covered, frozen and then discarded
// when left unseen, never while something in them must keep running, and whole again when shown.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMultiHash>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_settings.h"
#include "core/app/history_store.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/panes/favorite_window.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::tab::Lifecycle;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CChildFrame;
using ferulo::ui::CDlgDocument;
using ferulo::ui::CMainFrame;

// Lets a Lifecycle value be stored in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(Lifecycle)

namespace {
// Given to runDownloadCommand to switch the images of one tab.
constexpr int kImagesCommand = 36279;

// The engine's renderer processes below this test program: those its zygote forked, found
// through the parent ids.
int RendererCount() {
    // One pass over /proc notes each process under its parent; the walk below then starts at this
    // program and follows the children down. Processes that are not below it, such as another
    // test's engine, are not counted.
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Folders that are not processes mostly have no stat file and drop out here. Names such as
        // self read as process 0 under this program's parent, where the walk does not come.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The command name may hold blanks and parentheses; the fields after it do not.
        const QByteArray text = stat.readAll();
        // For "12 (a b) c) S 7 ..." the text after the last parenthesis is "S 7 ...": field 0 is
        // the state and field 1 the parent id, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), entry.toLongLong());
    }
    // A process forked by the zygote keeps its command line, so the mark alone does not tell the
    // two apart. A process that ends meanwhile cannot be read and counts as no zygote.
    const auto isZygote = [](qint64 pid) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return commandLine.open(QIODevice::ReadOnly) &&
               commandLine.readAll().contains("--type=zygote");
    };
    int count = 0;
    QList<qint64> pending = {QCoreApplication::applicationPid()};
    while (!pending.isEmpty()) {
        const qint64 parent = pending.takeFirst();
        const bool forkedByZygote = isZygote(parent);
        for (const qint64 child : children.values(parent)) {
            pending.append(child);
            // Parent and child must both carry the mark. This leaves out a zygote that was started
            // by the program itself, and helpers of other kinds.
            count += forkedByZygote && isZygote(child) ? 1 : 0;
        }
    }
    return count;
}

// A page that asks the server for /tick<name> five times a second while it runs.
QByteArray TickingPage(const QByteArray& name, const QByteArray& body = {}) {
    // The name is both title and tick address: "kept" asks for /tickkept. The tick addresses have
    // no route and get a 404, but the server records them all the same, so their count shows
    // whether the page's scripts run.
    return "<html><head><title>" + name + "</title></head><body>" + body +
           "<script>setInterval(function () { fetch('/tick" + name +
           "'); }, 200);</script></body></html>";
}
}  // namespace

// The server and the profile folder last for the whole run, while init and cleanup give each test
// a new window and fresh settings. The server's record is not cleared between tests, so a count
// that must stand still or grow is compared with one taken earlier in the same test. The tests
// watch a tab from three sides: the engine's lifecycle, the picture in the Document window and the
// requests that reach the server.
class BackgroundTabsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    ferulo::ui::TabHost* tabs() const { return frame_->tabHost(); }
    QMdiArea* area() const { return frame_->findChild<QMdiArea*>(); }
    CDlgDocument* documents() const {
        return frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage();
    }
    // The Document window knows a tab by the address of its view's state, not by its title or URL.
    int pictureOf(CChildFrame* tab) const { return documents()->pictureOf(&tab->view()->state()); }
    static Lifecycle lifecycleOf(CChildFrame* tab) { return tab->view()->engine()->Lifecycle(); }

    // Opens a tab and waits for its page; null on a timeout. Not being busy could also hold before
    // the load has begun, so the address must be there as well.
    CChildFrame* openLoaded(const QString& path) {
        CChildFrame* tab = tabs()->OpenUrlInNewTab(url(path), 0);
        if (tab && !ferulo::test::WaitUntil([tab] {
                return !tab->view()->engine()->Busy() &&
                       !tab->view()->engine()->LocationURL().isEmpty();
            }))
            return nullptr;
        return tab;
    }
    // Both delays are in seconds. The open window works with these same settings, so this may be
    // called after init, which has put them back to their defaults.
    void setDelays(int freezeSeconds, int discardSeconds) {
        settings_.bFreezeTabs = 1;
        settings_.iFreezeTabsSeconds = freezeSeconds;
        settings_.bDiscardTabs = 1;
        settings_.iDiscardTabsSeconds = discardSeconds;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/front", "<html><head><title>front</title></head><body>f</body></html>");
        server_.route("/first", "<html><head><title>first</title></head></html>");
        // The bytes are no real picture; the tests look just at whether it is asked for.
        server_.route("/pic.png",
                      ferulo::test::HttpResponse{200, "image/png", QByteArray(64, 'x'), {}});
        server_.route("/kept", TickingPage("kept", "<img src='/pic.png'>"));
        server_.route("/still", TickingPage("still"));
        // The field covers the top left 300 by 100 pixels: a click at (50, 30) lands in it, while
        // the bare spot at (600, 300) stays outside and does not give it the focus.
        server_.route("/form", TickingPage("form",
                                           "<input id='field' style='position:absolute;"
                                           "left:0;top:0;width:300px;height:100px'>"));
        // The sound starts on a click, since browsers hold back audio until the user has acted.
        // The button is 200 pixels high, so (50, 50) hits it and the bare spot at (600, 300) lies
        // below it.
        server_.route("/sound", TickingPage("sound",
                                            "<button id='play' style='width:100%;"
                                            "height:200px'>play</button>"
                                            "<script>document.getElementById('play')."
                                            "onclick = function () {"
                                            "  var c = new AudioContext();"
                                            "  var o = c.createOscillator();"
                                            "  o.connect(c.destination); o.start();"
                                            "};</script>"));
    }
    void init() {
        // Opening the window also resets settings_, so a test's changes do not reach the next one.
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    void cleanup() {
        delete frame_;
        // A test may delete the window itself and leave null here; deleting null does nothing.
        frame_ = nullptr;
    }

    // Behind a maximised front tab the others hide their pages; side by side all show, and a
    // minimised one counts as covered.
    void onlyTabsBehindTheFrontAreCovered() {
        CChildFrame* first = openLoaded("/first");
        CChildFrame* second = openLoaded("/front");
        QVERIFY(first && second);
        // Covering may follow a little after the switch, so this check waits; the ones after it
        // look at the same settled state and need no wait.
        FERULO_TRY_VERIFY(first->view()->isCovered());
        QVERIFY(!first->view()->engine()->widget()->isVisible());
        QVERIFY(!second->view()->isCovered());
        QVERIFY(second->view()->engine()->widget()->isVisible());

        // Tiling ends the maximised state, so both pages are in sight although one of them alone
        // is active.
        area()->tileSubWindows();
        FERULO_TRY_VERIFY(!first->view()->isCovered());
        QVERIFY(first->view()->engine()->widget()->isVisible());

        first->showMinimized();
        area()->setActiveSubWindow(second);
        FERULO_TRY_VERIFY(first->view()->isCovered());
        QVERIFY(!second->view()->isCovered());

        second->showMaximized();
        // The minimised tab is brought to the front, and now the other one must be covered: the
        // roles of the start are reversed.
        area()->setActiveSubWindow(first);
        FERULO_TRY_VERIFY(second->view()->isCovered());
        QVERIFY(!first->view()->isCovered());
        QVERIFY(first->view()->engine()->widget()->isVisible());
    }

    // Left unseen, a tab stops running, then gives up its page; shown again it is what it was:
    // title, address, history, switches and locks, and it runs again.
    void anUnseenTabFreezesThenIsDiscardedAndComesBackWhole() {
        // The two seconds between the steps leave time to see the frozen state before the page is
        // given up.
        setDelays(1, 3);
        // The tab starts on another page so that it has a history entry to bring back.
        CChildFrame* kept = openLoaded("/first");
        QVERIFY(kept);
        // Images go off before /kept is loaded. That is the one page with the picture, so a
        // request for /pic.png at any later point means that the switch was lost.
        kept->view()->runDownloadCommand(kImagesCommand);  // images off
        kept->view()->toggleDomainLock();
        kept->view()->navigate(url("/kept"));
        FERULO_TRY_COMPARE(QString::fromStdString(kept->view()->state().title),
                           QStringLiteral("kept"));
        FERULO_TRY_VERIFY(server_.requestCount("/tickkept") > 0);
        // The engine and the view's state each hold the switches; both are noted here and compared
        // after the tab has come back.
        const uint32_t flags = kept->view()->engine()->DownloadControl();
        const int keptFlags = kept->view()->state().dlControlFlags;
        QCOMPARE(server_.requestCount("/pic.png"), 0);

        QVERIFY(openLoaded("/front"));
        FERULO_TRY_VERIFY_WITH_TIMEOUT(lifecycleOf(kept) == Lifecycle::Frozen, 4000);
        QCOMPARE(pictureOf(kept), int(CDlgDocument::kPictureFrozen));
        // A running page would tick about five times in the second that follows.
        const int ticks = server_.requestCount("/tickkept");
        ferulo::test::Pause(1000);
        QCOMPARE(server_.requestCount("/tickkept"), ticks);

        FERULO_TRY_VERIFY_WITH_TIMEOUT(lifecycleOf(kept) == Lifecycle::Discarded, 4000);
        QCOMPARE(pictureOf(kept), int(CDlgDocument::kPictureNotLoaded));
        // The page is gone, but title and address must still be in the view's state, from which
        // the rest of the window reads them.
        QCOMPARE(QString::fromStdString(kept->view()->state().title), QStringLiteral("kept"));
        QCOMPARE(QString::fromStdString(kept->view()->state().url), url("/kept"));
        QCOMPARE(kept->windowTitle(), QStringLiteral("kept"));
        // Taken while the page is discarded, so that showing the tab must bring exactly one more
        // request: neither none nor a double load.
        const int loads = server_.requestCount("/kept");

        area()->setActiveSubWindow(kept);
        FERULO_TRY_VERIFY(server_.requestCount("/kept") == loads + 1);
        FERULO_TRY_VERIFY(!kept->view()->engine()->Busy() &&
                          lifecycleOf(kept) == Lifecycle::Active);
        QCOMPARE(kept->view()->engine()->LocationURL(), url("/kept"));
        FERULO_TRY_COMPARE(kept->view()->engine()->Title(), QStringLiteral("kept"));
        // One entry, and the right one: the return must neither lose the history nor add the
        // restored page to it a second time.
        const auto back = kept->view()->engine()->BackEntries();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.front().url, url("/first"));
        QCOMPARE(kept->view()->engine()->DownloadControl(), flags);
        QCOMPARE(kept->view()->state().dlControlFlags, keptFlags);
        QVERIFY(kept->view()->state().domainLock);
        QCOMPARE(server_.requestCount("/pic.png"), 0);
        // The old ticks are still in the record, so a new starting count is needed to show that
        // the scripts run again.
        const int ticksBack = server_.requestCount("/tickkept");
        FERULO_TRY_VERIFY(server_.requestCount("/tickkept") > ticksBack);
        QCOMPARE(pictureOf(kept), int(CDlgDocument::kPictureActive));
    }

    // Each row names a page, what is done to the tab and the state it must end in. The first row
    // is the control: the same page with nothing done to it is discarded, so an Active result in
    // the other rows comes from what they did.
    void whatMustKeepRunningIsNeverFrozen_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("what");
        QTest::addColumn<Lifecycle>("expected");
        QTest::newRow("nothing keeps it") << "/still"
                                          << "" << Lifecycle::Discarded;
        QTest::newRow("navigate lock") << "/still"
                                       << "lock" << Lifecycle::Active;
        QTest::newRow("auto reload") << "/still"
                                     << "reload" << Lifecycle::Active;
        QTest::newRow("typed text in a form") << "/form"
                                              << "type" << Lifecycle::Active;
        // The counterpart to the row above: text that a script put in the field is nothing the
        // user could lose, so it does not hold the tab.
        QTest::newRow("text put there by the page") << "/form"
                                                    << "script" << Lifecycle::Discarded;
        QTest::newRow("sound") << "/sound"
                               << "sound" << Lifecycle::Active;
        QTest::newRow("both steps off") << "/still"
                                        << "off" << Lifecycle::Active;
    }
    void whatMustKeepRunningIsNeverFrozen() {
        QFETCH(QString, path);
        QFETCH(QString, what);
        QFETCH(Lifecycle, expected);
        setDelays(1, 2);
        CChildFrame* tab = openLoaded(path);
        QVERIFY(tab);
        if (what == "lock") {
            tab->view()->setNavigateLock(true);
        } else if (what == "reload") {
            // An hour between reloads: auto reload is on, but no reload comes during the test to
            // blur the result.
            tab->view()->setReloadInterval(3600);
            tab->view()->startAutoReload();
        } else if (what == "type") {
            BrowserEngine* engine = tab->view()->engine();
            QVERIFY(ferulo::test::WaitUntilPageTakesClicks(engine));
            QTest::mouseClick(engine->widget()->focusProxy(), Qt::LeftButton, {}, QPoint(50, 30));
            // Keys go to whatever has the focus in the page, so typing waits until the field has
            // it.
            QVERIFY(ferulo::test::WaitForPageValue(engine, "document.activeElement.id", "field"));
            QTest::keyClicks(engine->widget()->focusProxy(), "typed");
            // The keys reach the page with some delay; covering the tab earlier could leave the
            // field still empty.
            QVERIFY(ferulo::test::WaitForPageValue(engine, "document.getElementById('field').value",
                                                   "typed"));
        } else if (what == "script") {
            tab->view()->engine()->RunPageScript(
                "document.getElementById('field').value = 'from the page'");
        } else if (what == "sound") {
            QVERIFY(ferulo::test::WaitUntilPageTakesClicks(tab->view()->engine()));
            QTest::mouseClick(tab->view()->engine()->widget()->focusProxy(), Qt::LeftButton, {},
                              QPoint(50, 50));
            // The sound must really be playing before the tab is covered, or there would be
            // nothing to keep it running.
            FERULO_TRY_VERIFY(tab->view()->engine()->PlaysSound());
        } else if (what == "off") {
            // The delays stay at 1 and 2 seconds, so the two switches alone must hold the steps
            // back.
            settings_.bFreezeTabs = 0;
            settings_.bDiscardTabs = 0;
        }

        QVERIFY(openLoaded("/front"));
        FERULO_TRY_VERIFY(tab->view()->isCovered());
        if (expected == Lifecycle::Discarded) {
            FERULO_TRY_VERIFY_WITH_TIMEOUT(lifecycleOf(tab) == Lifecycle::Discarded, 5000);
        } else {
            // That nothing happens cannot be waited for, so time has to pass: 3 seconds is more
            // than both delays, and a tab that was not held would be discarded by then.
            ferulo::test::Pause(3000);
            QCOMPARE(lifecycleOf(tab), expected);
        }
    }

    // The tabs of a long list cost no renderer until they are shown: a page once shown would.
    void aListStartsNoRendererForTheTabsBehind() {
        QVERIFY(openLoaded("/first"));
        // The side pane's page loads a little after the first tab's, with a renderer of its own.
        if (auto* pane = frame_->findChild<ferulo::ui::FavoriteWindow*>();
            pane && settings_.bFavView)
            FERULO_TRY_VERIFY_WITH_TIMEOUT(pane->isLoaded(), 10000);
        // Taken once the first pages have settled, since a renderer that started later for one of
        // them would be blamed on the list.
        const int before = RendererCount();
        QVERIFY(before >= 1);
        QStringList list;
        for (int i = 0; i < 20; ++i)
            list.append(url(QStringLiteral("/list%1").arg(i)));
        // The /list addresses have no route; the 404 text is still a page, and a request still
        // shows which tab has loaded.
        tabs()->OpenUrlsInSteps(list, 0);
        FERULO_TRY_VERIFY(tabs()->pendingUrlCount() == 0 && server_.requestCount("/list19") > 0 &&
                          !tabs()->activeView()->engine()->Busy());
        ferulo::test::Pause(1000);  // time for any renderer the list would start
        // The first tab and the 20 of the list.
        QCOMPARE(tabs()->count(), 21);
        // One more renderer is allowed, for the list's last tab, which is in front and has really
        // loaded.
        QVERIFY2(RendererCount() <= before + 1, qPrintable(QString::number(RendererCount())));
        // The list's last tab is in front, filling the area, named in the window's title; the
        // others wait behind it with their pages hidden.
        CChildFrame* front = tabs()->activeTab();
        QCOMPARE(front, tabs()->tabs().last());
        QVERIFY(front->isMaximized());
        QCOMPARE(frame_->windowTitle(), QStringLiteral("Ferulo - [%1]").arg(front->windowTitle()));
        QVERIFY(!front->view()->isCovered());
        // Place 0 is the tab opened first and place 20 the one in front; the 19 between them have
        // not been shown yet, so their loads must still be waiting.
        for (CChildFrame* tab : tabs()->tabs().mid(1, 19)) {
            QVERIFY(!tab->isMaximized());
            QVERIFY(tab->view()->isCovered());
            QVERIFY(tab->view()->loadPutOff());
        }
    }

    // A quick sweep with Ctrl+Shift+Tab over tabs not loaded yet: the tab it stops on loads,
    // and every tab passed over shows its page when it is come back to.
    void aSweepLoadsTheTabItStopsOn_data() {
        // The pace decides how much of a load can begin before the next press moves on, so the
        // same sweep runs at three speeds.
        QTest::addColumn<int>("pauseMs");  // between two presses; 0: all in one turn
        QTest::newRow("all at once") << 0;
        QTest::newRow("key repeat") << 30;
        QTest::newRow("slow") << 150;
    }
    void aSweepLoadsTheTabItStopsOn() {
        QFETCH(int, pauseMs);
        QStringList list;
        // Nine tabs, /sweep0 to /sweep8, in the order of their places; the last one ends up in
        // front and is loaded.
        for (int i = 0; i < 9; ++i)
            list.append(url(QStringLiteral("/sweep%1").arg(i)));
        tabs()->OpenUrlsInSteps(list, 0);
        FERULO_TRY_VERIFY(tabs()->pendingUrlCount() == 0 && tabs()->count() == 9 &&
                          server_.requestCount("/sweep8") > 0 &&
                          !tabs()->activeView()->engine()->Busy());
        // Being in front is not enough: the tab must have finished loading its own address, the
        // one that belongs to its place in the list.
        const auto shows = [this](CChildFrame* tab, int index) {
            return ferulo::test::WaitUntil(
                [&] {
                    return tabs()->activeTab() == tab && !tab->view()->engine()->Busy() &&
                           tab->view()->engine()->LocationURL() ==
                               url(QStringLiteral("/sweep%1").arg(index));
                },
                10000);
        };
        // Qt shortcuts work in the active window, so the keys would be lost without this.
        frame_->activateWindow();
        FERULO_WAIT_VERIFY(frame_->isActiveWindow(), 10000);
        for (int i = 0; i < 4; ++i) {
            // Each switch can move the focus to another tab's widget, so it is looked up anew
            // before each press; without one the window itself takes the key.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : frame_, Qt::Key_Tab,
                            Qt::ControlModifier | Qt::ShiftModifier);
            if (pauseMs)
                QTest::qWait(pauseMs);
        }
        // Four steps back from place 8 pass 7, 6 and 5 and stop on 4.
        QCOMPARE(tabs()->activeTab(), tabs()->tabs().at(4));
        QVERIFY(shows(tabs()->tabs().at(4), 4));
        // The tabs at 5 to 7 were in front for a moment and then left; a load that was begun or
        // skipped there must not leave them empty. Place 8 had loaded before the sweep.
        for (int index = 5; index < 8; ++index) {
            area()->setActiveSubWindow(tabs()->tabs().at(index));
            QVERIFY2(shows(tabs()->tabs().at(index), index), qPrintable(QString::number(index)));
        }
    }

    // A tab whose first load is put off has no page yet: the Document window shows it as not
    // loaded, with the title its address had at the last visit, until it is shown.
    void tabsOfAListShowAsNotLoadedUntilShown() {
        ferulo::app::HistoryStore history;
        QVERIFY(history.Open((profile_.path() + "/History.sqlite").toStdString()));
        // The recorded title differs from the page's own title, "first", so the checks can tell
        // which of the two is shown.
        history.RecordVisit(url("/first").toStdString(), "最初に見たページ", 1000);
        // The window made by init has no history, so it is replaced by one that has.
        delete frame_;
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path(), &history);
        QVERIFY(frame_);

        tabs()->OpenUrlsInSteps({url("/first"), url("/front")}, 0);
        FERULO_TRY_VERIFY(tabs()->pendingUrlCount() == 0 && server_.requestCount("/front") > 0);
        CChildFrame* first = tabs()->tabs().first();
        CChildFrame* front = tabs()->tabs().last();
        // The load has not begun, so the title can come just from the history and the address from
        // the list.
        QCOMPARE(pictureOf(first), int(CDlgDocument::kPictureNotLoaded));
        QCOMPARE(QString::fromStdString(first->view()->state().title),
                 QStringLiteral("最初に見たページ"));
        QCOMPARE(first->windowTitle(), QStringLiteral("最初に見たページ"));
        QCOMPARE(QString::fromStdString(first->view()->state().url), url("/first"));
        FERULO_TRY_VERIFY(first->view()->isCovered());
        FERULO_TRY_COMPARE(pictureOf(front), int(CDlgDocument::kPictureActive));

        area()->setActiveSubWindow(first);
        // Once loaded, the page's own title takes the place of the one from the last visit.
        FERULO_TRY_VERIFY(!first->view()->engine()->Busy() &&
                          first->view()->engine()->Title() == QStringLiteral("first"));
        FERULO_TRY_COMPARE(pictureOf(first), int(CDlgDocument::kPictureActive));
        QCOMPARE(QString::fromStdString(first->view()->state().title), QStringLiteral("first"));
        delete frame_;  // before the history it reads
        // cleanup deletes frame_ as well, so it must not keep the old pointer.
        frame_ = nullptr;
    }
};

// This main prepares the engine before the application exists and keeps its profile open until the
// tests have ended.
FERULO_ENGINE_TEST_MAIN(BackgroundTabsTest)
#include "tst_background_tabs.moc"
