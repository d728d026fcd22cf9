#include "platform/ado/period_indexes.h"

#include <sqlite3.h>

#include <string>

namespace ado {

namespace {

// True when the main file has an object of that type and name.
bool Has(sqlite3* db, std::string_view type, std::string_view name) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT 1 FROM main.sqlite_master WHERE type = ? AND name = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_bind_text(stmt, 1, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

}  // namespace

void AddPeriodIndexes(sqlite3* db) noexcept {
    std::string sql;
    for (const PeriodIndex& index : kPeriodIndexes) {
        if (Has(db, "index", index.name) || !Has(db, "table", index.table)) continue;
        sql += "CREATE INDEX IF NOT EXISTS main." + std::string(index.name) + " ON " +
               std::string(index.table) + " (" + std::string(index.columns) + ");";
    }
    if (sql.empty()) return;
    if (sqlite3_exec(db, ("BEGIN IMMEDIATE;" + sql + "COMMIT;").c_str(), nullptr, nullptr,
                     nullptr) != SQLITE_OK &&
        !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace ado
