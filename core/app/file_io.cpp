#include "core/app/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace ferulo::app {

namespace {

constexpr std::string_view kTempMarker = ".tmp";
constexpr int kTempDigits = 6;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is no link); empty for a
// loop. The end need not exist.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return {};
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + '/' + target;
    }
    return {};
}

std::string TempName(const std::string& path, unsigned number) {
    std::string digits = std::to_string(number % 1000000);
    digits.insert(0, kTempDigits - digits.size(), '0');
    return path + std::string(kTempMarker) + digits;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool IsDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<name>.ini.tmpNNNNNN" or "<name>.dat.tmpNNNNNN" (older writers used fewer digits).
bool IsOurTempName(std::string_view name) {
    const size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos)
        return false;
    const std::string_view digits = name.substr(marker + kTempMarker.size());
    const std::string_view base = name.substr(0, marker);
    return IsDigits(digits) && digits.size() <= kTempDigits && base.size() > 4 &&
           (base.ends_with(".ini") || base.ends_with(".dat"));
}

}  // namespace

FileRead ReadFile(const std::string& path) {
    FileRead result;
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return result;
    }
    result.status = ReadStatus::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return result;
    }
    // One byte more than the size: a read that stops short at the size has reached the end
    // without a second read, which counts when thousands of small files are read.
    const size_t expected = static_cast<size_t>(st.st_size);
    std::string data(expected + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == data.size())
            data.resize(data.size() * 2 + 4096);
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        got += static_cast<size_t>(n);
        if (n == 0 || (got == expected && got < data.size()))
            break;
    }
    ::close(fd);
    data.resize(got);
    result.status = ReadStatus::Read;
    result.bytes = std::move(data);
    return result;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileRead read = ReadFile(path);
    if (read.status != ReadStatus::Read)
        return std::nullopt;
    return std::move(read.bytes);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // Users keep settings in version-controlled folders linked into the profile: the link stays.
    const std::string target = FollowLinks(path);
    if (target.empty())
        return false;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;  // a pipe, a device or a folder is not ours to replace

    std::random_device rd;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = TempName(target, rd());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    if (ok && exists) {
        // Only root can give a file away; anyone else owns the file already or keeps it.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
            ok = ::fchown(fd, existing.st_uid, existing.st_gid) == 0 || errno == EPERM;
        ok = ok && ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

bool WriteNewPrivateFile(const std::string& path, std::string_view bytes) {
    // unlink removes a link itself, never its target; a folder stays and makes the open fail.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, bytes);
    if ((::close(fd) == 0) && ok)
        return true;
    ::unlink(path.c_str());
    return false;
}

bool MakePrivateFolder(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);  // the parents, as any program makes them
    }
    ::mkdir(path.c_str(), 0700);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // A folder made by an older version, or by hand, keeps the history others must not read.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
    return true;
}

void TightenFileMode(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0) {
        ::fchmod(fd, st.st_mode & 0700);
    }
    ::close(fd);
}

void MakePrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno == EEXIST)
        TightenFileMode(path);
}

void RemoveStaleTempFiles(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return;
    const int dirFd = ::dirfd(d);
    while (const dirent* entry = ::readdir(d)) {
        if (!IsOurTempName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
    ::closedir(d);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // CR LF ends a line; so does a CR that ends the text (an editor's cut-off CR LF).
        const size_t length =
            stop > start && text[stop - 1] == '\r' ? stop - 1 - start : stop - start;
        lines.emplace_back(text.substr(start, length));
        start = next;
    }
    return lines;
}

void EndLastLine(std::string& text) {
    if (text.empty() || text.back() == '\n')
        return;
    text += text.back() == '\r' ? "\n" : "\r\n";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

}  // namespace ferulo::app
