// PendingReads: the recordsets that read their statement row by row, by the database
// handle they read, so that nothing that would disturb such a read runs first: before a
// statement that writes, controls a transaction in any form (a plain ROLLBACK included) or
// attaches or detaches a file, each of them on that handle stores the rest of its rows.
// SQLite leaves a read undefined when its table is written under it, and lets it go on
// after a ROLLBACK that changed no schema, with the rows as the rollback left them.
// What a statement does is what its compile recorded (internal/statement_effects.h), and
// what SQLite tells of it; never its text.
//
// A read inside a step of its own (a caller's function that its query calls runs there)
// cannot store its rest: its statement may be neither stepped nor reset until the step
// returns. So while one is, whatever would have it store is refused with
// texts::kInsideReadStep, before anything of any read is stored.
//
// Thread-safe; a reader's store runs on the thread that is about to run the statement,
// which is the thread of the reader's connection.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

struct StatementEffects;

// `store(reader)` stores the rest of the reader's rows and removes it (noexcept); `inStep`
// is true while the reader is inside a step of its own, and stays valid until it is removed.
void AddPendingRead(sqlite3* db, void* reader, void (*store)(void*) noexcept, const bool* inStep);
void RemovePendingRead(void* reader) noexcept;
// Has every pending read of `db` store the rest of its rows; raises kProviderError with
// texts::kInsideReadStep, storing none, while one of them is inside a step of its own.
void StorePendingReads(sqlite3* db);
// The same before `stmt` (not yet stepped), whose compile recorded `effects` (null:
// nothing), unless it only reads.
void StorePendingReadsBefore(sqlite3* db, sqlite3_stmt* stmt, const StatementEffects* effects);

}  // namespace ado
