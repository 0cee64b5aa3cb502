// The local socket a later start hands its command line over with: its private folder, the
// check of the other side's user, and the one message it carries.
//
// The client connects and checks the server's user; the server checks the client's user and
// sends kReady; the client sends one message (a 4-byte big-endian length, then each argument
// followed by a NUL); the server answers kAck once it has the whole message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::app {

inline constexpr char kHandOffReady = 'R';
inline constexpr char kHandOffAck = '1';
inline constexpr std::size_t kMaxHandOffBytes = 2 * 1024 * 1024;

// Creates `path` as a folder only the user can enter, or accepts an existing one that is a real
// folder (no link), owned by the user, closed to group and others. False otherwise: a folder
// made by someone else must never carry our sockets.
bool EnsurePrivateFolder(const std::string& path);

// True when the process at the other end of the connected local socket runs as our user.
bool PeerIsSameUser(int socketFd);

// nullopt when the arguments together exceed kMaxHandOffBytes.
std::optional<std::string> EncodeHandOff(const std::vector<std::string>& arguments);

// Reads one message as its bytes arrive, looking at each byte once.
class HandOffReader {
public:
    enum class State { NeedMore, Complete, Refused };

    State Feed(std::string_view bytes);
    State state() const { return state_; }
    // The arguments once Complete.
    const std::vector<std::string>& arguments() const { return arguments_; }

private:
    void Finish();

    State state_ = State::NeedMore;
    std::string header_;
    std::string payload_;
    std::size_t expected_ = 0;
    std::vector<std::string> arguments_;
};

}  // namespace ferulo::app
