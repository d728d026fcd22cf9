#include "reliability/workspace.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "core/connection.h"
#include "core/internal/testing_hooks.h"
#include "core/password_hash.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace reliability {

namespace {

void UseQuickHashes() {
    tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
    ado::UseMinimumHashLimitsForTesting(true);
}

}  // namespace

Workspace::Workspace(std::filesystem::path folder) : folder_(std::move(folder)) {
    UseQuickHashes();
}

Workspace Workspace::CreateIn(const std::filesystem::path& folder) {
    Workspace ws(folder);
    schema::CreateApplicationDatabase(ws.Database());
    schema::CreateWorkgroupFile(ws.Workgroup(), {{"pulvesto", "pulvesto"}});
    auto c = ws.Open();
    for (const char* sql : {
             "INSERT INTO Lista_Judete VALUES (1, 'Alba'), (2, 'Arad')",
             "INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0), "
             "('3', 'Neurologie', -1), ('4', 'Cardiologie', -1)",
             "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget')",
         })
        c->ExecuteNative(sql);
    ws.LogIn()->Disconnect();
    return ws;
}

std::shared_ptr<tarvelin::Connection> Workspace::LogIn() const {
    const auto& settings = automation::Settings::Get();
    int32_t id = 0;
    auto connection = std::make_shared<tarvelin::Connection>();
    connection->Connect(Database(), Workgroup(), "pulvesto", "pulvesto", settings.DefaultUser(),
                        settings.DefaultUserPassword(), id, "");
    return connection;
}

std::shared_ptr<ado::Connection> Workspace::Open() const {
    auto connection = std::make_shared<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = Database();
    options.workgroupFile = Workgroup();
    options.userId = options.password = "pulvesto";
    options.applicationDatabase = true;
    connection->Open(options);
    return connection;
}

std::vector<std::vector<automation::Variant>> Rows(
    const std::shared_ptr<ado::Connection>& connection, const std::string& jetSql,
    const std::vector<automation::Variant>& params) {
    ado::Recordset rs;
    rs.Open(jetSql, connection, ado::adOpenForwardOnly, ado::adLockReadOnly, params);
    std::vector<std::vector<automation::Variant>> rows;
    while (!rs.Eof()) {
        auto& row = rows.emplace_back();
        for (int32_t i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Fields(i).Value());
        rs.MoveNext();
    }
    return rows;
}

// SQLite writes the magic number of a rollback journal's header only when it syncs the
// journal, before the first change reaches the file: a kill before that leaves a journal
// that is empty or starts with zeros. Such a journal is not hot (the file was never
// touched; the next write transaction replaces it) and says nothing about the file, so it
// is removed once the file has been checked (a hot journal has been rolled back by then),
// and the check of leftovers judges the rest.
void RemoveJournalNeverSynced(const std::string& journal) {
    std::ifstream in(journal, std::ios::binary);
    if (!in) return;
    char magic[8] = {};
    in.read(magic, sizeof magic);
    in.close();
    for (char byte : magic)
        if (byte != 0) return;
    std::filesystem::remove(journal);
}

std::vector<std::string> DatabaseProblems(const std::string& path) {
    std::vector<std::string> problems;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problems.push_back(path + ": cannot be opened");
        sqlite3_close_v2(db);
        return problems;
    }
    auto collect = [&](const char* sql, bool okRow) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            problems.push_back(path + ": " + sql + ": " + sqlite3_errmsg(db));
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            std::string first = text ? reinterpret_cast<const char*>(text) : "";
            if (okRow && first == "ok") continue;
            problems.push_back(path + ": " + sql + ": " + first);
        }
        if (rc != SQLITE_DONE) problems.push_back(path + ": " + sql + ": " + sqlite3_errmsg(db));
        sqlite3_finalize(st);
    };
    collect("PRAGMA integrity_check", true);
    collect("PRAGMA foreign_key_check", false);
    sqlite3_close_v2(db);
    RemoveJournalNeverSynced(path + "-journal");
    return problems;
}

}  // namespace reliability
