// NewDatabaseFile: makes a new SQLite database file appear at its path whole or not at all.
// The database is built in memory, then written into an unnamed file in the target's
// folder, synced and linked to its name in one step: a process killed at any moment
// leaves neither a half-built file nor a temporary one behind. Where the file system has
// no unnamed files, a temporary name of the system's own beside the target is used
// instead (see TemporaryPathBeside), and the stale temporary files of dead processes in
// that folder are removed at the next creation.
// An existing file is never replaced, and a rollback journal or WAL that a removed
// database left beside the path is removed first, so that SQLite never replays it into
// the new file.
//
// Thread-safe: every call works on its own in-memory database and file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace ado {

// Permission bits of the files the system creates, set exactly whatever the umask.
inline constexpr unsigned kSharedByGroupMode = 0660;  // the application database
inline constexpr unsigned kReadByGroupMode = 0640;    // the workgroup file, only ever read
inline constexpr unsigned kOwnerOnlyMode = 0600;      // the files one user takes away

class NewDatabaseFile {
  public:
    // The names of the system's temporary files start with this, and the sweep removes
    // no other name.
    static constexpr std::string_view kTemporaryPrefix = ".tarvelin-tmp-";

    // Creates the file at `path` with what `fill` builds on an empty in-memory database
    // (the caller's errors pass through unchanged and leave no file). `wal` marks the
    // file for write-ahead logging (the application database); otherwise it stays in
    // rollback-journal mode. The file has the permission bits `mode` from its first moment,
    // whatever the umask; SQLite gives its journals the same. Raises kProviderError when
    // `path` exists or cannot be written.
    static void Create(const std::string& path, const std::function<void(sqlite3*)>& fill, bool wal,
                       unsigned mode);
    // The same, built by running `scripts` (each a name and its SQL, one or more
    // statements) in order, in one transaction, on a database that knows the Jet SQL
    // functions (a view or trigger of a script may call them). A failing script raises
    // kProviderError "Error in <name>: <the engine's message>"; a failing transaction,
    // "Creating '<path>': <the engine's message>".
    static void CreateFromScripts(const std::string& path,
                                  const std::vector<std::pair<std::string, std::string>>& scripts,
                                  bool wal, unsigned mode);

    // A new temporary name of this process in the folder of `target`:
    // "<folder>/.tarvelin-tmp-PID-N".
    static std::string TemporaryPathBeside(const std::string& target);
    // Removes the temporary files (kTemporaryPrefix, then PID-N) that processes no longer
    // alive left in `folder`; errors are ignored.
    static void RemoveStaleTemporaryFiles(const std::string& folder);
};

}  // namespace ado
