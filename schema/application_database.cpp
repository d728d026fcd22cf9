#include "schema/application_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/ado/jet_sql.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace schema {

namespace generated {
const std::vector<std::pair<std::string, std::string>>& Files();
}

namespace {

namespace fs = std::filesystem;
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

// Builds a database file from DDL texts under a temporary name, then links it into place.
void Build(const std::string& path, const std::vector<std::pair<std::string, std::string>>& ddl,
           bool wal) {
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) {
        RaiseError(aerr::kProviderError, "The file '" + path + "' already exists.");
    }
    fs::path temp(path);
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code e;
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                fs::remove(fs::path(p.string() + suffix), e);
        }
    } cleanup{temp};
    {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        struct Close {
            sqlite3* db;
            ~Close() { sqlite3_close_v2(db); }
        } close{db};
        if (rc != SQLITE_OK) {
            RaiseError(aerr::kProviderError,
                       "The file '" + path + "' cannot be created: " + sqlite3_errstr(rc) + ".");
        }
        sqlite3_extended_result_codes(db, 1);
        ado::jet_sql::RegisterFunctions(db);
        Exec(db, "BEGIN", "Creating '" + path + "'");
        for (const auto& [name, sql] : ddl) Exec(db, sql, "Error in " + name);
        Exec(db, "COMMIT", "Creating '" + path + "'");
        Exec(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE",
             "Creating '" + path + "'");
    }
    // A hard link refuses to replace a file that appeared meanwhile, unlike rename.
    if (::link(temp.c_str(), path.c_str()) != 0) {
        RaiseError(aerr::kProviderError, "The file '" + path + "' cannot be created.");
    }
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& DdlFiles() {
    return generated::Files();
}

void CreateApplicationDatabase(const std::string& path) {
    Build(path, DdlFiles(), true);
}

void CreateOutsideFile(const std::string& path, std::string_view ddl) {
    Build(path, {{"the file's DDL", std::string(ddl)}}, false);
}

}  // namespace schema
