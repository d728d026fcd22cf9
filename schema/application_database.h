// Creating database files: the application database from the DDL files of every
// subsystem (schema/NN_name.sql, run in the order of their names, embedded into the
// library at build time so that nothing is read from disk at run time), and outside
// files (exchange files, summaries) from a caller's DDL.
//
// A file is built in memory and appears at its path only when complete (see
// ado::NewDatabaseFile): an existing file is never overwritten, and a failure or a kill
// leaves nothing behind. Thread-safe: every call works on its own files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace schema {

// The embedded DDL files, in order: (file name, SQL text).
const std::vector<std::pair<std::string, std::string>>& DdlFiles();

// Creates the application database at `path` (WAL mode), readable and writable by its
// owner and group only: the installation's users share it through their group. Raises
// kProviderError when the file exists or any statement fails.
void CreateApplicationDatabase(const std::string& path);

// Creates an outside file at `path` in rollback-journal mode (one file that travels)
// with SQLite DDL (several statements allowed), readable and writable by its owner only:
// it is what one user takes away. Raises as above.
void CreateOutsideFile(const std::string& path, std::string_view ddl);

// The DDL of an exchange file kind, by the name of its file under schema/exchange/
// ("inpatient_national.sql", say). Raises kProviderError for an unknown name.
const std::string& ExchangeFileDdl(std::string_view name);

}  // namespace schema
