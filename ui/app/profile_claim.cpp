#include "ui/app/profile_claim.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

#include "ui/app/exit_signals.h"
#include "ui/app/single_instance.h"

namespace ferulo::ui {

namespace {
constexpr int kRetryPauseMs = 100;
// Per attempt: a running instance answers at once; a starting one listens within moments.
constexpr int kHandOffTimeoutMs = 3000;
}  // namespace

int ProfileWaitMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("FERULO_PROFILE_WAIT_MS", &ok);
    return ok && ms >= 0 ? ms : 10000;
}

StartRole ClaimProfile(const ProfileClaim& claim, app::ProfileLock& lock) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (lock.TryLock(claim.profileDir.toStdString()) != app::ProfileLock::State::Busy)
            return StartRole::Instance;
        if (ExitSignals::Pending())
            return StartRole::Interrupted;
        if (!claim.handOff)
            return StartRole::ProfileBusy;
        const int left = claim.waitMs - static_cast<int>(clock.elapsed());
        if (SingleInstance::HandOff(claim.serverPath, claim.handed,
                                    qBound(kRetryPauseMs, left, kHandOffTimeoutMs))) {
            return StartRole::HandedOver;
        }
        if (clock.elapsed() >= claim.waitMs)
            return ExitSignals::Pending() ? StartRole::Interrupted : StartRole::ProfileBusy;
        QThread::msleep(kRetryPauseMs);
    }
}

void ShowProfileBusy(const QString& profileDir, bool handOff) {
    const QString text = handOff
                             ? QStringLiteral(
                                   "Ferulo は既に起動していますが、応答がありません。\n"
                                   "起動中の Ferulo を終了してから、もう一度起動してください。\n"
                                   "プロファイル: %1")
                                   .arg(profileDir)
                             : QStringLiteral(
                                   "このプロファイルは別の Ferulo が使用中です。\n"
                                   "同時に使うには --profile で別のフォルダを指定してください。\n"
                                   "プロファイル: %1")
                                   .arg(profileDir);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ferulo"), text, QMessageBox::Ok);
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::exitRequested, &box, &QMessageBox::reject);
    if (!ExitSignals::Pending())
        box.exec();
}

}  // namespace ferulo::ui
