// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::app {

// nullopt when the file cannot be read (missing, a folder, no permission).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so that a crash
// leaves either the old or the new content. False when any step fails (nothing is changed then).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

bool IsRegularFile(const std::string& path);
bool RemoveFile(const std::string& path);

// Splits text into lines at LF, dropping one CR before each LF; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace ferulo::app
