// How a connection's statements wait for another connection's lock: in steps of a
// millisecond, up to a timeout. SQLite's own wait sleeps up to 100 ms at a time and so
// misses the short pauses a long run leaves between its units of work; a user's save
// waiting behind such a run would wait for its end.
//
// Stateless but for the start of the wait under way, kept per thread (the wait of one
// statement runs on its connection's one thread).
#pragma once

#include <cstdint>

struct sqlite3;

namespace ado {

// Makes `db` wait up to `timeoutMs` for another connection's lock; not at all for 0.
void WaitForLocks(sqlite3* db, int32_t timeoutMs);

}  // namespace ado
