#include "platform/ado/internal/key_counters.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/internal/transaction_watch.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"

namespace ado {

namespace {

bool SameFile(const FileId& a, const FileId& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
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
    const bool main = schema == "main";
    const bool keep = main && mayKeepStatements_();
    if (main && !keep) ClearStatements();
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
    ClearStatements();
    counters_.clear();
    pending_.clear();
    PendingChanged();
    db_ = nullptr;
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
    // SQLite's own tables hand out no keys.
    if (std::strncmp(table, "sqlite_", 7) == 0) return;
    const FileId* known = nullptr;  // the file of the schema, when another table had it
    for (size_t i = 0; i < counters_.size(); ++i) {
        Counter& c = counters_[i];
        if (c.schema != schema) continue;
        if (c.table == table) {
            c.highest = std::max(c.highest, key);
            last_ = i;
            return;
        }
        known = &c.file;
    }
    // A file written in the transaction stays attached until it ends.
    const FileId file = known ? *known : FileOf(schema).value_or(FileId{});
    counters_.push_back({schema, table, file, key, false});
    last_ = counters_.size() - 1;
}

void KeyCounters::MergeIntoPending() noexcept {
    const size_t before = pending_.size();
    try {
        for (const Counter& c : counters_) {
            const std::string schema = SchemaOf(c);
            // A table created in the rolled-back transaction is gone; one without
            // AUTOINCREMENT hands out its highest key plus one whatever is written.
            if (!schema.empty() && !Autoincrement(schema, c.table)) continue;
            const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Counter& p) {
                return p.table == c.table &&
                       (c.file.exists ? SameFile(p.file, c.file)
                                      : !p.file.exists && p.schema == c.schema);
            });
            if (same == pending_.end())
                pending_.push_back(c);
            else
                same->highest = std::max(same->highest, c.highest);
        }
    } catch (...) {
        // Out of memory: the counters not merged go unwritten, as before they were recorded.
    }
    if (pending_.size() != before) PendingChanged();
}

bool KeyCounters::DueIn(const char* schema) const {
    const std::optional<FileId> file = FileOf(schema);
    if (!file) return false;
    const Target target{schema, *file};
    for (const Counter& c : pending_)
        if (!c.written && Holds(c, target)) return true;
    return false;
}

bool KeyCounters::DueIn(const std::vector<std::string>& schemas) const {
    for (const std::string& schema : schemas)
        if (DueIn(schema.c_str())) return true;
    return false;
}

std::vector<std::string> KeyCounters::DueSchemas() const {
    std::vector<std::string> schemas;
    for (const Counter& c : pending_) {
        if (c.written) continue;
        std::string schema = SchemaOf(c);
        if (!schema.empty() && std::find(schemas.begin(), schemas.end(), schema) == schemas.end())
            schemas.push_back(std::move(schema));
    }
    return schemas;
}

void KeyCounters::WriteDue(const std::vector<std::string>* only) {
    const KeepLastInsert keep(db_);
    const std::vector<Target> targets = only ? Targets(*only) : std::vector<Target>{};
    std::vector<size_t> marked, dropped;
    try {
        for (size_t i = 0; i < pending_.size(); ++i) {
            Counter& c = pending_[i];
            if (c.written) continue;
            std::string schema;
            if (!only) {
                schema = SchemaOf(c);
            } else {
                for (const Target& t : targets)
                    if (Holds(c, t)) schema = t.schema;
            }
            if (schema.empty()) continue;
            if (!Autoincrement(schema, c.table)) {
                dropped.push_back(i);
                continue;
            }
            Write(schema, c);
            c.written = true;
            marked.push_back(i);
        }
    } catch (...) {
        // What was written goes with the statement or the transaction that failed.
        for (const size_t i : marked) pending_[i].written = false;
        throw;
    }
    for (auto i = dropped.rbegin(); i != dropped.rend(); ++i)
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(*i));
    if (!dropped.empty()) PendingChanged();
}

