// CompileScope: tells a connection's authorizer (OutsideFiles) which compiles of SQL the
// data layer itself asked for, a prepare or a check of a schema, as against the compile
// that SQLite makes on its own inside a step, when a schema changed since the statement
// was prepared. A compile of the first kind that reads a caller's file notes it in the
// scope, and the file's schema is checked once the compile is done; a compile of the
// second kind that reads one is refused, so that a statement never runs what a changed
// schema of such a file defines without the data layer seeing it.
//
// A prepare's scope also keeps what the authorizer found its statement does
// (StatementEffects, internal/statement_effects.h), for the statement to carry.
//
// Scopes nest on the thread that compiles; each belongs to one database handle.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/ado/internal/statement_effects.h"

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
