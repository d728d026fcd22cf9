// The database files a connection opens or attaches, as files: their identity (device and
// inode, so that a path that names the main file, or a file replaced since it was
// attached, is recognised), the checks made before SQLite reads one, the URI by which one
// is opened, and the one normal form of a path by which the layer keys its files.
//
// Stateless; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ado {

struct FileId {
    bool exists = false;
    bool regular = false;
    uint64_t device = 0, inode = 0;
};

FileId StatFile(const std::string& path);

// `path` absolute and lexically normal: the key of a file whatever the path that names it.
std::string NormalPath(const std::string& path);

// The first 100 bytes of an SQLite file: its header. Empty when the file is shorter or
// is no SQLite file.
std::string ReadSqliteHeader(const std::string& path);

// Checks that `path` names an existing, whole SQLite file (kProviderError naming it
// otherwise); answers whether it is in WAL mode.
bool CheckDatabaseFile(const std::string& path);

// A "file:" URI that opens an existing file read-write (or read only, `mode` "ro") and
// never creates one.
std::string FileUri(const std::string& path, std::string_view mode = "rw");

}  // namespace ado
