// LevelGuard: the levels' part of a connection's authorizer.
//
// BeginTrans, CommitTrans and RollbackTrans own the transaction and its savepoints. While a
// level is open, SQL that begins, commits or ends a transaction or opens, releases or rolls
// back to a savepoint, however it is spelled, is refused with kProviderError and
// texts::kTransactionLevelsOwn, so that a caller's commit, release or rollback to a level
// never ends what the connection still counts as open, nor keeps what it will roll back: at
// its compile here, and, since a statement prepared before the level opened may be stepped
// inside it, at every step (internal/transaction_watch.h). A plain ROLLBACK stays the
// caller's way out: the connection notices it where its step returns, as the engine's end
// of the transaction. The connection's own transaction control runs through ExecOwn, which
// the guard lets pass.
//
// Part of one connection, on its thread; `level`, given at construction, is the
// connection's count of open levels, and outlives the guard.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace ado {

class LevelGuard {
  public:
    explicit LevelGuard(const int32_t& level) : level_(level) {}
    LevelGuard(const LevelGuard&) = delete;
    LevelGuard& operator=(const LevelGuard&) = delete;

    // SQLite's authorizer `action` and its first argument `a`: SQLITE_OK, or SQLITE_DENY
    // with the refusal's text kept for the error (KeepCompileRefusal).
    int Authorize(int action, const char* a) const;
    // Runs the connection's own transaction control on `db` (raising the mapped error).
    void ExecOwn(sqlite3* db, const std::string& sql);
    // Rolls back the transaction open on `db`, if any, as the connection's own.
    void RollBackOwnNoThrow(sqlite3* db) noexcept;

  private:
    const int32_t& level_;
    bool own_ = false;  // the connection's own transaction control is being compiled
};

}  // namespace ado
