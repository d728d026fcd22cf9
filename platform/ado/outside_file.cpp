#include "platform/ado/outside_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/ado/internal/database_file.h"
#include "platform/ado/internal/schema_code.h"
#include "platform/automation/automation_error.h"

namespace ado {

bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string CodeInFile(const std::string& path) {
    // The kind is read from a regular file only, without waiting on anything else.
    if (FileKindOf(path) != jet::FileKind::Sqlite) return {};
    sqlite3* db = nullptr;
    // Read-write without create, as the run's own open: a journal left by a crash is
    // rolled back first, so the schema read is the one the run would read.
    int rc = sqlite3_open_v2(PlainOpenPath(path).c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string found;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 15000);
        // The schema's rows are read as text: a row that does not parse is still seen.
        sqlite3_exec(db, "PRAGMA query_only=ON; PRAGMA writable_schema=ON", nullptr, nullptr,
                     nullptr);
        try {
            found = CodeInSchema(db, "main");
        } catch (const automation::AutomationError&) {
            // Left to the open, which reports it.
        }
    }
    sqlite3_close_v2(db);
    return found;
}

}  // namespace ado
