// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::app {

enum class ReadStatus {
    Read,
    Missing,     // nothing at the path
    Unreadable,  // there, but not a regular file we may read (no permission, a folder, a pipe)
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
};

// Reads regular files only: a named pipe or a device never blocks the caller.
FileRead ReadFile(const std::string& path);

// nullopt when the file cannot be read (missing, a folder, a pipe, no permission).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so that a crash
// leaves either the old or the new content. A symbolic link is followed and its target replaced;
// an existing file keeps its mode, a new one is private to the user. Refuses to replace anything
// that is not a regular file. False when any step fails (nothing is changed then).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes a new file at `path`, readable by the user alone (0600), in place of whatever entry was
// there: a planted symbolic link or file is removed, never followed or written through. The file
// is created exclusively, so one planted again in between makes it fail. False on any failure
// (no file is left then).
bool WriteNewPrivateFile(const std::string& path, std::string_view bytes);

// Makes `path` a folder only the user may enter (0700), with any missing parents (those keep the
// usual modes). An existing folder of the user's loses the rights of group and others; one of
// another user is left as it is. False when there is no folder at `path` afterwards.
bool MakePrivateFolder(const std::string& path);

// Takes the rights of group and others from the regular file at `path` when it is the user's;
// a symbolic link or anything else is left alone.
void TightenFileMode(const std::string& path);

// An empty file readable by the user alone when nothing is at `path`, else TightenFileMode: for
// a file that another library makes with the umask's modes and afterwards rewrites in place.
void MakePrivateFile(const std::string& path);

// The temporary files a killed writer may leave in `dir` ("Ferulo.ini.tmp012345"): only those of
// our .ini and .dat files, owned by the user. Call only while no other process writes there.
void RemoveStaleTempFiles(const std::string& dir);

// `name` inside `folder`, with one slash between them.
std::string JoinPath(std::string_view folder, std::string_view name);
bool IsRegularFile(const std::string& path);
bool RemoveFile(const std::string& path);

// Splits text into lines at LF, dropping one CR before each LF and one CR at the very end; a last
// line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

// Ends an unended last line before more is appended: CR LF, or only the LF after a lone CR (an
// editor's cut-off CR LF), so that no empty line comes between.
void EndLastLine(std::string& text);

}  // namespace ferulo::app
