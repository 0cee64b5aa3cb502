// The way pages reach the network: the proxy list's menus, direct and proxy switched without a
// restart, the desktop's settings from the next start, and the relay that applies a bypass list.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAuthenticator>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/profile_file.h"
#include "core/frame/menu_data.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/rendering.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/engine_proxy.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/proxy_relay.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::app::ProfileFile;
using ferulo::test::FindAction;
using ferulo::test::HttpServer;
using ferulo::test::WaitUntil;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;

namespace {

const QByteArray kPage = "<html><head><title>origin</title></head><body>origin</body></html>";
const QByteArray kProxied = "<html><head><title>proxied</title></head><body>proxied</body></html>";

// Answers the next message box with `button`, once it shows.
void AnswerNextBox(QObject* owner, QMessageBox::StandardButton button, QString* text) {
    ferulo::test::OnNextModal(owner, [button, text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *text = box->text();
            box->button(button)->click();
        }
    });
}

// One request through a proxy at `port` on 127.0.0.1; the answer as it came.
QByteArray AskProxy(quint16 port, const QByteArray& request, const QByteArray& tunnelled = {}) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(request);
    QByteArray answer;
    bool tunnelSent = tunnelled.isEmpty();
    WaitUntil(
        [&] {
            answer += socket.readAll();
            if (!tunnelSent && answer.contains("\r\n\r\n")) {
                socket.write(tunnelled);
                tunnelSent = true;
            }
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        10000);
    return answer + socket.readAll();
}

// The Proxy-Authorization line that `relay` demands.
QByteArray RelayLoginLine(const ferulo::ui::ProxyRelay& relay) {
    QAuthenticator login;
    login.setRealm(relay.realm());
    if (!relay.answerLogin(ferulo::ui::ProxyRelay::host(), &login))
        return {};
    return "Proxy-Authorization: Basic " +
           (login.user() + u':' + login.password()).toUtf8().toBase64() + "\r\n";
}

// `head` with `line` after its request line.
QByteArray WithLine(QByteArray head, const QByteArray& line) {
    return head.insert(head.indexOf("\r\n") + 2, line);
}

// The port of the relay the engine is told to use; 0 when it uses none.
quint16 EnginesRelayPort() {
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    return proxy.hostName() == ferulo::ui::ProxyRelay::host() &&
                   proxy.type() == QNetworkProxy::HttpProxy
               ? proxy.port()
               : 0;
}

// Answers a login dialog with `user` and `password`, or cancels it when both are empty; counts
// the dialogs that showed.
void AnswerLogin(QWidget* modal, const QString& user, const QString& password, int* shown) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>();
    if (!dialog || edits.size() != 2)
        return;
    ++*shown;
    if (user.isEmpty() && password.isEmpty()) {
        dialog->reject();
        return;
    }
    edits[0]->setText(user);
    edits[1]->setText(password);
    dialog->accept();
}
void AnswerNextLogin(QObject* owner, const QString& user, const QString& password, int* shown) {
    ferulo::test::OnNextModal(owner,
                              [=](QWidget* modal) { AnswerLogin(modal, user, password, shown); });
}

}  // namespace

class ProxyTest : public QObject {
    Q_OBJECT
private:
    HttpServer origin_;  // origin.test, which the engine finds at 127.0.0.2
    HttpServer first_;   // two proxies, each answering the origin's page its own way
    HttpServer second_;
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;
    int loginDialogs_ = 0;  // login dialogs answered by AnswerLogin

    QString pageUrl() const {
        return QStringLiteral("http://origin.test:%1/page").arg(origin_.port());
    }
    QByteArray proxiedPath() const { return pageUrl().toUtf8(); }
    // The relay sends to the first proxy, and origin.test directly; returns its port.
    quint16 routeToFirst(ferulo::ui::ProxyRelay& relay) {
        ferulo::frame::ProxyServer upstream;
        upstream.host = "127.0.0.1";
        upstream.port = first_.port();
        return relay.route(upstream, ferulo::frame::ProxyBypassList("127.0.0.2"));
    }
    QString proxyIni() const { return profile_->filePath(QStringLiteral("Proxy.ini")); }

