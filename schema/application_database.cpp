/*
 * Creates database files through ado::NewDatabaseFile. The application database is built from the
 * embedded DDL files in group-shared mode. An outside file is built from one caller-supplied
 * script in owner-only mode, and differs from the application database in its flag and mode.
 * ExchangeFileDdl finds an embedded exchange layout by file name, and raises a provider error when
 * no name matches.
 */
#include "schema/application_database.h"

#include "platform/ado/new_database_file.h"
#include "platform/automation/automation_error.h"

namespace schema {

namespace generated {
const std::vector<std::pair<std::string, std::string>>& Files();
const std::vector<std::pair<std::string, std::string>>& ExchangeFiles();
}  // namespace generated

namespace aerr = automation::errors;

const std::vector<std::pair<std::string, std::string>>& DdlFiles() {
    return generated::Files();
}

void CreateApplicationDatabase(const std::string& path) {
    // The file appears at `path` only when complete.
    ado::NewDatabaseFile::CreateFromScripts(path, DdlFiles(), true, ado::kSharedByGroupMode);
}

void CreateOutsideFile(const std::string& path, std::string_view ddl) {
    ado::NewDatabaseFile::CreateFromScripts(path, {{"the file's DDL", std::string(ddl)}}, false,
                                            ado::kOwnerOnlyMode);
}

const std::string& ExchangeFileDdl(std::string_view name) {
    // A linear search over the embedded exchange layouts. The first entry whose file name equals
    // `name` wins.
    for (const auto& [file, sql] : generated::ExchangeFiles())
        if (file == name) return sql;
    automation::RaiseError(aerr::kProviderError,
                           "No exchange file layout named '" + std::string(name) + "'.");
}

}  // namespace schema
