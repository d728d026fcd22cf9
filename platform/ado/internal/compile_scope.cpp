/*
 * Keeps, per thread, a stack of the compile scopes that are open and one pending refusal text. The
 * authorizer finds the innermost scope for its database handle through Of. PrepareStatement opens
 * a Prepare scope around sqlite3_prepare_v2 and hands out the effects gathered in that scope. It
 * then has the noted file checked, and finalizes the statement when that check raises.
 */
#include "platform/ado/internal/compile_scope.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "platform/ado/internal/outside_files.h"

namespace ado {

namespace {

// Innermost last: the constructor pushes and the destructor pops, so scopes on one thread must end
// in the reverse order of their creation, as block scoping gives.
thread_local std::vector<CompileScope*> scopes;
// One text per thread; a later KeepCompileRefusal replaces one not yet taken.
thread_local std::string pendingRefusal;

}  // namespace

CompileScope::CompileScope(sqlite3* db, Purpose purpose) : db_(db), purpose_(purpose) {
    scopes.push_back(this);
}

CompileScope::~CompileScope() {
    scopes.pop_back();
}

CompileScope* CompileScope::Of(sqlite3* db) {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if ((*it)->db_ == db) return *it;
    return nullptr;
}

void CompileScope::Note(OutsideFiles* files, const char* schema, bool code) {
    files_ = files;
    if (schema) schemas_.insert(schema);
    code_ = code_ || code;
}

int PrepareStatement(sqlite3* db, std::string_view sql, sqlite3_stmt** stmt, const char** tail,
                     std::unique_ptr<StatementEffects>* effects) {
    CompileScope scope(db, CompileScope::Purpose::Prepare);
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), stmt, tail);
    if (effects) {
        if (rc == SQLITE_OK && !scope.Effects().Empty())
            *effects = std::make_unique<StatementEffects>(std::move(scope.Effects()));
        else
            effects->reset();
    }
    if (rc != SQLITE_OK || !*stmt || !scope.Files()) return rc;
    try {
        // Checked after the compile: should the schema change between the two, the
        // statement's first step finds it changed and SQLite's own recompile is refused.
        scope.Files()->RefuseCodeAfterCompile(scope.Schemas(), scope.MetCode());
    } catch (...) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        throw;
    }
    return rc;
}

void KeepCompileRefusal(std::string_view text) {
    pendingRefusal = text;
}

std::string TakeCompileRefusal() {
    std::string text;
    text.swap(pendingRefusal);
    return text;
}

}  // namespace ado
