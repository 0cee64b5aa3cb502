// Folder contents in the order Windows lists a folder, so that pages made from a folder copied
// from Windows show their entries in the order they had there, on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/file_io.h"

namespace ferulo::panes {

struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a symbolic link counts as what it leads to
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

// nullopt when the folder cannot be opened or read to its end.
std::optional<FolderListing> ListFolder(const std::string& folder);

// True when the name ends with the extension (".url"), letters compared without case as Windows
// does.
bool HasExtension(std::string_view name, std::string_view extension);

using app::JoinPath;

}  // namespace ferulo::panes
