// TransactionWatch: the connections that keep a transaction on a database handle, by that
// handle, so that whatever steps a statement on it (the connection's own calls, a
// recordset, a statement a caller prepared) tells the connection at once when the
// transaction may have ended under it: when the step fails (SQLite ends a whole
// transaction by itself after some failures: a full disk on a write of one row, an I/O
// error, a trigger's RAISE(ROLLBACK)), and when a plain ROLLBACK returns; only the
// connection knows what was done in it. While the connection holds such an ended
// transaction open for its caller to roll back, every write stepped on the handle is
// refused, so that nothing is written outside the transaction the caller thinks it is in.
// While the connection holds key counters pending (internal/key_counters.h), a statement
// stepped on the handle that inserts, updates or deletes comes to the connection first,
// which writes the due counters of the files it writes into. While the connection has a
// level open, transaction control stepped on the handle is refused
// (internal/level_guard.h). What a statement does is what its compile recorded
// (internal/statement_effects.h): a statement that records nothing and writes nothing (a
// read) is stepped without a look here; one that does none of these costs two loads of a
// counter and a look at its record.
//
// Thread-safe; a connection's notice runs on the thread that stepped the statement, which
// is the connection's thread.
#pragma once

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

struct StatementEffects;

// `mayHaveEnded(owner)` is called after a statement on `db` failed, or a plain ROLLBACK on
// it returned, while a level is open; it must not raise. `beforeWrite(owner, effects)` is
// called before a statement that inserts, updates or deletes is stepped on `db` while the
// handle has counters pending (CountersDue); it raises to keep the statement from running.
// `levels` is the connection's count of open levels, read on its thread.
void WatchHandle(sqlite3* db, void* owner, void (*mayHaveEnded)(void* owner) noexcept,
                 void (*beforeWrite)(void* owner, const StatementEffects& effects),
                 const int32_t* levels);
void UnwatchHandle(sqlite3* db) noexcept;
// Tells the handle's connection that the transaction may have ended: a statement on it
// failed, or a plain ROLLBACK returned.
void TransactionMayHaveEnded(sqlite3* db) noexcept;
// From now on (true) or no longer (false), a statement that writes is refused on `db`.
void RefuseWrites(sqlite3* db, bool refuse) noexcept;
// From now on (true) or no longer (false), the handle's connection has key counters
// pending, to write before the next write into their files.
void CountersDue(sqlite3* db, bool due) noexcept;
// Before `stmt`, whose compile recorded `effects` (null: none), is stepped on `db`: raises
// kProviderError with texts::kTransactionLevelsOwn for transaction control while a level is
// open, and with texts::kTransactionEnded for a statement that writes while `db` refuses
// writes; otherwise has the connection write its counters when some are pending and the
// statement inserts, updates or deletes (raising what that raises).
void BeforeStep(sqlite3* db, sqlite3_stmt* stmt, const StatementEffects* effects);

}  // namespace ado
