// Internet Explorer's history index files ("index.dat" in each period folder), read with a
// plain scan for addresses rather than by their structure, and the names of the period folders.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::panes {

inline constexpr std::string_view kHistoryIndexExtension = ".dat";

// The part before this offset holds the file's header and hash tables, no records.
inline constexpr std::size_t kHistoryIndexSkippedBytes = 19000;

// The addresses of an index file in the order found, duplicates kept: each text that holds
// "@http" gives the text from that "http" up to the next zero byte; a text holding "URL " (the
// start of a record) moves the scan 114 bytes on first.
std::vector<std::string> HistoryIndexUrls(std::string_view fileBytes);

// A period folder "MSHist012003011320030120" reads "2003/01/13－2003/01/20"; other folders keep
// their names.
std::string HistoryFolderLabel(std::string_view folderName);

}  // namespace ferulo::panes
