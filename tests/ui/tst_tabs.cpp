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

#include "core/app/app_settings.h"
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

class TabsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }
    // Opens blank tabs named by their position in the order they were opened.
    QList<CChildFrame*> openBlank(int count) {
        QList<CChildFrame*> list;
        for (int i = 0; i < count; ++i)
            list.append(frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("about:blank"), 0));
        return list;
    }
    int indexOf(CChildFrame* frame) const { return frame_->tabHost()->tabs().indexOf(frame); }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/p", "<html><head><title>P</title></head><body>p</body></html>");
        server_.route("/q", "<html><head><title>Q</title></head><body>q</body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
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
        FERULO_TRY_VERIFY(tabs->pendingUrlCount() == 0 && server_.requestCount("/listC") == 1);
        FERULO_TRY_COMPARE(QString::fromStdString(tabs->activeView()->state().title),
                           QStringLiteral("C"));
        QCOMPARE(tabs->tabUrls(), QStringList({url("/listA"), url("/listB"), url("/listC")}));
        QCOMPARE(tabs->sessionUrls(), tabs->tabUrls());
        ferulo::test::Pause(200);
        QCOMPARE(server_.requestCount("/listA"), 0);
        QCOMPARE(server_.requestCount("/listB"), 0);

        frame_->findChild<QMdiArea*>()->setActiveSubWindow(tabs->tabs().first());
        FERULO_TRY_COMPARE(QString::fromStdString(tabs->activeView()->state().title),
                           QStringLiteral("A"));
        QCOMPARE(server_.requestCount("/listA"), 1);
        QCOMPARE(server_.requestCount("/listB"), 0);
    }

    // Asked to, the tabs behind load one after another in the background.
    void aListCanLoadInTheBackground() {
        settings_.bLoadTabsWhenShown = 0;
        for (const char* name : {"D", "E", "F"}) {
            server_.route(QByteArray("/list") + name,
                          QByteArray("<html><head><title>") + name + "</title></head></html>");
        }
        ferulo::ui::TabHost* tabs = frame_->tabHost();
        tabs->OpenUrlsInSteps({url("/listD"), url("/listE"), url("/listF")}, 0);
        FERULO_TRY_VERIFY(server_.requestCount("/listF") == 1);
        QCOMPARE(server_.requestCount("/listD") + server_.requestCount("/listE"), 0);
        FERULO_TRY_VERIFY(server_.requestCount("/listD") == 1 &&
                          server_.requestCount("/listE") == 1);
        QCOMPARE(tabs->activeTab(), tabs->tabs().last());
    }

    void insertPositionFollowsTabAppendPos_data() {
        QTest::addColumn<int>("appendPos");
        QTest::addColumn<int>("activeIndex");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("0 at the end") << 0 << 1 << 3;
        QTest::newRow("1 at the start") << 1 << 1 << 0;
        QTest::newRow("2 right of the active") << 2 << 1 << 2;
        QTest::newRow("2 with the active last: the end") << 2 << 2 << 3;
        QTest::newRow("3 left of the active") << 3 << 1 << 1;
    }
    void insertPositionFollowsTabAppendPos() {
        QFETCH(int, appendPos);
        QFETCH(int, activeIndex);
        QFETCH(int, expectedIndex);
        const QList<CChildFrame*> first = openBlank(3);
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(first[activeIndex]);
        settings_.TabAppendPos = static_cast<uint8_t>(appendPos);
        CChildFrame* added = frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("about:blank"), 0);
        QCOMPARE(indexOf(added), expectedIndex);
        // The Document window's rows are the tab order.
        QList<const ferulo::tab::TabState*> rows =
            frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[expectedIndex], &added->view()->state());
    }

    void closedTabHandsOverByTabClosePos_data() {
        QTest::addColumn<int>("closePos");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("expectedActive");  // index among the four tabs before the close
        QTest::newRow("1 right neighbour") << 1 << 1 << 2;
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
        QCOMPARE(frame_->findChild<ferulo::ui::MdiTabStrip*>()->current(),
                 frame_->tabHost()->tabs().indexOf(list[expectedActive]));
    }

    void closePosZeroReturnsToThePreviouslyActiveTab() {
        const QList<CChildFrame*> list = openBlank(4);
        auto* mdi = frame_->findChild<QMdiArea*>();
        mdi->setActiveSubWindow(list[0]);
        mdi->setActiveSubWindow(list[2]);
        list[2]->close();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 3);
        QCOMPARE(frame_->tabHost()->activeTab(), list[0]);
    }

    void tabLimitClosesTheNewTabOnly() {
        settings_.bWindowMaxCnt = 1;
        settings_.iWindowMaxCnt = 3;
        const QList<CChildFrame*> list = openBlank(3);
        QVERIFY(frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0) == nullptr);
        QCOMPARE(frame_->tabHost()->tabs(), list);
        QCOMPARE(frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder().size(),
                 3);
        QCOMPARE(server_.requestCount("/p"), 0);
    }

    void nextAndPreviousWrapByTheSetting() {
        const QList<CChildFrame*> list = openBlank(3);
        auto* mdi = frame_->findChild<QMdiArea*>();
        mdi->setActiveSubWindow(list[2]);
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
        command(cmd::kCloseRight)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(),
                           (QList<CChildFrame*>{list[0], list[1], list[2]}));
        command(cmd::kCloseLeft)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{list[2]}));
        const QList<CChildFrame*> more = openBlank(2);
        frame_->findChild<QMdiArea*>()->setActiveSubWindow(more[0]);
        command(cmd::kCloseOthers)->trigger();
        FERULO_TRY_COMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{more[0]}));
    }

    void autoReloadCountsDownReloadsAndStopsWhenTheUserMovesOn() {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/p"));
        const int before = server_.requestCount("/p");
        tab->view()->setReloadInterval(2);
        tab->view()->startAutoReload();
        QCOMPARE(tab->view()->state().reloadCountdown, 2);
        FERULO_TRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/p") >= before + 1, 6000);
        QVERIFY(tab->view()->state().autoReload);
        tab->view()->navigate(url("/q"));
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/q"));
        FERULO_TRY_VERIFY_WITH_TIMEOUT(!tab->view()->state().autoReload, 3000);
        const int afterStop = server_.requestCount("/q");
        ferulo::test::Pause(2500);
        QCOMPARE(server_.requestCount("/q"), afterStop);
    }

    void copyUrlLeavesTheClipboardAloneWhenThereIsNoUrl() {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // A script URL never becomes the tab's URL, so the tab has none.
        frame_->tabHost()->OpenUrlInNewTab(QStringLiteral("javascript:void(0)"), 0);
        ferulo::test::Pause(300);
        QCOMPARE(frame_->tabHost()->tabUrls(), QStringList{QString()});
        command(cmd::kCopyUrl)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url("/p"), 0);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().url), url("/p"));
        command(cmd::kCopyUrl)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), url("/p"));
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title), QStringLiteral("P"));
        command(cmd::kCopyTitle)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("P"));
    }

    void documentWindowReorderChangesTheTabOrder() {
        const QList<CChildFrame*> list = openBlank(3);
        ferulo::ui::CDlgDocument* page =
            frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage();
        page->moveRow(0, 2);
        emit page->rowsReordered();
        QCOMPARE(frame_->tabHost()->tabs(), (QList<CChildFrame*>{list[1], list[2], list[0]}));
        QCOMPARE(frame_->tabHost()->tabUrls().size(), 3);
    }

    void tabClosedUnderItsOwnDialogGoesOnlyAfterTheDialog() {
        server_.route("/alert", "<html><body><script>alert('x')</script></body></html>");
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
            poll.stop();
            frame_->tabHost()->closeTabs({tab.data()});
            QTimer::singleShot(300, dialog, [&, dialog] {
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
            QVERIFY(tab->height() >= std::min(200, area.height()));
        }
        QVERIFY(!mdi->horizontalScrollBar()->isVisible());
        QCOMPARE(frame_->tabHost()->activeTab(), active);
    }

    void manyTabsOpenedAndClosedLeaveNothingBehind() {
        for (int round = 0; round < 4; ++round) {
            const QList<CChildFrame*> list = openBlank(50);
            QCOMPARE(frame_->tabHost()->tabs().size(), 50);
            for (CChildFrame* tab : list)
                tab->close();
            FERULO_TRY_COMPARE(frame_->tabHost()->tabs().size(), 0);
            QCOMPARE(
                frame_->findChild<ferulo::ui::CDocumentBar*>()->documentPage()->rowOrder().size(),
                0);
        }
        FERULO_TRY_COMPARE(frame_->findChildren<CChildFrame*>().size(), 0);
    }
};

FERULO_ENGINE_TEST_MAIN(TabsTest)
#include "tst_tabs.moc"
