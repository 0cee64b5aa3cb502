// One profile, one process: the running instance holds a lock on a file in the profile folder
// for its whole life. The system drops the lock when the process ends, however it ends.
#pragma once

#include <string>

namespace ferulo::app {

inline constexpr const char* kLockFile = "Ferulo.lock";

class ProfileLock {
public:
    enum class State {
        Held,
        Busy,         // another process holds it
        Unavailable,  // no lock file can be opened (a read-only profile): nothing can be written
    };

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Never waits. Once held, it stays held until this object ends.
    State TryLock(const std::string& profileDir);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace ferulo::app