    void writeProxyIni(const QString& text) {
        QFile file(proxyIni());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString(text)
                       .replace(QStringLiteral("%1"), QString::number(first_.port()))
                       .replace(QStringLiteral("%2"), QString::number(second_.port()))
                       .toUtf8());
    }
    ProfileFile readProxyIni() const {
        ProfileFile file;
        file.Load(proxyIni().toStdString());
        return file;
    }
    void openFrame() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        QVERIFY(frame_);
    }
    // Loads the page in a tab (a new one the first time) and tells who served it.
    QString load() {
        origin_.clearRequests();
        first_.clearRequests();
        second_.clearRequests();
        CChildFrame* tab = frame_->tabHost()->activeTab();
        if (!tab)
            tab = frame_->tabHost()->OpenUrlInNewTab(pageUrl(), 0);
        else
            tab->view()->engine()->Refresh();
        const auto served = [&] {
            return origin_.requestCount("/page") * 100 + first_.requestCount(proxiedPath()) * 10 +
                   second_.requestCount(proxiedPath());
        };
        WaitUntil([&] { return served() > 0; });
        return served() == 100  ? QStringLiteral("direct")
               : served() == 10 ? QStringLiteral("first proxy")
               : served() == 1  ? QStringLiteral("second proxy")
                                : QStringLiteral("served %1").arg(served());
    }
    // The engine hears of a new proxy setting only when it next resolves a request, and that
    // request still goes the old way. So after a change at most one load may go the old way; the
    // program asks the engine right away, so that usually none does.
    bool loadsGo(const QString& expected) {
        QString route;
        for (int attempt = 0; attempt < 2; ++attempt) {
            route = load();
            if (route == expected)
                return true;
        }
        qWarning() << "loads went" << route << "instead of" << expected;
        return false;
    }
    // The entries the settings button's drop-down lists after its mode commands.
    QStringList listedEntries(QList<QAction*>* actions = nullptr) {
        std::unique_ptr<QMenu> menu(
            frame_->commands()->buildMenu(ferulo::frame::kSettingsMenu, frame_));
        emit menu->aboutToShow();
        const QList<QAction*> items = menu->actions();
        const qsizetype mode = items.indexOf(FindAction(frame_, 36059));
        QStringList texts;
        for (qsizetype i = mode + 1; i < items.size(); ++i) {
            if (items[i]->isSeparator())
                continue;
            texts.append(items[i]->text() + (items[i]->isChecked() ? "*" : ""));
            if (actions)
                actions->append(items[i]);
        }
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY(origin_.start(QHostAddress(QStringLiteral("127.0.0.2"))));
        QVERIFY(first_.start());
        QVERIFY(second_.start());
        origin_.route("/page", kPage);
        first_.route(proxiedPath(), kProxied);
        second_.route(proxiedPath(), kProxied);
    }
    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        frame_ = nullptr;
        loginDialogs_ = 0;
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    void directAndProxySwitchAtOnceForEveryTab() {
        // Bit 3 belongs to someone else and stays.
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nProxy1=127.0.0.1:%2\r\nUseProxyIndex=0\r\n"
            "Extended_Style=10\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("direct")));
        QVERIFY(FindAction(frame_, 36058)->isChecked());

        FindAction(frame_, 36059)->trigger();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));
        QCOMPARE(readProxyIni().Get("PROXY", "Extended_Style"), "12");
        QVERIFY(FindAction(frame_, 36059)->isChecked());
        QVERIFY(!FindAction(frame_, 36058)->isChecked());

        // The list shows after a separator, checked at the chosen entry.
        QList<QAction*> entries;
        QCOMPARE(listedEntries(&entries),
                 QStringList({QStringLiteral("127.0.0.1:%1*").arg(first_.port()),
                              QStringLiteral("127.0.0.1:%1").arg(second_.port())}));
        entries[1]->trigger();
        QVERIFY(loadsGo(QStringLiteral("second proxy")));
        QCOMPARE(readProxyIni().Get("PROXY", "UseProxyIndex"), "1");
        QCOMPARE(listedEntries().value(1), QStringLiteral("127.0.0.1:%1*").arg(second_.port()));

        FindAction(frame_, 36058)->trigger();
        QVERIFY(loadsGo(QStringLiteral("direct")));
        QCOMPARE(readProxyIni().Get("PROXY", "Extended_Style"), "10");
    }

    void theDesktopsSettingsWaitForTheNextStart() {
        writeProxyIni("[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));

        QString asked;
        AnswerNextBox(this, QMessageBox::No, &asked);
        FindAction(frame_, 36057)->trigger();
        QCOMPARE(asked,
                 QStringLiteral("この設定は、Ferulo再起動後に有効になります。\n設定しますか？"));
        QVERIFY(!FindAction(frame_, 36057)->isChecked());
        QCOMPARE(readProxyIni().Get("PROXY", "Extended_Style"), "4");

        AnswerNextBox(this, QMessageBox::Yes, &asked);
        FindAction(frame_, 36057)->trigger();
        QVERIFY(FindAction(frame_, 36057)->isChecked());
        QVERIFY(!FindAction(frame_, 36059)->isChecked());
        QCOMPARE(readProxyIni().Get("PROXY", "Extended_Style"), "1");
        // Until the next start the pages still go through the proxy.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(load(), QStringLiteral("first proxy"));
    }

    void anEmptyListOrEntryOffersNothingAndConnectsDirectly() {
        // No file: the desktop's settings, and the file is made with that mode.
        openFrame();
        QVERIFY(FindAction(frame_, 36057)->isChecked());
        QCOMPARE(readProxyIni().Get("PROXY", "Extended_Style"), "1");
        QVERIFY(listedEntries().isEmpty());
        // The test's desktop names no proxy, so the proxy mode has none to use.
        FindAction(frame_, 36059)->trigger();
        QVERIFY(loadsGo(QStringLiteral("direct")));
    }

    void aBypassListGoesThroughTheRelayToTheProxy() {
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\nBypass=*.intra.example\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));
        // The relay asked for one request per connection; the engine alone would keep it open.
        const ferulo::test::HttpRequest request = first_.requests().constLast();
        QCOMPARE(request.headers.value("connection"), QByteArray("close"));
        QVERIFY(!request.headers.contains("proxy-connection"));
    }

    void aTunnelGoesThroughTheRelayToTheProxy() {
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\nBypass=*.intra.example\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));
        // A tunnel is let through too, and the proxy sees it without the relay's credentials.
        const QByteArray target = "origin.test:" + QByteArray::number(origin_.port());
        frame_->tabHost()->OpenUrlInNewTab("https://" + QString::fromLatin1(target) + "/", 0);
        QVERIFY(WaitUntil([&] { return first_.requestCount(target) > 0; }));
        const ferulo::test::HttpRequest tunnel = first_.requests().constLast();
        QCOMPARE(tunnel.method, QByteArray("CONNECT"));
        QVERIFY(!tunnel.headers.contains("proxy-authorization"));
    }

    void theDesktopsProxyComesFromItsEnvironment_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("server");
        QTest::newRow("http_proxy")
            << QByteArray("http_proxy") << QByteArray("http://p.example:3128/") << "p.example:3128";
        QTest::newRow("HTTP_PROXY")
            << QByteArray("HTTP_PROXY") << QByteArray("http://q.example:8080") << "q.example:8080";
        QTest::newRow("https_proxy alone")
            << QByteArray("https_proxy") << QByteArray("http://s.example:3129") << "s.example:3129";
        QTest::newRow("none") << QByteArray("http_proxy") << QByteArray() << "";
    }
    void theDesktopsProxyComesFromItsEnvironment() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QString, server);
        qputenv(name.constData(), value);
        qputenv("no_proxy", "localhost,.intra.example");
        const QString found =
            QString::fromStdString(ferulo::ui::engine_proxy::DesktopProxyServer());
        const QString bypass =
            QString::fromStdString(ferulo::ui::engine_proxy::DesktopBypassList());
        qunsetenv(name.constData());
        qunsetenv("no_proxy");
        QCOMPARE(found, server);
        QCOMPARE(bypass, QStringLiteral("localhost,.intra.example"));
    }

    void theRelayRoutesEachRequestByTheBypassList() {
        ferulo::ui::ProxyRelay relay;
        ferulo::frame::ProxyServer upstream;
        upstream.host = "127.0.0.1";
        upstream.port = first_.port();
        const quint16 port = relay.route(upstream, ferulo::frame::ProxyBypassList("127.0.0.2"));
        QVERIFY(port != 0);
        const QByteArray login = RelayLoginLine(relay);
        QVERIFY(!login.isEmpty());
        const QString origin = QStringLiteral("127.0.0.2:%1").arg(origin_.port());

        // Straight to the server, which sees only the path.
        QByteArray answer = AskProxy(
            port, "GET http://" + origin.toUtf8() + "/page HTTP/1.1\r\nHost: " + origin.toUtf8() +
                      "\r\nProxy-Connection: keep-alive\r\n" + login + "\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200") && answer.endsWith(kPage), answer);
        QCOMPARE(origin_.requests().constLast().path, QByteArray("/page"));

        // Anything else goes on to the proxy, without the relay's credentials.
        const QByteArray elsewhere = "http://127.0.0.3:1/page";
        first_.route(elsewhere, kProxied);
        answer = AskProxy(
            port, "GET " + elsewhere + " HTTP/1.1\r\nHost: 127.0.0.3:1\r\n" + login + "\r\n");
        QVERIFY2(answer.endsWith(kProxied), answer);
        QVERIFY(!first_.requests().constLast().headers.contains("proxy-authorization"));

        // A tunnel to a bypassed host is opened by the relay itself.
        answer = AskProxy(port, "CONNECT " + origin.toUtf8() + " HTTP/1.1\r\n" + login + "\r\n",
                          "GET /page HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200 Connection established\r\n\r\nHTTP/1.1 200") &&
                     answer.endsWith(kPage),
                 answer);

        QVERIFY(AskProxy(port, "GET /no-proxy-form HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 400"));
        // A proxy that is not there.
        upstream.port = 1;
        relay.route(upstream, ferulo::frame::ProxyBypassList("127.0.0.2"));
        QVERIFY(AskProxy(port, "GET " + elsewhere + " HTTP/1.1\r\n" + login + "\r\n")
                    .startsWith("HTTP/1.1 502"));
    }

    // Any local user reaches a loopback port: the relay serves only the one who knows its login.
    void theRelayServesNobodyElse_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("login");
        const QByteArray get = "GET http://127.0.0.3:1/page HTTP/1.1\r\nHost: 127.0.0.3:1\r\n\r\n";
        const QByteArray direct = "GET http://127.0.0.2:%1/page HTTP/1.1\r\n\r\n";
        const QByteArray connect = "CONNECT 127.0.0.3:443 HTTP/1.1\r\n\r\n";
        const QByteArray connectDirect = "CONNECT 127.0.0.2:%1 HTTP/1.1\r\n\r\n";
        const QByteArray wrong = "Proxy-Authorization: Basic ZmVydWxvOmd1ZXNz\r\n";
        QTest::newRow("GET, no login") << get << QByteArray();
        QTest::newRow("GET a bypassed host, no login") << direct << QByteArray();
        QTest::newRow("CONNECT, no login") << connect << QByteArray();
        QTest::newRow("CONNECT a bypassed host, no login") << connectDirect << QByteArray();
        QTest::newRow("GET, a guessed login") << get << wrong;
        QTest::newRow("CONNECT, a guessed login") << connect << wrong;
        QTest::newRow("CONNECT, another scheme")
            << connect << QByteArray("Proxy-Authorization: Bearer x\r\n");
    }
    void theRelayServesNobodyElse() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, login);
        ferulo::ui::ProxyRelay relay;
        const quint16 port = routeToFirst(relay);
        QVERIFY(port != 0);
        origin_.clearRequests();
        first_.clearRequests();

        const QByteArray answer =
            AskProxy(port, WithLine(head.replace("%1", QByteArray::number(origin_.port())), login),
                     "GET /page HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 407 ") &&
                     answer.contains("\r\nProxy-Authenticate: Basic realm=\"" +
                                     relay.realm().toLatin1() + "\"\r\n") &&
                     answer.endsWith("\r\n\r\n"),
                 answer);
        QVERIFY(first_.requests().isEmpty());
        QVERIFY(origin_.requests().isEmpty());
    }

    // A client gets a few seconds for its request head, however it sends it.
    void aClientWithoutAWholeHeadIsClosed_data() {
        QTest::addColumn<int>("everyMs");
        QTest::newRow("idle") << 0;
        QTest::newRow("a byte every half second") << 500;
    }
    void aClientWithoutAWholeHeadIsClosed() {
        QFETCH(int, everyMs);
        ferulo::ui::ProxyRelay relay;
        const quint16 port = routeToFirst(relay);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET http://127.0.0.3:1/page HTTP/1.1\r\n");
        QTimer dribble;
        if (everyMs) {
            QObject::connect(&dribble, &QTimer::timeout, &socket, [&socket] { socket.write("X"); });
            dribble.start(everyMs);
        }
        QElapsedTimer held;
        held.start();
        QVERIFY(
            WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 20000));
        QVERIFY2(held.elapsed() > 3000 && held.elapsed() < 10000,
                 QByteArray::number(held.elapsed()));
    }

    void connectionsHeldOpenDoNotKeepPagesFromLoading() {
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\nBypass=*.intra.example\r\n");
        openFrame();
        const quint16 port = EnginesRelayPort();
        QVERIFY(port != 0);
        // Someone holds many connections open without a word (a few at a time, so that the
        // kernel's queue of new connections never overflows).
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 300; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            held.back()->connectToHost(QHostAddress::LocalHost, port);
            if (i % 20 == 19)
                QVERIFY(WaitUntil([&] {
                    return std::none_of(held.begin(), held.end(), [](const auto& socket) {
                        return socket->state() == QAbstractSocket::ConnectingState ||
                               socket->state() == QAbstractSocket::HostLookupState;
                    });
                }));
        }
        const auto closed = [&] {
            return std::count_if(held.begin(), held.end(), [](const auto& socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            });
        };
        // The relay keeps only the newest few of them open.
        QVERIFY2(WaitUntil([&] { return closed() >= 250; }), QByteArray::number(int(closed())));
        QCOMPARE(load(), QStringLiteral("first proxy"));
        QVERIFY(!first_.requests().constLast().headers.contains("proxy-authorization"));
        FERULO_TRY_COMPARE(frame_->tabHost()->activeTab()->view()->engine()->Title(),
                           QStringLiteral("proxied"));
    }

    void theRelaysLoginGoesToNoOtherProxy() {
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\nBypass=*.intra.example\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));
        const quint16 port = EnginesRelayPort();
        QVERIFY(port != 0);
        // Another loopback proxy that learnt the relay's realm asks with it.
        const QByteArray challenge = AskProxy(port, "CONNECT 127.0.0.3:443 HTTP/1.1\r\n\r\n");
        const qsizetype realmAt = challenge.indexOf("realm=\"") + 7;
        const QByteArray realm = challenge.mid(realmAt, challenge.indexOf('"', realmAt) - realmAt);
        QVERIFY2(realm.startsWith("Ferulo"), challenge);
        ferulo::test::HttpResponse asks;
        asks.status = 407;
        asks.headers.append({QByteArray("Proxy-Authenticate"), "Basic realm=\"" + realm + "\""});
        second_.route(proxiedPath(), asks);

        ProfileFile file;
        file.Set("PROXY", "Proxy0",
                 QStringLiteral("127.0.0.1:%1").arg(second_.port()).toStdString());
        ferulo::ui::engine_proxy::UseProxy(file);
        AnswerNextLogin(this, {}, {}, &loginDialogs_);
        for (int attempt = 0; attempt < 2 && second_.requests().isEmpty(); ++attempt)
            load();
        QVERIFY(!second_.requests().isEmpty());
        // The user is asked as for any proxy; the relay's login never went out.
        FERULO_TRY_COMPARE(loginDialogs_, 1);
        for (const ferulo::test::HttpRequest& request : second_.requests())
            QVERIFY(!request.headers.contains("proxy-authorization"));
        second_.route(proxiedPath(), kProxied);
    }

    void anUpstreamsLoginIsAskedForAndAddedByTheRelay() {
        writeProxyIni(
            "[PROXY]\r\nProxy0=127.0.0.1:%1\r\nExtended_Style=4\r\nBypass=*.intra.example\r\n");
        openFrame();
        QVERIFY(loadsGo(QStringLiteral("first proxy")));
        ferulo::test::HttpResponse asks;
        asks.status = 407;
        asks.headers.append(
            {QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"upstream\"")});
        first_.route(proxiedPath(), asks);
        // The upstream lets in whoever logs in: once the user is asked, it serves the page.
        ferulo::test::OnNextModal(this, [this](QWidget* modal) {
            first_.route(proxiedPath(), kProxied);
            AnswerLogin(modal, QStringLiteral("u"), QStringLiteral("p"), &loginDialogs_);
        });
        QCOMPARE(load(), QStringLiteral("first proxy"));
        FERULO_TRY_COMPARE(loginDialogs_, 1);
        FERULO_TRY_COMPARE(first_.requests().constLast().headers.value("proxy-authorization"),
                           QByteArray("Basic dTpw"));
        QCOMPARE(first_.requestCount(proxiedPath()), 2);
    }
};

int main(int argc, char** argv) {
    // The tests say which desktop proxy there is, whatever the machine running them uses.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                             "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
        qunsetenv(name);
    // The engine never sends loopback names through a proxy; origin.test is not one.
    ferulo::ui::AddEngineFlag("--host-resolver-rules=MAP origin.test 127.0.0.2");
    return ferulo::test::RunEngineTests<ProxyTest>(argc, argv);
}

#include "tst_proxy.moc"