void KeyCounters::WriteDueOfTransaction() {
    std::vector<std::string> schemas;
    for (const Counter& c : counters_)
        if (std::find(schemas.begin(), schemas.end(), c.schema) == schemas.end())
            schemas.push_back(c.schema);
    if (!schemas.empty()) WriteDue(&schemas);
}

void KeyCounters::DropWritten() noexcept {
    if (std::erase_if(pending_, [](const Counter& c) { return c.written; }) != 0) PendingChanged();
}

void KeyCounters::PendingChanged() noexcept {
    if (db_) CountersDue(db_, !pending_.empty());
}

void KeyCounters::WrittenLost() noexcept {
    for (Counter& c : pending_) c.written = false;
}

void KeyCounters::ClearStatements() noexcept {
    sqlite3_finalize(mainUpdate_);
    sqlite3_finalize(mainInsert_);
    mainUpdate_ = mainInsert_ = nullptr;
}

std::optional<FileId> KeyCounters::FileOf(const char* schema) const {
    const char* path = sqlite3_db_filename(db_, schema);
    if (!path) return std::nullopt;
    if (!*path) return FileId{};
    return StatFile(path);
}

std::vector<KeyCounters::Target> KeyCounters::Targets(
    const std::vector<std::string>& schemas) const {
    std::vector<Target> targets;
    for (const std::string& schema : schemas)
        if (std::optional<FileId> file = FileOf(schema.c_str())) targets.push_back({schema, *file});
    return targets;
}

bool KeyCounters::Holds(const Counter& counter, const Target& target) {
    if (counter.file.exists) return SameFile(counter.file, target.file);
    return !target.file.exists && target.schema == counter.schema;
}

std::string KeyCounters::SchemaOf(const Counter& counter) const {
    if (const std::optional<FileId> file = FileOf(counter.schema.c_str());
        file && Holds(counter, {counter.schema, *file}))
        return counter.schema;
    if (!counter.file.exists) return {};
    for (int i = 0; const char* name = sqlite3_db_name(db_, i); ++i) {
        const std::optional<FileId> file = FileOf(name);
        if (file && SameFile(counter.file, *file)) return name;
    }
    return {};
}

bool KeyCounters::Autoincrement(const std::string& schema, const std::string& table) const {
    int key = 0, autoincrement = 0;
    // "rowid" names the INTEGER PRIMARY KEY unless a column of the table has that name.
    const int rc = sqlite3_table_column_metadata(db_, schema.c_str(), table.c_str(), "rowid",
                                                 nullptr, nullptr, nullptr, &key, &autoincrement);
    // SQLITE_ERROR: no such table. Another failure (the schema could not be read) tells
    // nothing, and the counter is kept.
    if (rc == SQLITE_ERROR) return false;
    if (rc != SQLITE_OK) return true;
    if (key) return autoincrement != 0;
    return AutoincrementByKeyName(schema, table);
}

bool KeyCounters::AutoincrementByKeyName(const std::string& schema,
                                         const std::string& table) const {
    const std::string sql = "SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0";
    try {
        sqlite3_stmt* raw = nullptr;
        const int prepared = PrepareStatement(db_, sql, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
        if (prepared != SQLITE_OK) return true;
        sqlite3_bind_text(raw, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, schema.data(), static_cast<int>(schema.size()), SQLITE_TRANSIENT);
        std::vector<std::string> keys;
        while (sqlite3_step(raw) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        // AUTOINCREMENT is declared on a key of one INTEGER column.
        if (keys.size() != 1) return false;
        int autoincrement = 0;
        if (sqlite3_table_column_metadata(db_, schema.c_str(), table.c_str(), keys[0].c_str(),
                                          nullptr, nullptr, nullptr, nullptr,
                                          &autoincrement) != SQLITE_OK)
            return true;
        return autoincrement != 0;
    } catch (...) {
        return true;  // the schema could not be read: the counter is kept
    }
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
