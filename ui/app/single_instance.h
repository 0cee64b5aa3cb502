// One running Ferulo per user and profile: a later start hands its command line to the running
// one over a local socket and ends.
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace ferulo::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of the instance running on this profile, private to the user.
    static QString ServerPath(const QString& profileDir);

    // True when a running instance took the arguments (an empty list only brings it to front).
    // Needs no QCoreApplication, so a second start can end before it sets up anything else.
    static bool HandOff(const QString& serverPath, const QStringList& arguments,
                        int timeoutMs = 3000);

    explicit SingleInstance(const QString& serverPath, QObject* parent = nullptr);

    // Starts answering later starts; false when another instance already does.
    bool listen();

signals:
    void argumentsReceived(const QStringList& arguments);

private:
    void readConnection(QLocalSocket* socket);

    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace ferulo::ui
