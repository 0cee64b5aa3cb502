#include "ui/tab/proxy_relay.h"

#include <sys/socket.h>

#include <QAuthenticator>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace ferulo::ui {

namespace {
constexpr qsizetype kLongestHead = 64 * 1024;
// Reading from one side pauses while this much waits to be written to the other.
constexpr qint64 kMostBuffered = 1024 * 1024;
// A client that has not sent its whole request head by then is closed: the engine sends its head
// at once, so only a client holding a connection open waits that long.
constexpr int kHeadWaitMs = 5000;
// Connections still waiting for their head; a new one closes the oldest, so that clients holding
// connections open cannot keep the engine's requests out.
constexpr qsizetype kMostWaiting = 32;
// Requests being relayed, each with two sockets. The engine opens at most 32 at a time to one
// proxy.
constexpr qsizetype kMostRelayed = 128;
const QByteArray kBadGateway =
    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kTunnelOpen = "HTTP/1.1 200 Connection established\r\n\r\n";

// `words` times 32 bits from the system's source of randomness, as text.
QString RandomText(int words) {
    QList<quint32> random(words);
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(random.constData()), words * 4)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray BasicAuthorization(const QString& user, const QString& password) {
    return "Basic " + (user + u':' + password).toUtf8().toBase64();
}
}  // namespace

// The route the relay's thread reads for each request and the window's thread may change.
struct RelayRoute {
    QMutex mutex;
    frame::ProxyServer upstream;
    frame::ProxyBypassList bypass;
    QByteArray upstreamAuthorization;  // the upstream's own login, empty for none
};

// What the relay demands of every client; fixed for the run.
struct RelayLogin {
    QByteArray authorization;  // "Basic <token>"
    QByteArray challenge;      // the whole 407 answer
};

class RelayConnection;

class RelayServer : public QTcpServer {
public:
    RelayServer(std::shared_ptr<RelayRoute> shared, RelayLogin login);

    const RelayLogin& login() const { return login_; }
    const std::shared_ptr<RelayRoute>& shared() const { return shared_; }
    // Moves a connection whose request was accepted from the waiting ones to the relayed ones;
    // false when the relay already holds as many as it relays at a time.
    bool startRelaying(RelayConnection* connection);

private:
    void acceptAll();
    void forget(QObject* connection);

    std::shared_ptr<RelayRoute> shared_;
    RelayLogin login_;
    QList<RelayConnection*> waiting_;  // oldest first
    QSet<QObject*> relayed_;
};

// One client connection: its request head, then bytes both ways until either side ends.
class RelayConnection : public QObject {
public:
    RelayConnection(QTcpSocket* client, RelayServer* server)
        : QObject(server), client_(client), relay_(server), deadline_(new QTimer(this)) {
        client_->setParent(this);
        connect(client_, &QTcpSocket::readyRead, this, &RelayConnection::readClient);
        connect(client_, &QTcpSocket::disconnected, this, &RelayConnection::clientEnded);
        connect(client_, &QTcpSocket::bytesWritten, this, &RelayConnection::pump);
        deadline_->setSingleShot(true);
        connect(deadline_, &QTimer::timeout, this, &RelayConnection::drop);
        deadline_->start(kHeadWaitMs);
    }

