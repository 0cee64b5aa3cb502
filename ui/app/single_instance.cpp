#include "ui/app/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace ferulo::ui {

namespace {
constexpr char kAck = '1';

QByteArray Serialize(const QStringList& arguments) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << arguments;
    return message;
}

// Waits for the socket to become ready for `events` within what is left of the time.
bool WaitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs) {
    for (;;) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}
}  // namespace

QString SingleInstance::ServerPath(const QString& profileDir) {
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(profileDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString name = QStringLiteral("ferulo-%1-%2").arg(::getuid()).arg(hash);
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || dir.size() + name.size() > 100)
        dir = QStringLiteral("/tmp");
    return dir + QLatin1Char('/') + name;
}

bool SingleInstance::HandOff(const QString& serverPath, const QStringList& arguments,
                             int timeoutMs) {
    const QByteArray path = QFile::encodeName(serverPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<int>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool delivered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray message = Serialize(arguments);
        qsizetype sent = 0;
        while (sent < message.size() && WaitFor(fd, POLLOUT, clock, timeoutMs)) {
            const ssize_t n =
                ::send(fd, message.constData() + sent, message.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                break;
            sent += n > 0 ? n : 0;
        }
        // The answer says the running instance has the whole list, so nothing is lost when we end.
        char answer = 0;
        delivered = sent == message.size() && WaitFor(fd, POLLIN, clock, timeoutMs) &&
                    ::recv(fd, &answer, 1, 0) == 1 && answer == kAck;
    }
    ::close(fd);
    return delivered;
}

SingleInstance::SingleInstance(const QString& serverPath, QObject* parent)
    : QObject(parent), path_(serverPath) {}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Either another instance answers, or a crashed one left its socket behind.
        if (HandOff(path_, {}, 500))
            return false;
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readConnection(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readConnection(socket);
        }
    });
    return true;
}

void SingleInstance::readConnection(QLocalSocket* socket) {
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (!in.commitTransaction())
        return;  // wait for the rest
    socket->write(QByteArray(1, kAck));
    socket->flush();
    emit argumentsReceived(arguments);
}

}  // namespace ferulo::ui
