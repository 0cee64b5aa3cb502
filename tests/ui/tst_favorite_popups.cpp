// The Favorite window's pages in popups, with the real engine and the delivered pages: one window
// per page shown again, staggered placement, sizes and typed words kept, the text-search popup
// taking the tab's selection, and an old-style popup closing once it sent a link on.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/profile_folder.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_favorite_popup.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/favorite_popups.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CDlgFavoritePopup;
using ferulo::ui::CMainFrame;

namespace {
QVariant Run(BrowserEngine* engine, const QString& script) {
    QVariant result;
    bool done = false;
    engine->RunPageScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return QStringLiteral("(no answer)");
    return result;
}

bool WaitFor(BrowserEngine* engine, const QString& script, const QVariant& expected) {
    return QTest::qWaitFor(
        [&] {
            QTest::qWait(100);
            return Run(engine, script) == expected;
        },
        30000);
}

bool Loaded(BrowserEngine* engine) {
    return !engine->Busy() && !engine->LocationURL().isEmpty();
}
}  // namespace

class FavoritePopupsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    void trigger(int id) { ferulo::test::FindAction(frame_, id)->trigger(); }
    CDlgFavoritePopup* popup(int index) {
        return frame_->findChild<ferulo::ui::FavoritePopups*>()->popup(index);
    }
    bool open() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        if (!frame_)
            return false;
        settings_.bPopUpNewStyle = 1;
        settings_.bPopUpNewStyle_nnn = 200;
        settings_.POPUP_FIND_W = 211;
        settings_.POPUP_FIND_H = 261;
        settings_.POPUP_MAP_W = 203;
        settings_.POPUP_MAP_H = 374;
        settings_.POPUP_TEXT_FIND_W = 220;
        settings_.POPUP_TEXT_FIND_H = 350;
        return true;
    }
    // Opens the popup by its command and waits for its page.
    CDlgFavoritePopup* openPopup(int command, int index) {
        trigger(command);
        if (!QTest::qWaitFor([&] { return popup(index) && Loaded(popup(index)->page()->engine()); },
                             30000))
            return nullptr;
        return popup(index);
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/words", "<html><body><p id=p>selected words</p></body></html>");
        server_.route("/result", "<html><body>result</body></html>");
    }

    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        ferulo::ui::PrepareProfileFolder(profile_->path(),
                                         qEnvironmentVariable("FERULO_SHARE_DIR"));
    }

    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    void aPopupIsMadeOnceAndShownAgain() {
        QVERIFY(open());
        // The engine is up, as it is once the first tab shows.
        ferulo::ui::CChildFrame* tab =
            frame_->tabHost()->OpenUrlInNewTab(server_.url("/words").toString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(tab->view()->engine()), 30000);
        qint64 start = QDateTime::currentMSecsSinceEpoch();
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        const qint64 first = QDateTime::currentMSecsSinceEpoch() - start;
        QCOMPARE(search->windowTitle(), QStringLiteral("通常検索"));
        QCOMPARE(search->size(), QSize(211, 261));
        search->close();
        QVERIFY(search->isHidden());
        start = QDateTime::currentMSecsSinceEpoch();
        trigger(1082);
        QTRY_VERIFY(search->isVisible());
        const qint64 again = QDateTime::currentMSecsSinceEpoch() - start;
        QCOMPARE(popup(3), search);
        qInfo("popup first shown with its page in %lld ms, again in %lld ms", first, again);

        // New style: popups opened together stagger by 23 pixels per page.
        CDlgFavoritePopup* map = openPopup(1086, 7);
        QVERIFY(map);
        QCOMPARE(map->y() - popup(3)->y(), 92);
    }

    void aSearchPopupKeepsItsSizeAndWordAfterARestart() {
        QVERIFY(open());
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        search->resize(300, 280);
        Run(search->page()->engine(),
            QStringLiteral(
                "(function(){var f=document.querySelector('input.fp-q')||"
                "document.querySelector('input[type=text],input[type=search]');"
                "f.value='富士山';f.dispatchEvent(new Event('input',{bubbles:true}));})()"));
        const QString file = profile_->filePath("Favorite/search.htm");
        QVERIFY(QFile::exists(file));
        search->close();
        QCOMPARE(settings_.POPUP_FIND_W, uint16_t(300));
        QCOMPARE(settings_.POPUP_FIND_H, uint16_t(280));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile page(file);
                // "富士山" in code page 932
                return page.open(QIODevice::ReadOnly) &&
                       page.readAll().contains("\x95\x78\x8e\x6d\x8e\x52");
            }(),
            5000);
        delete frame_;
        frame_ = nullptr;

        QVERIFY(open());
        search = openPopup(1082, 3);
        QVERIFY(search);
        QCOMPARE(Run(search->page()->engine(),
                     QStringLiteral("(document.querySelector('input.fp-q')||"
                                    "document.querySelector('input[type=text],input[type=search]'))"
                                    ".value")),
                 QVariant(QStringLiteral("富士山")));
    }

    void theTextSearchPopupTakesTheSelection() {
        QVERIFY(open());
        ferulo::ui::CChildFrame* tab =
            frame_->tabHost()->OpenUrlInNewTab(server_.url("/words").toString(), 0);
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(tab->view()->engine()), 30000);
        Run(tab->view()->engine(),
            QStringLiteral("getSelection().selectAllChildren(document.getElementById('p'))"));
        CDlgFavoritePopup* search = openPopup(1088, 9);
        QVERIFY(search);
        QVERIFY(WaitFor(search->page()->engine(), QStringLiteral("document.forms.find.text.value"),
                        QStringLiteral("selected words")));
        // Made anew each time: with no selection the page gets no call.
        Run(tab->view()->engine(), QStringLiteral("getSelection().removeAllRanges()"));
        trigger(1088);
        QTRY_VERIFY_WITH_TIMEOUT(popup(9) && popup(9) != search, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(popup(9)->page()->engine()), 30000);
        QTest::qWait(300);
        QCOMPARE(Run(popup(9)->page()->engine(), QStringLiteral("document.forms.find.text.value")),
                 QVariant(QString()));
    }

    void anOldStylePopupClosesAfterSendingALinkOn() {
        QVERIFY(open());
        settings_.bPopUpNewStyle = 0;
        settings_.bOpenNewTab_FAV = 1;
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        const QString target = server_.url("/result").toString();
        Run(search->page()->engine(), QStringLiteral("location.href='%1'").arg(target));
        QTRY_COMPARE_WITH_TIMEOUT(frame_->tabHost()->count(), 1, 30000);
        QTRY_VERIFY(search->isHidden());
    }
};

FERULO_ENGINE_TEST_MAIN(FavoritePopupsTest)
#include "tst_favorite_popups.moc"
