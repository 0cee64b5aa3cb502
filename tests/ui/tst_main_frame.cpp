// The first main window with real tabs on pages from a loopback server.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/app/app_settings.h"
#include "core/app/profile_file.h"
#include "core/app/session_files.h"
#include "core/frame/band_layout.h"
#include "core/frame/command_table.h"
#include "core/frame/tab_strip_rules.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/address_bar_band.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mdi_tab_strip.h"
#include "ui/panes/document_bar.h"
#include "ui/settings/internet_options_dialog.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

namespace {
// Answers the next modal question with the given button, once it is up.
void AnswerNextQuestion(QMessageBox::StandardButton button) {
    // A zero timer fires from the next event loop that runs, which is the modal box's own loop.
    // The call therefore has to come before the action that raises the box, because that action
    // does not return until the box is answered.
    QTimer::singleShot(0, [button] {
        FERULO_TRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The button must be one the box was built with, since QMessageBox::button() returns null
        // for any other.
        box->button(button)->click();
    });
}
}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each. The window is new for every test, while the server, the profile folder and the settings
// live as long as the test object, so whatever a test leaves in those three is there for the next
// one.
class MainFrameTest : public QObject {
    Q_OBJECT

private:
    // Routes added inside a test stay registered after it, so each test that needs a special page
    // uses a path of its own.
    HttpServer server_;
    QTemporaryDir profile_;
    // The same object is handed to every window that is opened, and tests read it directly to see
    // what a command changed. Nothing in this class sets it back between tests.
    AppSettings settings_;
    // Owned here and replaced by the tests that imitate a second run. cleanup() deletes whatever
    // it points to at that moment.
    CMainFrame* frame_ = nullptr;

    QString url(const char* path) const {
        return server_.url(QString::fromLatin1(path)).toString();
    }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }
    // Compares the whole list, so order, number and repeats must match: two tabs on the same page
    // need the address twice, and one tab too many makes the wait fail. Addresses change as pages
    // load, hence the wait.
    bool waitForUrls(const QStringList& urls) {
        return ferulo::test::WaitUntil([&] { return frame_->tabHost()->tabUrls() == urls; }, 15000);
    }

