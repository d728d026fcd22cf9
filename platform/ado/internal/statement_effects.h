// StatementEffects: what a statement does, as SQLite's compile reports it to the
// connection's authorizer, so that its step looks at a few flags and names, never at its
// text: whether it is transaction control (it begins, commits or ends a transaction, or
// names a savepoint), whether it is a plain ROLLBACK, whether it attaches or detaches a
// file, and the schema names of every INSERT, UPDATE and DELETE it makes, its triggers'
// included. The statement carries this record, and keeps it in the statement cache.
//
// Whose record a compile writes: a compile that the layer asks for (a prepare, inside its
// CompileScope, internal/compile_scope.h) records into its scope, which the prepared
// statement takes. Inside a statement's step (StepScope) a compile without a scope of the
// layer's is the statement's own only when SQLite compiles that statement again (its schema
// changed, a file was attached or detached), which it does after the statement stopped and
// before it runs again: the recompile's first action sets the old record's writes aside,
// and what it finds replaces them. A compile while the statement runs (the SQL that a
// table-valued PRAGMA or a virtual table compiles, or a caller's function on the handle)
// is another statement's, and leaves the record as it is. A statement stepped inside the
// step of another through the watched step (internal/transaction_watch.h) has a scope of its
// own, the innermost, and keeps its own record; a read stepped directly (Statement::Step's
// fast path: nothing recorded, read only) has none, and nothing compiled inside its step is
// recorded for it (a step around it finds its own statement running, and records nothing).
//
// Scopes nest on the thread that steps; each belongs to one database handle.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

struct StatementEffects {
    // It begins, commits or ends a transaction, or names a savepoint (a plain ROLLBACK not).
    bool transactionControl = false;
    // It is a plain ROLLBACK: it may end the transaction of the connection's levels.
    bool rollback = false;
    // It attaches or detaches a file.
    bool attaches = false;
    // The schema names it inserts into, updates or deletes from, each once.
    std::vector<std::string> writes;

    bool Empty() const { return !transactionControl && !rollback && !attaches && writes.empty(); }
};

// Whether the authorizer's `action` (with its first argument `a`) begins, commits or ends
// a transaction, or names a savepoint: all transaction control but a plain ROLLBACK.
bool IsTransactionControl(int action, const char* a);

class StepScope {
  public:
    // `stmt`, stepped on `db`, carries `effects` (null: nothing recorded).
    StepScope(sqlite3* db, sqlite3_stmt* stmt, std::unique_ptr<StatementEffects>& effects) noexcept;
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

    // Whether the statement wrote into `schema` as it was compiled before the step: the
    // step's caller wrote the counters due for that file.
    bool WroteBefore(const char* schema) const;
    // Its compile inside the step was refused until counters due are written: the step may
    // be tried again once they are.
    void WaitForCounters() noexcept { waitsForCounters_ = true; }
    bool WaitsForCounters() const noexcept { return waitsForCounters_; }

  private:
    friend StepScope* NoteEffects(sqlite3* db, int action, const char* a, const char* schema);
    // The innermost step under way on `db` on this thread, or null.
    static StepScope* Of(sqlite3* db) noexcept;
    // Whether the compile under way is SQLite's of this statement (above); at its first
    // action the old writes are set aside.
    bool Recompiling() noexcept;
    StatementEffects& Effects();

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::unique_ptr<StatementEffects>& effects_;
    StepScope* outer_;
    bool recompiled_ = false;
    std::vector<std::string> before_;  // the writes before the step's compile
    bool waitsForCounters_ = false;
};

// Records the authorizer's `action` on `db` (its first argument `a`, its schema `schema`)
// into the record of the statement being compiled (above). Answers the step whose
// statement SQLite is compiling again when the action is a write of that compile (for the
// counters' check, internal/counter_writes.h); null otherwise.
StepScope* NoteEffects(sqlite3* db, int action, const char* a, const char* schema);

}  // namespace ado
