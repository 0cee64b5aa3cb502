// Each tab's own content switches, in a real main window with pages from a loopback server:
// what the server sees, what the page may run, which questions reach the user.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <optional>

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
using ferulo::test::HttpResponse;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

namespace {
constexpr int kScripts = 36275;
constexpr int kImages = 36279;
constexpr int kNoCache = 36286;
constexpr int kNoDialogs = 36287;
constexpr int kAllowAllSecurity = 36284;
constexpr int kDefaultFlags = 0x70;
constexpr int kSilent = 0x40000000;

// A visible dialog of the application, if any.
QWidget* OpenDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QDialog*>(widget))
            return widget;
    }
    return nullptr;
}
}  // namespace

class ContentSwitchesTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }

    // A new tab with the page loaded; the tab starts from the settings' flag word.
    CChildFrame* openLoaded(const QString& path, int flags = kDefaultFlags) {
        settings_.dwDLControlFlags = flags;
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url(path), 0);
        if (!tab || !waitForLoad(tab))
            return nullptr;
        return tab;
    }
    bool waitForLoad(CChildFrame* tab) {
        QSignalSpy done(tab->view()->engine(), &BrowserEngine::documentComplete);
        return done.wait(10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/images", "<html><body><img src='/pic.png'></body></html>");
        server_.route("/pic.png", HttpResponse{200, "image/png", QByteArray(64, 'x'), {}});
        // A blocking request: when scripts run, /ping reaches the server before /after.css.
        server_.route("/beacon",
                      "<html><head><script>var x=new XMLHttpRequest();x.open('GET','/ping',false);"
                      "x.send();</script><link rel=stylesheet href='/after.css'></head>"
                      "<body>b</body></html>");
        server_.route("/ping", HttpResponse{200, "text/plain", "pong", {}});
        server_.route("/after.css", HttpResponse{200, "text/css", "body{}", {}});
        server_.route("/cached",
                      "<html><head><link rel=stylesheet href='/lasting.css'></head><body>c</body>"
                      "</html>");
        server_.route(
            "/lasting.css",
            HttpResponse{200, "text/css", "body{color:red}", {{"Cache-Control", "max-age=3600"}}});
        server_.route("/questions",
                      "<html><body><script>alert('a');var c=confirm('c');var p=prompt('p','x');"
                      "document.title='answered '+c+' '+p;</script></body></html>");
        server_.route("/alert",
                      "<html><body><script>alert('hello');document.title='after';"
                      "</script></body></html>");
        server_.route("/secret", HttpResponse{401,
                                              "text/html",
                                              "<html><head><title>denied</title></head></html>",
                                              {{"WWW-Authenticate", "Basic realm=\"members\""}}});
        server_.route("/objects",
                      "<html><body><object data='/obj.bin' type='text/html'>"
                      "</object><embed src='/emb.bin' type='image/png'><script>"
                      "onload=function(){document.title='objects '+"
                      "document.querySelectorAll('object,embed').length};</script></body></html>");
        server_.route("/obj.bin", "<html><body>inside</body></html>");
        server_.route("/emb.bin", HttpResponse{200, "image/png", QByteArray(64, 'x'), {}});
        server_.route("/media",
                      "<html><body><audio src='/sound.mp3' preload=auto></audio>"
                      "<video src='/clip.webm' preload=auto></video></body></html>");
        server_.route("/sound.mp3", HttpResponse{200, "audio/mpeg", QByteArray(256, 'a'), {}});
        server_.route("/clip.webm", HttpResponse{200, "video/webm", QByteArray(256, 'v'), {}});
        server_.route("/p", "<html><head><title>P</title></head><body>p</body></html>");
        server_.route("/drawn", "<html><body><img src='/drawn.png'></body></html>");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // Kept by the engine, as most sites' pictures are.
        server_.route("/drawn.png",
                      HttpResponse{200,
                                   "image/png",
                                   png,
                                   {{"Cache-Control", "max-age=3600"},
                                    {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}}});
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
        settings_.bLightRefresh = 1;
        settings_.bLinkActivateSetting = 0;  // new tabs start from the settings, not the opener
        server_.clearRequests();
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // Images off keeps the request in the tab; a tab of the same page with images on is not
    // touched by it.
    void imagesOffNeverRequestsImages() {
        CChildFrame* off = openLoaded("/images", kDefaultFlags & ~0x10);
        QVERIFY(off);
        QCOMPARE(server_.requestCount("/pic.png"), 0);
        QVERIFY(!command(kImages)->isChecked());

        CChildFrame* on = openLoaded("/images");
        QVERIFY(on);
        FERULO_TRY_COMPARE(server_.requestCount("/pic.png"), 1);
        QVERIFY(command(kImages)->isChecked());
        QCOMPARE(off->view()->state().dlControlFlags, kDefaultFlags & ~0x10);
    }

    // With scripts off the page's script never runs; the switch is the tab's own.
    void scriptsOffStopsThePagesScripts() {
        CChildFrame* tab = openLoaded("/beacon");
        QVERIFY(tab);
        QCOMPARE(server_.requestCount("/ping"), 1);
        QVERIFY(command(kScripts)->isChecked());

        command(kScripts)->trigger();  // reloads at once
        QVERIFY(waitForLoad(tab));
        QCOMPARE(server_.requestCount("/beacon"), 2);
        QCOMPARE(server_.requestCount("/ping"), 1);
        QVERIFY(!command(kScripts)->isChecked());
        QVERIFY(!command(kAllowAllSecurity)->isChecked());
        QCOMPARE(tab->view()->state().dlControlFlags, kDefaultFlags | 0x80);

        QVERIFY(openLoaded("/beacon"));
        QCOMPARE(server_.requestCount("/ping"), 2);
    }

    void lightRefreshDecidesWhetherTheChangeReloads_data() {
        QTest::addColumn<int>("lightRefresh");
        QTest::addColumn<int>("loads");
        QTest::newRow("on: reloads") << 1 << 2;
        QTest::newRow("off: acts on what loads next") << 0 << 1;
    }
    void lightRefreshDecidesWhetherTheChangeReloads() {
        QFETCH(int, lightRefresh);
        QFETCH(int, loads);
        settings_.bLightRefresh = static_cast<uint8_t>(lightRefresh);
        CChildFrame* tab = openLoaded("/images", kDefaultFlags & ~0x10);
        QVERIFY(tab);
        command(kImages)->trigger();
        QCOMPARE(tab->view()->state().dlControlFlags, kDefaultFlags);
        if (loads == 2) {
            FERULO_TRY_COMPARE(server_.requestCount("/images"), 2);
            FERULO_TRY_VERIFY(server_.requestCount("/pic.png") >= 1);
        } else {
            ferulo::test::Pause(300);
            QCOMPARE(server_.requestCount("/images"), 1);
        }
    }

    // The renderer keeps the pictures it drew: turned off, they must go from the page shown too,
    // not only from pages loaded later.
    void imagesTurnedOffGoFromThePageShown() {
        CChildFrame* tab = openLoaded("/drawn");
        QVERIFY(tab);
        const QString width = QStringLiteral("String(document.images[0].naturalWidth)");
        QVERIFY(ferulo::test::WaitForPageValue(tab->view()->engine(), width, QStringLiteral("40")));
        const auto redShown = [tab] {
            const QImage shot = tab->view()->engine()->widget()->grab().toImage();
            for (int y = 0; y < std::min(shot.height(), 60); ++y)
                for (int x = 0; x < std::min(shot.width(), 60); ++x)
                    if (shot.pixel(x, y) == qRgb(255, 0, 0))
                        return true;
            return false;
        };
        FERULO_TRY_VERIFY(redShown());
        command(kImages)->trigger();
        QVERIFY(waitForLoad(tab));
        QVERIFY(ferulo::test::WaitForPageValue(tab->view()->engine(), width, QStringLiteral("0")));
        FERULO_TRY_VERIFY(!redShown());
        // Back on, they come back.
        command(kImages)->trigger();
        QVERIFY(waitForLoad(tab));
        QVERIFY(ferulo::test::WaitForPageValue(tab->view()->engine(), width, QStringLiteral("40")));
    }

    // Java or ActiveX off: no <object> or <embed> stays in the page; ActiveX downloads off: what
    // they would load never leaves the tab.
    void pluginSwitchesRemoveObjects_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("objectsRequested");
        QTest::newRow("all allowed") << kDefaultFlags << "objects 2" << true;
        QTest::newRow("Java off") << (kDefaultFlags | 0x100) << "objects 0" << false;
        QTest::newRow("ActiveX off") << (kDefaultFlags | 0x200) << "objects 0" << false;
        QTest::newRow("ActiveX downloads off") << (kDefaultFlags | 0x400) << "objects 2" << false;
    }
    void pluginSwitchesRemoveObjects() {
        QFETCH(int, flags);
        QFETCH(QString, title);
        QFETCH(bool, objectsRequested);
        CChildFrame* tab = openLoaded("/objects", flags);
        QVERIFY(tab);
        FERULO_TRY_COMPARE(tab->view()->engine()->Title(), title);
        if (objectsRequested) {
            FERULO_TRY_VERIFY(server_.requestCount("/obj.bin") + server_.requestCount("/emb.bin") >
                              0);
        } else {
            QCOMPARE(server_.requestCount("/obj.bin") + server_.requestCount("/emb.bin"), 0);
        }
    }

    // Audio and video are told apart by the address's extension.
    void mediaSwitchesBlockTheirKind_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("video");
        QTest::newRow("both on") << kDefaultFlags << true << true;
        QTest::newRow("sounds off") << (kDefaultFlags & ~0x40) << false << true;
        QTest::newRow("videos off") << (kDefaultFlags & ~0x20) << true << false;
    }
    void mediaSwitchesBlockTheirKind() {
        QFETCH(int, flags);
        QFETCH(bool, sound);
        QFETCH(bool, video);
        QVERIFY(openLoaded("/media", flags));
        ferulo::test::Pause(500);
        QCOMPARE(server_.requestCount("/sound.mp3") > 0, sound);
        QCOMPARE(server_.requestCount("/clip.webm") > 0, video);
    }

    // Cache off: every load asks the server again, even for what it allowed to keep.
    void cacheOffBypassesTheCache() {
        CChildFrame* tab = openLoaded("/cached");
        QVERIFY(tab);
        tab->view()->navigate(url("/cached"));
        QVERIFY(waitForLoad(tab));
        QCOMPARE(server_.requestCount("/lasting.css"), 1);

        command(kNoCache)->trigger();
        QVERIFY(waitForLoad(tab));
        FERULO_TRY_COMPARE(server_.requestCount("/lasting.css"), 2);
        QVERIFY(command(kNoCache)->isChecked());
    }

    // Dialogs off: alert, confirm, prompt and the login question are answered as cancelled with
    // no window, and the tab keeps working.
    void dialogsOffAnswersWithoutAWindow() {
        bool sawDialog = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget* dialog = OpenDialog()) {
                sawDialog = true;
                dialog->close();
            }
        });
        watch.start(20);
        CChildFrame* tab = openLoaded("/questions", kDefaultFlags | kSilent);
        QVERIFY(tab);
        FERULO_TRY_COMPARE(tab->view()->engine()->Title(), QStringLiteral("answered false null"));
        tab->view()->navigate(url("/secret"));
        QVERIFY(waitForLoad(tab));
        FERULO_TRY_COMPARE(tab->view()->engine()->Title(), QStringLiteral("denied"));
        tab->view()->navigate(url("/p"));
        QVERIFY(waitForLoad(tab));
        QCOMPARE(tab->view()->engine()->Title(), QStringLiteral("P"));
        QVERIFY(!sawDialog);
        QVERIFY(command(kNoDialogs)->isChecked());
    }

    // Dialogs on: the page's alert is shown, and the page waits for it.
    void dialogsOnShowThePagesAlert() {
        QString shownText;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(OpenDialog())) {
                shownText = box->text();
                box->accept();
            }
        });
        watch.start(20);
        CChildFrame* tab = openLoaded("/alert");
        QVERIFY(tab);
        FERULO_TRY_COMPARE(tab->view()->engine()->Title(), QStringLiteral("after"));
        QCOMPARE(shownText, QStringLiteral("hello"));
    }

    // On a narrow window the switches' buttons go to the toolbar's overflow menu, which shows
    // each switch's check as its menu item does; the buttons on the bar stay plain.
    void overflowMenuShowsTheSwitchesChecks() {
        CChildFrame* tab = openLoaded("/p");
        QVERIFY(tab);
        frame_->resize(420, 500);
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("toolbar"));
        QVERIFY(bar);
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(extension);
        FERULO_TRY_VERIFY(extension->isVisible());

        // The overflow menu's checks by item text, read while it is open.
        auto openOverflow = [&] {
            std::map<QString, std::optional<bool>> checks;
            QTimer::singleShot(100, this, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction* item : menu->actions()) {
                    checks[item->text()] =
                        item->isCheckable() ? std::optional<bool>(item->isChecked()) : std::nullopt;
                }
                menu->close();
            });
            QTest::mouseClick(extension, Qt::LeftButton);
            ferulo::test::WaitUntil([&] { return !checks.empty(); }, 3000);
            return checks;
        };
        auto checks = openOverflow();
        QVERIFY(checks.contains(QStringLiteral("画像のダウンロード")));
        QCOMPARE(checks[QStringLiteral("画像のダウンロード")], std::optional<bool>(true));
        QCOMPARE(checks[QStringLiteral("Scriptの実行")], std::optional<bool>(true));

        command(kImages)->trigger();
        QVERIFY(!command(kImages)->isChecked());
        checks = openOverflow();
        QCOMPARE(checks[QStringLiteral("画像のダウンロード")], std::optional<bool>(false));
        QCOMPARE(checks[QStringLiteral("Scriptの実行")], std::optional<bool>(true));

        // Once the menu is closed the buttons are plain again: back on the bar they would
        // otherwise look pressed.
        for (QAction* button : bar->actions()) {
            if (button->text() == QStringLiteral("Scriptの実行"))
                QVERIFY(!button->isCheckable());
        }
    }

    // The alert, confirm and prompt of a page are wide enough for their title, which the window
    // manager draws in bold beside its buttons, even for a message of one letter.
    void pageBoxesHaveRoomForTheirTitle() {
        QStringList titles;
        QList<int> widths;
        int needed = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(OpenDialog());
            if (!dialog)
                return;
            titles.append(dialog->windowTitle());
            widths.append(dialog->width());
            QFont bold = dialog->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 100;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                box->button(QMessageBox::Ok)->click();
            else
                dialog->accept();
        });
        watch.start(20);
        CChildFrame* tab = openLoaded("/questions");
        QVERIFY(tab);
        FERULO_TRY_COMPARE(tab->view()->engine()->Title(), QStringLiteral("answered true x"));
        const QString title = QStringLiteral("Web ページからのメッセージ");
        QCOMPARE(titles, (QStringList{title, title, title}));
        for (int width : widths)
            QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

FERULO_ENGINE_TEST_MAIN(ContentSwitchesTest)
#include "tst_content_switches.moc"
