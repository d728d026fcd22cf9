// Keys handed out in a transaction that rolls back, however it rolls back, are never handed
// out again by the connection, in the main file or in an outside file the transaction
// wrote: an object saved or loaded in the transaction may still hold them as stored. Counters
// that cannot be written at once (a full disk, another user's lock, a reader of an outside
// file) wait for the connection's next write, and the rollback never waits for them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "schema/application_database.h"
#include "testing/full_disk.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

class RollbackKeysTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        // Before any connection opens, so that every file can fill up.
        test_support::FullDisk::Install();
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn, false);
        // A row named "x" ends the transaction it is written in, as a full disk does.
        conn->Execute(
            "CREATE TRIGGER Oprit BEFORE INSERT ON Specialitati WHEN NEW.DenSpecialitate = 'x' "
            "BEGIN SELECT RAISE(ROLLBACK, 'oprit'); END");
        outside = db->Folder().File("schimb.db");
        schema::CreateOutsideFile(outside,
                                  "CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Den TEXT(20)); CREATE TABLE Simplu (Id INTEGER PRIMARY KEY, "
                                  "Den TEXT(20));");
    }
    // A connection of its own on the application database that waits `busyMs` at most for
    // another's lock.
    std::unique_ptr<Connection> OpenWaiting(int32_t busyMs) const {
        auto c = std::make_unique<Connection>();
        ConnectionOptions options;
        options.dataSource = db->DatabasePath();
        options.applicationDatabase = true;
        options.busyTimeoutMs = busyMs;
        c->Open(options);
        return c;
    }
    // Adds a row through `c` and answers its key.
    static int64_t AddInMain(Connection& c) {
        c.Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('s')");
        return c.LastInsertedKey();
    }
    // Adds a row to the outside file through the fixture's connection (attached), or
    // through a connection of its own on the file.
    int64_t AddOutside(const std::shared_ptr<Connection>& c, const std::string& table = "Sursa") {
        Recordset rs;
        rs.Open("SELECT a.Den FROM " + table + " a IN '" + outside + "'", c, adOpenKeyset,
                adLockOptimistic);
        rs.AddNew();
        rs.Fields("Den") = Variant(std::string("o"));
        rs.Update();
        rs.Close();
        return c->LastInsertedKey();
    }
    int64_t AddOutside() { return AddOutside(conn); }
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

// How long `work` took, in milliseconds.
template <class F>
int64_t MillisecondsOf(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// The counters cannot be written when the transaction ends (the disk is full at its commit,
// or at its rollback): the rollback happens all the same, and once there is room the
// connection writes them before anything of its own, whatever it writes next.
TEST_F(RollbackKeysTest, CountersThatCannotBeWrittenAreWrittenBeforeTheNextWrite) {
    struct End {
        std::string how;
        std::function<void()> run;
    };
    const std::vector<End> ends{
        {"a full disk at the commit",
         [&] {
             test_support::FullDisk full;
             EXPECT_EQ(ErrorOf([&] { conn->CommitTrans(); }).Description(),
                       "database or disk is full");
             EXPECT_TRUE(conn->TransactionEnded());
             conn->RollbackTrans();
         }},
        {"a full disk at the rollback",
         [&] {
             test_support::FullDisk full;
             conn->RollbackTrans();
         }},
    };
    struct Next {
        std::string how;
        std::function<int64_t()> add;  // the next key the connection hands out
    };
    const std::vector<Next> nexts{
        {"its next transaction",
         [&] {
             conn->BeginTrans();
             const int64_t key = AddInMain(*conn);
             conn->CommitTrans();
             return key;
         }},
        {"a write outside a transaction", [&] { return AddInMain(*conn); }},
        // Written in a transaction that rolls back, they are due again: the rollback writes
        // them once more.
        {"after a transaction that wrote them rolls back",
         [&] {
             conn->BeginTrans();
             conn->RollbackTrans();
             return AddInMain(*conn);
         }},
    };
    for (const End& end : ends) {
        for (const Next& next : nexts) {
            SCOPED_TRACE(end.how + ", then " + next.how);
            conn->BeginTrans();
            AddInMain(*conn);
            const int64_t main = AddInMain(*conn);
            end.run();
            EXPECT_EQ(conn->TransactionLevel(), 0);
            EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Specialitati"), "0");
            EXPECT_GT(next.add(), main);
            Tidy();
        }
    }
}

// Another user holds the write lock when the connection would put its counters back: its
// RollbackTrans, and its Close, answer at once instead of waiting for the lock, and the
// counters go in with its next transaction.
TEST_F(RollbackKeysTest, RollbackAndCloseNeverWaitForAnotherUsersLock) {
    constexpr int32_t kBusyMs = 4000;
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "RollbackTrans");
        std::shared_ptr<Connection> c = OpenWaiting(kBusyMs);
        c->BeginTrans();
        const int64_t main = AddInMain(*c);
        {
            // The database ends the transaction, and its counters cannot be written then.
            test_support::FullDisk full;
            EXPECT_THROW(c->CommitTrans(), automation::AutomationError);
        }
        auto other = db->Open();
        other->BeginTrans();
        const int64_t took = MillisecondsOf([&] {
            if (close)
                c->Close();
            else
                c->RollbackTrans();
        });
        EXPECT_LT(took, kBusyMs / 2);
        other->RollbackTrans();
        if (!close) {
            EXPECT_EQ(c->TransactionLevel(), 0);
            c->BeginTrans();
            EXPECT_GT(AddInMain(*c), main);
            c->CommitTrans();
            Tidy();
        }
    }
}

// A reader of an outside file in rollback-journal mode keeps any writer from committing to
// it: a rollback after inserts into it answers at once, whether the table hands out
// AUTOINCREMENT keys (their counter then waits for the connection's next write into the
// file) or not (nothing to write).
TEST_F(RollbackKeysTest, ARollbackBesideAReaderOfAnOutsideFileAnswersAtOnce) {
    constexpr int32_t kBusyMs = 4000;
    std::shared_ptr<Connection> c = OpenWaiting(kBusyMs);
    for (const std::string table : {"Simplu", "Sursa"}) {
        SCOPED_TRACE(table);
        c->BeginTrans();
        const int64_t freed = AddOutside(c, table);
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(outside.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Simplu;", nullptr, nullptr, nullptr),
            SQLITE_OK);
        EXPECT_LT(MillisecondsOf([&] { c->RollbackTrans(); }), kBusyMs / 2);
        sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        Recordset rows;
        rows.Open("SELECT count(*) FROM " + table + " a IN '" + outside + "'", c);
        EXPECT_EQ(rows.Fields(0).Value().ToLong(), 0);
        rows.Close();
        if (table == "Sursa") {
            EXPECT_GT(AddOutside(c, table), freed);
            c->Execute("DELETE FROM Sursa IN '" + outside + "'");
        }
    }
}

}  // namespace
}  // namespace ado
