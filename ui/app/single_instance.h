// One running Ferulo per profile: a later start hands its command line to the running one over a
// local socket and ends. The socket lives in a folder private to the user; each side checks the
// other's user. The profile lock, not the socket, decides who runs.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QStringList>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace ferulo::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of the instance running on this profile; empty when no folder private to the
    // user can be had (then there is no hand-off).
    static QString ServerPath(const QString& profileDir);

    // True when a running instance took the arguments (an empty list only brings it to front).
    // Sends nothing unless the instance answers within the time, so a frozen one never gets the
    // arguments late. Needs no QCoreApplication.
    static bool HandOff(const QString& serverPath, const QStringList& arguments,
                        int timeoutMs = 3000);

    explicit SingleInstance(const QString& serverPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Starts answering later starts. Call only while holding the profile lock: a socket left at
    // the path is then a crashed instance's and is replaced.
    bool listen();

signals:
    void argumentsReceived(const QStringList& arguments);

private:
    bool bindSocket();
    void closeSocket();
    void acceptClients();
    void addClient(int fd);
    void checkSocket();

    QString path_;
    int listenFd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* watch_ = nullptr;
    int clients_ = 0;
};

}  // namespace ferulo::ui
