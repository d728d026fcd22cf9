// What the layer can tell of a file that a caller names, before any of it is read for the
// caller's work: whether it is a given file under another name, and whether its schema
// defines code that reading or writing it would run (a trigger fires on a write, a view
// runs its query, which may never end, on a read).
//
// Thread-safe: each call works on the file alone, through a handle of its own.
#pragma once

#include <string>

namespace ado {

// True when both paths name one existing file (same device and inode): links and other
// spellings of a path count.
bool SameFile(const std::string& a, const std::string& b);

// True when `path` is an SQLite file whose schema defines a trigger or a view, also one
// written in a form SQLite itself never writes. A missing file, a genuine Jet file (its
// SQLite copy holds tables only), another kind of file or one whose schema cannot be read
// answers false: opening it reports what is wrong. Runs nothing of the file's schema.
bool DefinesTriggerOrView(const std::string& path);

}  // namespace ado
