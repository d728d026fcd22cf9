// KeyCounters: the AUTOINCREMENT keys a connection hands out inside its transaction, so
// that none of them is handed out again by this connection once the transaction, or a
// savepoint inside it, rolls back.
//
// SQLite keeps the counter of an AUTOINCREMENT table in its file's sqlite_sequence, which
// rolls back with the rest: the next row inserted would get a rolled-back key again, while
// an object that saved or loaded the rolled-back row still holds that key as stored. After
// the engine's own rollback the counters cannot be read back, so the highest key inserted
// into each table is recorded as the rows go in (SQLite's update hook: the key of such a
// table is the rowid), in main and in every attached file, and written back as
// `seq = max(seq, highest)`.
//
// Two sets: the transaction's own counters, recorded from its start, and the pending
// ones, which a rollback (or a savepoint's) made due and which have not been written for
// good yet. A rollback moves the transaction's counters of AUTOINCREMENT tables into the
// pending set (merged by table and file, the highest key kept). A pending counter is
// written before the connection writes anything again, in the transaction open then or in
// one of its own, and dropped only when that transaction commits; a rollback makes it
// due again. A counter whose file is not attached now waits for the file.
//
// Part of one connection, on its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class KeyCounters {
  public:
    KeyCounters() = default;
    ~KeyCounters();
    KeyCounters(const KeyCounters&) = delete;
    KeyCounters& operator=(const KeyCounters&) = delete;

    // Watches the inserts on `db` (its update hook) until Unwatch, which drops every
    // counter, pending ones too.
    void Watch(sqlite3* db) noexcept;
    void Unwatch() noexcept;

    // The outermost level began: its inserts are recorded until it ends.
    void Start() noexcept;
    // It committed: its own counters are forgotten, and so are the pending ones it wrote.
    void Committed() noexcept;
    // It is gone (a rollback, or the engine's end): its counters of AUTOINCREMENT tables
    // become pending, and every pending counter is due again.
    void RolledBack() noexcept;
    // A savepoint inside it rolled back: the transaction's counters so far become pending
    // (they keep being recorded for the transaction).
    void SavepointRolledBack() noexcept;

    // Whether a pending counter is due (not written in the open transaction) and its file
    // is attached now: the connection must write it before it writes anything.
    bool Due() const;
    // Whether any counter is pending, attached or not.
    bool AnyPending() const { return !pending_.empty(); }
    // Writes the due counters into their files, under whatever name each file is attached
    // now, in the transaction that the caller holds (a counter of a table no longer there,
    // or without AUTOINCREMENT, is dropped). Each is marked written; Committed drops them.
    // Raises the mapped SQLite error; what was written before stays marked.
    void WriteDue();
    // The transaction WriteDue wrote in committed (one of the connection's own): the
    // counters written are dropped.
    void DropWritten() noexcept;
    // The transaction WriteDue wrote in did not commit: what it wrote is due again.
    void WrittenLost() noexcept;
    // The rows the counters' writes have changed on the handle since Watch, so that they
    // are not taken for a change of the caller's statement.
    int64_t ChangesMade() const { return changesMade_; }

  private:
    struct Counter {
        std::string schema, table;
        std::string file;  // the file the schema named when the first key was recorded
        int64_t highest = 0;
        bool written = false;  // pending: written in the open transaction
    };
    static void OnChange(void* self, int operation, const char* schema, const char* table,
                         long long key) noexcept;  // key: sqlite3_int64
    void Inserted(const char* schema, const char* table, int64_t key);
    // The transaction's counters joined to the pending ones, but for those of attached
    // tables that are gone or have no AUTOINCREMENT (no key of theirs is kept).
    void MergeIntoPending() noexcept;
    // The schema name under which the counter's file is attached now; empty when none.
    std::string SchemaOf(const Counter& counter) const;
    // Whether `schema`.`table` is there and has AUTOINCREMENT.
    bool Autoincrement(const std::string& schema, const std::string& table) const;
    void Write(const std::string& schema, const Counter& counter);
    // Runs `sql` on `schema`'s sqlite_sequence with the counter's value (?1) and table name
    // (?2); answers the rows changed.
    int Run(const std::string& schema, const std::string& sql, const std::string& table,
            int64_t seq);

    sqlite3* db_ = nullptr;
    bool recording_ = false;
    std::vector<Counter> counters_;
    size_t last_ = 0;  // the counter of the last insert (a run inserts into one table)
    std::vector<Counter> pending_;
    // The main file's UPDATE and INSERT of a counter, prepared at their first use.
    sqlite3_stmt* mainUpdate_ = nullptr;
    sqlite3_stmt* mainInsert_ = nullptr;
    int64_t changesMade_ = 0;
};

}  // namespace ado
