// An exclusive lock on a file that never waits: the stand-in for a machine-wide mutex. The
// system drops it when the process ends, however it ends.
#pragma once

#include <string>

namespace ferulo::app {

class FileLock {
public:
    enum class State {
        Held,
        Busy,         // someone else holds it
        Unavailable,  // the file cannot be opened or locked
    };

    FileLock() = default;
    ~FileLock() { Unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when it is missing. Holding it already answers Held.
    State TryLock(const std::string& path);
    void Unlock();
    // Unlocks and removes the file, so that no empty lock file stays behind. A holder that
    // opened it before is not fooled: a lock is only had on the file its path names.
    void UnlockAndRemove();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace ferulo::app
