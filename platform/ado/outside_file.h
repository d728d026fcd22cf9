// What the layer can tell of a file that a caller names, before any of it is read for the
// caller's work: whether it is something a read could wait on forever (a FIFO, a socket,
// a device), whether it is a given file under another name, and whether its schema
// defines code that reading or writing it would run (a trigger fires on a write, a view
// runs its query, which may never end, on a read; a generated column, an index on an
// expression or with a WHERE clause, a CHECK constraint or a DEFAULT expression compute
// on a read or a write), or a conflict clause that makes a write replace or drop rows
// without an error. A connection that reads such a file checks its schema again at
// every open and attach, and after every statement it prepares on it, and never lets a
// change of that schema recompile a statement unseen (Connection::GuardCallerFile).
//
// Thread-safe: each call works on the file alone, through a handle of its own.
#pragma once

#include <string>
#include <string_view>

namespace ado {

// The refusals of a file whose schema defines code (raised as kBusiness), one for each
// kind of code found, and of one whose tables declare a conflict clause.
inline constexpr std::string_view kDefinesCodeText =
    "Fisierul ales contine declansatoare sau vederi si nu poate fi folosit!";
inline constexpr std::string_view kGeneratedColumnText =
    "Fisierul ales contine coloane generate si nu poate fi folosit!";
inline constexpr std::string_view kCheckConstraintText =
    "Fisierul ales contine restrictii CHECK si nu poate fi folosit!";
inline constexpr std::string_view kConflictClauseText =
    "Fisierul ales contine clauze ON CONFLICT si nu poate fi folosit!";
inline constexpr std::string_view kDefaultExpressionText =
    "Fisierul ales contine valori implicite calculate si nu poate fi folosit!";
inline constexpr std::string_view kExpressionIndexText =
    "Fisierul ales contine indecsi pe expresii si nu poate fi folosit!";
inline constexpr std::string_view kPartialIndexText =
    "Fisierul ales contine indecsi partiali si nu poate fi folosit!";
// The failure of a statement whose caller's file had its schema changed since the
// statement was prepared and checked.
inline constexpr std::string_view kSchemaChangedText =
    "Structura fisierului ales s-a schimbat in timpul operatiei; fisierul nu mai poate fi "
    "folosit!";

// True when `path` names, through links, something that is neither a regular file nor a
// folder: a FIFO, a socket or a device. Told by the file's status, never by opening it.
bool IsSpecialFile(const std::string& path);

// True when both paths name one existing file (same device and inode): links and other
// spellings of a path count.
bool SameFile(const std::string& a, const std::string& b);

// The refusal text (one of those above) when `path` is an SQLite file whose schema defines
// code (or its tables a conflict clause), also a trigger or a view written in a form SQLite
// itself never writes; "" when it defines none. A missing file, a genuine Jet file (its
// SQLite copy holds tables only), another kind of file or one whose schema cannot be read
// answers "": opening it reports what is wrong. Runs nothing of the file's schema.
std::string CodeInFile(const std::string& path);

}  // namespace ado
