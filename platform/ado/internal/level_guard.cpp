#include "platform/ado/internal/level_guard.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/internal/key_counters.h"
#include "platform/ado/provider_error.h"

namespace ado {

namespace {

void Note(StatementEffects& effects, bool control, const char* written) {
    effects.transactionControl = effects.transactionControl || control;
    if (!written) return;
    // An UPDATE reports each of its columns: the last name is most often the same one.
    auto& writes = effects.writes;
    if (std::find(writes.rbegin(), writes.rend(), written) == writes.rend())
        writes.emplace_back(written);
}

}  // namespace

int LevelGuard::Authorize(sqlite3* db, int action, const char* a, const char* schema) {
    const bool control = action == SQLITE_SAVEPOINT ||
                         (action == SQLITE_TRANSACTION && !(a && std::strcmp(a, "ROLLBACK") == 0));
    const bool write =
        action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    // Most compiles are the layer's own, outside any step: they pay for no look-up below.
    if (!control && !write && !StepScope::Any()) return SQLITE_OK;
    CompileScope* scope = CompileScope::Of(db);
    // Without a scope of the layer's, SQLite compiles the statement stepped again by itself.
    StepScope* step = scope ? nullptr : StepScope::Of(db);
    if (step) step->Recompiling();
    if (!control && !write) return SQLITE_OK;
    const char* written = write ? schema : nullptr;
    if (scope) {
        if (!scope->Checking()) Note(scope->Effects(), control, written);
    } else if (step) {
        Note(step->Effects(), control, written);
        // A file it did not write into before the step: its counters were not looked at.
        if (written && !step->WroteBefore(written) && keys_.DueIn(written)) {
            step->WaitForCounters();
            return SQLITE_DENY;
        }
    }
    if (!control || level_ == 0 || own_) return SQLITE_OK;
    KeepCompileRefusal(texts::kTransactionLevelsOwn);
    return SQLITE_DENY;
}

void LevelGuard::ExecOwn(sqlite3* db, const std::string& sql) {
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
