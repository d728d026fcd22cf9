#include "platform/ado/internal/counter_writes.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "platform/ado/internal/key_counters.h"
#include "platform/ado/internal/level_guard.h"
#include "platform/ado/internal/lock_wait.h"
#include "platform/ado/internal/statement_effects.h"
#include "platform/ado/internal/transaction_watch.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

// How the counters' own commit runs, for as long as it lives: unless told to wait, without
// waiting for another connection's lock; on the application database, unsynced.
class CountersCommit {
  public:
    CountersCommit(sqlite3* db, bool wait, int32_t busyTimeoutMs, bool applicationDatabase)
        : db_(db), busyTimeoutMs_(wait ? -1 : busyTimeoutMs) {
        if (busyTimeoutMs_ >= 0) WaitForLocks(db_, 0);
        unsynced_ = applicationDatabase && sqlite3_exec(db_, "PRAGMA main.synchronous=NORMAL",
                                                        nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~CountersCommit() {
        if (unsynced_) sqlite3_exec(db_, "PRAGMA main.synchronous=FULL", nullptr, nullptr, nullptr);
        if (busyTimeoutMs_ >= 0) WaitForLocks(db_, busyTimeoutMs_);
    }
    CountersCommit(const CountersCommit&) = delete;
    CountersCommit& operator=(const CountersCommit&) = delete;

  private:
    sqlite3* db_;
    int32_t busyTimeoutMs_;  // the wait put back after; -1: the wait was left as it is
    bool unsynced_ = false;
};

}  // namespace

void CounterWrites::Opened(sqlite3* db, int32_t busyTimeoutMs, bool applicationDatabase) noexcept {
    db_ = db;
    busyTimeoutMs_ = busyTimeoutMs;
    applicationDatabase_ = applicationDatabase;
}

void CounterWrites::WriteAlone(bool wait, const std::vector<std::string>& schemas) {
    if (!keys_.DueIn(schemas)) return;
    const CountersCommit commit(db_, wait, busyTimeoutMs_, applicationDatabase_);
    try {
        // Deferred: the first write locks the one file it writes, and no other attached file
        // (BEGIN IMMEDIATE would lock them all, and then a reader of any of them holds up the
        // commit).
        guard_.ExecOwn(db_, "BEGIN");
        keys_.WriteDue(&schemas);
        guard_.ExecOwn(db_, "COMMIT");
    } catch (...) {
        guard_.RollBackOwnNoThrow(db_);
        keys_.WrittenLost();
        throw;
    }
    keys_.DropWritten();
}

void CounterWrites::TryWriteAlone() noexcept {
    try {
        for (std::string& schema : keys_.DueSchemas()) {
            try {
                WriteAlone(false, {std::move(schema)});
            } catch (...) {
                // Kept due: written before this connection writes into that file again.
            }
        }
    } catch (...) {
        // Out of memory: they stay due.
    }
}

void CounterWrites::BeforeWrite(const std::vector<std::string>& schemas) {
    if (!keys_.DueIn(schemas)) return;
    if (level_ > 0) {
        // The levels' transaction may have ended unnoticed (a caller's ROLLBACK on the
        // handle): noticed now, and then the write is refused as in any ended transaction.
        TransactionMayHaveEnded(db_);
        if (IsEnded(db_))
            automation::RaiseError(automation::errors::kProviderError,
                                   std::string(texts::kTransactionEnded));
        try {
            keys_.WriteDue(&schemas);
        } catch (...) {
            // The failure may have ended the transaction.
            TransactionMayHaveEnded(db_);
            throw;
        }
        return;
    }
    if (sqlite3_get_autocommit(db_)) {
        WriteAlone(true, schemas);
        return;
    }
    // A transaction begun with native SQL: the counters go into it, and stay due, since
    // the connection does not see how it ends.
    keys_.WriteDue(&schemas);
    keys_.WrittenLost();
}

bool CounterWrites::RefusesRecompiledWrite(StepScope& step, const char* schema) {
    // A file it wrote into before: its counters were written before the step.
    if (step.WroteBefore(schema) || !keys_.DueIn(schema)) return false;
    step.WaitForCounters();
    return true;
}

}  // namespace ado
