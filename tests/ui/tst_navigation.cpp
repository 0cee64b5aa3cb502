// The navigation and new-window policy of tabs, the popup blocker and the closed-document page,
// with pages from a loopback server reached under two host names (127.0.0.1 and localhost).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/app/app_settings.h"
#include "core/tab/popup_rules.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_closed_document.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/engine_window.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::tab::PopupRule;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

// Drives a real main window against a loopback server and checks where each navigation ends up: in
// the same tab, in a new tab, in a window of its own, or closed again. Routes are registered on
// one server that serves the whole run, while init and cleanup build and delete the main window
// around each test. A test opens a page with openAndWait, acts on it through click or the view,
// then polls tab counts, tab URLs and the closed-document list. Navigation is asynchronous, so
// expected changes are polled for, and the absence of a change is checked after a fixed pause.
class NavigationTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    // One directory serves the whole run, so what a test leaves in the profile is still there when
    // the next main window opens on it.
    QTemporaryDir profile_;
    // Handed to the main window in init. The tests change its fields afterwards, and expect the
    // running window to obey the new values.
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    // Only the host is replaced and the port stays, so both names reach the same server while
    // counting as different hosts to the domain lock.
    QString url(const QString& path, const char* host = "127.0.0.1") const {
        QUrl u = server_.url(path);
        u.setHost(QString::fromLatin1(host));
        return u.toString();
    }
    // Reads the URL the view has recorded in its state, not the engine's own, so a wait on it also
    // waits for the view to catch up.
    QString tabUrl(CChildFrame* tab) const {
        return QString::fromStdString(tab->view()->state().url);
    }
    // Returns null when no tab was made or its URL is not exactly `target` within ten seconds, so
    // callers check the result before using it. The comparison is on the whole string, so a target
    // that redirects would time out.
    CChildFrame* openAndWait(const QString& target) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(target, 0);
        if (!tab || !ferulo::test::WaitUntil([&] { return tabUrl(tab) == target; }, 10000))
            return nullptr;
        ferulo::test::Pause(200);  // the first frame must be on screen before it takes clicks
        return tab;
    }
    // Clicks at (60, 40), which lies inside the 300 by 200 link or button that the test pages put
    // at their top left corner with no margin. A failed check in here leaves only this helper: the
    // test is marked as failed, but its next lines still run.
    void click(CChildFrame* tab, Qt::MouseButton button = Qt::LeftButton) {
        if (frame_->tabHost()->activeTab() != tab) {
            frame_->findChild<QMdiArea*>()->setActiveSubWindow(tab);
        }
        ferulo::ui::BrowserEngine* engine = tab->view()->engine();
        QVERIFY(ferulo::test::WaitUntilPageTakesClicks(engine));
        // Input goes to the engine widget's focus proxy, the inner widget that takes the mouse
        // events, not to the outer one.
        QWidget* target = engine->widget()->focusProxy();
        QTest::mouseMove(target, QPoint(60, 40));
        QTest::mouseClick(target, button, {}, QPoint(60, 40));
    }
    // Both arguments go into the HTML unescaped. `href` sits in single quotes and so must not
    // contain one; `extra` follows the closing quote and can add attributes such as target=_blank.
    static QByteArray linkPage(const QByteArray& href, const QByteArray& extra = "") {
        return "<html><head><title>links</title></head><body style='margin:0'>"
               "<a id=l href='" +
               href + "' " + extra +
               " style='display:block;width:300px;height:200px'>link</a></body></html>";
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/target", "<html><head><title>target</title></head><body>t</body></html>");
        server_.route("/other", "<html><head><title>other</title></head><body>o</body></html>");
        server_.route("/adpage", "<html><head><title>Ad page</title></head><body>ad</body></html>");
        // The window opens from the button's click handler, so it follows a user's click;
        // /autopopup and /flood open theirs while the page is still loading.
        server_.route("/opener",
                      "<html><body style='margin:0'><button id=b "
                      "style='width:300px;height:200px' "
                      "onclick=\"window.open('/target')\">open</button></body></html>");
        server_.route("/autopopup",
                      "<html><body><script>window.open('/other')</script></body></html>");
        // The number in the query gives each of the thousand windows a URL of its own.
        server_.route("/flood",
                      "<html><body><script>for (let i = 0; i < 1000; i++) "
                      "window.open('/other?n=' + i)</script></body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    // The window goes before the next init makes another on the same profile, and the null keeps
    // the old pointer from being used in between.
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    void linkNavigatesInPlaceAndTargetBlankOpensATab() {
        server_.route("/plain", linkPage("/target"));
        server_.route("/blank", linkPage("/target", "target=_blank"));
        CChildFrame* tab = openAndWait(url("/plain"));
        QVERIFY(tab);
        click(tab);
        FERULO_TRY_COMPARE(tabUrl(tab), url("/target"));
        QCOMPARE(frame_->tabHost()->tabs().size(), 1);
        tab->view()->navigate(url("/blank"));
        FERULO_TRY_COMPARE(tabUrl(tab), url("/blank"));
        // This page was reached by navigate and not by openAndWait, so the pause for its first
        // frame has to be repeated here.
        ferulo::test::Pause(200);
        click(tab);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 2);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls().last(), url("/target"));
    }

    void scriptWindowsUnderTheClickRule() {
        settings_.bClickOpen = 1;
        CChildFrame* tab = openAndWait(url("/opener"));
        QVERIFY(tab);
        click(tab);  // a window opened right after a click stays
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 2);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls().last(), url("/target"));
        // A window a page opens by itself is shown behind and goes again at once.
        auto* closed =
            frame_->findChild<ferulo::ui::CDlgClosedDocument*>()->findChild<QTreeWidget*>();
        // The list is compared with its count before the popup, so entries already in it do not
        // matter.
        const int closedBefore = closed->topLevelItemCount();
        frame_->tabHost()->OpenUrlInNewTab(url("/autopopup"), 0);
        // The page must have been asked for before its script can open anything; only then is it
        // worth waiting for the closed entry.
        FERULO_TRY_VERIFY(server_.requestCount("/autopopup") >= 1);
        FERULO_TRY_COMPARE(closed->topLevelItemCount(), closedBefore + 1);
        ferulo::test::Pause(500);
        // Three tabs are left: the opener, the window opened by the click, and the /autopopup page
        // itself. Its popup is gone.
        QCOMPARE(frame_->tabHost()->tabs().size(), 3);
    }

    void middleClickOpensTheLinkInANewTab() {
        server_.route("/middle", linkPage("/target"));
        CChildFrame* tab = openAndWait(url("/middle"));
        QVERIFY(tab);
        click(tab, Qt::MiddleButton);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 2);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls().last(), url("/target"));
        QCOMPARE(tabUrl(tab), url("/middle"));
        // The same link and the same click now open nothing. The count is already 2, so polling
        // would succeed at once; the pause gives an unwanted third tab time to appear.
        settings_.bOpenNewWindowWC = 0;
        click(tab, Qt::MiddleButton);
        ferulo::test::Pause(700);
        QCOMPARE(frame_->tabHost()->tabs().size(), 2);
    }

    void domainLockKeepsOtherHostsOut() {
        // Same host on another port stays; another host name opens a new tab.
        server_.route("/lockedhere", linkPage(url("/target", "localhost").toUtf8()));
        CChildFrame* tab = openAndWait(url("/lockedhere"));
        QVERIFY(tab);
        tab->view()->toggleDomainLock();
        click(tab);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 2);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls().last(), url("/target", "localhost"));
        QCOMPARE(tabUrl(tab), url("/lockedhere"));
        tab->view()->navigate(url("/other"));  // typed: same host, stays
        FERULO_TRY_COMPARE(tabUrl(tab), url("/other"));
        QCOMPARE(frame_->tabHost()->tabs().size(), 2);
    }

    void navigateLockSendsWebLinksToNewTabs() {
        server_.route("/locked", linkPage("/target"));
        CChildFrame* tab = openAndWait(url("/locked"));
        QVERIFY(tab);
        // Unlike the domain lock, this one also sends a link on the same host to a new tab:
        // /locked and /target share theirs.
        tab->view()->setNavigateLock(true);
        click(tab);
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 2);
        QCOMPARE(tabUrl(tab), url("/locked"));
        // A script URL runs in place; about:blank stays in the tab too.
        tab->view()->navigate(QStringLiteral("javascript:void(document.title='ran')"));
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title),
                           QStringLiteral("ran"));
        tab->view()->navigate(QStringLiteral("about:blank"));
        FERULO_TRY_COMPARE(tabUrl(tab), QStringLiteral("about:blank"));
        QCOMPARE(frame_->tabHost()->tabs().size(), 2);
    }

    void urlRuleClosesATabThatStartsLoading() {
        frame_->tabHost()->popupRules().append(PopupRule{0, 1, "", "*/adpage*"});
        CChildFrame* keep = openAndWait(url("/target"));
        QVERIFY(keep);
        keep->view()->navigate(url("/adpage?x=1"));
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
        // No request reached the server, so the tab was closed before the page was fetched and not
        // after it had loaded.
        QCOMPARE(server_.requestCount("/adpage?x=1"), 0);
    }

    void titleRuleClosesATabByTitle() {
        // The pattern matches the title "Ad page": case is ignored, and the question mark stands
        // for the one letter "a". A title is known only once the page has arrived, so this rule
        // acts later than one on the URL.
        frame_->tabHost()->popupRules().append(PopupRule{1, 0, "ad P?GE", ""});
        CChildFrame* tab = openAndWait(url("/target"));
        QVERIFY(tab);
        tab->view()->navigate(url("/adpage"));
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
    }

    void closedTabsAreListedInOrderButBlockedOnesAreNot() {
        frame_->tabHost()->popupRules().append(PopupRule{1, 0, "Ad page", ""});
        CChildFrame* a = openAndWait(url("/target"));
        CChildFrame* b = openAndWait(url("/other"));
        QVERIFY(a && b);
        // The second tab is closed first, so that the list's order can be told from the order of
        // opening: /other has to be in the first row and /target in the second.
        b->close();
        a->close();
        CChildFrame* ad = frame_->tabHost()->OpenUrlInNewTab(url("/adpage"), 0);
        QVERIFY(ad);
        // Waits for all three tabs to go, the two closed by hand and the one the rule closes,
        // before the list is read.
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
        auto* list =
            frame_->findChild<ferulo::ui::CDlgClosedDocument*>()->findChild<QTreeWidget*>();
        QVERIFY(list);
        // Two rows and not three: the tab closed by the rule leaves no entry, whereas the popup in
        // scriptWindowsUnderTheClickRule does.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("01"));
        QCOMPARE(list->topLevelItem(0)->text(3), url("/other"));
        QCOMPARE(list->topLevelItem(1)->text(3), url("/target"));
        // The signal is emitted directly in place of a user's choice in the list. No tab was left,
        // so the reopened page has to be the only one.
        emit frame_->findChild<ferulo::ui::CDlgClosedDocument*>()->reopenRequested(url("/other"));
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls(), QStringList{url("/other")});
    }

    void selectedTextGetsTheProgramsMenu() {
        CChildFrame* tab = openAndWait(url("/target"));
        QVERIFY(tab);
        tab->view()->engine()->widget()->setFocus();
        tab->view()->engine()->SelectAll();
        // The selection is made asynchronously, and the right click must find it in place or
        // another menu would come up.
        ferulo::test::Pause(300);
        QWidget* target = tab->view()->engine()->widget()->focusProxy();
        QTest::mouseMove(target, QPoint(20, 15));
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(20, 15));
        QMenu* menu = nullptr;
        // The lambda runs again on each poll and stores the menu it finds. The window owns other
        // menus too, so the right one is known by being visible and by the text of its first item.
        FERULO_TRY_VERIFY([&] {
            for (QMenu* m : frame_->findChildren<QMenu*>()) {
                if (m->isVisible() && !m->actions().isEmpty() &&
                    m->actions().first()->text() == QStringLiteral("コピー[テキストのみ](&A)"))
                    menu = m;
            }
            return menu != nullptr;
        }());
        // Emptied first, so that the text found afterwards can only come from the menu's action.
        // The "t" is the whole body of /target.
        QApplication::clipboard()->clear();
        menu->actions().first()->trigger();
        menu->hide();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("t"));
    }

    void pageMenuIsJapaneseAndOpensLinksAsTabs() {
        server_.route("/menu", linkPage("/target"));
        CChildFrame* tab = openAndWait(url("/menu"));
        QVERIFY(tab);
        ferulo::ui::BrowserEngine* engine = tab->view()->engine();
        QVERIFY(ferulo::test::WaitForFirstFrame(engine));
        QWidget* target = engine->widget()->focusProxy();
        QTest::mouseMove(target, QPoint(60, 40));
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(60, 40));
        QMenu* menu = nullptr;
        // The search covers only menus below the tab, so the main window's own menus cannot be
        // mistaken for the page's.
        FERULO_TRY_VERIFY([&] {
            for (QMenu* m : tab->findChildren<QMenu*>()) {
                if (m->isVisible())
                    menu = m;
            }
            return menu != nullptr;
        }());
        QStringList texts;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                texts.append(a->text());
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("リンクを新しいタブで開く(&T)"),
                                     QStringLiteral("リンクのアドレスをコピー(&C)"),
                                     QStringLiteral("名前を付けてリンク先を保存(&K)...")}));
        // The comparison above has fixed the order, so the first action is the one that opens the
        // link in a new tab.
        menu->actions().first()->trigger();
        menu->hide();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabUrls(),
                           (QStringList{url("/menu"), url("/target")}));
        // The engine speaks Japanese to sites too.
        QByteArray language;
        // The server's requests may include /target from earlier tests. Each match overwrites the
        // last, so the newest one, made by the new tab, is what counts.
        for (const ferulo::test::HttpRequest& request : server_.requests()) {
            if (request.path == "/target")
                language = request.headers.value("accept-language");
        }
        QCOMPARE(language, QByteArray("ja,en;q=0.8"));
    }

    void tabKeepsTheDocumentDetailsItIsAskedFor() {
        // The bits add up to 0x7D. They are set before the page loads, because the details are
        // gathered for the document as it comes in.
        settings_.wDocListViewState = 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40;
        server_.route("/cookie",
                      "<html><head><title>c</title><script>document.cookie='k=v'"
                      "</script></head><body>cookie page</body></html>");
        server_.route("/referring", linkPage("/cookie?q=1&r=2"));
        // Opened under localhost, so that the domain, a name, can be told from the IP address,
        // 127.0.0.1. The link is relative and stays on that host, so the referrer is the full
        // address of the first page.
        CChildFrame* tab = openAndWait(url("/referring", "localhost"));
        QVERIFY(tab);
        click(tab);
        FERULO_TRY_COMPARE(tabUrl(tab), url("/cookie?q=1&r=2", "localhost"));
        // A reference and not a copy, so the polls below see the cookie and the address when they
        // are filled in.
        const ferulo::tab::TabState& state = tab->view()->state();
        FERULO_TRY_COMPARE(QString::fromStdString(state.cookie), QStringLiteral("k=v"));
        FERULO_TRY_COMPARE(QString::fromStdString(state.ipAddress), QStringLiteral("127.0.0.1"));
        QCOMPARE(QString::fromStdString(state.domain), QStringLiteral("localhost"));
        QCOMPARE(QString::fromStdString(state.referrer), url("/referring", "localhost"));
        QVERIFY(!state.fileSize.empty());
        // The log splits the query at its ampersand, one parameter to a line: q=1&r=2 becomes q=1,
        // a line break, then r=2.
        QVERIFY(QString::fromStdString(state.requestLog).contains(QStringLiteral("q=1\r\nr=2")));
    }

    void addingARuleFromTheActiveTabClosesItAtOnce() {
        CChildFrame* tab = openAndWait(url("/adpage"));
        QVERIFY(tab);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title),
                           QStringLiteral("Ad page"));
        // Queued before the trigger, because the action opens a modal dialog and does not return
        // until that closes. The timer fires inside the dialog's own event loop, waits for it to
        // be the active one and accepts it.
        QTimer::singleShot(0, [] {
            FERULO_TRY_VERIFY(QApplication::activeModalWidget());
            QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
        });
        ferulo::test::FindAction(frame_, 36001)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
        QFile file(profile_.filePath(QStringLiteral("PopClose.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A record starts with title, URL and a flag, parted by the bytes 81 4D. The "1" is a
        // literal of its own because a hex escape takes every hex digit after it, and would
        // otherwise swallow the 1.
        QVERIFY(file.readAll().startsWith("Ad page\x81\x4D" + url("/adpage").toUtf8() +
                                          "\x81\x4D"
                                          "1"));
        // The profile is shared with the tests that follow, and their windows must not start with
        // this rule.
        file.remove();
    }

    void aThousandWindowOpensStayWithinTheLimit() {
        settings_.bWindowMaxCnt = 1;
        settings_.iWindowMaxCnt = 10;
        frame_->tabHost()->OpenUrlInNewTab(url("/flood"), 0);
        // The limit counts the page that opens the windows: one /flood tab and nine of its
        // thousand make ten. The pause then gives an eleventh time to show up.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(frame_->tabHost()->tabs().size() == 10, 20000);
        ferulo::test::Pause(1000);
        QCOMPARE(frame_->tabHost()->tabs().size(), 10);
        // Still answering: a new tab after the others were closed opens as usual.
        frame_->tabHost()->closeAllTabs();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/target"), 0);
        QVERIFY(tab);
        FERULO_TRY_COMPARE_WITH_TIMEOUT(tabUrl(tab), url("/target"), 20000);
    }

    void windowsOfTheirOwnCountAgainstTheTabLimit() {
        settings_.bWindowMaxCnt = 1;
        settings_.iWindowMaxCnt = 10;
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/target"), 0);
        FERULO_TRY_COMPARE(tabUrl(tab), url("/target"));
        // Switched only after the first tab is open, so that the tab itself is not affected.
        settings_.bTabOpen = 0;  // new windows open as windows of their own
        tab->view()->engine()->Navigate2(url("/flood"));
        // The /flood page replaces /target in the one tab, which leaves room for nine windows
        // under the limit of ten.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(ferulo::ui::EngineWindow::OpenCount() == 9, 20000);
        ferulo::test::Pause(1000);
        QCOMPARE(ferulo::ui::EngineWindow::OpenCount() + frame_->tabHost()->tabs().size(), 10);
        // The windows are counted for the whole program and not for one main window, so they are
        // removed here and do not carry over into the next test.
        ferulo::ui::EngineWindow::DeleteAll();
    }

    void aThousandWindowOpensWithoutAClickAllGoAgain() {
        settings_.bClickOpen = 1;
        frame_->tabHost()->OpenUrlInNewTab(url("/flood"), 0);
        FERULO_TRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/flood") >= 1, 10000);
        // The /flood tab alone already makes the count 1, so polling at once would succeed before
        // any window had opened. The pause lets them come first; the poll then waits until they
        // are gone.
        ferulo::test::Pause(3000);
        FERULO_TRY_COMPARE_WITH_TIMEOUT(frame_->tabHost()->tabs().size(), 1, 20000);
    }
};

FERULO_ENGINE_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
