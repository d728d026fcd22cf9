// The check with which every run that takes a file its caller names begins (the exports,
// the imports, the grouping import, the take-over, the summaries and the search lists'
// outside file): the file must not be the application database itself, which such a run
// would empty, overwrite or lock, and its schema must define no trigger or view, which
// would run the file's own code (a trigger fed with the sheets' personal codes, a view
// whose query never ends). Each run raises the refusal through its own failure path.
//
// Uses the calling thread's SharedConnection to know the application database.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

inline constexpr std::string_view kFileIsApplicationDatabase =
    "Fisierul ales este chiar baza de date a aplicatiei!";
inline constexpr std::string_view kFileDefinesCode =
    "Fisierul ales contine declansatoare sau vederi si nu poate fi folosit!";

// True when `path` names the file that this thread's SharedConnection has open, under any
// name (links and other spellings count); false while it is not open.
bool IsApplicationDatabase(const std::string& path);

// Raises 0x80040001 with kFileIsApplicationDatabase, or with kFileDefinesCode for an
// SQLite file whose schema defines a trigger or a view; reads nothing else of the file.
void CheckCallerFile(const std::string& path);

}  // namespace tarvelin
