// CounterWrites: when and how a connection writes its pending key counters
// (internal/key_counters.h) outside the transaction that made them pending.
//
// After the outermost level rolls back, or the engine ends the transaction, the counters
// go in a transaction of their own: one attempt that waits for no other connection's lock
// (a caller's rollback or close must not freeze for the busy timeout), and that is not
// synced on the application database (the counters guard keys that live objects hold, which
// a power failure ends with them; the next commit's sync carries them, and the write-ahead
// log keeps the file whole either way), so that a rollback stays about as cheap as a plain
// ROLLBACK; each file's counters go in a transaction of their own, so that a file that
// cannot be written (another connection's lock on it, a reader of it in rollback-journal
// mode, a file attached read only) holds back no other's. Counters that attempt leaves
// unwritten stay pending: before a write outside the levels into their file they go in
// first, in a transaction of their own that waits as the connection's statements wait (its
// failure refuses the write), or, inside a transaction begun with native SQL, into that
// transaction, and they stay due since the connection does not see how it ends. A write
// into other files neither waits for them nor fails on them.
//
// The handle's transaction watch (internal/transaction_watch.h) is told whether any counter
// is pending, so that a write stepped on the handle comes to the connection first.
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

class CounterWrites {
  public:
    CounterWrites(KeyCounters& keys, LevelGuard& guard) : keys_(keys), guard_(guard) {}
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
    // Before a write outside the connection's levels into the files that `schemas` name
    // (above); raises to refuse the write.
    void BeforeWriteOutsideLevels(const std::vector<std::string>& schemas);
    // Tells the handle's watch whether a write must come to the connection first: after
    // every change that may make counters pending.
    void NoteDue() noexcept;

  private:
    KeyCounters& keys_;
    LevelGuard& guard_;
    sqlite3* db_ = nullptr;
    int32_t busyTimeoutMs_ = 0;
    bool applicationDatabase_ = false;
};

}  // namespace ado
