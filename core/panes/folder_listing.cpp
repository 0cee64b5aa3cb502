#include "core/panes/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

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
bool IsFolderEntry(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(folderFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
    return KeysBefore(SortKey(a), a, SortKey(b), b);
}

std::optional<FolderListing> ListFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    const int fd = ::dirfd(dir);
    FolderListing listing;
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        listing.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        listing.entries.push_back({std::string(name), IsFolderEntry(fd, *entry)});
    }
    const bool readToEnd = errno == 0;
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

}  // namespace ferulo::panes
