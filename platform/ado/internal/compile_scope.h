// CompileScope: tells a connection's authorizer (OutsideFiles) which compiles of SQL the
// data layer itself asked for, a prepare or a check of a schema, as against the compile
// that SQLite makes on its own inside a step, when a schema changed since the statement
// was prepared. A compile of the first kind that reads a caller's file notes it in the
// scope, and the file's schema is checked once the compile is done; a compile of the
// second kind that reads one is refused, so that a statement never runs what a changed
// schema of such a file defines without the data layer seeing it.
//
// A prepare's scope also keeps what the authorizer found its statement does
// (StatementEffects, internal/level_guard.h), for the statement to carry. A StepScope marks
// the step of a statement under way, so that what SQLite compiles on its own inside it is
// recorded as that statement's.
//
// Scopes nest on the thread that compiles or steps; each belongs to one database handle.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/internal/level_guard.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class OutsideFiles;

class CompileScope {
  public:
    enum class Purpose { Prepare, Check };

    CompileScope(sqlite3* db, Purpose purpose);
    ~CompileScope();
    CompileScope(const CompileScope&) = delete;
    CompileScope& operator=(const CompileScope&) = delete;

    // The innermost scope of `db` on this thread, or null: the compile under way is one
    // that SQLite makes on its own.
    static CompileScope* Of(sqlite3* db);

    bool Checking() const { return purpose_ == Purpose::Check; }
    // A prepare's compile read the caller's file under `schema` of `files`; `code`: it ran
    // into a view or a trigger, whose schema the compile does not name.
    void Note(OutsideFiles* files, const char* schema, bool code);

    OutsideFiles* Files() const { return files_; }
    const std::set<std::string>& Schemas() const { return schemas_; }
    bool MetCode() const { return code_; }
    // What the statement being compiled does, as far as the compile got.
    StatementEffects& Effects() { return effects_; }

  private:
    sqlite3* db_;
    Purpose purpose_;
    OutsideFiles* files_ = nullptr;
    std::set<std::string> schemas_;
    bool code_ = false;
    StatementEffects effects_;
};

class StepScope {
  public:
    // `effects`: what the statement stepped on `db` does (null: nothing the guard records).
    StepScope(sqlite3* db, std::unique_ptr<StatementEffects>& effects) noexcept;
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

    // The innermost step under way on `db` on this thread, or null.
    static StepScope* Of(sqlite3* db) noexcept;
    // Whether any step is under way on this thread.
    static bool Any() noexcept;

    // SQLite compiles the statement again inside the step: what the new compile finds
    // replaces what the old one found (set aside at the first call of the step's compile).
    void Recompiling() noexcept;
    StatementEffects& Effects();
    // Whether the statement wrote into `schema` as it was before the step: the step's caller
    // wrote the counters due for that file.
    bool WroteBefore(const char* schema) const;
    // The compile inside the step was refused until counters due are written: the step
    // may be tried again once they are.
    void WaitForCounters() noexcept { waitsForCounters_ = true; }
    bool WaitsForCounters() const noexcept { return waitsForCounters_; }

  private:
    sqlite3* db_;
    std::unique_ptr<StatementEffects>& effects_;
    StepScope* outer_;
    bool recompiled_ = false;
    std::vector<std::string> before_;  // the writes before the step's compile
    bool waitsForCounters_ = false;
};

// sqlite3_prepare_v2 of `sql` on `db` inside a prepare's scope; when the compile read a
// caller's file, that file's schema is checked afterwards and a refusal raised (kBusiness
// with its text), the statement finalized and *stmt left null. Otherwise answers SQLite's
// result code; `effects`, when given, gets what the statement does (null when nothing the
// guard records).
int PrepareStatement(sqlite3* db, std::string_view sql, sqlite3_stmt** stmt, const char** tail,
                     std::unique_ptr<StatementEffects>* effects = nullptr);

// The text of a compile refused on this thread, kept by the authorizer that refused it and
// taken once by the error mapping for SQLite's "not authorized" ("" when none is pending).
void KeepCompileRefusal(std::string_view text);
std::string TakeCompileRefusal();

}  // namespace ado
