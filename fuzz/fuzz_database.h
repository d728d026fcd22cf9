// What the fuzzers share: an in-memory SQLite database with the translator's functions
// and a small schema of every Jet column type, made once per process, on which a fuzzer
// may prepare and step statements. Attaching files is switched off (no input may reach
// the file system), and a statement is stopped after a bounded amount of work, so that a
// slow input is no finding.
// Fuzzers run on one thread.
#pragma once

#include <sqlite3.h>

namespace fuzz {

sqlite3* Database();

// Steps a prepared statement to its end or its limit, inside a transaction rolled back
// afterwards, so that the schema and rows stay as they were for the next input.
void StepAndRollBack(sqlite3_stmt* statement);

}  // namespace fuzz