    // Closes at once, whatever is under way.
    void drop() {
        done_ = true;
        deadline_->stop();
        client_->abort();
        if (server_)
            server_->abort();
        deleteLater();
    }

private:
    void readClient() {
        if (server_) {
            pump();
            return;
        }
        if (done_) {
            client_->readAll();  // what a refused client still sends
            return;
        }
        head_ += client_->readAll();
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head_.size() > kLongestHead)
                refuse(kBadRequest);
            return;
        }
        QByteArray upstreamAuthorization;
        {
            QMutexLocker lock(&relay_->shared()->mutex);
            upstreamAuthorization = relay_->shared()->upstreamAuthorization;
        }
        const std::optional<frame::ProxyRequest> request = frame::ParseProxyRequest(
            std::string_view(head_.constData(), end + 4), upstreamAuthorization.toStdString());
        if (!request) {
            refuse(kBadRequest);
            return;
        }
        if (!frame::ProxyAuthorizationMatches(request->authorization,
                                              relay_->login().authorization.toStdString())) {
            refuse(relay_->login().challenge);
            return;
        }
        if (!relay_->startRelaying(this)) {
            refuse(kBusy);
            return;
        }
        deadline_->stop();
        const QByteArray rest = head_.mid(end + 4);
        head_.clear();
        open(*request, rest);
    }

    void open(const frame::ProxyRequest& request, const QByteArray& rest) {
        frame::ProxyServer upstream;
        bool direct = false;
        {
            QMutexLocker lock(&relay_->shared()->mutex);
            upstream = relay_->shared()->upstream;
            direct = relay_->shared()->bypass.Bypasses(request.host, request.port);
        }
        server_ = new QTcpSocket(this);
        connect(server_, &QTcpSocket::readyRead, this, &RelayConnection::pump);
        connect(server_, &QTcpSocket::bytesWritten, this, &RelayConnection::pump);
        connect(server_, &QTcpSocket::disconnected, this, &RelayConnection::serverEnded);
        connect(server_, &QTcpSocket::errorOccurred, this, [this] {
            if (server_->state() != QAbstractSocket::ConnectedState && !connected_)
                refuse(kBadGateway);
        });
        QByteArray first;
        if (direct) {
            first = request.connect ? QByteArray() : QByteArray::fromStdString(request.directHead);
        } else {
            first = QByteArray::fromStdString(request.upstreamHead);
        }
        first += rest;
        const bool answerTunnel = direct && request.connect;
        connect(server_, &QTcpSocket::connected, this, [this, first, answerTunnel] {
            connected_ = true;
            if (answerTunnel)
                client_->write(kTunnelOpen);
            server_->write(first);
            pump();
        });
        if (direct)
            server_->connectToHost(QString::fromStdString(request.host), request.port);
        else
            server_->connectToHost(QString::fromStdString(upstream.host), upstream.port);
    }

    // Moves what each side has read to the other, pausing a side whose peer is still busy.
    void pump() {
        if (done_ && !server_) {
            endRefusal();
            return;
        }
        if (!server_ || !connected_)
            return;
        if (server_->bytesToWrite() < kMostBuffered && client_->bytesAvailable())
            server_->write(client_->readAll());
        if (client_->bytesToWrite() < kMostBuffered && server_->bytesAvailable())
            client_->write(server_->readAll());
        finishIfDone();
    }

    void clientEnded() {
        clientEnded_ = true;
        if (server_ && connected_) {
            pump();
            if (client_->bytesAvailable() == 0)
                server_->disconnectFromHost();
        } else {
            deleteLater();
        }
    }

    void serverEnded() {
        serverEnded_ = true;
        pump();
        finishIfDone();
    }

    void finishIfDone() {
        if (serverEnded_ && server_->bytesAvailable() == 0 &&
            client_->state() != QAbstractSocket::UnconnectedState)
            client_->disconnectFromHost();  // writes what is left, then closes
        if ((serverEnded_ || server_->state() == QAbstractSocket::UnconnectedState) &&
            (clientEnded_ || client_->state() == QAbstractSocket::UnconnectedState))
            deleteLater();
    }

    void refuse(const QByteArray& answer) {
        if (done_)
            return;
        done_ = true;
        client_->write(answer);
        if (server_) {
            server_->abort();
            client_->disconnectFromHost();
            return;
        }
        // A client still sending would be reset by a close and could lose the answer: the relay
        // ends its side once the answer is out and reads on until the client closes or its time
        // is up.
        client_->flush();
        endRefusal();
    }

    void endRefusal() {
        if (halfClosed_ || client_->bytesToWrite() > 0 ||
            client_->state() != QAbstractSocket::ConnectedState)
            return;
        halfClosed_ = true;
        ::shutdown(static_cast<int>(client_->socketDescriptor()), SHUT_WR);
    }

    QTcpSocket* client_;
    QTcpSocket* server_ = nullptr;
    RelayServer* relay_;
    QTimer* deadline_;
    QByteArray head_;
    bool connected_ = false;
    bool clientEnded_ = false;
    bool serverEnded_ = false;
    bool done_ = false;
    bool halfClosed_ = false;
};

