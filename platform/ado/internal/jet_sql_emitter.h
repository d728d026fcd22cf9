// The emitter of the translator: writes a parsed Jet SQL statement (jet_sql_ast.h) as
// SQLite SQL, with the attachments its IN clauses need, and what a recordset and a
// crosstab need besides (see Translation in jet_sql.h). The SQL calls the jet_* functions
// and the JETTEXT collation of sql_functions.h and collation.h. Thread-safe: a pure
// function.
#pragma once

#include "platform/ado/internal/jet_sql_ast.h"
#include "platform/ado/jet_sql.h"

namespace ado::jet_sql {

// Raises kProviderError with Jet's description for what the statement asks that cannot
// be done (a DELETE over a join that names no table, an UPDATE of two tables at once).
// `types` (may be null) gives the declared types of the tables' columns.
Translation Emit(const Statement& statement, const ColumnTypeSource* types);

// The SQL literal of a value as the translated SQL stores it (Boolean -1/0, Date as the
// automation date, Currency as ten-thousandths, text quoted).
std::string SqlLiteral(const automation::Variant& value);

}  // namespace ado::jet_sql
