#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/hand_off_channel.h"
#include "temp_folder_test.h"

namespace fs = std::filesystem;
using namespace ferulo::app;
using State = HandOffReader::State;
using Args = std::vector<std::string>;

namespace {

using PrivateFolderTest = ferulo::test::TempFolderTest;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(PrivateFolderTest, MadeOrAcceptedOnlyWhenOurs) {
    ASSERT_TRUE(EnsurePrivateFolder(File("new")));
    EXPECT_EQ(ModeOf(File("new")), 0700u);
    EXPECT_TRUE(EnsurePrivateFolder(File("new")));

    fs::create_directory(File("open"));
    ::chmod(File("open").c_str(), 0755);
    fs::create_directory(File("sticky"));
    ::chmod(File("sticky").c_str(), 01777);
    fs::create_symlink(File("new"), File("link"));
    std::FILE* f = std::fopen(File("file").c_str(), "w");
    std::fclose(f);
    for (const char* name : {"open", "sticky", "link", "file"})
        EXPECT_FALSE(EnsurePrivateFolder(File(name))) << name;
    EXPECT_EQ(ModeOf(File("open")), 0755u) << "someone else's choice is not changed";

    fs::create_directory(File("theirs"));
    ::chmod(File("theirs").c_str(), 0700);
    if (::chown(File("theirs").c_str(), 65534, 65534) == 0) {
        EXPECT_FALSE(EnsurePrivateFolder(File("theirs")));
    }
}

TEST(PeerTest, SameUserOnBothEnds) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsSameUser(pair[0]));
    EXPECT_TRUE(PeerIsSameUser(pair[1]));
    ::close(pair[0]);
    ::close(pair[1]);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_FALSE(PeerIsSameUser(fds[0])) << "not a socket";
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(HandOffMessageTest, RoundTripsWhateverTheChunks) {
    const std::vector<Args> lists = {
        {},
        {""},
        {"http://a.test/", "\"quoted\"", "", "ファイル"},
        {std::string(70000, 'x')},
    };
    for (const Args& args : lists) {
        const std::optional<std::string> message = EncodeHandOff(args);
        ASSERT_TRUE(message);
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, message->size()}) {
            HandOffReader reader;
            State state = State::NeedMore;
            for (std::size_t at = 0; at < message->size(); at += chunk) {
                ASSERT_EQ(state, State::NeedMore);
                state = reader.Feed(std::string_view(*message).substr(at, chunk));
            }
            ASSERT_EQ(state, State::Complete) << chunk;
            EXPECT_EQ(reader.arguments(), args);
        }
    }
}

TEST(HandOffMessageTest, OversizedOrMalformedMessagesAreRefused) {
    EXPECT_FALSE(EncodeHandOff({std::string(kMaxHandOffBytes, 'x')}));
    EXPECT_TRUE(EncodeHandOff({std::string(kMaxHandOffBytes - 1, 'x')}));
    struct Case {
        std::string bytes;
        State state;
    };
    const Case cases[] = {
        // The length alone refuses a message that would be too big, before its bytes come.
        {std::string("\x00\x20\x00\x01", 4), State::Refused},
        {std::string("\x06\x00\x00\x00", 4), State::Refused},
        {std::string("\x00\x20\x00\x00", 4), State::NeedMore},
        {std::string("\x00\x00\x00\x02"
                     "ab",
                     6),
         State::Refused},  // no NUL at the end
        {std::string("\x00\x00\x00\x02"
                     "a\0"
                     "more",
                     9),
         State::Refused},  // bytes after it
        {std::string("\x00\x00", 2), State::NeedMore},
        {std::string("\x00\x00\x00\x00", 4), State::Complete},
    };
    for (const Case& c : cases) {
        HandOffReader reader;
        EXPECT_EQ(reader.Feed(c.bytes), c.state) << testing::PrintToString(c.bytes);
    }
    HandOffReader reader;
    ASSERT_EQ(reader.Feed(std::string("\x00\x00\x00\x00", 4)), State::Complete);
    EXPECT_EQ(reader.Feed("x"), State::Refused);
}

}  // namespace
