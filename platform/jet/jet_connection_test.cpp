// Genuine Jet files where the data layer opens outside files: a connection opened on one
// and the external-database clause IN 'path' read them through their copies; every write
// that reaches a copy fails with an error naming the read-only Jet file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/jet/genuine_files_test.h"
#include "platform/jet/jet_copy.h"

namespace jet {
namespace {

namespace fs = std::filesystem;
using automation::AutomationError;
using automation::Variant;
using automation::VarType;

class JetConnectionTest : public jet_test::CopyFolderTest {
  protected:
    size_t CopiesLeft() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(JetCopy::Folder())) ++n;
        return n;
    }
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const AutomationError& e) {
            return e.Description();
        }
        return "no error";
    }
    static std::string ReadOnlyText(const std::string& file, const std::string& table) {
        return "Cannot update '" + table + "': '" + file +
               "' is a read-only Jet file; it is read, never written.";
    }

    test_support::TestDatabase db;
};

TEST_F(JetConnectionTest, AConnectionOnAJetFileReadsTypedValuesAndRefusesWrites) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(test_support::TestDatabase::ConnectionStringFor(file, db.WorkgroupPath()));
    EXPECT_EQ(fs::absolute(file).string(), conn->Property("Data Source Name"));
    EXPECT_EQ(1u, CopiesLeft());

    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(
        "SELECT a.ProductName, a.UnitPrice, a.Discontinued FROM Products a WHERE "
        "a.ProductID=5",
        conn, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_EQ("Chef Anton's Gumbo Mix", rs->Fields("ProductName").Value().ToString());
    EXPECT_EQ(VarType::Currency, rs->Fields("UnitPrice").Value().Type());
    EXPECT_EQ(213500, rs->Fields("UnitPrice").Value().ToCurrency().scaled);
    EXPECT_EQ(Variant(true), rs->Fields("Discontinued").Value());

    // An update of the recordset and a statement: refused, the copy unchanged.
    rs->Fields("ProductName").Value(Variant(std::string("Renamed")));
    EXPECT_EQ(ReadOnlyText(file, "Products"), ErrorOf([&] { rs->Update(); }));
    EXPECT_EQ(ReadOnlyText(file, "Customers"),
              ErrorOf([&] { conn->Execute("DELETE FROM Customers"); }));
    EXPECT_EQ(ReadOnlyText(file, "Shippers"),
              ErrorOf([&] { conn->Execute("INSERT INTO Shippers (CompanyName) VALUES ('New')"); }));
    auto check = std::make_shared<ado::Recordset>();
    check->Open("SELECT count(*) AS n FROM Customers", conn);
    EXPECT_EQ(91, check->Fields("n").Value().ToLong());

    conn->Close();
    EXPECT_EQ(0u, CopiesLeft());
}

TEST_F(JetConnectionTest, TheWorkgroupFileOfAJetFileMustExistButItsAccountsAreNotChecked) {
    REQUIRE_GENUINE_FILE(file, "DateTestDatabase.mdb");
    ado::Connection conn;
    EXPECT_EQ(std::string(ado::texts::kWorkgroupMissing), ErrorOf([&] {
                  conn.Open(test_support::TestDatabase::ConnectionStringFor(
                      file, tmp_.File("missing.mdw")));
              }));
    EXPECT_EQ(0u, CopiesLeft());
    conn.Open(test_support::TestDatabase::ConnectionStringFor(file, db.WorkgroupPath(), "nobody",
                                                              "wrong"));
    EXPECT_EQ(ado::adStateOpen, conn.State());
}

TEST_F(JetConnectionTest, AnInClauseReadsAJetFileAndNeverWritesIt) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    auto conn = db.Open();
    conn->ExecuteNative("CREATE TABLE Clienti (Cod TEXT(5) COLLATE NOCASE, Oras TEXT(15))");
    conn->BeginTrans();
    EXPECT_EQ(2, conn->Execute("INSERT INTO Clienti (Cod, Oras) SELECT c.CustomerID, c.City "
                               "FROM Customers c IN '" +
                               file + "' WHERE c.Country='Finland'"));
    conn->CommitTrans();
    // A second statement and a second transaction read the same copy again.
    conn->BeginTrans();
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT count(*) AS n FROM Orders IN '" + file + "' WHERE EmployeeID=5", conn);
    EXPECT_EQ(42, rs->Fields("n").Value().ToLong());
    conn->CommitTrans();
    EXPECT_EQ(1u, CopiesLeft());

    EXPECT_EQ(ReadOnlyText(file, "Customers"), ErrorOf([&] {
                  conn->Execute("DELETE FROM Customers IN '" + file + "' WHERE Country='Finland'");
              }));
    conn->Close();
    EXPECT_EQ(0u, CopiesLeft());
}

// A caller's file may be a genuine Jet file: its copy holds tables and plain indexes only,
// so the check of a caller's file passes it where a run's connection reads it, at the open
// and at the attach.
TEST_F(JetConnectionTest, AGenuineJetFileNamedByACallerPassesTheCheckOfItsCopy) {
    for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb"}) {
        SCOPED_TRACE(name);
        REQUIRE_GENUINE_FILE(file, name);
        ado::Connection reader;
        reader.GuardCallerFile(file);
        reader.Open(test_support::TestDatabase::ConnectionStringFor(file, db.WorkgroupPath()));
        EXPECT_EQ(ado::adStateOpen, reader.State());
    }
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    auto conn = db.Open();
    conn->GuardCallerFile(file);
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT count(*) AS n FROM Customers IN '" + file + "'", conn);
    EXPECT_EQ(91, rs->Fields("n").Value().ToLong());
}

TEST_F(JetConnectionTest, AConnectionCopiesOnlyTheTablesItWasToldOf) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    auto conn = db.Open();
    const std::string customers = "SELECT count(*) FROM Customers c IN '" + file + "'";
    const std::string orders = "SELECT count(*) FROM Orders o IN '" + file + "'";
    auto count = [&](const std::string& sql) {
        ado::Recordset rs;
        rs.Open(sql, conn);
        return rs.Fields(0).Value().ToLong();
    };
    conn->JetTables(file, {"customers"});
    EXPECT_EQ(91, count(customers));
    EXPECT_NE("no error", ErrorOf([&] { count(orders); }));
    // Back to every table: the narrow copy goes, and a new one has them all.
    conn->JetTables(file, {});
    EXPECT_EQ(0u, CopiesLeft());
    EXPECT_EQ(830, count(orders));
    // A connection opened on the file copies the tables named before the open.
    conn = std::make_shared<ado::Connection>();
    conn->JetTables(file, {"Orders"});
    conn->Open(test_support::TestDatabase::ConnectionStringFor(file, db.WorkgroupPath()));
    EXPECT_EQ(830, count("SELECT count(*) FROM Orders"));
    EXPECT_NE("no error", ErrorOf([&] { count("SELECT count(*) FROM Customers"); }));
}

TEST_F(JetConnectionTest, AFileThatIsNeitherSqliteNorJetIsRefusedAtTheOpen) {
    const std::string other = tmp_.File("other.mdb");
    std::ofstream(other) << "Standard Jet DB but not really";
    ado::Connection conn;
    EXPECT_EQ(
        ado::NotADatabaseText(other), ErrorOf([&] {
            conn.Open(test_support::TestDatabase::ConnectionStringFor(other, db.WorkgroupPath()));
        }));
}

}  // namespace
}  // namespace jet
