// Keys handed out in a transaction that rolls back, however it rolls back, are never handed
// out again, in the main file or in an outside file the transaction wrote: an object saved
// or loaded in the transaction may still hold them as stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

class RollbackKeysTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn, false);
        // A row named "x" ends the transaction it is written in, as a full disk does.
        conn->Execute(
            "CREATE TRIGGER Oprit BEFORE INSERT ON Specialitati WHEN NEW.DenSpecialitate = 'x' "
            "BEGIN SELECT RAISE(ROLLBACK, 'oprit'); END");
        outside = db->Folder().File("schimb.db");
        schema::CreateOutsideFile(outside,
                                  "CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Den TEXT(20));");
    }
    // Adds a row through `c` and answers its key.
    static int64_t AddInMain(Connection& c) {
        c.Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('s')");
        return c.LastInsertedKey();
    }
    // Adds a row to the outside file through the fixture's connection (attached), or
    // through a connection of its own on the file.
    int64_t AddOutside() {
        Recordset rs;
        rs.Open("SELECT a.Den FROM Sursa a IN '" + outside + "'", conn, adOpenKeyset,
                adLockOptimistic);
        rs.AddNew();
        rs.Fields("Den") = Variant(std::string("o"));
        rs.Update();
        rs.Close();
        return conn->LastInsertedKey();
    }
    int64_t AddOutsideAlone() {
        Connection c;
        ConnectionOptions options;
        options.dataSource = outside;
        c.Open(options);
        c.Execute("INSERT INTO Sursa (Den) VALUES ('o')");
        const int64_t key = c.LastInsertedKey();
        c.Execute("DELETE FROM Sursa");
        return key;
    }
    void Tidy() { conn->Execute("DELETE FROM Specialitati"); }

    std::string outside;
};

TEST_F(RollbackKeysTest, AKeyHandedOutInATransactionThatRollsBackIsNeverHandedOutAgain) {
    struct Case {
        std::string how;
        int32_t levels;  // begun before the keys are handed out
        // Ends the transaction; `main` is the highest key it handed out in the main file.
        std::function<void(int64_t main)> end;
    };
    auto other = db->Open();
    const std::vector<Case> cases{
        {"the caller's rollback", 1, [&](int64_t) { conn->RollbackTrans(); }},
        // The level around the savepoint skips its keys too, and commits them.
        {"a savepoint's rollback", 2,
         [&](int64_t main) {
             conn->RollbackTrans();
             EXPECT_GT(AddInMain(*conn), main);
             conn->CommitTrans();
             Tidy();
         }},
        {"Close", 1,
         [&](int64_t) {
             conn->Close();
             conn->Open(db->ConnectionString());
         }},
        // Another user may take the freed keys before the caller rolls back (the engine gave
        // the lock up); after the rollback no one does.
        {"the database's end", 1,
         [&](int64_t) {
             EXPECT_EQ(ErrorOf([&] {
                           conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('x')");
                       }).Description(),
                       "oprit");
             AddInMain(*other);
             other->Execute("DELETE FROM Specialitati");
             conn->RollbackTrans();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (int32_t l = 0; l < c.levels; ++l) conn->BeginTrans();
        AddInMain(*conn);
        const int64_t main = AddInMain(*conn);
        const int64_t inOutside = AddOutside();
        c.end(main);
        EXPECT_EQ(conn->TransactionLevel(), 0);
        EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Specialitati"), "0");
        EXPECT_GT(AddInMain(*other), main);
        EXPECT_GT(AddInMain(*conn), main);
        EXPECT_GT(AddOutsideAlone(), inOutside);
        Tidy();
    }
}

// Putting the counters back fails (here the connection may not write): the rollback
// happens all the same.
TEST_F(RollbackKeysTest, ARollbackHappensWhenItsCountersCannotBePutBack) {
    for (const int32_t levels : {1, 2}) {
        SCOPED_TRACE(levels);
        for (int32_t l = 0; l < levels; ++l) conn->BeginTrans();
        AddInMain(*conn);
        conn->ExecuteNative("PRAGMA query_only = ON");
        conn->RollbackTrans();
        conn->ExecuteNative("PRAGMA query_only = OFF");
        EXPECT_EQ(conn->TransactionLevel(), levels - 1);
        if (levels == 2) conn->CommitTrans();
        EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Specialitati"), "0");
    }
}

}  // namespace
}  // namespace ado
