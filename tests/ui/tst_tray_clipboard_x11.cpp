// The tray icon and the clipboard watch on a real X server, against real peer programs: xclip
// fills the clipboard and the selection as another program would, openbox manages the windows,
// trayer is the desktop's tray, and the close box is the window manager's close message.
//
// The tray, the window manager and the clipboard belong to the whole display: the test brings
// an X server of its own, so that nothing else running beside it sees or disturbs them.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/main_window_root.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_favorite_popup.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CMainFrame;
namespace cmd = ferulo::ui::cmd;

namespace {

constexpr int kClipboardWatchCommand = 36040;
constexpr int kFavoritePopupCommand = 1081;  // a Favorite page in a popup of its own

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A program of the test's display, ended with the test (also when the test dies).
pid_t Spawn(std::vector<std::string> argv, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void End(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Xvfb with openbox, made the display of this process before Qt connects to one.
class OwnDisplay {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp"},
                        fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        const std::string name = ":" + number;
        setenv("DISPLAY", name.c_str(), 1);
        windowManager_ = Spawn({"openbox", "--sm-disable"});
        return waitForWindowManager(name);
    }
    ~OwnDisplay() {
        End(windowManager_);
        End(server_);
    }

private:
    static bool waitForWindowManager(const std::string& name) {
        xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
        bool running = false;
        for (int i = 0; i < 200 && !running; ++i) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            running = reply && xcb_get_property_value_length(reply) > 0;
            std::free(reply);
            if (!running)
                usleep(50000);
        }
        xcb_disconnect(connection);
        return running;
    }

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

// What a window manager sends when the user presses the window's close box.
void PressCloseBox(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// A real pointer click at a point of the screen.
bool ClickAt(const QPoint& globalPos, int button) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(globalPos.x()),
                              QString::number(globalPos.y()), QStringLiteral("click"),
                              QString::number(button)}) == 0;
}

}  // namespace

class TrayClipboardTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;
    std::unique_ptr<QProcess> tray_;
    std::vector<std::unique_ptr<QProcess>> copiers_;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QStringList tabUrls() const { return frame_->tabHost()->tabUrls(); }
    QSystemTrayIcon* trayIcon() const { return frame_->findChild<QSystemTrayIcon*>(); }
    QWidget* favoritePopup() const { return frame_->findChild<ferulo::ui::CDlgFavoritePopup*>(); }

    // The main window as the program makes it, with bTaskTray as read at start.
    bool openWindow(bool taskTray) {
        settings_ = AppSettings();
        settings_.bTaskTray = taskTray ? 1 : 0;
        frame_ = ferulo::ui::MakeMainWindow(settings_, profile_.path());
        frame_->resize(800, 600);
        frame_->show();
        return QTest::qWaitForWindowExposed(frame_);
    }

    // The icon sits in the tray at the top right, no longer where it was made.
    static bool inTray(const QSystemTrayIcon* icon) { return icon->geometry().x() > 0; }
    // A tray that has just started may still move the icon while it sizes itself.
    static bool settled(const QSystemTrayIcon* icon) {
        QRect last;
        return ferulo::test::WaitUntil([&] {
            ferulo::test::Pause(100);
            const QRect now = icon->geometry();
            const bool same = now == last && inTray(icon);
            last = now;
            return same;
        });
    }

    bool startTray() {
        tray_ = std::make_unique<QProcess>();
        tray_->start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("32")});
        return tray_->waitForStarted() &&
               ferulo::test::WaitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    }

    void stopTray() {
        if (!tray_)
            return;
        tray_->kill();
        tray_->waitForFinished();
        tray_.reset();
        // Until Qt has heard of it, it still answers with the tray that was.
        QVERIFY(ferulo::test::WaitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    }

    // Another program copies `text`; returns once this program has heard of it.
    bool copyFromOutside(const QString& text, QClipboard::Mode mode) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        bool heard = false;
        const auto heardIt = [&heard] { heard = true; };
        const QMetaObject::Connection connection =
            mode == QClipboard::Clipboard
                ? connect(clipboard, &QClipboard::dataChanged, this, heardIt)
                : connect(clipboard, &QClipboard::selectionChanged, this, heardIt);
        auto copier = std::make_unique<QProcess>();
        // In the foreground, serving the text until another program takes the clipboard.
        copier->start(QStringLiteral("xclip"),
                      {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                       mode == QClipboard::Clipboard ? QStringLiteral("clipboard")
                                                     : QStringLiteral("primary")});
        const bool started = copier->waitForStarted();
        copier->write(text.toUtf8());
        copier->closeWriteChannel();
        copiers_.push_back(std::move(copier));
        const bool done = started && ferulo::test::WaitUntil([&heard] { return heard; });
        disconnect(connection);
        return done;
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(server_.start());
        for (const char* path : {"/one", "/two", "/three", "/four"})
            server_.route(path, QByteArray("<html><title>") + path + "</title>page</html>");
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
        stopTray();
        for (auto& copier : copiers_) {
            copier->kill();
            copier->waitForFinished();
        }
        copiers_.clear();
    }

    void copiedUrlsOpenOnceInNewTabs() {
        QVERIFY(openWindow(false));
        QAction* watch = ferulo::test::FindAction(frame_, kClipboardWatchCommand);
        QVERIFY(watch);
        QVERIFY(!watch->isChecked());
        watch->trigger();
        QCOMPARE(settings_.bClipBordCheck, 1);

        QVERIFY(copyFromOutside(url("/one"), QClipboard::Clipboard));
        FERULO_TRY_COMPARE(tabUrls(), QStringList{url("/one")});

        // Each entry is copied after the one before was handled.
        const struct {
            QString copied;
            QClipboard::Mode mode;
            QString opened;  // empty for nothing
        } cases[] = {
            {url("/one") + "\r\n", QClipboard::Clipboard, QString()},
            {url("/two").mid(1) + "\n", QClipboard::Clipboard, url("/two")},
            {QStringLiteral("ein paar Worte"), QClipboard::Clipboard, QString()},
            {url("/three"), QClipboard::Selection, QString()},
        };
        QStringList expected = tabUrls();
        for (const auto& c : cases) {
            QVERIFY(copyFromOutside(c.copied, c.mode));
            // The watch has decided when the change is heard here; the page takes its time.
            if (!c.opened.isEmpty())
                expected.append(c.opened);
            QCOMPARE(frame_->tabHost()->count(), expected.size());
            FERULO_TRY_COMPARE(tabUrls(), expected);
        }

        // Off again: nothing opens.
        watch->trigger();
        QCOMPARE(settings_.bClipBordCheck, 0);
        QVERIFY(copyFromOutside(url("/four"), QClipboard::Clipboard));
        QCOMPARE(frame_->tabHost()->count(), expected.size());
        QCOMPARE(server_.requestCount("/three"), 0);
        QCOMPARE(server_.requestCount("/four"), 0);
    }

    void hiddenIntoTheTrayAndBackAsItWas_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("byCloseBox");  // else minimised
        QTest::newRow("normal, close box") << false << true;
        QTest::newRow("maximised, close box") << true << true;
        QTest::newRow("normal, minimised") << false << false;
        QTest::newRow("maximised, minimised") << true << false;
    }
    void hiddenIntoTheTrayAndBackAsItWas() {
        QFETCH(bool, maximized);
        QFETCH(bool, byCloseBox);
        QVERIFY(startTray());
        QVERIFY(openWindow(true));
        QSystemTrayIcon* icon = trayIcon();
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Ferulo"));
        frame_->tabHost()->OpenUrlInNewTab(url("/one"), 0);
        if (maximized)
            frame_->showMaximized();
        FERULO_TRY_COMPARE(frame_->isMaximized(), maximized);

        if (byCloseBox) {
            PressCloseBox(frame_);
        } else {
            frame_->showMinimized();
        }
        FERULO_TRY_VERIFY(!frame_->isVisible());
        QVERIFY(!frame_->isClosing());
        QCOMPARE(frame_->tabHost()->count(), 1);

        // A real click on the icon in the tray.
        QVERIFY(settled(icon));
        QVERIFY(ClickAt(icon->geometry().center(), 1));
        FERULO_TRY_VERIFY(frame_->isVisible());
        QVERIFY(!frame_->isMinimized());
        QCOMPARE(frame_->isMaximized(), maximized);
        QVERIFY(!frame_->isClosing());
    }

    void popupsHideWithTheWindowAndTheRightClickShowsTheFileMenu() {
        QVERIFY(startTray());
        QVERIFY(openWindow(true));
        QSystemTrayIcon* icon = trayIcon();
        QVERIFY(icon);
        ferulo::test::FindAction(frame_, kFavoritePopupCommand)->trigger();
        QWidget* popup = favoritePopup();
        QVERIFY(popup);
        FERULO_TRY_VERIFY(popup->isVisible());

        // Minimised: the popup goes with the window and comes back with it.
        frame_->showMinimized();
        FERULO_TRY_VERIFY(!frame_->isVisible());
        QVERIFY(!popup->isVisible());
        emit icon->activated(QSystemTrayIcon::Trigger);
        FERULO_TRY_VERIFY(frame_->isVisible());
        QVERIFY(popup->isVisible());

        // The close box closes the popup: it stays closed when the window comes back. The
        // right click brings the window back with the File menu at the pointer.
        PressCloseBox(frame_);
        FERULO_TRY_VERIFY(!frame_->isVisible());
        QVERIFY(!popup->isVisible());
        QVERIFY(settled(icon));
        const QPoint at = icon->geometry().center();
        QVERIFY(ClickAt(at, 3));
        FERULO_TRY_VERIFY(frame_->isVisible());
        FERULO_TRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->title(), QStringLiteral("ファイル(&F)"));
        QVERIFY(menu->geometry().adjusted(-2, -2, 2, 2).contains(at) ||
                (QPoint(menu->x(), at.y()) - at).manhattanLength() < menu->width() + 4);
        QAction* exit = ferulo::test::FindAction(frame_, cmd::kExit);
        QVERIFY(menu->actions().contains(exit));
        QVERIFY(!popup->isVisible());

        // Only the exit command ends it: from this very menu.
        exit->trigger();
        menu->close();
        QVERIFY(frame_->isClosing());
    }

    void theTrayGoesAndComesBack() {
        QVERIFY(startTray());
        QVERIFY(openWindow(true));
        QSystemTrayIcon* icon = trayIcon();
        QVERIFY(icon);
        PressCloseBox(frame_);
        FERULO_TRY_VERIFY(!frame_->isVisible());
        QVERIFY(!frame_->isClosing());
        stopTray();
        // Nothing could show it again otherwise.
        FERULO_TRY_VERIFY(frame_->isVisible());
        QVERIFY(!frame_->isClosing());
        // A tray that is started again gets the icon again, and the window can go into it.
        QVERIFY(!inTray(icon));
        QVERIFY(startTray());
        FERULO_TRY_VERIFY(inTray(icon));
        PressCloseBox(frame_);
        FERULO_TRY_VERIFY(!frame_->isVisible());
        QVERIFY(settled(icon));
        QVERIFY(ClickAt(icon->geometry().center(), 1));
        FERULO_TRY_VERIFY(frame_->isVisible());
        QVERIFY(!frame_->isClosing());
    }

    void withoutATrayTheCloseBoxCloses() {
        FERULO_TRY_VERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(openWindow(true));
        QVERIFY(!trayIcon());
        frame_->showMinimized();
        ferulo::test::Pause(100);
        QVERIFY(frame_->isVisible());
        frame_->showNormal();
        PressCloseBox(frame_);
        FERULO_TRY_VERIFY(frame_->isClosing());
    }
};

int main(int argc, char** argv) {
    OwnDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "no X server with a window manager for the test\n");
        return 1;
    }
    return ferulo::test::RunEngineTests<TrayClipboardTest>(argc, argv);
}
#include "tst_tray_clipboard_x11.moc"
