/*
 * Installs or removes a busy handler that sleeps one millisecond per call until the wait's timeout
 * has passed.
 */
#include "platform/ado/internal/lock_wait.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace ado {

namespace {

// SQLite's busy handler: `timeoutMs` is the timeout in milliseconds.
int WaitForLock(void* timeoutMs, int count) {
    using WaitClock = std::chrono::steady_clock;
    thread_local WaitClock::time_point start;
    const auto now = WaitClock::now();
    // SQLite passes count 0 at each wait's first call, so the start resets there; returning 0 ends
    // the wait with SQLITE_BUSY.
    if (count == 0) start = now;
    const auto timeout = std::chrono::milliseconds(reinterpret_cast<intptr_t>(timeoutMs));
    if (now - start >= timeout) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

void WaitForLocks(sqlite3* db, int32_t timeoutMs) {
    if (timeoutMs > 0)
        sqlite3_busy_handler(db, WaitForLock, reinterpret_cast<void*>(intptr_t{timeoutMs}));
    else
        sqlite3_busy_handler(db, nullptr, nullptr);
}

}  // namespace ado
