#include "core/app/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ferulo::app {

FileLock::State FileLock::TryLock(const std::string& path) {
    if (fd_ >= 0)
        return State::Held;
    // Close-on-exec: a program we start (an editor, a helper that outlives us) must not carry
    // the lock along.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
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
    fd_ = fd;
    return State::Held;
}

void FileLock::Unlock() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace ferulo::app
