// The code a database file's schema would run when the file is read or written: a trigger
// fires on a write, a view runs its query on a read, a generated column computes its value
// on a read or a write, and an index on an expression or with a WHERE clause, a CHECK
// constraint and a DEFAULT that is an expression evaluate on every write. A conflict clause
// (ON CONFLICT REPLACE, IGNORE, ...) runs no code, but makes a write replace or drop rows
// without an error, so that a run would report rows its file does not hold. None of them is
// in a file that this system or a peer writes, so a caller's file holding one is refused
// (see outside_file.h for the texts).
//
// Runs nothing of the schema it looks at. Stateless; use a handle on its own thread.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace ado {

// The refusal text for the first kind of code (or a conflict clause) that the schema `schema`
// ("main" or an attachment's name) of `db` defines, or "" when it defines none. A row of the schema
// written in a form SQLite itself never writes counts as a trigger or a view (its rows are
// read as text first). Raises the provider's error when the schema cannot be read.
std::string CodeInSchema(sqlite3* db, const std::string& schema);

// Whether the text of a CREATE TABLE statement declares a CHECK constraint (the keyword
// outside quotes and comments).
bool DeclaresCheck(std::string_view createTable);

// Whether the text of a CREATE TABLE statement declares a conflict clause: the words ON and
// CONFLICT one after the other, outside quotes and comments (CONFLICT alone may be a name).
bool DeclaresConflictClause(std::string_view createTable);

// Whether a column's DEFAULT, as SQLite reports it (its parentheses taken off), is more
// than a literal: a number, a text, a blob, NULL, TRUE, FALSE, a CURRENT_ time or a bare
// name (which SQLite takes as a text).
bool DefaultIsExpression(std::string_view dflt);

}  // namespace ado
