#include "core/app/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ferulo::app {

ProfileLock::~ProfileLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

ProfileLock::State ProfileLock::TryLock(const std::string& profileDir) {
    if (fd_ >= 0)
        return State::Held;
    const std::string path = profileDir + '/' + kLockFile;
    // Close-on-exec: a helper process that outlived us must not keep the profile locked.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | kFlags);  // a read-only profile may hold one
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

}  // namespace ferulo::app
