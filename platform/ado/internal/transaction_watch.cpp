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

struct Watch {
    sqlite3* db;
    void* owner;
    void (*mayHaveEnded)(void*) noexcept;
    void (*beforeWrite)(void*, const StatementEffects&);
    const int32_t* levels;
    bool refusesWrites;
    bool countersDue;
};

std::mutex lock;
std::vector<Watch> watches;    // guarded by lock; one a open connection
std::atomic<int> refusing{0};  // handles refusing writes, read without the lock
std::atomic<int> due{0};       // handles with counters due, read without the lock

Watch* Find(sqlite3* db) {
    for (Watch& w : watches)
        if (w.db == db) return &w;
    return nullptr;
}

}  // namespace

void WatchHandle(sqlite3* db, void* owner, void (*mayHaveEnded)(void* owner) noexcept,
                 void (*beforeWrite)(void* owner, const StatementEffects& effects),
                 const int32_t* levels) {
    RefuseWrites(db, false);
    CountersDue(db, false);
    std::lock_guard<std::mutex> guard(lock);
    if (Watch* w = Find(db)) {
        *w = Watch{db, owner, mayHaveEnded, beforeWrite, levels, false, false};
        return;
    }
    watches.push_back(Watch{db, owner, mayHaveEnded, beforeWrite, levels, false, false});
}

void UnwatchHandle(sqlite3* db) noexcept {
    RefuseWrites(db, false);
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

void RefuseWrites(sqlite3* db, bool refuse) noexcept {
    std::lock_guard<std::mutex> guard(lock);
    Watch* w = Find(db);
    if (!w || w->refusesWrites == refuse) return;
    w->refusesWrites = refuse;
    refusing.fetch_add(refuse ? 1 : -1, std::memory_order_relaxed);
}

void CountersDue(sqlite3* db, bool isDue) noexcept {
    std::lock_guard<std::mutex> guard(lock);
    Watch* w = Find(db);
    if (!w || w->countersDue == isDue) return;
    w->countersDue = isDue;
    due.fetch_add(isDue ? 1 : -1, std::memory_order_relaxed);
}

void BeforeStep(sqlite3* db, sqlite3_stmt* stmt, const StatementEffects* effects) {
    const bool control = effects && effects->transactionControl;
    const bool refuses = refusing.load(std::memory_order_relaxed) != 0;
    if (!control && !refuses && due.load(std::memory_order_relaxed) == 0) return;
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
    if (found.refusesWrites && !sqlite3_stmt_readonly(stmt))
        automation::RaiseError(automation::errors::kProviderError,
                               std::string(texts::kTransactionEnded));
    // Not under the lock: the connection writes its counters on the handle.
    if (found.countersDue && writes && found.beforeWrite) found.beforeWrite(found.owner, *effects);
}

}  // namespace ado
