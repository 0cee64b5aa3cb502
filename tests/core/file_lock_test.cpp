#include "core/app/file_lock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "temp_folder_test.h"

using ferulo::app::FileLock;
using State = ferulo::app::FileLock::State;

namespace {

using FileLockTest = ferulo::test::TempFolderTest;

// Two holders in one process exclude each other as two processes do.
TEST_F(FileLockTest, OneHolderAtATime) {
    const std::string path = File("edit.lock");
    FileLock first, second;
    ASSERT_EQ(first.TryLock(path), State::Held);
    EXPECT_EQ(first.TryLock(path), State::Held);
    EXPECT_EQ(second.TryLock(path), State::Busy);
    first.Unlock();
    EXPECT_EQ(second.TryLock(path), State::Held);
    EXPECT_EQ(first.TryLock(File("missing/edit.lock")), State::Unavailable);
}

// Released with its file, the lock leaves nothing behind; one who waited takes it afresh, and
// a holder of the removed file cannot share the lock with the holder of the new one.
TEST_F(FileLockTest, RemovedOnReleaseAndTakenAfresh) {
    const std::string path = File("edit.lock");
    FileLock first, second, third;
    ASSERT_EQ(first.TryLock(path), State::Held);
    EXPECT_EQ(second.TryLock(path), State::Busy);
    first.UnlockAndRemove();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(first.held());
    ASSERT_EQ(second.TryLock(path), State::Held);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(third.TryLock(path), State::Busy);
    second.UnlockAndRemove();
    EXPECT_FALSE(std::filesystem::exists(path));
    first.UnlockAndRemove();  // not held: nothing happens
    EXPECT_EQ(third.TryLock(path), State::Held);
}

// A holder whose file was taken away (removed, or replaced by another) removes nothing that is
// not its own.
TEST_F(FileLockTest, RemovesOnlyItsOwnFile) {
    const std::string path = File("edit.lock");
    FileLock lock;
    ASSERT_EQ(lock.TryLock(path), State::Held);
    ASSERT_EQ(std::filesystem::remove(path), true);
    { std::ofstream(path) << "someone else's"; }
    lock.UnlockAndRemove();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 14u);
}

// A program started while the lock is held (the editor) must not keep it after the release.
TEST_F(FileLockTest, ReleaseIsNotHeldUpByAStartedProgram) {
    const std::string path = File("edit.lock");
    FileLock lock;
    ASSERT_EQ(lock.TryLock(path), State::Held);
    pid_t child = 0;
    char sleep[] = "sleep", seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    lock.Unlock();
    FileLock next;
    EXPECT_EQ(next.TryLock(path), State::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
