// JETTEXT: the collation through which the translated SQL sorts text (every ORDER BY
// term gets it), so that rows come out in Jet's order: case is ignored, and the Romanian
// letters sort beside their base letter (a ă â b ... i î ... s ș t ț ... z), the comma-
// below and cedilla forms of ș and ț alike. Other characters sort by their upper-case
// code point, punctuation and digits before letters. Only text is compared through a
// collation, so numbers and dates keep their numeric order.
// The collation lives on our own connections only; the schema keeps COLLATE NOCASE so that
// any SQLite tool can read the files. Thread-safe: pure functions.
#pragma once

#include <string_view>

struct sqlite3;

namespace ado::jet_sql {

// Negative, zero or positive as `a` sorts before, with or after `b` (UTF-8 texts).
int CompareJetText(std::string_view a, std::string_view b);

// Registers JETTEXT on a connection.
void RegisterJetTextCollation(sqlite3* db);

}  // namespace ado::jet_sql
