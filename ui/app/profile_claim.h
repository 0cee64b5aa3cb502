// Who runs on a profile: the start that takes its lock, else the running instance, to which a
// later start hands its command line. Two processes never use one profile.
#pragma once

#include <QString>
#include <QStringList>

#include "core/app/profile_lock.h"

namespace ferulo::ui {

enum class StartRole {
    Instance,     // run: the lock is held (or the profile has no place for one: read-only)
    HandedOver,   // the running instance took the command line
    ProfileBusy,  // another process has the profile and did not take the command line
    Interrupted,  // an exit signal came while waiting
};

struct ProfileClaim {
    QString profileDir;
    QString serverPath;   // empty: no hand-off
    QStringList handed;   // the command line for the running instance
    bool handOff = true;  // false when several instances are allowed: never hand over
    int waitMs = 0;       // how long a frozen or starting instance is waited for
};

// 10 s, or $FERULO_PROFILE_WAIT_MS.
int ProfileWaitMs();

// Takes the lock, or hands over; while the lock's holder neither answers nor ends, tries again
// until the wait is over. Needs no QCoreApplication.
StartRole ClaimProfile(const ProfileClaim& claim, app::ProfileLock& lock);

// Tells the user in a message box (and on stderr) why this start ends; needs a QApplication.
void ShowProfileBusy(const QString& profileDir, bool handOff);

}  // namespace ferulo::ui
