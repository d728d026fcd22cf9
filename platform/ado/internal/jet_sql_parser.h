// The parser of the translator: one Jet SQL statement to its syntax tree (jet_sql_ast.h).
// It reads SELECT (with UNION, TOP, DISTINCT, DISTINCTROW, INTO), INSERT INTO (SELECT or
// VALUES), UPDATE and DELETE (over joins too), TRANSFORM ... PIVOT, Jet's nested
// parenthesised joins, derived tables in both forms, the IN 'path' clause of a FROM clause
// or an INTO target, and expressions with Jet's operators and precedence. CREATE, ALTER
// and DROP statements are kept as they are written. Thread-safe: a pure function.
#pragma once

#include <string_view>

#include "platform/ado/internal/jet_sql_ast.h"

namespace ado::jet_sql {

// Raises kProviderError with Jet's description when the statement is empty or malformed.
Statement Parse(std::string_view sql);

}  // namespace ado::jet_sql
