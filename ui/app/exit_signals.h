// SIGTERM, SIGINT and SIGHUP end Ferulo the orderly way, as closing the window does.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ferulo::ui {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;

    // The engine puts these signals back to their defaults when it starts; call this after.
    void install();

signals:
    void exitRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ferulo::ui
