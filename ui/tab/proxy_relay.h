// A small HTTP proxy on 127.0.0.1 for the engine, used in proxy mode when the bypass list names
// hosts the engine cannot leave out by itself (it takes one proxy and no bypass list at run time).
// Each request goes straight to its server when the bypass list names the host, else on to the
// chosen proxy. It runs on its own thread so that pages keep loading while the window is busy.
//
// Every local user can reach a loopback port, so the relay serves only clients that show this
// run's random credentials (asked for with 407, answered by the program's pages), gives a client
// a few seconds for its request head, and holds a bounded number of connections.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "core/frame/proxy_route.h"

class QAuthenticator;
class QThread;

namespace ferulo::ui {

struct RelayRoute;

class ProxyRelay : public QObject {
    Q_OBJECT
public:
    explicit ProxyRelay(QObject* parent = nullptr);
    ~ProxyRelay() override;

    // Routes the next requests this way; starts listening on first use. Returns the port on
    // 127.0.0.1, or 0 when nothing could listen.
    quint16 route(const frame::ProxyServer& upstream, const frame::ProxyBypassList& bypass);
    quint16 port() const { return port_; }
    static QString host();

    // The realm of the relay's own login request; an other realm came from the upstream proxy.
    QString realm() const { return realm_; }
    // Fills in the relay's credentials when the challenge came from this relay: its host and its
    // realm.
    bool answerLogin(const QString& proxyHost, QAuthenticator* authenticator) const;
    void fillLogin(QAuthenticator* authenticator) const;
    // The upstream proxy's own Basic login, which the relay adds to each request it sends on.
    void setUpstreamLogin(const QString& user, const QString& password);
    QString upstreamHost() const;

private:
    std::shared_ptr<RelayRoute> shared_;
    QThread* thread_;
    class RelayServer* server_ = nullptr;
    quint16 port_ = 0;
    QString realm_;
    QString user_;
    QString password_;
};

}  // namespace ferulo::ui
