#include "platform/ado/outside_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/jet/file_kind.h"

namespace ado {

namespace {

// One row of the schema is enough. A row of another type, or whose text is no form SQLite
// writes (it normalises the leading keywords), could still create a trigger or a view
// when the schema is loaded, so it counts as one.
constexpr const char* kCodeInSchema =
    "SELECT 1 FROM sqlite_master WHERE type NOT IN ('table', 'index') OR (sql IS NOT NULL "
    "AND NOT (sql LIKE 'CREATE TABLE%' OR sql LIKE 'CREATE INDEX%' OR "
    "sql LIKE 'CREATE UNIQUE INDEX%')) LIMIT 1";

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DefinesTriggerOrView(const std::string& path) {
    if (jet::DetectFileKind(path) != jet::FileKind::Sqlite) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    sqlite3* db = nullptr;
    // Read-write without create, as the run's own open: a journal left by a crash is
    // rolled back first, so the schema read is the one the run would read.
    // A plain path that looks like a URI is not read as one.
    const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
    int rc =
        sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool found = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 15000);
        // The schema's rows are read as text: a row that does not parse is still seen.
        sqlite3_exec(db, "PRAGMA query_only=ON; PRAGMA writable_schema=ON", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, kCodeInSchema, -1, &stmt, nullptr) == SQLITE_OK)
            found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return found;
}

}  // namespace ado
