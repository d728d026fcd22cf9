// TransactionWatch: the connections that keep a transaction on a database handle, by that
// handle, and the step protocol of every statement stepped on it with a record
// (StepWatched), so that whatever steps a statement on it (the connection's own calls, a
// recordset, a statement a caller prepared) tells the connection at once when the
// transaction may have ended under it: when the step fails (SQLite ends a whole
// transaction by itself after some failures: a full disk on a write of one row, an I/O
// error, a trigger's RAISE(ROLLBACK)), and when a plain ROLLBACK returns; only the
// connection knows what was done in it.
//
// The watch keeps two facts of the handle, each in this one place: whether the transaction
// of the connection's open levels has ended (the connection marks it when it notices the
// end, and clears it when the caller's RollbackTrans closes the last ended level; the
// connection's own refusals read it too), and whether the connection's key counters are
// pending (internal/key_counters.h sets it whenever its pending set changes). Each also
// counts in a gate read without a lock: a statement stepped while no handle has either,
// and that is no transaction control, costs two loads of a counter and a look at its
// record.
//
// The step protocol, before SQLite's step: while a level is open, transaction control is
// refused (internal/level_guard.h); while the transaction has ended, a statement that
// writes is refused, so that nothing is written outside the transaction the caller thinks
// it is in; while counters are pending, a statement that inserts, updates or deletes comes
// to the connection first, which writes the due counters of the files it writes into. When
// SQLite compiles the statement again inside its step and the new compile writes into a
// file whose counters are due (internal/counter_writes.h), the step is tried again once
// they are written. What a statement does is what its compile recorded
// (internal/statement_effects.h); a statement that records nothing and writes nothing (a
// read) is stepped without this protocol (Statement::Step).
//
// Thread-safe; a connection's notice runs on the thread that stepped the statement, which
// is the connection's thread.
#pragma once

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

struct StatementEffects;

// `mayHaveEnded(owner)` is called after a statement on `db` failed, or a plain ROLLBACK on
// it returned, while a level is open; it must not raise. `beforeWrite(owner, effects)` is
// called before a statement that inserts, updates or deletes is stepped on `db` while the
// handle has counters pending (CountersDue); it raises to keep the statement from running.
// `levels` is the connection's count of open levels, read on its thread. The transaction
// starts not ended, and no counter pending.
void WatchHandle(sqlite3* db, void* owner, void (*mayHaveEnded)(void* owner) noexcept,
                 void (*beforeWrite)(void* owner, const StatementEffects& effects),
                 const int32_t* levels);
void UnwatchHandle(sqlite3* db) noexcept;
// Tells the handle's connection that the transaction may have ended: a statement on it
// failed, or a plain ROLLBACK returned.
void TransactionMayHaveEnded(sqlite3* db) noexcept;
// From now on, the transaction of the connection's open levels on `db` has ended (true):
// every write stepped on `db` is refused; or no longer (false).
void MarkEnded(sqlite3* db, bool ended) noexcept;
// Whether it has ended (false for a handle not watched).
bool IsEnded(sqlite3* db) noexcept;
// From now on (true) or no longer (false), the handle's connection has key counters
// pending, to write before the next write into their files.
void CountersDue(sqlite3* db, bool due) noexcept;
// sqlite3_step of `stmt` on `db`, whose compile recorded `effects` (null: none), after the
// protocol above: raises kProviderError with texts::kTransactionLevelsOwn for transaction
// control while a level is open, and with texts::kTransactionEnded for a statement that
// writes while the transaction has ended; otherwise has the connection write its due
// counters first (raising what that raises), also when SQLite compiles the statement again
// inside the step. Answers SQLite's result code.
int StepWatched(sqlite3* db, sqlite3_stmt* stmt, std::unique_ptr<StatementEffects>& effects);

}  // namespace ado