private slots:
    // A failed check here makes Qt Test skip the test function, so the tests use frame_ without
    // testing it for null.
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }
    // Runs once, before the first init(), although it is declared after it.
    void initTestCase() {
        QVERIFY(server_.start());
        for (const char* p : {"/one", "/two", "/three"}) {
            // Title and body are both the path. Other tests rely on this: the page at /one gives
            // the window title "Ferulo - [/one]" and the tab text "/one".
            server_.route(p, QByteArray("<html><head><title>") + p + "</title></head><body>" + p +
                                 "</body></html>");
        }
    }

    // The second argument of OpenUrlInNewTab tells where the request came from. With
    // bTabActivate_LINK at 1, a tab from source 0 opens behind the current one and a tab from
    // source 5 comes to the front. So the front tab stays first after /two and becomes third after
    // /three.
    void newTabsComeToTheFrontByTheirSource() {
        settings_.bTabActivate_LINK = 1;
        CChildFrame* first = frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        QCOMPARE(frame_->tabHost()->activeTab(), first);  // the first tab is always shown
        CChildFrame* second = frame_->tabHost()->OpenUrlInNewTab(url("/two"), 0);
        QCOMPARE(frame_->tabHost()->activeTab(), first);
        CChildFrame* third = frame_->tabHost()->OpenUrlInNewTab(url("/three"), 5);
        QCOMPARE(frame_->tabHost()->activeTab(), third);
        // The tabs exist as soon as the calls return, so the checks above need no wait; their
        // addresses arrive only with the pages.
        QVERIFY(waitForUrls({url("/one"), url("/two"), url("/three")}));
        QCOMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{first, second, third}));
        QCOMPARE(second->openSource, 0);
    }

    void windowTitleNamesTheActivePageOnce() {
        QCOMPARE(frame_->windowTitle(), QStringLiteral("Ferulo"));
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        FERULO_TRY_COMPARE(frame_->windowTitle(), QStringLiteral("Ferulo - [/one]"));
        // Source 5 brings the new tab to the front, which is what makes the title change from /one
        // to /two.
        frame_->tabHost()->OpenUrlInNewTab(url("/two"), 5);
        FERULO_TRY_COMPARE(frame_->windowTitle(), QStringLiteral("Ferulo - [/two]"));
    }

    void toolbarOffersWhatActsOnAllTabsOnlyWithTabs() {
        const int allTabs[] = {
            ferulo::ui::cmd::kCloseAll,         ferulo::ui::cmd::kStopAll,
            ferulo::ui::cmd::kReloadAll,        ferulo::ui::cmd::kCascade,
            ferulo::ui::cmd::kTileHorizontally, ferulo::ui::cmd::kTileVertically};
        for (int id : allTabs)
            QVERIFY2(!command(id)->isEnabled(), qPrintable(QString::number(id)));
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        for (int id : allTabs)
            QVERIFY2(command(id)->isEnabled(), qPrintable(QString::number(id)));
        // The commands were enabled as soon as the tab was opened, but the way back is polled, and
        // kCloseAll stands for the whole group there.
        frame_->tabHost()->closeAllTabs();
        FERULO_TRY_VERIFY(!command(ferulo::ui::cmd::kCloseAll)->isEnabled());
    }

    void userReloadIntervalShowsItsLengthInEveryReloadMenu() {
        // The number in the item is the current setting: with iReload at 7 the text would be "7分
        // ユーザー設定(&H)".
        const QString text = QStringLiteral("%1分 ユーザー設定(&H)").arg(settings_.iReload);
        QCOMPARE(command(ferulo::ui::cmd::kReloadUser)->text(), text);
        QStringList menus;  // every menu that offers the user's interval
        for (QMenu* menu : frame_->findChildren<QMenu*>()) {
            for (QAction* item : menu->actions()) {
                // Compares pointers, not texts, so a menu counts only if it holds the very action
                // of the command and follows its changes of text and state.
                if (item == command(ferulo::ui::cmd::kReloadUser))
                    menus.append(menu->title());
            }
        }
        // One menu is required by name; the joined titles are printed on failure to show where the
        // action was found instead.
        QVERIFY2(menus.contains(QStringLiteral("自動再読込")), qPrintable(menus.join(',')));
    }

    void dropDownButtonLosesItsRaisedLookWhenItsMenuCloses() {
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        QToolButton* button = nullptr;
        for (QToolButton* b : frame_->findChildren<QToolButton*>()) {
            if (b->menu() && b->menu()->title() == QStringLiteral("自動再読込"))
                button = b;
        }
        QVERIFY(button);
        // Moves the real pointer to the middle of the window's bottom edge, 5 pixels up and away
        // from the button. If it rested on the button, the raised look would be right and the last
        // check would mean nothing.
        QCursor::setPos(frame_->mapToGlobal(QPoint(frame_->width() / 2, frame_->height() - 5)));
        button->setAttribute(Qt::WA_UnderMouse, true);  // it was hovered to open the menu
        // Has to be set up before showMenu(), which does not return until the menu closes. The
        // menu is the timer's context object, so the call is dropped if the menu is destroyed
        // first.
        QTimer::singleShot(200, button->menu(), [menu = button->menu()] {
            // Triggering an action from code does not close its menu, so hide() has to follow to
            // let showMenu() return.
            menu->actions().first()->trigger();  // "no auto reload"
            menu->hide();
        });
        button->showMenu();
        FERULO_TRY_VERIFY(!button->testAttribute(Qt::WA_UnderMouse));
    }

    void statusBarShowsHowFarThePageHasLoaded() {
        // A picture from a server that never answers keeps the page loading.
        QTcpServer silent;
        // No port is given, so the system picks a free one; the page can be written only
        // afterwards, with that port in the picture's address.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        server_.route("/slow",
                      QStringLiteral("<html><body>slow<img src='http://127.0.0.1:%1/p.png'>"
                                     "</body></html>")
                          .arg(silent.serverPort())
                          .toUtf8());
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/slow"), 0);
        auto* progress = frame_->statusBar()->findChild<QProgressBar*>();
        QVERIFY(progress);
        // The connection may already be queued by the event loop or still be on its way, so both
        // are tried. Once it is there, the page has been read far enough to ask for its picture
        // and is certain to be still loading, so the checks below need no wait.
        FERULO_TRY_VERIFY(silent.hasPendingConnections() || silent.waitForNewConnection(100));
        QVERIFY(progress->isVisible());
        QCOMPARE(frame_->statusBar()->currentMessage(),
                 QStringLiteral("ページを読み込んでいます..."));
        // Stopping ends the load without the picture, and the status bar then reports the page as
        // shown, just as after a full load.
        tab->view()->engine()->Stop();
        FERULO_TRY_VERIFY(!progress->isVisible());
        QCOMPARE(frame_->statusBar()->currentMessage(), QStringLiteral("ページが表示されました"));
    }

    void addressFieldNavigatesTheActiveTabOrOpensOne() {
        auto* address = frame_->findChild<QComboBox*>();
        QVERIFY(address);
        // Setting the text alone does not navigate; the Return key does. No tab is open yet, so
        // this first address has to create one.
        address->setEditText(url("/one"));
        QTest::keyClick(address->lineEdit(), Qt::Key_Return);
        QVERIFY(waitForUrls({url("/one")}));
        address->setEditText(url("/two"));
        QTest::keyClick(address->lineEdit(), Qt::Key_Return);
        // One address in the list, not two, shows that the second entry reused the active tab.
        QVERIFY(waitForUrls({url("/two")}));
        QVERIFY(command(ferulo::ui::cmd::kBack)->isEnabled());
        command(ferulo::ui::cmd::kBack)->trigger();
        QVERIFY(waitForUrls({url("/one")}));
        // The field was last filled with /two by the test itself, so /one can only come from the
        // field following the tab back.
        FERULO_TRY_COMPARE(address->currentText(), url("/one"));
    }

    // The drop-down holds each entered address once, the newest first, also when Enter is
    // pressed on an address it lists; a picked row opens and leaves the list as it is.
    void addressListHoldsEachAddressOnceNewestFirst() {
        auto* address = frame_->findChild<QComboBox*>();
        QVERIFY(address);
        // Types over the field and presses Return, as a user would. Each call is followed by a
        // wait for its page, so the entries reach the list in a known order.
        auto enter = [&](const char* path) {
            address->setEditText(url(path));
            QTest::keyClick(address->lineEdit(), Qt::Key_Return);
        };
        auto rows = [&] {
            QStringList texts;
            for (int i = 0; i < address->count(); ++i)
                texts.append(address->itemText(i));
            return texts;
        };
        enter("/one");
        QVERIFY(waitForUrls({url("/one")}));
        enter("/two");
        QVERIFY(waitForUrls({url("/two")}));
        enter("/one");
        QVERIFY(waitForUrls({url("/one")}));
        // Entering /one, /two and /one again gives two rows, not three: the repeated address moved
        // from the second row to the first.
        QCOMPARE(rows(), (QStringList{url("/one"), url("/two")}));

        // Picked from the open list. By keys: the list ignores a click for a moment after it
        // opens (the release of the click that opened it), which a test's click could hit.
        address->showPopup();
        QAbstractItemView* view = address->view();
        FERULO_TRY_VERIFY(view->isVisible());
        // Row 1 is /two, the older entry. Making it current first means Return picks it and not
        // the row of the page already shown.
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(waitForUrls({url("/two")}));
        // Entering /two by hand would have put it first; picking it from the list leaves /one on
        // top.
        QCOMPARE(rows(), (QStringList{url("/one"), url("/two")}));
    }

    void addressFieldCompletesFromVisitedPages() {
        frame_->findChild<ferulo::ui::AddressBar*>()->setCompletionUrls(
            {url("/one"), QStringLiteral("http://example.test/page")});
        // An added address goes in front of those set before, so the list is now /two, /one and
        // the example.test page.
        frame_->findChild<ferulo::ui::AddressBar*>()->addCompletionUrl(url("/two"));
        auto* address = frame_->findChild<QComboBox*>();
        QCompleter* completer = address->completer();
        QVERIFY(completer);
        // The prefix is a host, not the beginning of a full address with its scheme. It matches
        // the two server pages and leaves out example.test.
        completer->setCompletionPrefix(QStringLiteral("127.0.0.1"));
        QStringList offered;
        // setCurrentRow() returns false past the last match, which ends the loop; with no match at
        // all the list stays empty.
        for (int i = 0; completer->setCurrentRow(i); ++i)
            offered.append(completer->currentCompletion());
        QCOMPARE(offered, (QStringList{url("/two"), url("/one")}));

        // Seen again, an address moves up instead of showing twice.
        frame_->findChild<ferulo::ui::AddressBar*>()->addCompletionUrl(url("/one"));
        // Setting the prefix again filters the changed list anew before its rows are read.
        completer->setCompletionPrefix(QStringLiteral("127.0.0.1"));
        offered.clear();
        for (int i = 0; completer->setCurrentRow(i); ++i)
            offered.append(completer->currentCompletion());
        QCOMPARE(offered, (QStringList{url("/one"), url("/two")}));
    }

    // Escape is the Document window's key only when nothing the user is in takes it: an open
    // completion list closes, a loading page stops, and the pane stays.
    void escapeGoesFirstToWhatTheUserIsIn() {
        QTcpServer silent;  // takes connections and never answers: its page keeps loading
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;
        // Taking each connection out of the queue keeps it open and unanswered. The sockets are
        // children of the server and go away with it, so the list does not own them.
        connect(&silent, &QTcpServer::newConnection, &silent,
                [&] { held.append(silent.nextPendingConnection()); });
        auto* pane = frame_->findChild<ferulo::ui::CDocumentBar*>();
        QVERIFY(pane && pane->isVisible());
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        QVERIFY(waitForUrls({url("/one")}));
        // The first page must be done loading, or a later Escape could be spent on stopping it.
        FERULO_TRY_VERIFY(!tab->view()->engine()->Busy());
        // As the window system does: an open popup has the keyboard.
        const auto escape = [] {
            // QTest sends a key straight to the widget it is given and does not look for popups,
            // so the receiver has to be chosen here.
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key_Escape);
        };
        frame_->activateWindow();
        // Without an active window focusWidget() can be null, and the key would have no receiver.
        FERULO_WAIT_VERIFY(frame_->isActiveWindow(), 10000);

        // The address field's completion list.
        auto* address = frame_->findChild<QComboBox*>();
        frame_->findChild<ferulo::ui::AddressBar*>()->setCompletionUrls({url("/two")});
        address->lineEdit()->setFocus();
        FERULO_TRY_VERIFY(address->lineEdit()->hasFocus());
        address->completer()->setCompletionPrefix(QStringLiteral("http"));
        // Opens the list directly instead of by typing. The prefix "http" matches the one address
        // set above, so there is something to show.
        address->completer()->complete();
        FERULO_TRY_VERIFY(address->completer()->popup()->isVisible());
        escape();
        FERULO_TRY_VERIFY(!address->completer()->popup()->isVisible());
        // The same key press must not both close the list and hide the pane, so the pane is
        // checked after each step.
        QVERIFY(pane->isVisible());

        // A page that is loading stops.
        tab->view()->engine()->widget()->setFocus();
        tab->view()->engine()->Navigate2(
            QStringLiteral("http://127.0.0.1:%1/slow").arg(silent.serverPort()));
        // Escape may be pressed only once the load has really begun; before that the page would
        // have no use for the key and the pane would get it.
        FERULO_TRY_VERIFY(tab->view()->engine()->Busy());
        escape();
        FERULO_TRY_VERIFY(!tab->view()->engine()->Busy());
        QVERIFY(pane->isVisible());

        // Nothing else wants it: the pane goes, and comes back.
        escape();
        FERULO_TRY_VERIFY(!pane->isVisible());
        escape();
        FERULO_TRY_VERIFY(pane->isVisible());
    }

    void barSwitchesFollowTheSettings() {
        QToolBar* buttons = nullptr;
        // The window has several tool bars, so the one with the buttons is found by its title.
        for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
            if (bar->windowTitle() == QStringLiteral("ツールバー"))
                buttons = bar;
        }
        QVERIFY(buttons && buttons->isVisible());
        // Each switch is checked in three places that must agree: the setting, the bar on screen
        // and, for the tool bar, the check mark of its command.
        command(36043)->trigger();
        QCOMPARE(settings_.Bar_Tool, 0);
        QVERIFY(!buttons->isVisible());
        QVERIFY(!command(36043)->isChecked());
        command(59393)->trigger();
        QCOMPARE(settings_.Bar_Status, 0);
        QVERIFY(!frame_->statusBar()->isVisible());
    }

    void documentWindowPlaceIsKeptAcrossRuns() {
        // Moves the pane to the left edge by code, as a user would by dragging it.
        frame_->addDockWidget(Qt::LeftDockWidgetArea,
                              frame_->findChild<ferulo::ui::CDocumentBar*>());
        command(36296)->trigger();  // the Go band, kept only in the band layout text
        // The layout must be written while the window still exists; the second window then reads
        // it from the same profile folder, as a new run would.
        frame_->saveWindowLayout();
        delete frame_;
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
        QCOMPARE(frame_->dockWidgetArea(frame_->findChild<ferulo::ui::CDocumentBar*>()),
                 Qt::LeftDockWidgetArea);
        QVERIFY(!command(36296)->isChecked());
        ferulo::app::ProfileFile ini;
        QVERIFY(ini.Load(profile_.filePath(QStringLiteral("Ferulo.ini")).toStdString()));
        const std::string rebar = ini.Get("Rebar", "Rebar").value_or("");
        // The first search finds the entry of band E802, the second the style of the entry that
        // stands directly before E801. A band that is switched off thus keeps its entry in the
        // text.
        QVERIFY(rebar.find("wID=E802,") != std::string::npos);
        QVERIFY(rebar.find("fStyle=000002A8@wID=E801") != std::string::npos);
        // The profile folder is shared by all the tests, so the files written here are removed
        // before the next window opens on it.
        QFile::remove(profile_.filePath(QStringLiteral("Ferulo.ini")));
        QFile::remove(profile_.filePath(QStringLiteral("toolbar.dat")));
    }

    void bandsComeBackAsTheyWereLeft() {
        // The old window goes first, so that the layout is put in the file between two runs and
        // the next window finds it when it opens.
        delete frame_;
        const std::string rebar =
            "wID=E800,cx=500,fStyle=000002A0@wID=E803,cx=400,fStyle=00000021@"
            "wID=E802,cx=65,fStyle=000002A8@wID=E801,cx=47,fStyle=00000022";
        QVERIFY(ferulo::app::SaveSingleKey(
            profile_.filePath(QStringLiteral("Ferulo.ini")).toStdString(), "Rebar", "Rebar",
            rebar));
        // The length is stored beside the text and must be that of the exact string; here it is
        // 125.
        ferulo::app::SaveSingleKey(profile_.filePath(QStringLiteral("Ferulo.ini")).toStdString(),
                                   "Rebar", "strlen", std::to_string(rebar.size()));
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
        auto* bands = frame_->findChild<ferulo::ui::CBandBar*>();
        QVERIFY(bands);
        // Turning the live layout back into text and comparing it whole covers the order, width
        // and style of all four bands at once.
        QCOMPARE(ferulo::frame::FormatBandLayout(bands->layout()), rebar);
        QVERIFY(!command(36296)->isChecked());  // the Go band was left hidden
        QFile::remove(profile_.filePath(QStringLiteral("Ferulo.ini")));
    }

    void windowMenuSwitchesTabs() {
        CChildFrame* first = frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        frame_->tabHost()->OpenUrlInNewTab(url("/two"), 0);
        QVERIFY(waitForUrls({url("/one"), url("/two")}));
        QMenu* windowMenu = nullptr;
        for (QAction* a : frame_->menuBar()->actions()) {
            if (a->text() == QStringLiteral("ウインドウ(&W)"))
                windowMenu = a->menu();
        }
        QVERIFY(windowMenu);
        // Emitting the signal by hand runs what is tied to the menu's opening without a real
        // popup, which would hold the keyboard and mouse.
        emit windowMenu->aboutToShow();
        QAction* item = nullptr;
        for (QAction* a : windowMenu->actions()) {
            // The space after the digit matters: without it, an item numbered "&10" would match as
            // well.
            if (a->text().startsWith(QStringLiteral("&1 ")))
                item = a;
        }
        QVERIFY(item);
        item->trigger();
        QCOMPARE(frame_->tabHost()->activeTab(), first);
    }

    void windowSetIsSavedAndRestored() {
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        frame_->tabHost()->OpenUrlInNewTab(url("/two"), 0);
        QVERIFY(waitForUrls({url("/one"), url("/two")}));
        // Has to be queued before the command is triggered, because the command waits in its
        // question.
        AnswerNextQuestion(QMessageBox::Yes);
        command(ferulo::ui::cmd::kSaveWindowSet)->trigger();
        const std::string file = (profile_.path() + QStringLiteral("/Window.dat")).toStdString();
        // The file holds the addresses in tab order.
        QCOMPARE(ferulo::app::ReadUrlList(file),
                 (std::vector<std::string>{url("/one").toStdString(), url("/two").toStdString()}));

        AnswerNextQuestion(QMessageBox::No);
        command(ferulo::ui::cmd::kRestoreWindowSet)->trigger();
        // Answering No must leave the two tabs as they are, so nothing is waited for.
        QCOMPARE(frame_->tabHost()->tabs().size(), 2);
        AnswerNextQuestion(QMessageBox::Yes);
        command(ferulo::ui::cmd::kRestoreWindowSet)->trigger();
        // Restoring adds the saved tabs after the open ones and replaces none: two open and two
        // saved make four.
        QVERIFY(waitForUrls({url("/one"), url("/two"), url("/one"), url("/two")}));
    }

    void allowingSeveralInstancesIsWrittenAtOnce() {
        const std::string ini = (profile_.path() + QStringLiteral("/Ferulo.ini")).toStdString();
        QAction* toggle = command(ferulo::ui::cmd::kAllowDoubleInstance);
        toggle->trigger();
        QCOMPARE(settings_.bDoubleInstance, 1);
        QVERIFY(toggle->isChecked());
        ferulo::app::ProfileFile file;
        // The file is read while the window is still open, so the value cannot have come from
        // saving at exit.
        QVERIFY(file.Load(ini));
        QCOMPARE(file.Get("bDoubleInstance", "bDoubleInstance").value_or(""), std::string("1"));
        toggle->trigger();
        QVERIFY(file.Load(ini));
        QCOMPARE(file.Get("bDoubleInstance", "bDoubleInstance").value_or(""), std::string("0"));
    }

    // Every quick setting is offered (36413 only with button tabs) and shows its setting;
    // "サイズ固定有効", a word in the settings, frees the tabs from their fixed width and back.
    void quickSettingsAreOfferedAndTheFixedTabWidthSwitches() {
        // Goes through the command table itself, so a setting command added to the table is
        // checked here without a change to the test.
        for (const ferulo::frame::CommandInfo& info : ferulo::frame::CommandTable()) {
            if (info.check != ferulo::frame::CheckSource::kSetting)
                continue;
            QAction* action = command(info.id);
            QVERIFY2(action && action->isCheckable(), qPrintable(QString::number(info.id)));
            QCOMPARE(action->isEnabled(), info.id != 36413 || settings_.bTabButton != 0);
        }
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        auto* strip = frame_->findChild<ferulo::ui::MdiTabStrip*>();
        QVERIFY(strip);
        // The free width below is measured from the tab's text, so the page title has to be there
        // first.
        FERULO_TRY_COMPARE(strip->text(0), QStringLiteral("/one"));
        QCOMPARE(strip->tabRect(0).width(), int(settings_.bFixedWidth));

        QAction* fixed = command(36414);
        QVERIFY(fixed->isChecked());
        fixed->trigger();
        QCOMPARE(settings_.bTabWidth, 0);
        QVERIFY(!fixed->isChecked());
        // The strip is looked up again after each switch instead of keeping the old pointer, so
        // the test does not depend on the same widget surviving the change.
        strip = frame_->findChild<ferulo::ui::MdiTabStrip*>();
        // A free tab is as wide as its text plus the padding on both sides, but never narrower
        // than kMinFreeTabWidth; a short title such as "/one" may well end up at that minimum.
        const int free =
            strip->fontMetrics().horizontalAdvance(strip->text(0)) + 2 * ferulo::frame::kTabPadding;
        QCOMPARE(strip->tabRect(0).width(), std::max(free, ferulo::frame::kMinFreeTabWidth));
        fixed->trigger();
        QCOMPARE(settings_.bTabWidth, 1);
        QVERIFY(fixed->isChecked());
        QCOMPARE(frame_->findChild<ferulo::ui::MdiTabStrip*>()->tabRect(0).width(),
                 int(settings_.bFixedWidth));
    }

    void internetOptionsChangeTheHomePage() {
        QString stored;
        // The store is shared by the whole process and writes to a local variable of this test, so
        // it is taken out again at the end.
        ferulo::ui::EngineProfile::SetHomePageStore([&](const QString& u) { stored = u; });
        ferulo::ui::InternetOptionsDialog dialog(frame_);
        auto* edit = dialog.findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setText(url("/three"));
        // The dialog is never shown; accept() alone applies the edited address.
        dialog.accept();
        QCOMPARE(stored, url("/three"));
        // This text is not an address but a request for the home page, so the tab must end up on
        // the page just set.
        frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("gOhOmE!!!"), 0);
        QVERIFY(waitForUrls({url("/three")}));
        // The store is removed first, so that putting back about:blank for the later tests is not
        // passed to it.
        ferulo::ui::EngineProfile::SetHomePageStore(nullptr);
        ferulo::ui::EngineProfile::SetHomePage(QStringLiteral("about:blank"));
    }

    void pageClosingItselfClosesItsTab() {
        server_.route("/closer", "<html><body><script>window.close()</script></body></html>");
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        QVERIFY(waitForUrls({url("/one")}));
        // A script may close only a window that a script opened, so the page is opened with
        // window.open() and not as an ordinary tab. void() keeps the result of the call from
        // replacing the page that runs it.
        frame_->tabHost()->activeView()->engine()->Navigate2(
            QStringLiteral("javascript:void(window.open('%1'))").arg(url("/closer")));
        // The page's window opens as a tab and closes itself again.
        QVERIFY(
            ferulo::test::WaitUntil([&] { return server_.requestCount("/closer") == 1; }, 10000));
        // One tab is also the state before the new window opens, so this check means something
        // only after the request for /closer has been seen.
        QVERIFY(
            ferulo::test::WaitUntil([&] { return frame_->tabHost()->tabs().size() == 1; }, 10000));
    }
};

FERULO_ENGINE_TEST_MAIN(MainFrameTest)
#include "tst_main_frame.moc"
