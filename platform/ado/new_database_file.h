// NewDatabaseFile: makes a new SQLite database file appear at its path whole or not at all.
// The database is built in memory, then written into an unnamed file in the target's
// folder, synced and linked to its name in one step: a process killed at any moment
// leaves neither a half-built file nor a temporary one behind. Where the file system has
// no unnamed files, a temporary name beside the target is used instead, and the stale
// temporary files of dead processes in that folder are removed at the next creation.
// An existing file is never replaced.
//
// Thread-safe: every call works on its own in-memory database and file.
#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace ado {

class NewDatabaseFile {
  public:
    // Creates the file at `path` with what `fill` builds on an empty in-memory database
    // (the caller's errors pass through unchanged and leave no file). `wal` marks the
    // file for write-ahead logging (the application database); otherwise it stays in
    // rollback-journal mode. With `ownerOnly` the file is readable and writable by its
    // owner only from its first moment (its journals follow it). Raises kProviderError
    // when `path` exists or cannot be written.
    static void Create(const std::string& path, const std::function<void(sqlite3*)>& fill, bool wal,
                       bool ownerOnly = false);

    // Removes the temporary files "<name>.tmp-PID-N" that processes no longer alive left
    // in `folder` (also what other writers of whole files there name that way); errors
    // are ignored.
    static void RemoveStaleTemporaryFiles(const std::string& folder);
    // Tests take the temporary-name way even where unnamed files work.
    static void UseNamedTemporaryFilesForTesting(bool named);
};

}  // namespace ado
