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

// The files a statement may write into: SQLite's main, temp and at most 125 attached.
constexpr int kMaxFileTries = 128;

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
    NoteDue();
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
    const bool autocommit = sqlite3_get_autocommit(db_) != 0;
    if (level_ > 0) {
        if (autocommit) {
            // The levels' transaction ended unnoticed: noticed now, and the write refused as
            // in any ended transaction.
            TransactionMayHaveEnded(db_);
            automation::RaiseError(automation::errors::kProviderError,
                                   std::string(texts::kTransactionEnded));
        }
        try {
            keys_.WriteDue(&schemas);
        } catch (...) {
            // The failure may have ended the transaction.
            TransactionMayHaveEnded(db_);
            throw;
        }
        return;
    }
    if (autocommit) {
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

int StepAfterDueCounters(sqlite3* db, sqlite3_stmt* stmt,
                         std::unique_ptr<StatementEffects>& effects) {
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

void CounterWrites::NoteDue() noexcept {
    if (db_) CountersDue(db_, keys_.AnyPending());
}

}  // namespace ado
