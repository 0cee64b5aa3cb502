// A small HTTP proxy on 127.0.0.1 for the engine, used in proxy mode when the bypass list names
// hosts the engine cannot leave out by itself (it takes one proxy and no bypass list at run time).
// Each request goes straight to its server when the bypass list names the host, else on to the
// chosen proxy. It runs on its own thread so that pages keep loading while the window is busy.
#pragma once

#include <QObject>
#include <memory>

#include "core/frame/proxy_route.h"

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

private:
    std::shared_ptr<RelayRoute> shared_;
    QThread* thread_;
    class RelayServer* server_ = nullptr;
    quint16 port_ = 0;
};

}  // namespace ferulo::ui
