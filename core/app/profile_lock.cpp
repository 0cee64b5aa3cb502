#include "core/app/profile_lock.h"

namespace ferulo::app {

ProfileLock::State ProfileLock::TryLock(const std::string& profileDir) {
    return lock_.TryLock(profileDir + '/' + kLockFile);
}

}  // namespace ferulo::app
