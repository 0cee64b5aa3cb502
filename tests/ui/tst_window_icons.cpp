// The program's icon on the main window and on tab windows, and a page's favicon on its tab.
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/application_icon.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpResponse;
using ferulo::test::HttpServer;
using ferulo::ui::ApplicationIcon;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

namespace {

// The fill is one opaque colour and PNG is lossless, so a test can read a single pixel and compare
// it exactly.
const QColor kFaviconColour(200, 30, 40);

// What a window's title bar shows: the icon at 16 pixels.
QImage Shown(const QIcon& icon) {
    // QImage equality also depends on the pixel format, so both sides of a comparison are brought
    // to ARGB32 first.
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Encodes the 16 by 16 favicon in memory: the QBuffer writes straight into `bytes`, so no image
// file is needed beside the test.
QByteArray FaviconPng() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(kFaviconColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// The server, profile directory and settings are shared by all tests of the class, while init()
// and cleanup() give each test a main window of its own.
class WindowIconsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    // Opens `path` in a new tab and waits for the page; gives nullptr when no tab was made or the
    // wait ran out, so callers check the result before using it.
    CChildFrame* openLoaded(const QString& path) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url(path), 0);
        if (!tab || !ferulo::test::WaitUntil(
                        [&] {
                            // Not being busy is not enough, since that could also hold before the
                            // load begins; the address must match too.
                            return tab->view()->engine()->LocationURL() == url(path) &&
                                   !tab->view()->engine()->Busy();
                        },
                        20000))
            return nullptr;
        return tab;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/plain", "<html><head><title>plain</title></head><body>p</body></html>");
        // Only this page names an icon. /plain has no link element, which leaves the engine with
        // its default request for /favicon.ico, and no route is set for that.
        server_.route("/with-icon",
                      "<html><head><title>icon</title><link rel=\"icon\" href=\"/mark.png\">"
                      "</head><body>i</body></html>");
        server_.route("/mark.png", HttpResponse{200, "image/png", FaviconPng(), {}});
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // The drawn files are found and each has the size its theme folder names.
    void iconComesInEveryThemeSize() {
        const QList<QSize> sizes = ApplicationIcon().availableSizes();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }

    void windowsWithoutFaviconShowTheProgramIcon() {
        const QImage program = Shown(ApplicationIcon());
        // Rules out a stock picture of the style as the program's icon; the comparisons below
        // would otherwise prove little.
        QVERIFY(program != Shown(frame_->style()->standardIcon(QStyle::SP_TitleBarMenuButton)));
        QCOMPARE(Shown(frame_->windowIcon()), program);

        CChildFrame* tab = openLoaded(QStringLiteral("/plain"));
        QVERIFY(tab);
        // The engine asks for /favicon.ico by itself and gets nothing.
        FERULO_TRY_VERIFY(server_.requestCount("/favicon.ico") > 0);
        // The count tells that the request arrived, not that its answer was handled. The expected
        // icon may be showing already, so a retrying compare could pass too early; the pause gives
        // a wrong icon time to appear.
        ferulo::test::Pause(200);
        QCOMPARE(Shown(tab->windowIcon()), program);
    }

    void tabWindowShowsItsPagesFavicon() {
        const QImage program = Shown(ApplicationIcon());
        CChildFrame* plain = openLoaded(QStringLiteral("/plain"));
        CChildFrame* tab = openLoaded(QStringLiteral("/with-icon"));
        QVERIFY(plain && tab);
        // openLoaded() does not wait for the icon, hence the retry; (8, 8) lies in the middle of
        // the 16 by 16 image.
        FERULO_TRY_COMPARE(Shown(tab->windowIcon()).pixelColor(8, 8), kFaviconColour);
        // Checked while the other tab shows its favicon: that icon must not spread to a
        // neighbouring tab or the main window.
        QCOMPARE(Shown(plain->windowIcon()), program);
        QCOMPARE(Shown(frame_->windowIcon()), program);

        // A page without one brings the program's icon back.
        tab->view()->navigate(url(QStringLiteral("/plain")));
        // The favicon was seen on this same tab above, so a match here means that the icon really
        // changed back.
        FERULO_TRY_COMPARE(Shown(tab->windowIcon()), program);
    }
};

FERULO_ENGINE_TEST_MAIN(WindowIconsTest)
#include "tst_window_icons.moc"
