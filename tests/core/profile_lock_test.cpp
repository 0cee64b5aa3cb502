#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/app/profile_lock.h"
#include "temp_folder_test.h"

namespace fs = std::filesystem;
using ferulo::app::ProfileLock;
using State = ferulo::app::ProfileLock::State;

namespace {

using ProfileLockTest = ferulo::test::TempFolderTest;

TEST_F(ProfileLockTest, OneHolderAtATime) {
    ProfileLock second;
    {
        ProfileLock first;
        ASSERT_EQ(first.TryLock(dir_), State::Held);
        EXPECT_EQ(first.TryLock(dir_), State::Held);
        EXPECT_EQ(second.TryLock(dir_), State::Busy);
        EXPECT_FALSE(second.held());
    }
    EXPECT_EQ(second.TryLock(dir_), State::Held);
}

TEST_F(ProfileLockTest, LockEndsWithAKilledHolderAndIsNotInheritedByPrograms) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ProfileLock lock;
        const char state = lock.TryLock(dir_) == State::Held ? 'H' : 'x';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &state, 1);
        // A program started by the holder (the engine's helpers) must not keep the lock.
        ::execlp("sleep", "sleep", "30", nullptr);
        ::_exit(1);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'H');
    ::usleep(100000);  // the child has replaced itself by the sleeping program now
    ProfileLock lock;
    EXPECT_EQ(lock.TryLock(dir_), State::Held) << "the lock went along into the started program";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(ProfileLockTest, KilledHolderReleasesTheLock) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ProfileLock lock;
        const char state = lock.TryLock(dir_) == State::Held ? 'H' : 'x';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'H');
    ProfileLock lock;
    EXPECT_EQ(lock.TryLock(dir_), State::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.TryLock(dir_), State::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(ProfileLockTest, ProfileWithoutALockFile) {
    // Below a file nothing can be created: the start runs, it can write nothing there anyway.
    std::FILE* f = std::fopen(File("file").c_str(), "w");
    std::fclose(f);
    ProfileLock lock;
    EXPECT_EQ(lock.TryLock(File("file")), State::Unavailable);
    // A link or a folder where the lock file belongs is not followed or used.
    fs::create_directory(File("linked"));
    fs::create_symlink(File("elsewhere"), File("linked/Ferulo.lock"));
    EXPECT_EQ(lock.TryLock(File("linked")), State::Unavailable);
    EXPECT_FALSE(fs::exists(File("elsewhere")));
}

}  // namespace
