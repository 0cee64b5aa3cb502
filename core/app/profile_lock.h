// One profile, one process: the running instance holds a lock on a file in the profile folder
// for its whole life. The system drops the lock when the process ends, however it ends.
#pragma once

#include <string>

#include "core/app/file_lock.h"

namespace ferulo::app {

inline constexpr const char* kLockFile = "Ferulo.lock";

class ProfileLock {
public:
    // Unavailable: no lock file can be opened (a read-only profile): nothing can be written.
    using State = FileLock::State;

    // Never waits. Once held, it stays held until this object ends.
    State TryLock(const std::string& profileDir);
    bool held() const { return lock_.held(); }

private:
    FileLock lock_;
};

}  // namespace ferulo::app
