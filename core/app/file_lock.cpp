#include "core/app/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ferulo::app {

namespace {

// Whether `fd` is the file that `path` names now: the holder before may have removed it and a
// new one may stand in its place.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FileLock::State FileLock::TryLock(const std::string& path) {
    if (fd_ >= 0)
        return State::Held;
    // Close-on-exec: a program we start (an editor, a helper that outlives us) must not carry
    // the lock along.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // A file removed between our open and our lock is opened again; a few rounds are plenty.
    for (int round = 0; round < 8; ++round) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
        if (fd < 0)
            fd = ::open(path.c_str(), O_RDONLY | kFlags);  // a read-only folder may hold one
        if (fd < 0)
            return State::Unavailable;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return State::Unavailable;
        }
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? State::Busy : State::Unavailable;
        }
        if (!StillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = path;
        return State::Held;
    }
    return State::Busy;
}

void FileLock::Unlock() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void FileLock::UnlockAndRemove() {
    if (fd_ < 0)
        return;
    // Removed while still held: whoever locks next makes a new file or sees this one gone.
    if (StillNamed(fd_, path_))
        ::unlink(path_.c_str());
    Unlock();
}

}  // namespace ferulo::app
