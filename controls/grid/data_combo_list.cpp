#include "controls/grid/data_combo_list.h"

#include <sqlite3.h>

#include <memory>

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

using automation::RaiseError;
using automation::errors::kProviderError;

// The database path of a connection string: its "Data Source" setting, else the text.
std::string DataSource(const std::string& connection) {
    for (const auto& part : automation::Split(connection, ";")) {
        const auto eq = part.find('=');
        if (eq == std::string::npos) continue;
        if (automation::EqualsText(automation::Trim(part.substr(0, eq)), "Data Source"))
            return automation::Trim(part.substr(eq + 1));
    }
    return automation::Trim(connection);
}

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

}  // namespace

DataComboList DataComboList::Open(const std::string& query, const std::string& connection) {
    const std::string path = DataSource(connection);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, DbClose> db(raw);
    if (rc != SQLITE_OK)
        RaiseError(kProviderError, "Could not open the list's database '" + path + "'");
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), query.c_str(), -1, &rawStmt, nullptr) != SQLITE_OK)
        RaiseError(kProviderError, sqlite3_errmsg(db.get()));
    std::unique_ptr<sqlite3_stmt, StmtFinalize> stmt(rawStmt);
    if (!stmt) RaiseError(kProviderError, "The list's query is empty");
    DataComboList list;
    const int n = sqlite3_column_count(stmt.get());
    for (int i = 0; i < n; ++i) list.fields.emplace_back(sqlite3_column_name(stmt.get(), i));
    if (n < 2)
        RaiseError(automation::errors::kSubscriptOutOfRange,
                   "The list's query returns fewer than two fields");
    int step;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::vector<automation::Variant> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt.get(), i)) {
                case SQLITE_NULL:
                    row.emplace_back(automation::Null);
                    break;
                case SQLITE_INTEGER: {
                    const auto v = sqlite3_column_int64(stmt.get(), i);
                    if (v >= INT32_MIN && v <= INT32_MAX)
                        row.emplace_back(static_cast<int32_t>(v));
                    else
                        row.emplace_back(static_cast<double>(v));
                    break;
                }
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt.get(), i));
                    break;
                default:
                    row.emplace_back(std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i))));
            }
        }
        list.rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) RaiseError(kProviderError, sqlite3_errmsg(db.get()));
    return list;
}

}  // namespace quillet
