#include "ui/tab/proxy_relay.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace ferulo::ui {

namespace {
constexpr qsizetype kLongestHead = 64 * 1024;
// Reading from one side pauses while this much waits to be written to the other.
constexpr qint64 kMostBuffered = 1024 * 1024;
const QByteArray kBadGateway =
    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kTunnelOpen = "HTTP/1.1 200 Connection established\r\n\r\n";
}  // namespace

// The route the relay's thread reads for each request and the window's thread may change.
struct RelayRoute {
    QMutex mutex;
    frame::ProxyServer upstream;
    frame::ProxyBypassList bypass;
};

// One client connection: its request head, then bytes both ways until either side ends.
class RelayConnection : public QObject {
public:
    RelayConnection(QTcpSocket* client, std::shared_ptr<RelayRoute> shared, QObject* parent)
        : QObject(parent), client_(client), shared_(std::move(shared)) {
        client_->setParent(this);
        connect(client_, &QTcpSocket::readyRead, this, &RelayConnection::readClient);
        connect(client_, &QTcpSocket::disconnected, this, &RelayConnection::clientEnded);
        connect(client_, &QTcpSocket::bytesWritten, this, &RelayConnection::pump);
    }

private:
    void readClient() {
        if (server_) {
            pump();
            return;
        }
        head_ += client_->readAll();
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head_.size() > kLongestHead)
                refuse(kBadRequest);
            return;
        }
        const std::optional<frame::ProxyRequest> request =
            frame::ParseProxyRequest(std::string_view(head_.constData(), end + 4));
        if (!request) {
            refuse(kBadRequest);
            return;
        }
        const QByteArray rest = head_.mid(end + 4);
        head_.clear();
        open(*request, rest);
    }

    void open(const frame::ProxyRequest& request, const QByteArray& rest) {
        frame::ProxyServer upstream;
        bool direct = false;
        {
            QMutexLocker lock(&shared_->mutex);
            upstream = shared_->upstream;
            direct = shared_->bypass.Bypasses(request.host, request.port);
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
        client_->disconnectFromHost();
        if (client_->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
        else
            connect(client_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        if (server_)
            server_->abort();
    }

    QTcpSocket* client_;
    QTcpSocket* server_ = nullptr;
    std::shared_ptr<RelayRoute> shared_;
    QByteArray head_;
    bool connected_ = false;
    bool clientEnded_ = false;
    bool serverEnded_ = false;
    bool done_ = false;
};

class RelayServer : public QTcpServer {
public:
    explicit RelayServer(std::shared_ptr<RelayRoute> shared) : shared_(std::move(shared)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = nextPendingConnection())
                new RelayConnection(client, shared_, this);
        });
    }

private:
    std::shared_ptr<RelayRoute> shared_;
};

ProxyRelay::ProxyRelay(QObject* parent)
    : QObject(parent), shared_(std::make_shared<RelayRoute>()), thread_(new QThread(this)) {
    thread_->setObjectName(QStringLiteral("proxy relay"));
}

ProxyRelay::~ProxyRelay() {
    if (server_)
        server_->deleteLater();
    thread_->quit();
    thread_->wait();
}

quint16 ProxyRelay::route(const frame::ProxyServer& upstream,
                          const frame::ProxyBypassList& bypass) {
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->upstream = upstream;
        shared_->bypass = bypass;
    }
    if (server_)
        return port_;
    server_ = new RelayServer(shared_);
    server_->moveToThread(thread_);
    thread_->start();
    quint16 port = 0;
    QMetaObject::invokeMethod(
        server_,
        [this, &port] {
            if (server_->listen(QHostAddress::LocalHost, 0))
                port = server_->serverPort();
        },
        Qt::BlockingQueuedConnection);
    port_ = port;
    return port_;
}

}  // namespace ferulo::ui
