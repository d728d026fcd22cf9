// LevelGuard: the levels' part of a connection's authorizer, and what it records of each
// statement.
//
// Levels: BeginTrans, CommitTrans and RollbackTrans own the transaction and its savepoints.
// While a level is open, SQL that begins, commits or ends a transaction or opens, releases
// or rolls back to a savepoint, however it is spelled, is refused with kProviderError and
// texts::kTransactionLevelsOwn, so that a caller's commit, release or rollback to a level
// never ends what the connection still counts as open, nor keeps what it will roll back: at
// its compile, and, since a statement prepared before the level opened may be stepped inside
// it, at every step (internal/transaction_watch.h). A plain ROLLBACK stays the caller's way
// out (the connection notices it as the engine's end of the transaction). The connection's
// own transaction control runs through ExecOwn, which the guard lets pass.
//
// Effects: for each statement that the layer prepares, the guard records what the engine
// reports at its compile (StatementEffects): whether it is such transaction control, and the
// schema names of every INSERT, UPDATE and DELETE it makes, its triggers' included. The
// statement carries them, so that its step looks at a few flags and names, never at its
// text. When SQLite compiles the statement again by itself inside a step (its schema
// changed, a file was attached or detached), the new compile's effects replace the old ones
// (internal/compile_scope.h: StepScope); should it write into a file whose key counters are
// due (internal/key_counters.h), that compile is refused and the step waits for them: the
// caller of the step writes them and steps again.
//
// Part of one connection, on its thread; `level` and `keys`, given at construction, are the
// connection's count of open levels and its counters, and outlive the guard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace ado {

class KeyCounters;

struct StatementEffects {
    // It begins, commits or ends a transaction, or names a savepoint (a plain ROLLBACK not).
    bool transactionControl = false;
    // The schema names it inserts into, updates or deletes from, each once.
    std::vector<std::string> writes;

    bool Empty() const { return !transactionControl && writes.empty(); }
};

class LevelGuard {
  public:
    LevelGuard(const int32_t& level, const KeyCounters& keys) : level_(level), keys_(keys) {}
    LevelGuard(const LevelGuard&) = delete;
    LevelGuard& operator=(const LevelGuard&) = delete;

    // SQLite's authorizer arguments for `db`: records the effects (above), then answers
    // SQLITE_OK, or SQLITE_DENY with the refusal's text kept for the error
    // (KeepCompileRefusal).
    int Authorize(sqlite3* db, int action, const char* a, const char* schema);
    // Runs the connection's own transaction control on `db` (raising the mapped error).
    void ExecOwn(sqlite3* db, const std::string& sql);
    // Rolls back the transaction open on `db`, if any, as the connection's own.
    void RollBackOwnNoThrow(sqlite3* db) noexcept;

  private:
    const int32_t& level_;
    const KeyCounters& keys_;
    bool own_ = false;  // the connection's own transaction control is being compiled
};

}  // namespace ado
