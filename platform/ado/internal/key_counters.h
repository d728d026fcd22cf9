// KeyCounters: the AUTOINCREMENT keys a connection hands out inside the transaction of its
// levels, so that none of them is handed out again by this connection once the
// transaction, or a savepoint inside it, rolls back. Keys of a transaction that a caller
// begins with native SQL are not recorded: they follow SQLite.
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
// good yet. A rollback moves the transaction's counters of AUTOINCREMENT tables (TEMP ones
// too) into the pending set (merged by table and file, the highest key kept). A table counts
// by its own declaration: its INTEGER PRIMARY KEY declared AUTOINCREMENT, whatever its
// other columns are named. A counter's file is the file itself (device and inode, as the
// connection's outside files keep it), not the name that reached it: a file made again
// under the same name starts afresh; a TEMP table's counter is the connection's temporary
// schema's. A pending counter is written before the connection's next write into its own
// file (never before a write that goes elsewhere), in the transaction open then or in one
// of its own, and dropped only when that transaction commits; a failure of the write, or a
// rollback, makes it due again. A counter whose file is not attached now waits for the
// file; one still pending at Unwatch (the connection's close) is lost. Whether any counter
// is pending is told to the handle's watch (internal/transaction_watch.h) here, whenever
// the pending set changes, so that only then does a write come to the connection first.
//
// The main file's UPDATE and INSERT of a counter are prepared once and kept, unless the
// main file is a caller's guarded file (its schema is checked at every prepare, and SQLite
// may not compile a statement on it again by itself), until ClearStatements.
//
// Part of one connection, on its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/internal/database_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class KeyCounters {
  public:
    // `mayKeepStatements` answers whether the main file's statements may be kept now.
    explicit KeyCounters(std::function<bool()> mayKeepStatements)
        : mayKeepStatements_(std::move(mayKeepStatements)) {}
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

    // Whether a pending counter is due (not written in the open transaction) whose file is
    // the file that `schema` names now (or, of `schemas`, any): the connection must write
    // it before it writes into that file.
    bool DueIn(const char* schema) const;
    bool DueIn(const std::vector<std::string>& schemas) const;
    // One schema name for each attached file that has counters due.
    std::vector<std::string> DueSchemas() const;
    // Whether any counter is pending, attached or not.
    bool AnyPending() const { return !pending_.empty(); }
    // Writes the due counters into their files, under whatever name each file is attached
    // now, in the transaction that the caller holds: only those of the files that `only`
    // names, when given (a counter of a table no longer there, or without AUTOINCREMENT, is
    // dropped). Each is marked written; Committed drops them. Raises the mapped SQLite
    // error, and then leaves every mark as it was before.
    void WriteDue(const std::vector<std::string>* only = nullptr);
    // The same for the files the open transaction inserted into (after a savepoint of it
    // rolled back).
    void WriteDueOfTransaction();
    // The transaction WriteDue wrote in committed (one of the connection's own): the
    // counters written are dropped.
    void DropWritten() noexcept;
    // The transaction WriteDue wrote in did not commit: what it wrote is due again.
    void WrittenLost() noexcept;
    // The rows the counters' writes have changed on the handle since Watch, so that they
    // are not taken for a change of the caller's statement.
    int64_t ChangesMade() const { return changesMade_; }
    // Finalizes the kept statements (the connection's schema or attached files changed).
    void ClearStatements() noexcept;

  private:
    struct Counter {
        std::string schema, table;
        // The file the schema named when the first key was recorded; none (not `exists`) for
        // the temporary schema or a file in memory, which are known by their schema name.
        FileId file;
        int64_t highest = 0;
        bool written = false;  // pending: written in the open transaction
    };
    // A schema name and the file it names now.
    struct Target {
        std::string schema;
        FileId file;
    };
    static void OnChange(void* self, int operation, const char* schema, const char* table,
                         long long key) noexcept;  // key: sqlite3_int64
    void Inserted(const char* schema, const char* table, int64_t key);
    // Tells the handle's watch whether any counter is pending: after every change of the
    // pending set.
    void PendingChanged() noexcept;
    // The transaction's counters joined to the pending ones, but for those of attached
    // tables that are gone or have no AUTOINCREMENT (no key of theirs is kept).
    void MergeIntoPending() noexcept;
    // The file `schema` names now; none when no such schema is attached.
    std::optional<FileId> FileOf(const char* schema) const;
    std::vector<Target> Targets(const std::vector<std::string>& schemas) const;
    // Whether `target` is the counter's file.
    static bool Holds(const Counter& counter, const Target& target);
    // The schema name under which the counter's file is attached now; empty when none.
    std::string SchemaOf(const Counter& counter) const;
    // Whether `schema`.`table` is there and has AUTOINCREMENT.
    bool Autoincrement(const std::string& schema, const std::string& table) const;
    // The same asked by the name of the table's INTEGER PRIMARY KEY.
    bool AutoincrementByKeyName(const std::string& schema, const std::string& table) const;
    void Write(const std::string& schema, const Counter& counter);
    // Runs `sql` on `schema`'s sqlite_sequence with the counter's value (?1) and table name
    // (?2); answers the rows changed.
    int Run(const std::string& schema, const std::string& sql, const std::string& table,
            int64_t seq);

    std::function<bool()> mayKeepStatements_;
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
