// SIGTERM, SIGINT and SIGHUP end Ferulo the orderly way, as closing the window does.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ferulo::ui {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on; plain system calls, so it runs before any Qt object
    // exists. A signal caught before an ExitSignals object exists is kept for it.
    static void Catch();
    // True once one of the signals came.
    static bool Pending();

    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;

signals:
    void exitRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ferulo::ui
