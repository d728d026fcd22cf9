// CounterWrites: when and how a connection writes its pending key counters
// (internal/key_counters.h) outside the transaction that made them pending: every rule of
// writing a file's counters before a write into that file is here.
//
// After the outermost level rolls back, or the engine ends the transaction, the counters
// go in a transaction of their own: one attempt that waits for no other connection's lock
// (a caller's rollback or close must not freeze for the busy timeout), and that is not
// synced on the application database (the counters guard keys that live objects hold, which
// a power failure ends with them; the next commit's sync carries them, and the write-ahead
// log keeps the file whole either way), so that a rollback stays about as cheap as a plain
// ROLLBACK; each file's counters go in a transaction of their own, so that a file that
// cannot be written (another connection's lock on it, a reader of it in rollback-journal
// mode, a file attached read only) holds back no other's.
//
// Counters that attempt leaves unwritten stay pending, and go in before the connection's
// next write into their own file: the handle's transaction watch
// (internal/transaction_watch.h) hands every statement that inserts, updates or deletes, as
// its compile recorded (internal/statement_effects.h), to BeforeWrite while any counter is
// pending. Inside a level they go into the level's transaction (a level whose transaction
// ended behind the connection has the end noticed, and the write refused as in any ended
// transaction); outside the levels, in a transaction of their own that waits as the
// connection's statements wait (its failure refuses the write), or, inside a transaction
// begun with native SQL, into that transaction, and they stay due since the connection does
// not see how it ends. A write into other files neither waits for them nor fails on them.
// When SQLite compiles a statement again inside its step and the new compile writes into a
// file it did not write into before (a trigger or an attached file came since) whose
// counters are due, that compile is refused and the step waits for them
// (RefusesRecompiledWrite): the watched step writes them and steps again.
//
// Part of one connection, on its thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace ado {

class KeyCounters;
class LevelGuard;
class StepScope;

class CounterWrites {
  public:
    // `level`: the connection's count of open levels, which outlives this object.
    CounterWrites(KeyCounters& keys, LevelGuard& guard, const int32_t& level)
        : keys_(keys), guard_(guard), level_(level) {}
    CounterWrites(const CounterWrites&) = delete;
    CounterWrites& operator=(const CounterWrites&) = delete;

    // The connection opened `db`; its statements wait `busyTimeoutMs` for another's lock;
    // `applicationDatabase`: the main file is the application database (write-ahead log).
    void Opened(sqlite3* db, int32_t busyTimeoutMs, bool applicationDatabase) noexcept;
    void Closed() noexcept { db_ = nullptr; }

    // The counters due of the files that `schemas` name written in a transaction of their
    // own, waiting for another connection's lock only with `wait`; raises, and they stay
    // pending.
    void WriteAlone(bool wait, const std::vector<std::string>& schemas);
    // One attempt for each file with counters due, that never waits nor raises.
    void TryWriteAlone() noexcept;
    // Before a write into the files that `schemas` name (above): the due counters of those
    // files written first; raises to refuse the write.
    void BeforeWrite(const std::vector<std::string>& schemas);
    // Whether the write into `schema` of the statement SQLite compiles again inside `step`
    // is refused until that file's due counters are written (above).
    bool RefusesRecompiledWrite(StepScope& step, const char* schema);

  private:
    KeyCounters& keys_;
    LevelGuard& guard_;
    const int32_t& level_;
    sqlite3* db_ = nullptr;
    int32_t busyTimeoutMs_ = 0;
    bool applicationDatabase_ = false;
};

}  // namespace ado
