// The Favorite window's pages in popups, with the real engine and the delivered pages: one window
// per page shown again, staggered placement, sizes and typed words kept, the text-search popup
// taking the tab's selection, and an old-style popup closing once it sent a link on.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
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
using ferulo::test::Pause;
using ferulo::test::RunInPage;
using ferulo::test::WaitForPageValue;
using ferulo::test::WaitUntil;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CDlgFavoritePopup;
using ferulo::ui::CMainFrame;

namespace {
// An engine that has not begun loading may be idle too, so a non-empty address is required
// besides. Without it a wait could end before the page had started.
bool Loaded(BrowserEngine* engine) {
    return !engine->Busy() && !engine->LocationURL().isEmpty();
}
}  // namespace

// The window belongs to the test object and not to each test: QVERIFY leaves a test function at
// once, and cleanup() still runs and deletes it.
class FavoritePopupsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    void trigger(int id) { ferulo::test::FindAction(frame_, id)->trigger(); }
    // Looked up anew at each call, because the popup behind an index can be replaced. The result
    // is null as long as none was made for that index, which openPopup() allows for.
    CDlgFavoritePopup* popup(int index) {
        return frame_->findChild<ferulo::ui::FavoritePopups*>()->popup(index);
    }
    // The settings are assigned after the window is up and again on each call. A test that wants
    // other values sets them after open(), and one that checks a saved size does so before opening
    // a second window.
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
        // The command and the index must belong to the same page, as 1082 and 3 do. The popup is
        // looked up again on each poll since it may not exist right after the trigger; null means
        // it was not loaded within 10 seconds.
        trigger(command);
        if (!WaitUntil([&] { return popup(index) && Loaded(popup(index)->page()->engine()); },
                       10000))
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
        // The profile is filled before any window opens, so the popups find their pages in it.
        ferulo::ui::PrepareProfileFolder(profile_->path(),
                                         qEnvironmentVariable("FERULO_SHARE_DIR"));
    }

    void cleanup() {
        // Also reached after a failed check, and deleting a null pointer does nothing. The window
        // goes here, before the next init() replaces the profile folder it uses.
        delete frame_;
        frame_ = nullptr;
    }

    void aPopupIsMadeOnceAndShownAgain() {
        QVERIFY(open());
        // The engine is up, as it is once the first tab shows.
        ferulo::ui::CChildFrame* tab =
            frame_->tabHost()->OpenUrlInNewTab(server_.url("/words").toString(), 0);
        FERULO_WAIT_VERIFY(Loaded(tab->view()->engine()), 10000);
        qint64 start = QDateTime::currentMSecsSinceEpoch();
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        const qint64 first = QDateTime::currentMSecsSinceEpoch() - start;
        QCOMPARE(search->windowTitle(), QStringLiteral("通常検索"));
        // The size comes from POPUP_FIND_W and POPUP_FIND_H as open() set them.
        QCOMPARE(search->size(), QSize(211, 261));
        // Closing only hides the popup; the same pointer is used again below.
        search->close();
        QVERIFY(search->isHidden());
        start = QDateTime::currentMSecsSinceEpoch();
        trigger(1082);
        FERULO_WAIT_VERIFY(search->isVisible(), 10000);
        const qint64 again = QDateTime::currentMSecsSinceEpoch() - start;
        // The same address after a second trigger shows that the command reused the popup and did
        // not make another.
        QCOMPARE(popup(3), search);
        // The times are only logged. No limit is checked, as they depend on the machine.
        qInfo("popup first shown with its page in %lld ms, again in %lld ms", first, again);

        // New style: popups opened together stagger by 23 pixels per page.
        CDlgFavoritePopup* map = openPopup(1086, 7);
        QVERIFY(map);
        // The two popups have indexes 3 and 7, four pages apart: 4 * 23 = 92.
        QCOMPARE(map->y() - popup(3)->y(), 92);
    }

    void aNewStylePopupRollsUpWhileInactive() {
        QVERIFY(open());
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        // The popup must really be active first; otherwise activating the main window would take
        // nothing from it and no roll-up would follow.
        FERULO_WAIT_VERIFY(search->isActiveWindow(), 5000);
        frame_->activateWindow();
        // Below 50 stands for rolled up: the full height is 261, so a popup that merely lost focus
        // would not pass.
        FERULO_WAIT_VERIFY(!search->isActiveWindow() && search->height() < 50, 5000);
        // Rolled up, not gone: its caption stays on screen.
        QVERIFY(search->isVisible());
        // Qt sets this attribute on a window whose size the window system cannot show, and such a
        // window can still report itself visible. This and the exposed check tell a rolled-up
        // popup from a vanished one.
        QVERIFY(!search->testAttribute(Qt::WA_OutsideWSRange));
        FERULO_WAIT_VERIFY(search->windowHandle() && search->windowHandle()->isExposed(), 5000);
        // The inactive opacity is bPopUpNewStyle_nnn out of 255, here about 0.78. The divisor is a
        // floating-point number because 200 / 255 in integers is 0.
        QCOMPARE(search->windowOpacity(), 200 / 255.0);
        // Rolling up must not overwrite the size to return to.
        QCOMPARE(search->normalSize(), QSize(211, 261));
        // Its command brings it back, active.
        trigger(1082);
        FERULO_WAIT_VERIFY(search->height() == 261, 5000);
        QCOMPARE(search->windowOpacity(), 1.0);
    }

    void aSearchPopupKeepsItsSizeAndWordAfterARestart() {
        QVERIFY(open());
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        // Differs from the 211 by 261 of open() in both directions, so saved values cannot be
        // mistaken for the starting ones.
        search->resize(300, 280);
        // Setting value from a script fires no event, so the input event that typing would cause
        // is sent by hand; it bubbles to reach listeners further up the page.
        RunInPage(search->page()->engine(),
                  QStringLiteral(
                      "(function(){var f=document.querySelector('input.fp-q')||"
                      "document.querySelector('input[type=text],input[type=search]');"
                      "f.value='富士山';f.dispatchEvent(new Event('input',{bubbles:true}));})()"));
        const QString file = profile_->filePath("Favorite/search.htm");
        QVERIFY(QFile::exists(file));
        search->close();
        // Closing has already stored the size when close() returns; the typed word is waited for
        // instead, as it may reach the file later.
        QCOMPARE(settings_.POPUP_FIND_W, uint16_t(300));
        QCOMPARE(settings_.POPUP_FIND_H, uint16_t(280));
        // The lambda is called on the spot, so each evaluation of the condition opens and reads
        // the file afresh.
        FERULO_WAIT_VERIFY(
            [&] {
                QFile page(file);
                // "富士山" in code page 932
                return page.open(QIODevice::ReadOnly) &&
                       page.readAll().contains("\x95\x78\x8e\x6d\x8e\x52");
            }(),
            5000);
        // This is the restart: the window goes while profile_ stays, so the next one starts on the
        // same files. The pointer is cleared so that cleanup() cannot delete the window twice if
        // open() stops early.
        delete frame_;
        frame_ = nullptr;

        QVERIFY(open());
        search = openPopup(1082, 3);
        QVERIFY(search);
        // The field is found by the same selector that filled it, so the word read back is from
        // the same input.
        QCOMPARE(RunInPage(
                     search->page()->engine(),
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
        FERULO_WAIT_VERIFY(Loaded(tab->view()->engine()), 10000);
        // The selection is made before the command runs, since the popup takes what is selected
        // when it opens.
        RunInPage(tab->view()->engine(),
                  QStringLiteral("getSelection().selectAllChildren(document.getElementById('p'))"));
        CDlgFavoritePopup* search = openPopup(1088, 9);
        QVERIFY(search);
        // The word is handed over after the page has loaded, so openPopup() returning is not
        // enough and the field is polled.
        QVERIFY(WaitForPageValue(search->page()->engine(),
                                 QStringLiteral("document.forms.find.text.value"),
                                 QStringLiteral("selected words")));
        // Made anew each time: with no selection the page gets no call.
        RunInPage(tab->view()->engine(), QStringLiteral("getSelection().removeAllRanges()"));
        // The new popup may take the old one's address, so the old one is watched going away.
        QPointer<CDlgFavoritePopup> old(search);
        trigger(1088);
        // QPointer becomes null when its object is destroyed. Both halves are needed: the old
        // popup gone, and a new one in its place.
        FERULO_WAIT_VERIFY(!old && popup(9), 5000);
        FERULO_WAIT_VERIFY(Loaded(popup(9)->page()->engine()), 10000);
        // A call that should not come cannot be waited for, so a late one gets 300 ms to show
        // itself before the field is read.
        Pause(300);
        QCOMPARE(
            RunInPage(popup(9)->page()->engine(), QStringLiteral("document.forms.find.text.value")),
            QVariant(QString()));
    }

    void anOldStylePopupClosesAfterSendingALinkOn() {
        QVERIFY(open());
        // Set after open(), which turns the new style on, and before the command makes the popup.
        settings_.bPopUpNewStyle = 0;
        settings_.bOpenNewTab_FAV = 1;
        CDlgFavoritePopup* search = openPopup(1082, 3);
        QVERIFY(search);
        const QString target = server_.url("/result").toString();
        // A script navigation stands in for a click on a result link.
        RunInPage(search->page()->engine(), QStringLiteral("location.href='%1'").arg(target));
        // No tab was opened before, so a count of one means that the address went to a new tab.
        // Only then is the popup expected to hide.
        FERULO_WAIT_VERIFY(frame_->tabHost()->count() == 1, 10000);
        FERULO_WAIT_VERIFY(search->isHidden(), 10000);
    }
};

FERULO_ENGINE_TEST_MAIN(FavoritePopupsTest)
#include "tst_favorite_popups.moc"
