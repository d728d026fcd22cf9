#include "schema/application_database.h"

#include <sqlite3.h>

#include "platform/ado/jet_sql.h"
#include "platform/ado/new_database_file.h"
#include "platform/automation/automation_error.h"

namespace schema {

namespace generated {
const std::vector<std::pair<std::string, std::string>>& Files();
const std::vector<std::pair<std::string, std::string>>& ExchangeFiles();
}  // namespace generated

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

void Exec(sqlite3* db, const std::string& sql, const std::string& what) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        RaiseError(aerr::kProviderError, what + ": " + text);
    }
}

// Builds a database file from DDL texts; it appears at `path` only when complete.
void Build(const std::string& path, const std::vector<std::pair<std::string, std::string>>& ddl,
           bool wal, unsigned mode) {
    ado::NewDatabaseFile::Create(
        path,
        [&](sqlite3* db) {
            ado::jet_sql::RegisterFunctions(db);
            Exec(db, "BEGIN", "Creating '" + path + "'");
            for (const auto& [name, sql] : ddl) Exec(db, sql, "Error in " + name);
            Exec(db, "COMMIT", "Creating '" + path + "'");
        },
        wal, mode);
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& DdlFiles() {
    return generated::Files();
}

void CreateApplicationDatabase(const std::string& path) {
    Build(path, DdlFiles(), true, ado::kSharedByGroupMode);
}

void CreateOutsideFile(const std::string& path, std::string_view ddl) {
    Build(path, {{"the file's DDL", std::string(ddl)}}, false, ado::kOwnerOnlyMode);
}

const std::string& ExchangeFileDdl(std::string_view name) {
    for (const auto& [file, sql] : generated::ExchangeFiles())
        if (file == name) return sql;
    RaiseError(aerr::kProviderError, "No exchange file layout named '" + std::string(name) + "'.");
}

}  // namespace schema