RelayServer::RelayServer(std::shared_ptr<RelayRoute> shared, RelayLogin login)
    : shared_(std::move(shared)), login_(std::move(login)) {
    connect(this, &QTcpServer::newConnection, this, &RelayServer::acceptAll);
}

void RelayServer::acceptAll() {
    while (QTcpSocket* client = nextPendingConnection()) {
        if (waiting_.size() >= kMostWaiting)
            waiting_.takeFirst()->drop();
        auto* connection = new RelayConnection(client, this);
        waiting_.append(connection);
        connect(connection, &QObject::destroyed, this, &RelayServer::forget);
    }
}

bool RelayServer::startRelaying(RelayConnection* connection) {
    if (relayed_.size() >= kMostRelayed)
        return false;  // it stays among the waiting ones until it is closed
    waiting_.removeOne(connection);
    relayed_.insert(connection);
    return true;
}

void RelayServer::forget(QObject* connection) {
    waiting_.removeOne(static_cast<RelayConnection*>(connection));
    relayed_.remove(connection);
}

ProxyRelay::ProxyRelay(QObject* parent)
    : QObject(parent),
      shared_(std::make_shared<RelayRoute>()),
      thread_(new QThread(this)),
      realm_(QStringLiteral("Ferulo ") + RandomText(2)),
      user_(QStringLiteral("ferulo")),
      password_(RandomText(8)) {
    thread_->setObjectName(QStringLiteral("proxy relay"));
}

ProxyRelay::~ProxyRelay() {
    if (server_)
        server_->deleteLater();
    thread_->quit();
    thread_->wait();
}

QString ProxyRelay::host() {
    return QStringLiteral("127.0.0.1");
}

quint16 ProxyRelay::route(const frame::ProxyServer& upstream,
                          const frame::ProxyBypassList& bypass) {
    {
        QMutexLocker lock(&shared_->mutex);
        // A login given for one upstream proxy is never sent to another.
        if (shared_->upstream.host != upstream.host || shared_->upstream.port != upstream.port)
            shared_->upstreamAuthorization.clear();
        shared_->upstream = upstream;
        shared_->bypass = bypass;
    }
    if (server_)
        return port_;
    RelayLogin login;
    login.authorization = BasicAuthorization(user_, password_);
    login.challenge =
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
        "realm=\"" +
        realm_.toLatin1() +
        "\"\r\nContent-Length: 0\r\nConnection: close\r\nProxy-Connection: "
        "close\r\n\r\n";
    server_ = new RelayServer(shared_, std::move(login));
    server_->moveToThread(thread_);
    thread_->start();
    quint16 port = 0;
    QMetaObject::invokeMethod(
        server_,
        [this, &port] {
            if (server_->listen(QHostAddress(host()), 0))
                port = server_->serverPort();
        },
        Qt::BlockingQueuedConnection);
    port_ = port;
    return port_;
}

bool ProxyRelay::answerLogin(const QString& proxyHost, QAuthenticator* authenticator) const {
    if (!port_ || proxyHost != host() || authenticator->realm() != realm_)
        return false;
    fillLogin(authenticator);
    return true;
}

void ProxyRelay::fillLogin(QAuthenticator* authenticator) const {
    authenticator->setUser(user_);
    authenticator->setPassword(password_);
}

void ProxyRelay::setUpstreamLogin(const QString& user, const QString& password) {
    QMutexLocker lock(&shared_->mutex);
    shared_->upstreamAuthorization = BasicAuthorization(user, password);
}

QString ProxyRelay::upstreamHost() const {
    QMutexLocker lock(&shared_->mutex);
    return QString::fromStdString(shared_->upstream.host);
}

}  // namespace ferulo::ui
