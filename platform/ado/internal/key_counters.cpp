#include "platform/ado/internal/key_counters.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"

namespace ado {

namespace {

// The file a schema name reads; empty for none (or an in-memory file).
std::string FileOf(sqlite3* db, const char* schema) {
    const char* file = sqlite3_db_filename(db, schema);
    return file ? file : "";
}

// Runs `sql` with the counter's value (?1) and table name (?2); answers the rows changed.
// Stepped on the handle directly: a failure here is the caller's to weigh, not a failure of
// the caller's own statements.
int Run(sqlite3* db, const std::string& sql, const std::string& table, int64_t seq) {
    sqlite3_stmt* raw = nullptr;
    // Prepared as the layer prepares, so that a caller's file is checked as it is read.
    int rc = PrepareStatement(db, sql, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc, sql);
    sqlite3_bind_int64(raw, 1, seq);
    sqlite3_bind_text(raw, 2, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) RaiseSqliteError(db, rc, sql);
    return sqlite3_changes(db);
}

}  // namespace

KeyCounters::~KeyCounters() {
    Unwatch();
}

void KeyCounters::Watch(sqlite3* db) noexcept {
    Unwatch();
    db_ = db;
    sqlite3_update_hook(db_, &KeyCounters::OnChange, this);
}

void KeyCounters::Unwatch() noexcept {
    if (db_) sqlite3_update_hook(db_, nullptr, nullptr);
    db_ = nullptr;
    Forget();
}

void KeyCounters::Start() noexcept {
    counters_.clear();
    recording_ = true;
}

void KeyCounters::Forget() noexcept {
    counters_.clear();
    last_ = 0;
    recording_ = false;
}

void KeyCounters::OnChange(void* self, int operation, const char* schema, const char* table,
                           sqlite3_int64 key) noexcept {
    auto& counters = *static_cast<KeyCounters*>(self);
    if (operation != SQLITE_INSERT || !counters.recording_) return;
    try {
        counters.Inserted(schema, table, key);
    } catch (...) {
        // Out of memory: the key goes unrecorded, as it would without this guard.
    }
}

void KeyCounters::Inserted(const char* schema, const char* table, int64_t key) {
    // The hook may not prepare or step anything: which tables count is decided at PutBack.
    if (last_ < counters_.size()) {
        Counter& c = counters_[last_];
        if (c.table == table && c.schema == schema) {
            c.highest = std::max(c.highest, key);
            return;
        }
    }
    // Temporary tables go with the connection; SQLite's own tables hand out no keys.
    if (std::strcmp(schema, "temp") == 0 || std::strncmp(table, "sqlite_", 7) == 0) return;
    for (size_t i = 0; i < counters_.size(); ++i) {
        Counter& c = counters_[i];
        if (c.table == table && c.schema == schema) {
            c.highest = std::max(c.highest, key);
            last_ = i;
            return;
        }
    }
    counters_.push_back({schema, table, FileOf(db_, schema), key});
    last_ = counters_.size() - 1;
}

std::string KeyCounters::SchemaOf(const Counter& counter) const {
    if (FileOf(db_, counter.schema.c_str()) == counter.file) return counter.schema;
    if (counter.file.empty()) return {};
    for (int i = 0; const char* name = sqlite3_db_name(db_, i); ++i)
        if (FileOf(db_, name) == counter.file) return name;
    return {};
}

void KeyCounters::PutBack() {
    for (const Counter& c : counters_) {
        const std::string schema = SchemaOf(c);
        if (schema.empty()) continue;
        int autoincrement = 0;
        if (sqlite3_table_column_metadata(db_, schema.c_str(), c.table.c_str(), "rowid", nullptr,
                                          nullptr, nullptr, nullptr, &autoincrement) != SQLITE_OK ||
            !autoincrement)
            continue;
        Write(schema, c);
    }
}

void KeyCounters::Write(const std::string& schema, const Counter& counter) {
    // The table's row in sqlite_sequence goes with a rollback of its first insert ever.
    const std::string sequence = QuoteIdentifier(schema) + ".sqlite_sequence";
    if (Run(db_, "UPDATE " + sequence + " SET seq = max(seq, ?1) WHERE name = ?2", counter.table,
            counter.highest) == 0)
        Run(db_, "INSERT INTO " + sequence + " (name, seq) VALUES (?2, ?1)", counter.table,
            counter.highest);
}

}  // namespace ado
