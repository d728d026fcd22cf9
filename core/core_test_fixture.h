// What the core tests share: a fresh application database and workgroup file per test,
// this thread's shared connection reset around each test, and the nomenclature tables
// the core touches created when the schema does not hold them yet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "core/password_hash.h"
#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "testing/test_database.h"

namespace core_test {

// The error number and description a call raises; {0, ""} when it raises nothing.
struct Raised {
    int32_t number = 0;
    std::string description;
};
template <class F>
Raised RaisedBy(F&& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return {e.Number(), e.Description()};
    }
    return {};
}

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
        ado::Workgroup::UseMinimumHashLimitsForTesting(true);
        db = std::make_unique<test_support::TestDatabase>();
        connection = std::make_shared<tarvelin::Connection>();
        EnsureTables(*db->Open());
    }
    void TearDown() override { connection->Disconnect(); }

    // Logs the default user in on this thread's shared connection.
    int32_t ConnectDefault() {
        int32_t id = 0;
        connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto", "pulvesto",
                            "pulvesto", "pulvesto", id, "");
        return id;
    }
    std::shared_ptr<ado::Connection> Shared() { return tarvelin::SharedConnection(); }

    // Runs SQLite SQL on a connection of its own.
    void Native(const std::string& sql) { db->Open()->ExecuteNative(sql); }
    // The first column of the first row of a Jet query, on a connection of its own.
    automation::Variant Scalar(const std::string& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, db->Open());
        return rs->Eof() ? automation::Variant() : rs->Fields(0).Value();
    }

    static void EnsureTables(ado::Connection& c) {
        const char* ddl[] = {
            "CREATE TABLE IF NOT EXISTS Lista_Utilizatori (IdUtilizator INTEGER PRIMARY KEY "
            "AUTOINCREMENT, DenUtilizator TEXT(50) COLLATE NOCASE UNIQUE, Parola TEXT(255) "
            "COLLATE NOCASE)",
            "CREATE TABLE IF NOT EXISTS Lista_Utilizatori___Access (IdUtilizatorAccess INTEGER "
            "PRIMARY KEY AUTOINCREMENT, IdUtilizator LONG, DataLogin DATETIME DEFAULT "
            "(julianday('now','localtime') - 2415018.5))",
            "CREATE TABLE IF NOT EXISTS Lista_CategorieAsiguratCNAS (IdCategorieAsiguratCNAS "
            "INTEGER PRIMARY KEY AUTOINCREMENT, CodCategorieAsigurat TEXT(10) COLLATE NOCASE, "
            "DenCategorieAsiguratCNAS TEXT(255) COLLATE NOCASE)",
            "CREATE TABLE IF NOT EXISTS Lista_Proceduri (IdProcedura INTEGER PRIMARY KEY "
            "AUTOINCREMENT, CodProcedura2011 TEXT(10) COLLATE NOCASE, CodProcedura TEXT(10) "
            "COLLATE NOCASE, DenProcedura TEXT(255) COLLATE NOCASE, IdBloc LONG)",
            "CREATE TABLE IF NOT EXISTS Lista_TipServicii (IdTipServiciu INTEGER PRIMARY KEY "
            "AUTOINCREMENT, DenTipServiciu LONGTEXT COLLATE NOCASE)",
            "CREATE TABLE IF NOT EXISTS Lista_Medici (IdMedic INTEGER PRIMARY KEY "
            "AUTOINCREMENT, DenMedic TEXT(100) COLLATE NOCASE, CodParafa TEXT(10) COLLATE "
            "NOCASE, IdSpecialitate LONG)",
            "CREATE TABLE IF NOT EXISTS Lista_Sectii (CodSectie TEXT(10) COLLATE NOCASE, "
            "DenSectie TEXT(255) COLLATE NOCASE)",
            "CREATE TABLE IF NOT EXISTS Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY "
            "AUTOINCREMENT, CodSpital TEXT(10) COLLATE NOCASE NOT NULL, DenSpital TEXT(255) "
            "COLLATE NOCASE NOT NULL, Implicit YESNO NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS Lista_Diagnostice (IdDiagnostic INTEGER PRIMARY KEY "
            "AUTOINCREMENT, CodDiagnostic TEXT(10) COLLATE NOCASE)",
        };
        for (const char* sql : ddl) c.ExecuteNative(sql);
    }

    std::unique_ptr<test_support::TestDatabase> db;
    std::shared_ptr<tarvelin::Connection> connection;
};

}  // namespace core_test
