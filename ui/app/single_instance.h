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
    explicit SingleInstance(const QString& profileDir, QObject* parent = nullptr);

    // True when a running instance took the arguments (an empty list only brings it to front).
    bool handOff(const QStringList& arguments, int timeoutMs = 3000) const;

    // Starts answering later starts; false when another instance already does.
    bool listen();

    QString serverName() const { return name_; }

signals:
    void argumentsReceived(const QStringList& arguments);

private:
    void readConnection(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
};

}  // namespace ferulo::ui
