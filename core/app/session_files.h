// The list files of the profile folder: saved window sets, the tabs of the last exit, the
// crash-recovery list and the start-up URLs.
#pragma once

#include <string>
#include <vector>

namespace ferulo::app {

inline constexpr const char* kWindowFile = "Window.dat";
inline constexpr const char* kWindowCloseFile = "WindowClose.dat";
inline constexpr const char* kExceptionFile = "Exception.dat";
inline constexpr const char* kStartUpUrlFile = "StartUpURL.dat";

// One URL per line, in file order; an empty line is an empty URL. A missing or unreadable file
// gives an empty list.
std::vector<std::string> ReadUrlList(const std::string& path);

// Replaces the file with one line per URL, each ending in CR LF. Code page 932, or UTF-8 with a
// byte-order mark when some URL cannot be written in code page 932. Line breaks inside a URL are
// left out, as they would split it into two entries. False when the file cannot be written.
bool WriteUrlList(const std::string& path, const std::vector<std::string>& urls);

struct StartUpEntry {
    std::string url;
    std::string flag;  // "1" on, "0" off; other texts are kept as read

    // The flag read as a decimal number equals 1 (" 1" and "01" count, "2" does not).
    bool enabled() const;
};

// The lines with exactly two fields (URL, flag); all others are skipped.
std::vector<StartUpEntry> ReadStartUpEntries(const std::string& path);

// Rewrites the whole file; each flag is written "1" when it is exactly "1" and "0" otherwise.
bool WriteStartUpEntries(const std::string& path, const std::vector<StartUpEntry>& entries);

// Adds one line at the end, creating the file when missing; the lines already there are kept
// as they are on disk.
bool AppendStartUpEntry(const std::string& path, const std::string& url, bool enabled);

// The URLs the start-up opens, in file order: enabled entries with a non-empty URL.
std::vector<std::string> StartUpUrlsToOpen(const std::string& path);

}  // namespace ferulo::app
