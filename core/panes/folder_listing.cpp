#include "core/panes/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/text/cp932.h"
#include "core/text/upper_case.h"

namespace ferulo::panes {
namespace {

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

struct SortKey {
    std::u16string folded;
    std::u16string original;

    explicit SortKey(std::string_view name) {
        folded.reserve(name.size());
        original.reserve(name.size());
        for (std::size_t pos = 0; pos < name.size();) {
            const char32_t cp = text::NextCodePoint(name, pos);
            AppendUtf16(folded, text::SimpleUpperCase(cp));
            AppendUtf16(original, cp);
        }
    }
};

bool KeysBefore(const SortKey& a, std::string_view nameA, const SortKey& b,
                std::string_view nameB) {
    if (a.folded != b.folded)
        return a.folded < b.folded;
    if (a.original != b.original)
        return a.original < b.original;
    return nameA < nameB;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Links and file systems that give no type are asked with stat, following links; a dangling
// link counts as a file.
FolderEntry EntryOf(int folderFd, const dirent& entry) {
    FolderEntry result{entry.d_name, entry.d_type == DT_DIR, entry.d_type == DT_LNK};
    if (entry.d_type == DT_UNKNOWN) {
        struct stat st {};
        result.isLink =
            ::fstatat(folderFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        result.isFolder = !result.isLink && S_ISDIR(st.st_mode);
    }
    if (result.isLink) {
        struct stat st {};
        result.isFolder = ::fstatat(folderFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    return result;
}

std::string RealPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), ::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
    return KeysBefore(SortKey(a), a, SortKey(b), b);
}

std::optional<FolderListing> ListFolder(const std::string& folder, std::size_t maxEntries) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    const int fd = ::dirfd(dir);
    FolderListing listing;
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        listing.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    bool readToEnd = true;
    while (listing.entries.size() < maxEntries) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            readToEnd = errno == 0;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        listing.entries.push_back(EntryOf(fd, *entry));
    }
    ::closedir(dir);
    if (!readToEnd)
        return std::nullopt;

    std::vector<SortKey> keys;
    keys.reserve(listing.entries.size());
    for (const FolderEntry& entry : listing.entries)
        keys.emplace_back(entry.name);
    std::vector<std::size_t> order(listing.entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return KeysBefore(keys[a], listing.entries[a].name, keys[b], listing.entries[b].name);
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(listing.entries[i]));
    listing.entries = std::move(sorted);
    return listing;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size())
        return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), extension.end(),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

FolderWalk::FolderWalk(const std::string& root, std::stop_token stop, FolderWalkBounds bounds)
    : root_(RealPath(root)), stop_(std::move(stop)), bounds_(bounds), budget_(bounds.maxEntries) {}

std::optional<FolderListing> FolderWalk::List(const std::string& path, const FolderEntry* entry,
                                              int depth) {
    if (Ended() || depth > bounds_.maxDepth || (entry && entry->isLink && !Inside(path)))
        return std::nullopt;
    std::optional<FolderListing> listing = ListFolder(path, budget_);
    if (listing)
        budget_ -= listing->entries.size();
    return listing;
}

bool FolderWalk::Ended() {
    return StopRequested() || budget_ == 0;
}

bool FolderWalk::StopRequested() {
    if (stop_.stop_requested())
        stopped_ = true;
    return stopped_;
}

// Only links are resolved: a plain folder below one inside the root is inside too.
bool FolderWalk::Inside(const std::string& path) const {
    const std::string real = RealPath(path);
    if (root_.empty() || real.empty() || !real.starts_with(root_))
        return false;
    return real.size() == root_.size() || root_.back() == '/' || real[root_.size()] == '/';
}

}  // namespace ferulo::panes
