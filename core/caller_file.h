// The check with which every run that takes a file its caller names begins (the exports,
// the imports, the grouping import, the take-over, the summaries and the search lists'
// outside file): the file must be a regular file, not a FIFO, socket or device, on which
// a read could wait forever (told without opening it); it must not be the application
// database itself, which such a run would empty, overwrite or lock; and its schema must
// define no code of its own (ado::CodeInFile): no trigger (one fed with the sheets'
// personal codes), no view (one whose query never ends), no generated column, index on an
// expression or with a WHERE clause, CHECK constraint or DEFAULT expression (each of them
// computes on a read or a write, as slowly as it likes), nor a conflict clause (with which
// a write replaces or drops rows without an error, and the run reports rows the file does
// not hold). The workgroup file named with it is checked alike, by the account check
// (ado::Workgroup::Verify). Each run raises the refusal through its own failure path.
//
// The name may lead to another file by the time the run reads it (a link changed in
// between), or its schema be changed in place by another process: the connections that
// will read it are named to the check, and each checks the schema again as it opens or
// attaches the file and after each statement it prepares on it, and refuses a statement
// that the change would recompile (ado::Connection::GuardCallerFile).
//
// Uses the calling thread's SharedConnection to know the application database.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ado/outside_file.h"

namespace ado {
class Connection;
}

namespace tarvelin {

inline constexpr std::string_view kFileNotRegular =
    "Fisierul ales nu este un fisier obisnuit si nu poate fi folosit!";
inline constexpr std::string_view kFileIsApplicationDatabase =
    "Fisierul ales este chiar baza de date a aplicatiei!";
inline constexpr std::string_view kFileDefinesCode = ado::kDefinesCodeText;

// True when `path` names the file that this thread's SharedConnection has open, under any
// name (links and other spellings count); false while it is not open.
bool IsApplicationDatabase(const std::string& path);

// Raises 0x80040001 with kFileNotRegular, kFileIsApplicationDatabase, or the refusal of
// ado::CodeInFile (kFileDefinesCode for a trigger or a view) for an SQLite file whose
// schema defines code or a conflict clause; reads nothing else of the file. Then guards `path` on
// each of `readers`, the connections that will open or attach it (none when the run does not read
// the file).
void CheckCallerFile(const std::string& path,
                     std::initializer_list<std::reference_wrapper<ado::Connection>> readers = {});

}  // namespace tarvelin
