// The browsing history: every completed top-level page load, kept in History.sqlite in the profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace ferulo::app {

inline constexpr const char* kHistoryFile = "History.sqlite";

struct Visit {
    std::string url;
    std::string title;
    int64_t visitedAt = 0;  // seconds since the epoch
};

enum class HistoryOpen {
    Opened,
    // The file is there but not ours to use now (no permission, not a regular file, locked by
    // another program): it must be left as it is.
    Unusable,
    // The file opens but is no database or a damaged one.
    Damaged,
};

class HistoryStore {
public:
    HistoryStore() = default;
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens or creates the store; when it fails, every call does nothing.
    HistoryOpen OpenStore(const std::string& path);
    bool Open(const std::string& path) { return OpenStore(path) == HistoryOpen::Opened; }
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    bool RecordVisit(const std::string& url, const std::string& title, int64_t visitedAt);
    bool Clear();
    // Newest first.
    std::vector<Visit> RecentVisits(int limit) const;
    // The title the URL had at its last visit; empty when it was never visited.
    std::string LastTitleOf(const std::string& url) const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace ferulo::app
