// Tabs in a real main window: where they go, which one follows a closed one, their switches.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mdi_tab_strip.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
namespace cmd = ferulo::ui::cmd;

// Qt Test runs the private slots in the order they are declared and calls init() and cleanup()
// around each of them, and around each row of a data-driven one. So a test starts with a newly
// opened main frame, while the server, the profile directory and the settings object are shared by
// the whole run. Expected results are mostly polled with the FERULO_TRY macros, because loading
// and closing go on in the event loop; plain QCOMPARE marks what has to hold at that very moment.
class TabsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    // Handed to the frame in init() and changed by the tests while that frame is open; they expect
    // it to act on the new values at once. It has to outlive the frame, which cleanup() deletes
    // first.
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }
    // Opens blank tabs named by their position in the order they were opened.
    QList<CChildFrame*> openBlank(int count) {
        // The list keeps the order of opening, which matches the strip's order only while new tabs
        // are added at the end. Tests that use its indexes as strip positions depend on that.
        QList<CChildFrame*> list;
        for (int i = 0; i < count; ++i)
            list.append(frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("about:blank"), 0));
        return list;
    }
    // Gives -1 for a frame that is no longer among the tabs. The pointer is only compared, not
    // followed.
    int indexOf(CChildFrame* frame) const { return frame_->tabHost()->tabs().indexOf(frame); }
    // Gives 0 when there are no tabs. The highest number need not belong to the last tab in the
    // strip, so all of them are looked at.
    int maxNumber() const {
        int number = 0;
        for (CChildFrame* tab : frame_->tabHost()->tabs())
            number = std::max(number, tab->view()->state().listNumber);
        return number;
    }
    // Raised once for each data row of the list test, so that every row has page paths of its own
    // and its request counts start from nothing.
    int listRuns_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/p", "<html><head><title>P</title></head><body>p</body></html>");
        server_.route("/q", "<html><head><title>Q</title></head><body>q</body></html>");
        server_.route("/closing", "<html><head><title>C</title></head><body>c</body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    // The frame goes before the settings it was opened with. Deleting a null pointer does nothing,
    // so a frame that did not open needs no check here.
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // A list (a session, many arguments) puts every tab in the strip at once; only the one in
    // front at its end loads, the others when they are first shown.
    void aListLoadsOnlyTheTabInFront() {
        for (const char* name : {"A", "B", "C"}) {
            server_.route(QByteArray("/list") + name,
                          QByteArray("<html><head><title>") + name + "</title></head></html>");
        }
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        tabs->OpenUrlsInSteps({url("/listA"), url("/listB"), url("/listC")}, 0);
        // Two things are awaited: no URL is left in the queue, and the front page has been asked
        // for. Creating the last tab alone would not show that it loads.
        FERULO_TRY_VERIFY(tabs->pendingUrlCount() == 0 && server_.requestCount("/listC") == 1);
        FERULO_TRY_COMPARE(QString::fromStdString(tabs->activeView()->state().title),
                           QStringLiteral("C"));
        // A and B have not been fetched yet, but their tabs must already report their URLs;
        // otherwise a session saved now would lose them.
        QCOMPARE(tabs->tabUrls(), QStringList({url("/listA"), url("/listB"), url("/listC")}));
        QCOMPARE(tabs->sessionUrls(), tabs->tabUrls());
        // Leaves time for an unwanted background load to reach the server. Without the wait, the
        // two zero counts below could pass merely by being read too early.
        ferulo::test::Pause(200);
        QCOMPARE(server_.requestCount("/listA"), 0);
        QCOMPARE(server_.requestCount("/listB"), 0);

        // Showing A is what makes it load. B stays at zero, so bringing one waiting tab forward
        // must not set off the others.
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(tabs->tabs().first());
        FERULO_TRY_COMPARE(QString::fromStdString(tabs->activeView()->state().title),
                           QStringLiteral("A"));
        QCOMPARE(server_.requestCount("/listA"), 1);
        QCOMPARE(server_.requestCount("/listB"), 0);
    }

    // Asked to, the tabs behind load one after another in the background.
    void aListCanLoadInTheBackground() {
        // Turned off before the list is opened, so that the tabs behind load without being shown.
        settings_.bLoadTabsWhenShown = 0;
        for (const char* name : {"D", "E", "F"}) {
            server_.route(QByteArray("/list") + name,
                          QByteArray("<html><head><title>") + name + "</title></head></html>");
        }
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        tabs->OpenUrlsInSteps({url("/listD"), url("/listE"), url("/listF")}, 0);
        FERULO_TRY_VERIFY(server_.requestCount("/listF") == 1);
        // Read as soon as F has been requested: the front tab goes first, and D and E must still
        // be waiting at that point. The order of D and E between themselves is not checked.
        QCOMPARE(server_.requestCount("/listD") + server_.requestCount("/listE"), 0);
        FERULO_TRY_VERIFY(server_.requestCount("/listD") == 1 &&
                          server_.requestCount("/listE") == 1);
        // The background loads must not have moved the front away from F.
        QCOMPARE(tabs->activeTab(), tabs->tabs().last());
    }

    // A list ends as if its tabs had come one after another: the same order and numbers, the
    // same tab in front, maximised and named in the window's title, the others behind it not
    // loaded, and the same order of recently active tabs, which TabClosePos 0 goes back along.
    void aListEndsAsIfItsTabsCameOneByOne_data() {
        QTest::addColumn<bool>("startEmpty");  // else tabs X, Y with X active
        // Where a new tab goes: 0 at the end, 1 at the start, 2 right of the active one, 3 left of
        // it. In the behind rows the active tab stays the same throughout, which is why 2 and 3
        // give other orders there than in the rows where each tab comes to the front.
        QTest::addColumn<int>("appendPos");
        QTest::addColumn<bool>("eachToFront");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("front");
        // The tab that should take over once the front one is closed, that is, the second in the
        // order of recent activity.
        QTest::addColumn<QString>("afterFront");
        QTest::newRow("at the end") << false << 0 << true << "X Y 1 2 3"
                                    << "3"
                                    << "2";
        QTest::newRow("at the start") << false << 1 << true << "3 2 1 X Y"
                                      << "3"
                                      << "2";
        // Each new tab becomes the active one, so the next goes to the right of it: X 1 Y, then X
        // 1 2 Y, then X 1 2 3 Y.
        QTest::newRow("right of the active") << false << 2 << true << "X 1 2 3 Y"
                                             << "3"
                                             << "2";
        // The active tab moves along with the list: 1 X Y, then 2 left of 1, then 3 left of 2,
        // which gives 3 2 1 X Y.
        QTest::newRow("left of the active") << false << 3 << true << "3 2 1 X Y"
                                            << "3"
                                            << "2";
        QTest::newRow("behind, at the end") << false << 0 << false << "X Y 1 2 3"
                                            << "X"
                                            << "3";
        // X stays active, so each tab is put directly to its right and pushes the earlier ones on:
        // X 1 Y, X 2 1 Y, X 3 2 1 Y. Tab 3 was never in front but still comes next after X, as the
        // newest of those opened behind.
        QTest::newRow("behind, right of the active") << false << 2 << false << "X 3 2 1 Y"
                                                     << "X"
                                                     << "3";
        // X stays active and each tab is put directly to its left, so the list keeps its own
        // order: 1 X Y, 1 2 X Y, 1 2 3 X Y.
        QTest::newRow("behind, left of the active") << false << 3 << false << "1 2 3 X Y"
                                                    << "X"
                                                    << "3";
        QTest::newRow("empty window") << true << 0 << true << "1 2 3"
                                      << "3"
                                      << "2";
        // With no tab to stay behind, the first of the list takes the front even though the list
        // is opened behind; 2 and 3 then follow it in the background.
        QTest::newRow("empty window, behind") << true << 0 << false << "1 2 3"
                                              << "1"
                                              << "3";
        QTest::newRow("empty window, behind, at the start") << true << 1 << false << "3 2 1"
                                                            << "1"
                                                            << "3";
    }
    void aListEndsAsIfItsTabsCameOneByOne() {
        QFETCH(bool, startEmpty);
        QFETCH(int, appendPos);
        QFETCH(bool, eachToFront);
        QFETCH(QString, order);
        QFETCH(QString, front);
        QFETCH(QString, afterFront);
        const AppSettings defaults = settings_;
        // Fixed values while X and Y are opened, so that every row starts from the same strip, X
        // Y. The row's own values are set after that. TabClosePos 0 stays for the whole test,
        // since the closing steps at the end follow the order of recent activity.
        settings_.TabAppendPos = 0;
        settings_.bTabActivate_LINK = 0;
        settings_.TabClosePos = 0;
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        QHash<CChildFrame*, QString> names;
        if (!startEmpty) {
            const QList<CChildFrame*> first = openBlank(2);
            names.insert(first[0], "X");
            names.insert(first[1], "Y");
            // Y was opened last, so X has to be activated by hand. This also makes Y the tab
            // active before X.
            frame_->findChild<QMdiArea*>()->setActiveSubWindow(first[0]);
        }
        settings_.TabAppendPos = static_cast<uint8_t>(appendPos);
        // The setting reads the other way round from the column: 0 brings a newly opened tab to
        // the front, 1 leaves it behind.
        settings_.bTabActivate_LINK = eachToFront ? 0 : 1;
        const QString run = QString::number(++listRuns_);
        // The run number keeps rows apart and the part after the dash becomes the tab's name: in
        // run 4 the second page is /run4-2 and its tab is called 2.
        auto path = [run](int k) { return QStringLiteral("/run%1-%2").arg(run).arg(k); };
        QStringList list;
        for (int k = 1; k <= 3; ++k) {
            server_.route(path(k).toUtf8(), QStringLiteral("<html><head><title>%1</title></head>"
                                                           "</html>")
                                                .arg(k)
                                                .toUtf8());
            list.append(url(path(k)));
        }
        // Taken before the list opens. If the highest number is 2 here, the list's tabs must get
        // 3, 4 and 5 in the order of the URLs, wherever they end up in the strip.
        const int lastNumberBefore = tabs->count() == 0 ? 0 : maxNumber();
        tabs->OpenUrlsInSteps(list, 0);
        // At this point names holds X and Y or nothing, so five or three tabs are expected in all.
        FERULO_TRY_VERIFY(tabs->pendingUrlCount() == 0 && tabs->count() == names.size() + 3);
        for (CChildFrame* tab : tabs->tabs()) {
            // Tabs are told apart by URL and not by title, because those behind have not loaded
            // and have no page title yet. The last section of /run4-2 after the dash is 2.
            if (!names.contains(tab))
                names.insert(
                    tab,
                    QUrl(QString::fromStdString(tab->view()->state().url)).path().section('-', -1));
        }
        auto nameOf = [&names](CChildFrame* tab) { return tab ? names.value(tab) : QString(); };
        QStringList shown;
        for (CChildFrame* tab : tabs->tabs())
            shown.append(nameOf(tab));
        QCOMPARE(shown.join(' '), order);
        CChildFrame* active = tabs->activeTab();
        // No row expects an empty front, so a missing active tab fails here, before the lines
        // below use the pointer.
        QCOMPARE(nameOf(active), front);
        QVERIFY(active->isMaximized());
        FERULO_TRY_COMPARE(frame_->windowTitle(),
                           QStringLiteral("Ferulo - [%1]").arg(active->windowTitle()));
        for (CChildFrame* tab : tabs->tabs()) {
            const QString name = nameOf(tab);
            if (name == "X" || name == "Y")
                continue;
            const int k = name.toInt();
            // Numbers follow the order of opening: tab 1 has the lowest of the three even where it
            // stands last, as in 3 2 1.
            QCOMPARE(tab->view()->state().listNumber, lastNumberBefore + k);
            if (tab != active) {
                QVERIFY(!tab->isMaximized());
                QCOMPARE(server_.requestCount(path(k).toUtf8()), 0);
            }
        }
        // X is a blank tab with no page on the server, so there is no request to count for it.
        if (front != "X")
            FERULO_TRY_COMPARE(server_.requestCount(path(front.toInt()).toUtf8()), 1);
        // A tab visited and closed hands back to the front, and the front to the tab before it.
        CChildFrame* detour = nullptr;
        // Picks the first tab that is neither the front nor the one due after it. For X Y 1 2 3
        // with 3 in front and 2 next, that is X. Every row has at least three tabs, so one is
        // found.
        for (CChildFrame* tab : tabs->tabs()) {
            if (!detour && nameOf(tab) != front && nameOf(tab) != afterFront)
                detour = tab;
        }
        // Activating the detour puts it at the head of the recent order, and closing it must
        // uncover the old front again. Closing the front next shows the second entry, so both come
        // from that order and not from where the tabs stand.
        tabs->activate(detour);
        detour->close();
        FERULO_TRY_COMPARE(tabs->activeTab(), active);
        active->close();
        FERULO_TRY_COMPARE(nameOf(tabs->activeTab()), afterFront);
        settings_ = defaults;
    }

    // Handed over while a list opens, URLs follow as a list of their own, whose last tab ends in
    // front; a session written meanwhile has every tab where it will stand.
    void urlsHandedOverDuringAListFollowIt() {
        const AppSettings defaults = settings_;
        settings_.TabAppendPos = 0;
        settings_.bTabActivate_LINK = 0;
        for (const char* name : {"/h1", "/h2", "/h3", "/h4", "/h5"})
            server_.route(name,
                          QByteArray("<html><head><title>") + name + "</title></head></html>");
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        openBlank(1);
        const QStringList first = {url("/h1"), url("/h2"), url("/h3")};
        const QStringList second = {url("/h4"), url("/h5")};
        tabs->OpenUrlsInSteps(first, 0);
        // Called straight after the first list, with no return to the test's event loop in
        // between, so the second list has to be queued behind the first and not mixed into it.
        tabs->OpenUrlsInSteps(second, 0);
        const QStringList expected = QStringList{"about:blank"} + first + second;
        // Checked before any waiting: the session must already name tabs still to be opened. After
        // the wait, the real tabs have to match the same list.
        QCOMPARE(tabs->sessionUrls(), expected);
        // Six is the blank tab, three from the first list and two from the second.
        FERULO_TRY_VERIFY(tabs->pendingUrlCount() == 0 && tabs->count() == 6);
        QCOMPARE(tabs->tabUrls(), expected);
        QCOMPARE(tabs->sessionUrls(), expected);
        QCOMPARE(tabs->activeTab(), tabs->tabs().last());
        FERULO_TRY_COMPARE(server_.requestCount("/h5"), 1);
        QCOMPARE(server_.requestCount("/h4"), 0);
        settings_ = defaults;
    }

    // A tab brought to the front while a list opens stays there: the list's front does not take
    // its place back at the end.
    void aTabBroughtForwardDuringAListStaysInFront() {
        const AppSettings defaults = settings_;
        settings_.TabAppendPos = 0;
        settings_.bTabActivate_LINK = 0;
        for (const char* name : {"/o1", "/o2", "/o3", "/mine"})
            server_.route(name,
                          QByteArray("<html><head><title>") + name + "</title></head></html>");
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        tabs->OpenUrlsInSteps({url("/o1"), url("/o2"), url("/o3")}, 0);
        // Opened while the list is still on its way and brought to the front, so at its end the
        // list has a front tab that is not its own.
        CChildFrame* mine = tabs->OpenUrlInNewTab(url("/mine"), 0);
        QVERIFY(mine);
        FERULO_TRY_VERIFY(tabs->pendingUrlCount() == 0 && tabs->count() == 4);
        ferulo::test::Pause(100);  // the list has ended; nothing more comes
        QCOMPARE(tabs->activeTab(), mine);
        QVERIFY(mine->isMaximized());
        FERULO_TRY_COMPARE(server_.requestCount("/mine"), 1);
        // A tab of the list that is behind the front at the end must not have been fetched.
        QCOMPARE(server_.requestCount("/o1"), 0);
        settings_ = defaults;
    }

    void insertPositionFollowsTabAppendPos_data() {
        QTest::addColumn<int>("appendPos");
        QTest::addColumn<int>("activeIndex");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("0 at the end") << 0 << 1 << 3;
        QTest::newRow("1 at the start") << 1 << 1 << 0;
        QTest::newRow("2 right of the active") << 2 << 1 << 2;
        // Right of index 2 in a strip of three is index 3, the same place as the end.
        QTest::newRow("2 with the active last: the end") << 2 << 2 << 3;
        // The new tab takes index 1 and the active one moves on to 2.
        QTest::newRow("3 left of the active") << 3 << 1 << 1;
    }
    void insertPositionFollowsTabAppendPos() {
        QFETCH(int, appendPos);
        QFETCH(int, activeIndex);
        QFETCH(int, expectedIndex);
        const QList<CChildFrame*> first = openBlank(3);
        // Each opening changes the active tab, so it is set after all three exist. The position
        // under test is set later still, so that it applies to the fourth tab alone.
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(first[activeIndex]);
        settings_.TabAppendPos = static_cast<uint8_t>(appendPos);
        CChildFrame* added = frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("about:blank"), 0);
        QCOMPARE(indexOf(added), expectedIndex);
        // The Document window's rows are the tab order.
        QList<const ferulo::tab::TabState*> rows =
            frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder();
        // The count comes first, so that the index on the next line is within the rows.
        QCOMPARE(rows.size(), 4);
        // Addresses are compared: the row must refer to the tab's own state object, not to another
        // with equal contents.
        QCOMPARE(rows[expectedIndex], &added->view()->state());
    }

    void closedTabHandsOverByTabClosePos_data() {
        QTest::addColumn<int>("closePos");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("expectedActive");  // index among the four tabs before the close
        QTest::newRow("1 right neighbour") << 1 << 1 << 2;
        // The last tab has no right neighbour, so the choice falls back to the left: index 3
        // closes and 2 takes over.
        QTest::newRow("1 closing the last: its left") << 1 << 3 << 2;
        QTest::newRow("2 left neighbour") << 2 << 2 << 1;
        QTest::newRow("2 closing the first: the second") << 2 << 0 << 1;
        QTest::newRow("3 the rightmost") << 3 << 1 << 3;
        QTest::newRow("3 closing the rightmost: the new rightmost") << 3 << 3 << 2;
        QTest::newRow("4 the leftmost") << 4 << 2 << 0;
        QTest::newRow("4 closing the leftmost: the new leftmost") << 4 << 0 << 1;
    }
    void closedTabHandsOverByTabClosePos() {
        QFETCH(int, closePos);
        QFETCH(int, closing);
        QFETCH(int, expectedActive);
        settings_.TabClosePos = static_cast<uint8_t>(closePos);
        const QList<CChildFrame*> list = openBlank(4);
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(list[closing]);
        list[closing]->close();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 3);
        QCOMPARE(frame_->tabHost()->activeTab(), list[expectedActive]);
        // The tab strip follows: three tabs, the active one current.
        QCOMPARE(frame_->findChild<ferulo::ui::MdiTabStrip*>()->count(), 3);
        // The position is looked up again after the close. If tab 1 closes and tab 2 takes over,
        // tab 2 now stands at index 1, and the strip has to show that.
        QCOMPARE(frame_->findChild<ferulo::ui::MdiTabStrip*>()->current(),
                 frame_->tabHost()->tabs().indexOf(list[expectedActive]));
    }

    // However the front tab goes, the next one comes to the front maximised, the window is
    // named after it, and no tab behind is left loose or minimised.
    void closingTheFrontTabLeavesTheNextMaximised_data() {
        QTest::addColumn<int>("closeCommand");  // 0: the sub-window's own close
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("closePos");
        QTest::newRow("close command, 3 tabs") << int(cmd::kCloseTab) << 3 << 0;
        QTest::newRow("the window closed, 3 tabs") << 0 << 3 << 0;
        // The same close with a much longer strip; the outcome must not depend on the number of
        // tabs.
        QTest::newRow("close command, 14 tabs") << int(cmd::kCloseTab) << 14 << 0;
        QTest::newRow("close command, its left neighbour next") << int(cmd::kCloseTab) << 3 << 2;
    }
    void closingTheFrontTabLeavesTheNextMaximised() {
        QFETCH(int, closeCommand);
        QFETCH(int, tabs);
        QFETCH(int, closePos);
        settings_.TabClosePos = static_cast<uint8_t>(closePos);
        frame_->tabHost()->OpenUrlInNewTab(url("/closing"), 0);
        for (int i = 1; i < tabs; ++i)
            frame_->tabHost()->OpenUrlInNewTab(url("/closing"), ferulo::frame::kOpenWheelClick);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), tabs);
        // The last tab is made the front one, so it has neighbours on its left side only.
        CChildFrame* front = frame_->tabHost()->tabs().last();
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(front);
        QTRY_VERIFY(front->isMaximized());
        if (closeCommand)
            command(closeCommand)->trigger();
        else
            front->close();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), tabs - 1);
        CChildFrame* next = frame_->tabHost()->activeTab();
        QVERIFY(next);
        QTRY_VERIFY(next->isMaximized());
        // The empty title is ruled out first, because every string contains the empty string and
        // the second test would then pass for an untitled tab.
        FERULO_TRY_VERIFY(!next->windowTitle().isEmpty() &&
                          frame_->windowTitle().contains(next->windowTitle()));
        for (CChildFrame* tab : frame_->tabHost()->tabs()) {
            QVERIFY(!tab->isMinimized());
            // A hidden tab may keep its maximised state. What must not happen is a second tab that
            // is both visible and maximised.
            if (tab != next)
                QVERIFY(!tab->isVisible() || !tab->isMaximized());
        }
    }

    void closePosZeroReturnsToThePreviouslyActiveTab() {
        const QList<CChildFrame*> list = openBlank(4);
        auto* mdi = frame_->findChild<QMdiArea*>();
        mdi->setActiveSubWindow(list[0]);
        // After these two steps the recent order is 2, then 0. Closing 2 must give 0, although 1
        // and 3 are its neighbours in the strip.
        mdi->setActiveSubWindow(list[2]);
        list[2]->close();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 3);
        QCOMPARE(frame_->tabHost()->activeTab(), list[0]);
    }

    void tabLimitClosesTheNewTabOnly() {
        settings_.bWindowMaxCnt = 1;
        // Three blank tabs fill the limit exactly. The fourth has to come back as null and leave
        // the tabs already open as they were.
        settings_.iWindowMaxCnt = 3;
        const QList<CChildFrame*> list = openBlank(3);
        QVERIFY(frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0) == nullptr);
        QCOMPARE(frame_->tabHost()->tabs(), list);
        // The refused tab must not leave a row behind in the Document window either.
        QCOMPARE(frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder().size(),
                 3);
        // The refused tab must not start loading. None of the tests declared above this one asks
        // for /p, so a count of zero is exact here; a test placed earlier that loads /p could
        // upset it.
        QCOMPARE(server_.requestCount("/p"), 0);
    }

    void nextAndPreviousWrapByTheSetting() {
        const QList<CChildFrame*> list = openBlank(3);
        auto* mdi = frame_->findChild<QMdiArea*>();
        mdi->setActiveSubWindow(list[2]);
        // With wrapping off, going on from the last tab has no effect. With it on, the same
        // command goes from index 2 to 0, and the previous one goes back from 0 to 2.
        settings_.bWindowChangeLoop = 0;
        command(cmd::kNextWindow)->trigger();
        QCOMPARE(frame_->tabHost()->activeTab(), list[2]);
        settings_.bWindowChangeLoop = 1;
        command(cmd::kNextWindow)->trigger();
        QCOMPARE(frame_->tabHost()->activeTab(), list[0]);
        command(cmd::kPreviousWindow)->trigger();
        QCOMPARE(frame_->tabHost()->activeTab(), list[2]);
    }

    void closeGroups() {
        const QList<CChildFrame*> list = openBlank(5);
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(list[2]);
        // The groups are counted from the active tab, index 2: first 3 and 4 go, then 0 and 1, and
        // the active one stays through both.
        command(cmd::kCloseRight)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(),
                           (QList<CChildFrame*>{list[0], list[1], list[2]}));
        command(cmd::kCloseLeft)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{list[2]}));
        const QList<CChildFrame*> more = openBlank(2);
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(more[0]);
        // Three tabs are open at this point, the one left over and two new ones. The active tab is
        // the middle one, so tabs on both sides have to go.
        command(cmd::kCloseOthers)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{more[0]}));
    }

    void autoReloadCountsDownReloadsAndStopsWhenTheUserMovesOn() {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/p"));
        // Counted from here because the first load, and any earlier test, has already asked for
        // this page.
        const int before = server_.requestCount("/p");
        tab->view()->setReloadInterval(2);
        tab->view()->startAutoReload();
        QCOMPARE(tab->view()->state().reloadCountdown, 2);
        FERULO_TRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/p") >= before + 1, 6000);
        // A reload by the timer must leave automatic reloading on; the user's own navigation below
        // is what ends it.
        QVERIFY(tab->view()->state().autoReload);
        tab->view()->navigate(url("/q"));
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/q"));
        FERULO_TRY_VERIFY_WITH_TIMEOUT(!tab->view()->state().autoReload, 3000);
        const int afterStop = server_.requestCount("/q");
        // A countdown still running would show itself only as a later request for /q, so the test
        // has to wait before it compares the counts.
        ferulo::test::Pause(2500);
        QCOMPARE(server_.requestCount("/q"), afterStop);
    }

    void copyUrlLeavesTheClipboardAloneWhenThereIsNoUrl() {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // A script URL never becomes the tab's URL, so the tab has none.
        frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("javascript:void(0)"), 0);
        ferulo::test::Pause(300);
        // A list with one empty string, not an empty list: the tab exists but has no URL. That is
        // the case in which the copy command must leave the clipboard as it was.
        QCOMPARE(frame_->tabHost()->tabUrls(), QStringList{QString()});
        command(cmd::kCopyUrl)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/p"));
        command(cmd::kCopyUrl)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), url("/p"));
        // The URL is known before the title, so the title is awaited separately before it is
        // copied.
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title), QStringLiteral("P"));
        command(cmd::kCopyTitle)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("P"));
    }

    void documentWindowReorderChangesTheTabOrder() {
        const QList<CChildFrame*> list = openBlank(3);
        ferulo::ui::CDlgDocument* page =
            frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage();
        page->moveRow(0, 2);
        // The signal is raised here after the row has moved, and the tabs are compared straight
        // away without waiting, so whatever carries the new order to the tabs has to do so within
        // this call. Row 0 moved to 2 turns 0 1 2 into 1 2 0.
        emit page->rowsReordered();
        QCOMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{list[1], list[2], list[0]}));
        QCOMPARE(frame_->tabHost()->tabUrls().size(), 3);
    }

    void tabClosedUnderItsOwnDialogGoesOnlyAfterTheDialog() {
        server_.route("/alert", "<html><body><script>alert('x')</script></body></html>");
        // Becomes null by itself when the frame is destroyed, which lets the test tell a tab that
        // has left the strip from one that is gone.
        QPointer<CChildFrame> tab;
        bool aliveWhileTheDialogRan = false;
        bool dialogClosed = false;
        // The page's alert runs its own loop; what happens under it is driven from timers.
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // Stopped before the close is asked for, so that it is asked for once and not again on
            // each tick while the dialog is up.
            poll.stop();
            frame_->tabHost()->closeTabs({tab.data()});
            // The delay gives a deletion that comes too early time to happen. With the dialog as
            // context, the call is dropped if the dialog dies first; dialogClosed then stays false
            // and the wait below fails.
            QTimer::singleShot(300, dialog, [&, dialog] {
                // Both halves matter: the tab has left the strip at once, but its object still
                // lives, as the page's alert is still running inside it.
                aliveWhileTheDialogRan = !tab.isNull() && frame_->tabHost()->tabs().isEmpty();
                dialog->close();
                dialogClosed = true;
            });
        });
        poll.start();
        tab = frame_->tabHost()->OpenUrlInNewTab(url("/alert"), 0);
        FERULO_TRY_VERIFY_WITH_TIMEOUT(dialogClosed, 15000);
        QVERIFY(aliveWhileTheDialogRan);
        FERULO_TRY_VERIFY(tab.isNull());
    }

    void cascadedWindowsStayInsideTheAreaAtAUsableSize() {
        const QList<CChildFrame*> list = openBlank(12);
        CChildFrame* active = frame_->tabHost()->activeTab();
        command(cmd::kCascade)->trigger();
        auto* mdi = frame_->findChild<QMdiArea*>();
        const QRect area = mdi->viewport()->rect();
        for (CChildFrame* tab : list) {
            QVERIFY(!tab->isMaximized());
            QVERIFY2(area.contains(tab->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(tab->x())
                                                                    .arg(tab->y())
                                                                    .arg(tab->width())
                                                                    .arg(tab->height())));
            // In an area lower than 200 pixels the windows cannot be that tall and still fit, so
            // the area's own height becomes the bound.
            QVERIFY(tab->height() >= std::min(200, area.height()));
        }
        QVERIFY(!mdi->horizontalScrollBar()->isVisible());
        // Arranging the windows must not change which one is active.
        QCOMPARE(frame_->tabHost()->activeTab(), active);
    }

    void manyTabsOpenedAndClosedLeaveNothingBehind() {
        for (int round = 0; round < 4; ++round) {
            const QList<CChildFrame*> list = openBlank(50);
            QCOMPARE(frame_->tabHost()->tabs().size(), 50);
            // The loop runs over the list returned by openBlank(), not over the strip's own list,
            // which shrinks as the tabs close.
            for (CChildFrame* tab : list)
                tab->close();
            FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
            QCOMPARE(
                frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder().size(),
                0);
        }
        // An empty strip does not prove that the frames were destroyed, so the main frame's object
        // tree is searched for leftovers. It is polled because deletion can come after the close.
        FERULO_TRY_COMPARE(frame_->findChildren<CChildFrame*>().size(), 0);
    }
};

// The moc file is included at the end because a class with Q_OBJECT defined in a .cpp file needs
// its generated code compiled after the definition.
FERULO_ENGINE_TEST_MAIN(TabsTest)
#include "tst_tabs.moc"
