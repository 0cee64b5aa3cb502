#include "ui/app/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/app/hand_off_channel.h"

namespace ferulo::ui {

namespace {
// A client has this long for its whole message; idle ones would pile up and use every handle.
constexpr int kClientMs = 5000;
constexpr int kMaxClients = 16;
constexpr int kBacklog = 32;
// How often the socket's presence is checked, and the pause after running out of handles.
constexpr int kWatchMs = 5000;
constexpr int kBusyPauseMs = 200;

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

bool Address(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= static_cast<int>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    return true;
}

QString BaseFolder() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString dir = qEnvironmentVariable(name);
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            return dir;
    }
    return QStringLiteral("/tmp");
}
}  // namespace

QString SingleInstance::ServerPath(const QString& profileDir) {
    const QString folder = BaseFolder() + QStringLiteral("/ferulo-%1").arg(::geteuid());
    if (!app::EnsurePrivateFolder(QFile::encodeName(folder).toStdString()))
        return {};
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(profileDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString path = folder + QLatin1Char('/') + hash;
    sockaddr_un address;
    return Address(path, address) ? path : QString();
}

bool SingleInstance::HandOff(const QString& serverPath, const QStringList& arguments,
                             int timeoutMs) {
    sockaddr_un address;
    if (!Address(serverPath, address))
        return false;
    // The folder is checked again: it may have been replaced since the path was made.
    if (!app::EnsurePrivateFolder(QFile::encodeName(QFileInfo(serverPath).path()).toStdString()))
        return false;
    std::vector<std::string> list;
    for (const QString& argument : arguments)
        list.push_back(argument.toStdString());
    const std::optional<std::string> message = app::EncodeHandOff(list);
    if (!message)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool delivered = false;
    char answer = 0;
    // A full backlog refuses at once rather than blocking.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        app::PeerIsSameUser(fd) && WaitFor(fd, POLLIN, clock, timeoutMs) &&
        ::recv(fd, &answer, 1, 0) == 1 && answer == app::kHandOffReady) {
        size_t sent = 0;
        while (sent < message->size() && WaitFor(fd, POLLOUT, clock, timeoutMs)) {
            const ssize_t n =
                ::send(fd, message->data() + sent, message->size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                break;
            sent += n > 0 ? static_cast<size_t>(n) : 0;
        }
        // The answer says the running instance has the whole list, so nothing is lost when we end.
        delivered = sent == message->size() && WaitFor(fd, POLLIN, clock, timeoutMs) &&
                    ::recv(fd, &answer, 1, 0) == 1 && answer == app::kHandOffAck;
    }
    ::close(fd);
    return delivered;
}

SingleInstance::SingleInstance(const QString& serverPath, QObject* parent)
    : QObject(parent), path_(serverPath) {}

SingleInstance::~SingleInstance() {
    closeSocket();
}

bool SingleInstance::listen() {
    if (!bindSocket())
        return false;
    // The socket can go: a desktop's clean-up of old files, or a fault. Then it is made again.
    watch_ = new QTimer(this);
    watch_->setInterval(kWatchMs);
    connect(watch_, &QTimer::timeout, this, &SingleInstance::checkSocket);
    watch_->start();
    return true;
}

bool SingleInstance::bindSocket() {
    sockaddr_un address;
    if (!Address(path_, address))
        return false;
    const QByteArray path = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, kBacklog) != 0 || ::lstat(path.constData(), &st) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::acceptClients);
    return true;
}

void SingleInstance::closeSocket() {
    if (listenFd_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    // Only our own socket is removed, never one that took its place.
    struct stat st {};
    const QByteArray path = QFile::encodeName(path_);
    if (::lstat(path.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        ::unlink(path.constData());
}

void SingleInstance::checkSocket() {
    struct stat st {};
    const bool present = listenFd_ >= 0 &&
                         ::lstat(QFile::encodeName(path_).constData(), &st) == 0 &&
                         st.st_dev == device_ && st.st_ino == inode_;
    if (!present) {
        closeSocket();
        bindSocket();
    }
}

void SingleInstance::acceptClients() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            if (clients_ >= kMaxClients || !app::PeerIsSameUser(fd))
                ::close(fd);
            else
                addClient(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of handles for now: keep listening, try again after a pause.
            notifier_->setEnabled(false);
            QTimer::singleShot(kBusyPauseMs, notifier_, [n = notifier_] { n->setEnabled(true); });
            return;
        }
        QTimer::singleShot(0, this, [this] {
            closeSocket();
            bindSocket();
        });
        return;
    }
}

void SingleInstance::addClient(int fd) {
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    ++clients_;
    connect(socket, &QObject::destroyed, this, [this] { --clients_; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kClientMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    auto reader = std::make_shared<app::HandOffReader>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        const QByteArray chunk = socket->readAll();
        const app::HandOffReader::State state =
            reader->Feed(std::string_view(chunk.constData(), chunk.size()));
        if (state == app::HandOffReader::State::Refused) {
            socket->abort();
            socket->deleteLater();
        } else if (state == app::HandOffReader::State::Complete && !chunk.isEmpty()) {
            socket->write(QByteArray(1, app::kHandOffAck));
            socket->flush();
            QStringList arguments;
            for (const std::string& argument : reader->arguments())
                arguments.append(QString::fromStdString(argument));
            emit argumentsReceived(arguments);
        }
    });
    socket->write(QByteArray(1, app::kHandOffReady));
    socket->flush();
}

}  // namespace ferulo::ui
