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

// The key of the last row the caller inserted stays its own across the counters' writes.
class KeepLastInsert {
  public:
    explicit KeepLastInsert(sqlite3* db) : db_(db), key_(sqlite3_last_insert_rowid(db)) {}
    ~KeepLastInsert() { sqlite3_set_last_insert_rowid(db_, key_); }
    KeepLastInsert(const KeepLastInsert&) = delete;
    KeepLastInsert& operator=(const KeepLastInsert&) = delete;

  private:
    sqlite3* db_;
    sqlite3_int64 key_;
};

}  // namespace

KeyCounters::~KeyCounters() {
    Unwatch();
}

int KeyCounters::Run(const std::string& schema, const std::string& sql, const std::string& table,
                     int64_t seq) {
    // The main file's statements are kept for the next rollback; an attached file's name may
    // be another file's by then.
    const bool keep = schema == "main";
    sqlite3_stmt*& kept = sql.starts_with("UPDATE") ? mainUpdate_ : mainInsert_;
    sqlite3_stmt* raw = keep ? kept : nullptr;
    if (!raw) {
        // Prepared as the layer prepares, so that a caller's file is checked as it is read.
        const int rc = PrepareStatement(db_, sql, &raw, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            RaiseSqliteError(db_, rc, sql);
        }
        if (keep) kept = raw;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> once(keep ? nullptr : raw,
                                                                     sqlite3_finalize);
    sqlite3_bind_int64(raw, 1, seq);
    sqlite3_bind_text(raw, 2, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    // Stepped on the handle directly: a failure here is the caller's to weigh, not a failure
    // of the caller's own statements.
    const int rc = sqlite3_step(raw);
    sqlite3_reset(raw);
    if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc, sql);
    const int changes = sqlite3_changes(db_);
    changesMade_ += changes;
    return changes;
}

void KeyCounters::Watch(sqlite3* db) noexcept {
    Unwatch();
    db_ = db;
    sqlite3_update_hook(db_, &KeyCounters::OnChange, this);
}

void KeyCounters::Unwatch() noexcept {
    if (db_) sqlite3_update_hook(db_, nullptr, nullptr);
    sqlite3_finalize(mainUpdate_);
    sqlite3_finalize(mainInsert_);
    mainUpdate_ = mainInsert_ = nullptr;
    db_ = nullptr;
    counters_.clear();
    pending_.clear();
    last_ = 0;
    recording_ = false;
}

void KeyCounters::Start() noexcept {
    counters_.clear();
    last_ = 0;
    recording_ = true;
    WrittenLost();
}

void KeyCounters::Committed() noexcept {
    DropWritten();
    counters_.clear();
    last_ = 0;
    recording_ = false;
}

void KeyCounters::RolledBack() noexcept {
    MergeIntoPending();
    WrittenLost();
    counters_.clear();
    last_ = 0;
    recording_ = false;
}

void KeyCounters::SavepointRolledBack() noexcept {
    MergeIntoPending();
    // What was written inside the savepoint went with it.
    WrittenLost();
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
    // The hook may not prepare or step anything: which tables count is decided later.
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
    counters_.push_back({schema, table, FileOf(db_, schema), key, false});
    last_ = counters_.size() - 1;
}

void KeyCounters::MergeIntoPending() noexcept {
    try {
        for (const Counter& c : counters_) {
            const std::string schema = SchemaOf(c);
            // A table created in the rolled-back transaction is gone; one without
            // AUTOINCREMENT hands out its highest key plus one whatever is written.
            if (!schema.empty() && !Autoincrement(schema, c.table)) continue;
            const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Counter& p) {
                return p.table == c.table && p.file == c.file &&
                       (!c.file.empty() || p.schema == c.schema);
            });
            if (same == pending_.end())
                pending_.push_back(c);
            else
                same->highest = std::max(same->highest, c.highest);
        }
    } catch (...) {
        // Out of memory: the counters not merged go unwritten, as before they were recorded.
    }
}

bool KeyCounters::Due() const {
    for (const Counter& c : pending_)
        if (!c.written && !SchemaOf(c).empty()) return true;
    return false;
}

void KeyCounters::WriteDue() {
    const KeepLastInsert keep(db_);
    for (size_t i = 0; i < pending_.size();) {
        Counter& c = pending_[i];
        const std::string schema = c.written ? std::string() : SchemaOf(c);
        if (schema.empty()) {
            ++i;
            continue;
        }
        if (!Autoincrement(schema, c.table)) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Write(schema, c);
        c.written = true;
        ++i;
    }
}

void KeyCounters::DropWritten() noexcept {
    std::erase_if(pending_, [](const Counter& c) { return c.written; });
}

void KeyCounters::WrittenLost() noexcept {
    for (Counter& c : pending_) c.written = false;
}

std::string KeyCounters::SchemaOf(const Counter& counter) const {
    if (FileOf(db_, counter.schema.c_str()) == counter.file) return counter.schema;
    if (counter.file.empty()) return {};
    for (int i = 0; const char* name = sqlite3_db_name(db_, i); ++i)
        if (FileOf(db_, name) == counter.file) return name;
    return {};
}

bool KeyCounters::Autoincrement(const std::string& schema, const std::string& table) const {
    int autoincrement = 0;
    const int rc =
        sqlite3_table_column_metadata(db_, schema.c_str(), table.c_str(), "rowid", nullptr, nullptr,
                                      nullptr, nullptr, &autoincrement);
    // SQLITE_ERROR: no such table. Another failure (the schema could not be read) tells
    // nothing, and the counter is kept.
    if (rc == SQLITE_OK) return autoincrement != 0;
    return rc != SQLITE_ERROR;
}

void KeyCounters::Write(const std::string& schema, const Counter& counter) {
    // The table's row in sqlite_sequence goes with a rollback of its first insert ever.
    const std::string sequence = QuoteIdentifier(schema) + ".sqlite_sequence";
    if (Run(schema, "UPDATE " + sequence + " SET seq = max(seq, ?1) WHERE name = ?2", counter.table,
            counter.highest) == 0)
        Run(schema, "INSERT INTO " + sequence + " (name, seq) VALUES (?2, ?1)", counter.table,
            counter.highest);
}

}  // namespace ado
