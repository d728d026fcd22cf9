#include "platform/ado/internal/statement_effects.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ado/internal/compile_scope.h"

namespace ado {

namespace {

thread_local StepScope* steps = nullptr;  // the innermost; each links the one around it

bool IsPlainRollback(int action, const char* a) {
    return action == SQLITE_TRANSACTION && a && std::strcmp(a, "ROLLBACK") == 0;
}

}  // namespace

bool IsTransactionControl(int action, const char* a) {
    return action == SQLITE_SAVEPOINT ||
           (action == SQLITE_TRANSACTION && !IsPlainRollback(action, a));
}

StepScope::StepScope(sqlite3* db, sqlite3_stmt* stmt,
                     std::unique_ptr<StatementEffects>& effects) noexcept
    : db_(db), stmt_(stmt), effects_(effects), outer_(steps) {
    steps = this;
}

StepScope::~StepScope() {
    steps = outer_;
}

StepScope* StepScope::Of(sqlite3* db) noexcept {
    for (StepScope* s = steps; s; s = s->outer_)
        if (s->db_ == db) return s;
    return nullptr;
}

bool StepScope::Recompiling() noexcept {
    // SQLite compiles a statement again only while it is stopped; while it runs, what is
    // compiled is another statement's.
    if (sqlite3_stmt_busy(stmt_)) return false;
    if (!std::exchange(recompiled_, true) && effects_) {
        before_ = std::move(effects_->writes);
        effects_->writes.clear();
    }
    return true;
}

StatementEffects& StepScope::Effects() {
    if (!effects_) effects_ = std::make_unique<StatementEffects>();
    return *effects_;
}

bool StepScope::WroteBefore(const char* schema) const {
    return std::find(before_.begin(), before_.end(), schema) != before_.end();
}

StepScope* NoteEffects(sqlite3* db, int action, const char* a, const char* schema) {
    const bool control = IsTransactionControl(action, a);
    const bool rollback = IsPlainRollback(action, a);
    const bool attach = action == SQLITE_ATTACH || action == SQLITE_DETACH;
    const bool write =
        action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    // Most compiles are the layer's own, outside any step: they pay for no look-up below.
    if (!control && !rollback && !attach && !write && !steps) return nullptr;
    StatementEffects* record = nullptr;
    StepScope* recompiled = nullptr;
    if (CompileScope* scope = CompileScope::Of(db)) {
        if (!scope->Checking()) record = &scope->Effects();
    } else if (StepScope* step = StepScope::Of(db); step && step->Recompiling()) {
        record = &step->Effects();
        recompiled = step;
    }
    if (!record) return nullptr;
    record->transactionControl = record->transactionControl || control;
    record->rollback = record->rollback || rollback;
    record->attaches = record->attaches || attach;
    if (!write || !schema) return nullptr;
    // An UPDATE reports each of its columns: the last name is most often the same one.
    auto& writes = record->writes;
    if (std::find(writes.rbegin(), writes.rend(), schema) == writes.rend())
        writes.emplace_back(schema);
    return recompiled;
}

}  // namespace ado
