#include "platform/ado/internal/translation_cache.h"

#include <sqlite3.h>

#include "platform/ado/internal/statement_cache.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace ado {

void TranslationCache::CheckSchemaVersion(sqlite3* db,
                                          const std::shared_ptr<StatementCache>& statements) {
    if (pins_ > 0 && pinnedVersionRead_ && version_ >= 0) return;
    pinnedVersionRead_ = pins_ > 0;
    int64_t version = -1;
    {
        // Any change of the schema, by this connection or another, changes the version.
        Statement st(db, "PRAGMA main.schema_version", statements);
        try {
            if (st.Step()) version = st.Integer(0);
        } catch (const automation::AutomationError&) {
            version = -1;  // unknown: nothing is kept
        }
    }
    if (version != version_ || version < 0) {
        // The column types the translation reads come from the schema the connection
        // holds in memory, which a change by another connection leaves as it was until a
        // statement reads the file's schema again.
        sqlite3_exec(db, "SELECT 1 FROM main.sqlite_master LIMIT 0", nullptr, nullptr, nullptr);
        if (statements) statements->Clear();
        Clear();
        version_ = version;
    }
}

std::shared_ptr<const jet_sql::Translation> TranslationCache::Find(std::string_view jetSql) const {
    auto it = typed_.find(jetSql);
    return it == typed_.end() ? nullptr : it->second;
}

void TranslationCache::Keep(std::string_view jetSql,
                            std::shared_ptr<const jet_sql::Translation> typed) {
    // Statements with values written into them make new texts all the time.
    if (typed_.size() >= kLimit) typed_.clear();
    typed_.emplace(std::string(jetSql), std::move(typed));
}

void TranslationCache::Clear() {
    typed_.clear();
    version_ = -1;
}

void TranslationCache::Pin() noexcept {
    // The first statement under the pin reads the version (and so fixes the state read).
    if (pins_++ == 0) pinnedVersionRead_ = false;
}

void TranslationCache::Unpin() noexcept {
    if (pins_ > 0 && --pins_ == 0) pinnedVersionRead_ = false;
}

std::optional<JetType> SchemaColumnTypes::ColumnType(std::string_view schema,
                                                     std::string_view table,
                                                     std::string_view column) const {
    const std::string db = resolveSchema_(schema);
    const std::string tableName(table), columnName(column);
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(db_, db.c_str(), tableName.c_str(), columnName.c_str(),
                                      &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::nullopt;
    return declared ? JetTypeFromDeclared(declared) : JetType::Unknown;
}

}  // namespace ado
