// Folder contents in the order Windows lists a folder, so that pages made from a folder copied
// from Windows show their entries in the order they had there, on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/file_io.h"

namespace ferulo::panes {

struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a symbolic link counts as what it leads to
    bool isLink = false;    // a symbolic link: it may lead anywhere
};

// Tells one folder from another, so that a walk can notice a link leading back up the tree.
struct FolderId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FolderId&) const = default;
};

struct FolderListing {
    FolderId id;
    std::vector<FolderEntry> entries;  // listing order, without "." and ".."
};

// Listing order: names compared without regard to letter case (each character upper-cased, then
// UTF-16 code units compared), files and folders alike; names equal that way by their own UTF-16
// code units, then by their bytes.
bool ListsBefore(std::string_view a, std::string_view b);

// nullopt when the folder cannot be opened or read to its end. At most `maxEntries` entries are
// read; a folder with more is listed with the first ones it gives.
std::optional<FolderListing> ListFolder(const std::string& folder,
                                        std::size_t maxEntries = SIZE_MAX);

// True when the name ends with the extension (".url"), letters compared without case as Windows
// does.
bool HasExtension(std::string_view name, std::string_view extension);

// How far a walk of a folder tree for a page goes. A Favorites or History folder holds some
// thousands of entries; a link to "/" or a tree that links repeat over and over must not walk the
// disk.
struct FolderWalkBounds {
    int maxDepth = 32;                // deeper folders are not listed
    std::size_t maxEntries = 50'000;  // entries read from all folders together
};

// Lists the folders of one walk, inside its root and within the bounds.
class FolderWalk {
public:
    FolderWalk(const std::string& root, std::stop_token stop, FolderWalkBounds bounds);

    // nullopt when the folder cannot be listed, lies deeper than the bounds allow, is reached by
    // a link (`entry` in its parent's listing) that leads out of the root, or the walk has ended.
    // The root itself is listed with a null `entry` at depth 0.
    std::optional<FolderListing> List(const std::string& path, const FolderEntry* entry, int depth);

    // Asked to stop, or every entry the bounds allow has been read.
    bool Ended();
    bool StopRequested();
    bool Stopped() const { return stopped_; }

private:
    bool Inside(const std::string& path) const;

    const std::string root_;  // with links resolved
    const std::stop_token stop_;
    const FolderWalkBounds bounds_;
    std::size_t budget_;
    bool stopped_ = false;
};

using app::JoinPath;

}  // namespace ferulo::panes
