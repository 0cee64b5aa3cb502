#include "ui/tab/engine_proxy.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

#include "core/frame/proxy_route.h"
#include "ui/tab/proxy_relay.h"

namespace ferulo::ui::engine_proxy {

namespace {
void SetApplicationProxy(const QNetworkProxy& proxy) {
    // The engine reads the application proxy only while the system configuration is off.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(proxy);
}

ProxyRelay* made = nullptr;

// Made on first use, ended with the application.
ProxyRelay& Relay() {
    if (!made)
        made = new ProxyRelay(QCoreApplication::instance());
    return *made;
}

// Whether the engine is told to use the relay.
bool RelayInUse() {
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    return made && made->port() != 0 && proxy.type() == QNetworkProxy::HttpProxy &&
           proxy.hostName() == ProxyRelay::host() && proxy.port() == made->port();
}

void UseServer(const std::string& proxyText, const std::string& bypassText) {
    const std::optional<frame::ProxyServer> server = frame::ParseProxyServer(proxyText);
    if (!server) {
        UseDirect();
        return;
    }
    const frame::ProxyBypassList bypass(bypassText);
    if (server->kind == frame::ProxyServer::Kind::Http && bypass.NeedsRelay()) {
        if (const quint16 port = Relay().route(*server, bypass)) {
            SetApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, ProxyRelay::host(), port));
            return;
        }
    }
    SetApplicationProxy(
        QNetworkProxy(server->kind == frame::ProxyServer::Kind::Socks5 ? QNetworkProxy::Socks5Proxy
                                                                       : QNetworkProxy::HttpProxy,
                      QString::fromStdString(server->host), static_cast<quint16>(server->port)));
}
}  // namespace

frame::ProxyMode ApplyStartMode(const QString& path) {
    app::ProfileFile file;
    file.Load(path.toStdString());
    const frame::ProxyMode mode = frame::ReadProxyMode(file);
    if (mode == frame::ProxyMode::Direct)
        UseDirect();
    else if (mode == frame::ProxyMode::Proxy)
        UseProxy(file);
    else
        UseDesktopSettings();
    frame::WriteProxyMode(file, mode);
    file.Save(path.toStdString());  // a failed write is not reported
    return mode;
}

void UseDesktopSettings() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

void UseDirect() {
    SetApplicationProxy(QNetworkProxy::NoProxy);
}

void UseProxy(const app::ProfileFile& file) {
    std::string proxy = frame::ProxyText(file, -1, {});
    if (proxy.empty())
        proxy = DesktopProxyServer();
    UseServer(proxy, frame::BypassText(file, {std::string(), DesktopBypassList()}));
}

bool AnswerRelayLogin(const QString& proxyHost, QAuthenticator* authenticator,
                      const std::function<void(const QString&, QAuthenticator*)>& ask) {
    // The challenge names the proxy's host but not its port: another proxy on loopback could ask
    // with the relay's realm, so the credentials go out only while the engine uses the relay.
    if (!RelayInUse() || proxyHost != ProxyRelay::host())
        return false;
    if (made->answerLogin(proxyHost, authenticator))
        return true;
    QAuthenticator upstream;
    upstream.setRealm(authenticator->realm());
    ask(made->upstreamHost(), &upstream);
    if (upstream.user().isEmpty() && upstream.password().isEmpty()) {
        *authenticator = QAuthenticator();
        return true;
    }
    // The engine goes on showing the relay its own login; the relay adds the upstream's.
    made->setUpstreamLogin(upstream.user(), upstream.password());
    made->fillLogin(authenticator);
    return true;
}

std::string DesktopProxyServer() {
    // The proxy for web pages: the one for http, else the one for https.
    for (const char* probe : {"http://www.example.com/", "https://www.example.com/"}) {
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
            QNetworkProxyQuery(QUrl(QString::fromLatin1(probe))));
        for (const QNetworkProxy& proxy : proxies) {
            const std::string address =
                (proxy.hostName() + u':' + QString::number(proxy.port())).toStdString();
            if (proxy.type() == QNetworkProxy::HttpProxy)
                return address;
            if (proxy.type() == QNetworkProxy::Socks5Proxy)
                return "socks5://" + address;
        }
    }
    return std::string();
}

std::string DesktopBypassList() {
    QByteArray bypass = qgetenv("no_proxy");
    if (bypass.isEmpty())
        bypass = qgetenv("NO_PROXY");
    return bypass.toStdString();
}

}  // namespace ferulo::ui::engine_proxy
