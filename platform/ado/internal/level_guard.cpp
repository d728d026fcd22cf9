/*
 * Checks, inside the connection's authorizer, whether transaction control may compile, and runs
 * the connection's own transaction control with own_ set so that this check lets it pass.
 */
#include "platform/ado/internal/level_guard.h"

#include <sqlite3.h>

#include <utility>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/provider_error.h"

namespace ado {

int LevelGuard::Authorize(int action, const char* a) const {
    if (level_ == 0 || own_ || !IsTransactionControl(action, a)) return SQLITE_OK;
    KeepCompileRefusal(texts::kTransactionLevelsOwn);
    return SQLITE_DENY;
}

void LevelGuard::ExecOwn(sqlite3* db, const std::string& sql) {
    // own_ is restored to its earlier value rather than cleared, so a nested call leaves the outer
    // one still marked as the connection's own.
    const bool outer = std::exchange(own_, true);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    own_ = outer;
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc, sql);
}

void LevelGuard::RollBackOwnNoThrow(sqlite3* db) noexcept {
    if (sqlite3_get_autocommit(db)) return;
    const bool outer = std::exchange(own_, true);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    own_ = outer;
}

}  // namespace ado
