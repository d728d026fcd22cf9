// The database files a connection opens or attaches, as files: their identity (device and
// inode, so that a path that names the main file, or a file replaced since it was
// attached, is recognised), the checks made before SQLite reads one, the URI by which
// one is opened, and the one normal form of a path by which the layer keys its files.
//
// A file's first bytes are read only from a regular file, through a descriptor that never
// waits: a FIFO or a device, also one put under the name after its status was read, is
// never read (a read of it could wait forever).
//
// Stateless; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/jet/file_kind.h"

namespace ado {

struct FileId {
    bool exists = false;
    bool regular = false;
    uint64_t device = 0, inode = 0;
};

FileId StatFile(const std::string& path);

// `path` absolute and lexically normal: the key of a file whatever the path that names it.
std::string NormalPath(const std::string& path);

// The kind of the regular file at `path`, told by its first bytes; Missing when it is no
// regular file or cannot be read.
jet::FileKind FileKindOf(const std::string& path);

// The first 100 bytes of an SQLite file: its header. Empty when the file is shorter, is
// no SQLite file or cannot be read.
std::string ReadSqliteHeader(const std::string& path);

// "The database engine cannot open the file '<path>'. It is already opened exclusively by
// another user, or you need permission to view its data."
std::string CannotOpenText(std::string_view path);

// Checks that `path` names an existing, whole SQLite file that this process may read
// (kProviderError naming it otherwise); answers whether it is in WAL mode.
bool CheckDatabaseFile(const std::string& path);

// A "file:" URI that opens an existing file read-write (or read only, `mode` "ro") and
// never creates one.
std::string FileUri(const std::string& path, std::string_view mode = "rw");

// `path` as sqlite3_open_v2 must be given it to open that very file: SQLite reads a name
// that begins with "file:" as a URI when URIs are enabled (by the open's flag, or by the
// build, as Debian's is), so such a plain path is named "./file:...".
std::string PlainOpenPath(const std::string& path);

}  // namespace ado
