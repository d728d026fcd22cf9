// TransactionWatch: the connections that keep a transaction on a database handle, by that
// handle, so that whatever steps a statement on it (the connection's own calls, a
// recordset, a statement a caller prepared) tells the connection at once when the step
// fails: SQLite ends a whole transaction by itself after some failures (a full disk on a
// write of one row, an I/O error, a trigger's RAISE(ROLLBACK)), and only the connection
// knows what was done in it. While the connection holds such an ended transaction open
// for its caller to roll back, every write stepped on the handle is refused, so that
// nothing is written outside the transaction the caller thinks it is in. While the
// connection holds key counters due to be written (internal/key_counters.h), a write
// stepped on the handle has it write them first.
//
// Thread-safe; a connection's notice runs on the thread that stepped the statement, which
// is the connection's thread.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

// `failed(owner)` is called after a statement on `db` failed; it must not raise.
// `beforeWrite(owner)` is called before a statement that writes is stepped on `db` while
// the handle has counters due (CountersDue); it raises to keep the statement from running.
void WatchHandle(sqlite3* db, void* owner, void (*failed)(void* owner) noexcept,
                 void (*beforeWrite)(void* owner));
void UnwatchHandle(sqlite3* db) noexcept;
// Tells the handle's connection that a statement on it failed.
void StepFailed(sqlite3* db) noexcept;
// From now on (true) or no longer (false), a statement that writes is refused on `db`.
void RefuseWrites(sqlite3* db, bool refuse) noexcept;
// From now on (true) or no longer (false), the handle's connection has key counters to
// write before its next write.
void CountersDue(sqlite3* db, bool due) noexcept;
// Before `stmt` is stepped on `db`, when it writes: raises kProviderError with
// texts::kTransactionEnded when `db` refuses writes; otherwise has the connection write
// its counters when they are due (raising what that raises).
void BeforeWrite(sqlite3* db, sqlite3_stmt* stmt);

}  // namespace ado
