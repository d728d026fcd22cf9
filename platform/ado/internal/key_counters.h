// KeyCounters: the AUTOINCREMENT keys a connection hands out inside its transaction, so
// that none of them is handed out again once the transaction, or a savepoint inside it,
// rolls back.
//
// SQLite keeps the counter of an AUTOINCREMENT table in its file's sqlite_sequence, which
// rolls back with the rest: the next row inserted, by this connection or another, would get
// a rolled-back key again, while an object that saved or loaded the rolled-back row still
// holds that key as stored and its next write would land on another patient's row. After
// the engine's own rollback the counters cannot be read back, so the highest key inserted
// into each table is recorded as the rows go in (SQLite's update hook: the key of such a
// table is the rowid), in main and in every attached file, and PutBack writes it back as
// `seq = max(seq, highest)`.
//
// Part of one connection, on its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace ado {

class KeyCounters {
  public:
    KeyCounters() = default;
    ~KeyCounters();
    KeyCounters(const KeyCounters&) = delete;
    KeyCounters& operator=(const KeyCounters&) = delete;

    // Watches the inserts on `db` (its update hook) until Unwatch.
    void Watch(sqlite3* db) noexcept;
    void Unwatch() noexcept;
    // The outermost level began: its inserts are recorded until Forget.
    void Start() noexcept;
    // The transaction ended for good (committed, or rolled back with its counters put back):
    // nothing more to put back.
    void Forget() noexcept;
    // Whether a key was recorded since Start.
    bool Any() const { return !counters_.empty(); }
    // Writes each recorded counter of an AUTOINCREMENT table back into the file it was
    // recorded in, under whatever name the file is attached now (a file no longer attached,
    // or a table no longer there, is passed over). Raises the mapped SQLite error; the
    // caller holds the write lock, or none and the statements take it one by one.
    void PutBack();

  private:
    struct Counter {
        std::string schema, table;
        std::string file;  // the file the schema named when the first key was recorded
        int64_t highest = 0;
    };
    static void OnChange(void* self, int operation, const char* schema, const char* table,
                         long long key) noexcept;  // key: sqlite3_int64
    void Inserted(const char* schema, const char* table, int64_t key);
    // The schema name under which the counter's file is attached now; empty when none.
    std::string SchemaOf(const Counter& counter) const;
    void Write(const std::string& schema, const Counter& counter);

    sqlite3* db_ = nullptr;
    bool recording_ = false;
    std::vector<Counter> counters_;
    size_t last_ = 0;  // the counter of the last insert (a run inserts into one table)
};

}  // namespace ado
