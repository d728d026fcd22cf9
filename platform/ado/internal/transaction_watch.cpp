#include "platform/ado/internal/transaction_watch.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

// The files a statement may write into: SQLite's main, temp and at most 125 attached.
constexpr int kMaxFileTries = 128;

struct Watch {
    sqlite3* db;
    void* owner;
    void (*mayHaveEnded)(void*) noexcept;
    void (*beforeWrite)(void*, const StatementEffects&);
    const int32_t* levels;
    bool ended;
    bool countersDue;
};

std::mutex lock;
std::vector<Watch> watches;  // guarded by lock; one a open connection
// The gates, read without the lock: how many handles have their transaction ended, and
// how many have counters due.
std::atomic<int> endedGate{0};
std::atomic<int> dueGate{0};

Watch* Find(sqlite3* db) {
    for (Watch& w : watches)
        if (w.db == db) return &w;
    return nullptr;
}

// Sets the watch's `flag` of `db`, keeping its gate's count.
void Set(sqlite3* db, bool Watch::*flag, std::atomic<int>& gate, bool value) noexcept {
    std::lock_guard<std::mutex> guard(lock);
    Watch* w = Find(db);
    if (!w || w->*flag == value) return;
    w->*flag = value;
    gate.fetch_add(value ? 1 : -1, std::memory_order_relaxed);
}

// Before `stmt`, whose compile recorded `effects` (null: none), is stepped on `db`: the
// protocol's refusals, and the connection's counters written first when due.
void BeforeStep(sqlite3* db, sqlite3_stmt* stmt, const StatementEffects* effects) {
    const bool control = effects && effects->transactionControl;
    const bool refuses = endedGate.load(std::memory_order_relaxed) != 0;
    if (!control && !refuses && dueGate.load(std::memory_order_relaxed) == 0) return;
    const bool writes = effects && !effects->writes.empty();
    if (!control && !writes && (!refuses || sqlite3_stmt_readonly(stmt))) return;
    Watch found{};
    {
        std::lock_guard<std::mutex> guard(lock);
        const Watch* w = Find(db);
        if (!w) return;
        found = *w;
    }
    if (control && *found.levels > 0)
        automation::RaiseError(automation::errors::kProviderError,
                               std::string(texts::kTransactionLevelsOwn));
    if (found.ended && !sqlite3_stmt_readonly(stmt))
        automation::RaiseError(automation::errors::kProviderError,
                               std::string(texts::kTransactionEnded));
    // Not under the lock: the connection writes its counters on the handle.
    if (found.countersDue && writes && found.beforeWrite) found.beforeWrite(found.owner, *effects);
}

}  // namespace

void WatchHandle(sqlite3* db, void* owner, void (*mayHaveEnded)(void* owner) noexcept,
                 void (*beforeWrite)(void* owner, const StatementEffects& effects),
                 const int32_t* levels) {
    MarkEnded(db, false);
    CountersDue(db, false);
    std::lock_guard<std::mutex> guard(lock);
    if (Watch* w = Find(db)) {
        *w = Watch{db, owner, mayHaveEnded, beforeWrite, levels, false, false};
        return;
    }
    watches.push_back(Watch{db, owner, mayHaveEnded, beforeWrite, levels, false, false});
}

void UnwatchHandle(sqlite3* db) noexcept {
    MarkEnded(db, false);
    CountersDue(db, false);
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = watches.begin(); it != watches.end(); ++it) {
        if (it->db == db) {
            watches.erase(it);
            return;
        }
    }
}

void TransactionMayHaveEnded(sqlite3* db) noexcept {
    Watch found{};
    {
        std::lock_guard<std::mutex> guard(lock);
        const Watch* w = Find(db);
        if (!w) return;
        found = *w;
    }
    // Not under the lock: the connection's notice runs its callers' undo.
    if (*found.levels > 0) found.mayHaveEnded(found.owner);
}

void MarkEnded(sqlite3* db, bool isEnded) noexcept {
    Set(db, &Watch::ended, endedGate, isEnded);
}

bool IsEnded(sqlite3* db) noexcept {
    if (endedGate.load(std::memory_order_relaxed) == 0) return false;
    std::lock_guard<std::mutex> guard(lock);
    const Watch* w = Find(db);
    return w && w->ended;
}

void CountersDue(sqlite3* db, bool isDue) noexcept {
    Set(db, &Watch::countersDue, dueGate, isDue);
}

int StepWatched(sqlite3* db, sqlite3_stmt* stmt, std::unique_ptr<StatementEffects>& effects) {
    int rc = SQLITE_OK;
    // Each try writes the counters of at least one more file: there are so many at most.
    for (int tries = 0; tries < kMaxFileTries; ++tries) {
        BeforeStep(db, stmt, effects.get());
        const StepScope stepping(db, stmt, effects);
        rc = sqlite3_step(stmt);
        // Compiled again inside the step, it was found to write into a file whose counters
        // are due: they go in first, and it is stepped again.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE || !stepping.WaitsForCounters()) break;
        sqlite3_reset(stmt);
    }
    return rc;
}

}  // namespace ado
