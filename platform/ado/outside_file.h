// What the layer can tell of a file that a caller names, before any of it is read for the
// caller's work: whether it is something a read could wait on forever (a FIFO, a socket,
// a device), whether it is a given file under another name, and whether its schema
// defines code that reading or writing it would run (a trigger fires on a write, a view
// runs its query, which may never end, on a read). A connection that reads such a file
// checks its schema again at every open and attach (Connection::GuardCallerFile).
//
// Thread-safe: each call works on the file alone, through a handle of its own.
#pragma once

#include <string>
#include <string_view>

namespace ado {

// The refusal of a file whose schema defines a trigger or a view (raised as kBusiness).
inline constexpr std::string_view kDefinesCodeText =
    "Fisierul ales contine declansatoare sau vederi si nu poate fi folosit!";

// True when `path` names, through links, something that is neither a regular file nor a
// folder: a FIFO, a socket or a device. Told by the file's status, never by opening it.
bool IsSpecialFile(const std::string& path);

// True when both paths name one existing file (same device and inode): links and other
// spellings of a path count.
bool SameFile(const std::string& a, const std::string& b);

// True when `path` is an SQLite file whose schema defines a trigger or a view, also one
// written in a form SQLite itself never writes. A missing file, a genuine Jet file (its
// SQLite copy holds tables only), another kind of file or one whose schema cannot be read
// answers false: opening it reports what is wrong. Runs nothing of the file's schema.
bool DefinesTriggerOrView(const std::string& path);

}  // namespace ado
