#include "core/app/hand_off_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ferulo::app {

namespace {
constexpr std::size_t kHeaderBytes = 4;
}  // namespace

bool EnsurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool PeerIsSameUser(int socketFd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

std::optional<std::string> EncodeHandOff(const std::vector<std::string>& arguments) {
    std::size_t size = 0;
    for (const std::string& argument : arguments)
        size += argument.size() + 1;
    if (size > kMaxHandOffBytes)
        return std::nullopt;
    std::string message;
    message.reserve(kHeaderBytes + size);
    for (int shift = 24; shift >= 0; shift -= 8)
        message.push_back(static_cast<char>((size >> shift) & 0xFF));
    for (const std::string& argument : arguments) {
        message += argument;
        message.push_back('\0');
    }
    return message;
}

HandOffReader::State HandOffReader::Feed(std::string_view bytes) {
    if (state_ != State::NeedMore) {
        if (!bytes.empty())
            state_ = State::Refused;  // one message per connection
        return state_;
    }
    while (header_.size() < kHeaderBytes && !bytes.empty()) {
        header_.push_back(bytes.front());
        bytes.remove_prefix(1);
        if (header_.size() == kHeaderBytes) {
            for (unsigned char c : header_)
                expected_ = (expected_ << 8) | c;
            // Refused before a byte of it is stored.
            if (expected_ > kMaxHandOffBytes)
                return state_ = State::Refused;
            payload_.reserve(expected_);
        }
    }
    if (header_.size() < kHeaderBytes)
        return state_;
    if (bytes.size() > expected_ - payload_.size())
        return state_ = State::Refused;
    payload_.append(bytes);
    if (payload_.size() == expected_)
        Finish();
    return state_;
}

void HandOffReader::Finish() {
    if (!payload_.empty() && payload_.back() != '\0') {
        state_ = State::Refused;
        return;
    }
    std::size_t start = 0;
    while (start < payload_.size()) {
        const std::size_t end = payload_.find('\0', start);
        arguments_.emplace_back(payload_, start, end - start);
        start = end + 1;
    }
    payload_.clear();
    state_ = State::Complete;
}

}  // namespace ferulo::app
