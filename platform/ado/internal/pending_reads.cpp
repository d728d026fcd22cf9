#include "platform/ado/internal/pending_reads.h"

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

struct Pending {
    sqlite3* db;
    void* reader;
    void (*store)(void*) noexcept;
    const bool* inStep;
};

std::mutex lock;
std::vector<Pending> pending;  // guarded by lock
std::atomic<size_t> count{0};  // pending.size(), read without the lock

// True for a statement that neither writes (SQLite counts a writing PRAGMA as a write too)
// nor controls a transaction nor attaches or detaches a file: SQLite counts the last two as
// read only.
bool OnlyReads(sqlite3_stmt* stmt, const StatementEffects* effects) {
    if (!sqlite3_stmt_readonly(stmt)) return false;
    return !effects || (!effects->transactionControl && !effects->rollback && !effects->attaches &&
                        effects->writes.empty());
}

}  // namespace

void AddPendingRead(sqlite3* db, void* reader, void (*store)(void*) noexcept, const bool* inStep) {
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back({db, reader, store, inStep});
    count.store(pending.size(), std::memory_order_relaxed);
}

void RemovePendingRead(void* reader) noexcept {
    if (count.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->reader == reader) {
            pending.erase(it);
            break;
        }
    }
    count.store(pending.size(), std::memory_order_relaxed);
}

void StorePendingReads(sqlite3* db) {
    if (count.load(std::memory_order_relaxed) == 0) return;
    std::vector<Pending> mine;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const Pending& p : pending)
            if (p.db == db) mine.push_back(p);
    }
    // The flags are the handle's thread's own, as is this call.
    for (const Pending& p : mine)
        if (*p.inStep)
            automation::RaiseError(automation::errors::kProviderError,
                                   std::string(texts::kInsideReadStep));
    // Each store removes its reader; none runs under the lock.
    for (const Pending& p : mine) p.store(p.reader);
}

void StorePendingReadsBefore(sqlite3* db, sqlite3_stmt* stmt, const StatementEffects* effects) {
    if (count.load(std::memory_order_relaxed) == 0) return;
    if (sqlite3_stmt_busy(stmt) || OnlyReads(stmt, effects)) return;
    StorePendingReads(db);
}

}  // namespace ado
