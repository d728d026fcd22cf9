// PendingReads: the recordsets that read their statement row by row, by the database
// handle they read, so that nothing that would disturb such a read runs first: a
// statement that writes, or the start or end of a transaction, has each of them on that
// handle store the rest of its rows before it runs (SQLite leaves a read undefined when
// its table is written under it, and aborts it at a rollback).
//
// Thread-safe; a reader's store runs on the thread that is about to run the statement,
// which is the thread of the reader's connection.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

// `store(reader)` stores the rest of the reader's rows and removes it (noexcept).
void AddPendingRead(sqlite3* db, void* reader, void (*store)(void*) noexcept);
void RemovePendingRead(void* reader) noexcept;
// Has every pending read of `db` store the rest of its rows.
void StorePendingReads(sqlite3* db) noexcept;
// The same, unless `stmt` (not yet stepped) only reads.
void StorePendingReadsBefore(sqlite3* db, sqlite3_stmt* stmt) noexcept;

}  // namespace ado
