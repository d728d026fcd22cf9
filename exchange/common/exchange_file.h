// Opening and creating an exchange file (an outside SQLite file whose layout lives in
// schema/exchange/). The exports and imports of both sheet kinds open their files through
// OpenExchangeFile; a front end creates an empty file with the call of its kind, which
// comes down to CreateExchangeFile.
//
// Thread-safe: calls that work on their own files and on the connection they are given.
#pragma once

#include <string>

#include "platform/ado/connection.h"

namespace tarvelin {

// Creates an empty exchange file at `path` from the embedded layout `ddlName` (a file
// name of schema/exchange/), readable by its owner only. Raises the provider's error,
// leaving nothing behind, when the file exists or cannot be made.
void CreateExchangeFile(const std::string& path, const std::string& ddlName);

// Opens `connection` (client-side cursors) with `connectionString`, empty user and
// password arguments. An exchange file is always opened with its workgroup file, so an
// empty `workgroup` is refused as a missing one (the data layer would skip the account
// check without it).
void OpenExchangeFile(ado::Connection& connection, const std::string& connectionString,
                      const std::string& workgroup);

// The IN clause by which a statement on an exchange file reads the database at `path`:
// the path is quoted, and the data layer attaches it by a bound parameter, so any
// character of a path (an apostrophe too) is read as itself.
std::string InClause(const std::string& path);

}  // namespace tarvelin
