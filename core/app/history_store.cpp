#include "core/app/history_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/app/file_io.h"

namespace ferulo::app {

namespace {
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
}  // namespace

HistoryStore::~HistoryStore() {
    Close();
}

HistoryOpen HistoryStore::OpenStore(const std::string& path) {
    Close();
    // Checked first: the database library would wait on a pipe, and would report a file it may
    // not read the same way as a damaged one.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return HistoryOpen::Unusable;
        ::close(fd);
        if (!S_ISREG(st.st_mode))
            return HistoryOpen::Unusable;
    } else if (errno != ENOENT) {
        return HistoryOpen::Unusable;
    } else {
        // Made here, private, before the library makes it with the umask's modes: the journal
        // files it adds take the mode of the database. A link planted here is not followed.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return HistoryOpen::Unusable;
        ::close(fd);
    }
    // Files an older version made readable by everyone.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        TightenFileMode(path + suffix);
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK;
    if (opened) {
        sqlite3_busy_timeout(db_, 200);
        if (Exec(db_, "PRAGMA journal_mode=WAL") &&
            Exec(db_,
                 "CREATE TABLE IF NOT EXISTS visits ("
                 " id INTEGER PRIMARY KEY,"
                 " url TEXT NOT NULL,"
                 " title TEXT NOT NULL,"
                 " visited_at INTEGER NOT NULL)") &&
            Exec(db_, "CREATE INDEX IF NOT EXISTS visits_by_time ON visits(visited_at)") &&
            Exec(db_, "CREATE INDEX IF NOT EXISTS visits_by_url ON visits(url)")) {
            return HistoryOpen::Opened;
        }
    }
    const int error = db_ ? sqlite3_errcode(db_) & 0xFF : SQLITE_CANTOPEN;
    Close();
    return error == SQLITE_NOTADB || error == SQLITE_CORRUPT ? HistoryOpen::Damaged
                                                             : HistoryOpen::Unusable;
}

void HistoryStore::Close() {
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool HistoryStore::RecordVisit(const std::string& url, const std::string& title,
                               int64_t visitedAt) {
    if (!db_)
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO visits(url, title, visited_at) VALUES(?, ?, ?)", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(stmt, 1, url.data(), static_cast<int>(url.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, title.data(), static_cast<int>(title.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 3, visitedAt);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}

bool HistoryStore::Clear() {
    if (!db_)
        return false;
    return Exec(db_, "DELETE FROM visits") && Exec(db_, "VACUUM");
}

std::vector<Visit> HistoryStore::RecentVisits(int limit) const {
    std::vector<Visit> visits;
    if (!db_)
        return visits;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT url, title, visited_at FROM visits"
                           " ORDER BY visited_at DESC, id DESC LIMIT ?",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        return visits;
    }
    sqlite3_bind_int(stmt, 1, limit);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
        };
        visits.push_back({text(0), text(1), sqlite3_column_int64(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    return visits;
}

std::string HistoryStore::LastTitleOf(const std::string& url) const {
    std::string title;
    sqlite3_stmt* stmt = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_,
                                   "SELECT title FROM visits WHERE url = ?"
                                   " ORDER BY visited_at DESC, id DESC LIMIT 1",
                                   -1, &stmt, nullptr) != SQLITE_OK) {
        return title;
    }
    sqlite3_bind_text(stmt, 1, url.data(), static_cast<int>(url.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        title.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return title;
}

}  // namespace ferulo::app
