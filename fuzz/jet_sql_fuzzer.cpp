// The Jet SQL translator: any text either raises a Jet-like error or translates to one
// SQLite statement (never a second one), which is then prepared and stepped on the
// sample database. Crashes, sanitizer reports and a second statement are findings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_database.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/automation_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const ado::jet_sql::Translation> translation;
    try {
        translation = ado::jet_sql::Translate(text);
    } catch (const automation::AutomationError&) {
        return 0;
    }
    sqlite3* db = fuzz::Database();
    for (const std::string* sql : {&translation->sql, &translation->sqlWithRowid}) {
        if (sql->empty()) continue;
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql->c_str(), static_cast<int>(sql->size()), &statement,
                               &tail) != SQLITE_OK) {
            sqlite3_finalize(statement);
            continue;
        }
        sqlite3_stmt* second = nullptr;
        if (tail && *tail && sqlite3_prepare_v2(db, tail, -1, &second, nullptr) == SQLITE_OK &&
            second) {
            std::abort();  // the translation holds a second statement
        }
        sqlite3_finalize(second);
        fuzz::StepAndRollBack(statement);
        sqlite3_finalize(statement);
    }
    return 0;
}
