// Keys handed out in a transaction that rolls back, however it rolls back, are never handed
// out again by the connection, in the main file or in an outside file the transaction
// wrote: an object saved or loaded in the transaction may still hold them as stored. Counters
// that cannot be written at once (a full disk, another user's lock, a reader of an outside
// file) wait for the connection's next write, and the rollback never waits for them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "schema/application_database.h"
#include "testing/full_disk.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

// Another process's hold of a file: a reader's snapshot (BEGIN; SELECT), or a writer's lock
// (BEGIN IMMEDIATE), until it goes.
class Holder {
  public:
    Holder(const std::string& path, const char* how) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, how, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Holder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

  private:
    sqlite3* db_ = nullptr;
};
constexpr const char* kReads = "BEGIN; SELECT count(*) FROM sqlite_master;";
constexpr const char* kWrites = "BEGIN IMMEDIATE";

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
    // Attaches the outside file to `c` with native SQL, as `y` (read only with `readOnly`).
    void AttachNatively(Connection& c, bool readOnly = false) const {
        c.ExecuteNative("ATTACH DATABASE ? AS y",
                        {Variant(readOnly ? "file:" + outside + "?mode=ro" : outside)});
    }
    // Inserts `rows` rows into y.Sursa through `c`; answers the last key.
    static int64_t AddNatively(Connection& c, int rows = 1) {
        for (int i = 0; i < rows; ++i) c.ExecuteNative("INSERT INTO y.Sursa (Den) VALUES ('n')");
        return c.LastInsertedKey();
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
    // Opens `c` on the database file at `path`, as no application database.
    static void OpenFile(Connection& c, const std::string& path) {
        ConnectionOptions options;
        options.dataSource = path;
        c.Open(options);
    }
    int64_t AddOutsideAlone() {
        Connection c;
        OpenFile(c, outside);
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

// An outside file's pending counter holds back only writes into that file: while another
// process reads it (its counter cannot be written), or while it is attached read only, a
// transaction and a write outside one that write only into the application database, whatever
// they read, go through at once; the next write into the file writes the counter first.
TEST_F(RollbackKeysTest, AFilesPendingCountersHoldBackOnlyWritesIntoThatFile) {
    constexpr int32_t kBusyMs = 4000;
    std::shared_ptr<Connection> c = OpenWaiting(kBusyMs);
    struct Next {
        std::string how;
        std::function<void(const std::function<void()>& read)> write;  // into main only
    };
    const std::vector<Next> nexts{
        {"a transaction",
         [&](const std::function<void()>& read) {
             c->BeginTrans();
             read();
             AddInMain(*c);
             c->CommitTrans();
         }},
        {"a write outside a transaction",
         [&](const std::function<void()>& read) {
             read();
             AddInMain(*c);
         }},
    };
    auto readThroughIn = [&] {
        Recordset rs;
        rs.Open("SELECT count(*) FROM Sursa IN '" + outside + "'", c);
        rs.Close();
    };
    auto readNatively = [&] { Scalar(*c, "SELECT count(*) FROM y.Sursa"); };
    for (const bool readOnly : {false, true}) {
        for (const Next& next : nexts) {
            SCOPED_TRACE(std::string(readOnly ? "attached read only, " : "a reader, ") + next.how);
            Tidy();
            AttachNatively(*c);
            c->BeginTrans();
            const int64_t freed = AddNatively(*c, 3);
            {
                const Holder reader(outside, kReads);
                c->RollbackTrans();
                c->ExecuteNative("DETACH DATABASE y");
                if (readOnly) {
                    AttachNatively(*c, true);
                } else {
                    EXPECT_LT(MillisecondsOf([&] { next.write(readThroughIn); }), kBusyMs / 2);
                }
            }
            if (readOnly) {
                EXPECT_LT(MillisecondsOf([&] { next.write(readNatively); }), kBusyMs / 2);
                c->ExecuteNative("DETACH DATABASE y");
            }
            EXPECT_EQ(Scalar(*OpenWaiting(0), "SELECT count(*) FROM Specialitati"), "1");
            AttachNatively(*c);
            EXPECT_GT(AddNatively(*c), freed);
            c->ExecuteNative("DELETE FROM y.Sursa");
            c->ExecuteNative("DETACH DATABASE y");
        }
    }
}

// A statement compiled before a TEMP trigger that writes into the outside file is compiled
// again by SQLite inside its step: the file's pending counter goes in before that write all
// the same, outside a transaction, in one begun with native SQL and in a level.
TEST_F(RollbackKeysTest, AStatementCompiledAgainInItsStepWritesAfterTheCounters) {
    struct Around {
        std::string how;
        std::function<void()> begin, commit;
    };
    const std::vector<Around> arounds{
        {"outside a transaction", [] {}, [] {}},
        {"a native transaction", [&] { conn->ExecuteNative("BEGIN"); },
         [&] { conn->ExecuteNative("COMMIT"); }},
        {"a level", [&] { conn->BeginTrans(); }, [&] { conn->CommitTrans(); }},
    };
    AttachNatively(*conn);
    for (const Around& around : arounds) {
        SCOPED_TRACE(around.how);
        conn->BeginTrans();
        const int64_t freed = AddNatively(*conn, 3);
        {
            const Holder reader(outside, kReads);
            conn->RollbackTrans();
        }
        Statement st =
            conn->PrepareNative("INSERT INTO Specialitati (DenSpecialitate) VALUES ('s')");
        conn->ExecuteNative(
            "CREATE TEMP TRIGGER Copiaza AFTER INSERT ON main.Specialitati BEGIN INSERT INTO "
            "Sursa (Den) VALUES ('t'); END");
        around.begin();
        EXPECT_FALSE(st.Step());
        around.commit();
        EXPECT_GT(std::stoll(Scalar(*conn, "SELECT max(Id) FROM y.Sursa")), freed);
        conn->ExecuteNative("DROP TRIGGER temp.Copiaza");
        conn->ExecuteNative("DELETE FROM y.Sursa");
        Tidy();
    }
}

// A write statement whose step makes SQLite compile SQL of its own (a table-valued PRAGMA, a
// full-text table's look-up) keeps what it writes for its next run from the statement cache:
// after a rollback whose counters a reader held back, that run writes them first, outside a
// transaction, in a level and in a native one. A plain INSERT, and the same statement prepared
// only after the rollback, do as well.
TEST_F(RollbackKeysTest, SqlCompiledInsideAStepKeepsWhatTheStatementWrites) {
    const std::string path = db->Folder().File("jurnal.db");
    schema::CreateOutsideFile(path,
                              "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); "
                              "CREATE INDEX t_v ON t (v); CREATE VIRTUAL TABLE f USING fts5(x); "
                              "INSERT INTO f (x) VALUES ('a');");
    struct Write {
        std::string sql;
        bool runBefore;  // run once before the rollback, and kept by the statement cache
    };
    const std::vector<Write> writes{
        {"INSERT INTO t (v) SELECT name FROM pragma_table_info('t') LIMIT 1", true},
        {"INSERT INTO t (v) SELECT name FROM pragma_index_list('t') LIMIT 1", true},
        {"INSERT INTO t (v) SELECT x FROM f WHERE f MATCH 'a'", true},
        {"INSERT INTO t (v) VALUES ('p')", true},
        {"INSERT INTO t (v) SELECT name FROM pragma_table_info('t') LIMIT 1", false},
    };
    struct Around {
        std::string how;
        std::function<void(Connection&)> begin, commit;
    };
    const std::vector<Around> arounds{
        {"outside a transaction", [](Connection&) {}, [](Connection&) {}},
        {"a level", [](Connection& c) { c.BeginTrans(); }, [](Connection& c) { c.CommitTrans(); }},
        {"a native transaction", [](Connection& c) { c.ExecuteNative("BEGIN"); },
         [](Connection& c) { c.ExecuteNative("COMMIT"); }},
    };
    for (const Write& write : writes) {
        for (const Around& around : arounds) {
            SCOPED_TRACE(write.sql + (write.runBefore ? "" : ", prepared after") + ", " +
                         around.how);
            Connection c;
            OpenFile(c, path);
            if (write.runBefore) c.ExecuteNative(write.sql);
            c.BeginTrans();
            for (int i = 0; i < 3; ++i) c.ExecuteNative("INSERT INTO t (v) VALUES ('r')");
            const int64_t freed = c.LastInsertedKey();
            {
                const Holder reader(path, kReads);
                c.RollbackTrans();
            }
            around.begin(c);
            EXPECT_EQ(c.ExecuteNative(write.sql), 1);
            EXPECT_GT(c.LastInsertedKey(), freed);
            around.commit(c);
            c.ExecuteNative("DELETE FROM t");
        }
    }
}

// A caller ends the transaction of a level on the handle itself, where the connection does
// not see it, while counters are due: the write that would write them first has the
// connection notice the end, which writes them at once in a transaction of their own (as
// at any end the connection notices), and is refused as in any ended transaction, so it
// does not go in outside the transaction; another user, and the next write after the
// caller's RollbackTrans, get keys past the freed ones.
TEST_F(RollbackKeysTest, CountersDueInALevelEndedBehindTheConnectionAreWrittenWhenTheEndIsNoticed) {
    const std::string path = db->Folder().File("jurnal.db");
    schema::CreateOutsideFile(path,
                              "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
    Connection c;
    OpenFile(c, path);
    c.BeginTrans();
    for (int i = 0; i < 3; ++i) c.ExecuteNative("INSERT INTO t (v) VALUES ('r')");
    const int64_t freed = c.LastInsertedKey();
    {
        const Holder reader(path, kReads);
        c.RollbackTrans();
    }
    c.BeginTrans();
    ASSERT_EQ(sqlite3_exec(ConnectionTestAccess::Handle(c), "ROLLBACK", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(ErrorOf([&] { c.ExecuteNative("INSERT INTO t (v) VALUES ('w')"); }).Description(),
              texts::kTransactionEnded);
    EXPECT_TRUE(c.TransactionEnded());
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM t"), "0");
    {
        Connection other;
        OpenFile(other, path);
        other.ExecuteNative("INSERT INTO t (v) VALUES ('o')");
        EXPECT_GT(other.LastInsertedKey(), freed);
        other.ExecuteNative("DELETE FROM t");
    }
    EXPECT_NO_THROW(c.RollbackTrans());
    c.ExecuteNative("INSERT INTO t (v) VALUES ('w')");
    EXPECT_GT(c.LastInsertedKey(), freed);
}

// A table rebuilt by a change of its columns (a column's type changed, a NOT NULL column
// added) keeps the counter that its level's rollback left: written at once, or still
// pending because another process read the file then.
TEST_F(RollbackKeysTest, ARebuiltTableKeepsItsCounter) {
    const std::string path = db->Folder().File("jurnal.db");
    struct Case {
        std::string alter, insert;
    };
    const std::vector<Case> cases{
        {"ALTER TABLE t ALTER COLUMN v TEXT(50)", "INSERT INTO t (v) VALUES ('n')"},
        {"ALTER TABLE t ADD COLUMN w LONG NOT NULL", "INSERT INTO t (v, w) VALUES ('n', 1)"},
    };
    for (const Case& k : cases) {
        for (const bool reader : {true, false}) {
            SCOPED_TRACE(k.alter + (reader ? ", a reader at the rollback" : ""));
            std::filesystem::remove(path);
            schema::CreateOutsideFile(
                path,
                "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); INSERT INTO t "
                "(v) VALUES ('s');");
            Connection c;
            OpenFile(c, path);
            c.BeginTrans();
            for (int i = 0; i < 3; ++i) c.ExecuteNative("INSERT INTO t (v) VALUES ('r')");
            ASSERT_EQ(c.LastInsertedKey(), 4);
            {
                std::optional<Holder> holder;
                if (reader) holder.emplace(path, kReads);
                c.RollbackTrans();
            }
            c.Execute(k.alter);
            c.Execute(k.insert);
            EXPECT_EQ(c.LastInsertedKey(), 5);
        }
    }
}

// Inside a transaction begun with native SQL, the counters' write fails part way (another
// process holds the outside file's lock): what it wrote goes with that transaction's
// rollback, and the next write writes it again.
TEST_F(RollbackKeysTest, CountersWrittenPartWayAreWrittenAgainAfterANativeRollback) {
    std::shared_ptr<Connection> c = OpenWaiting(100);
    AttachNatively(*c);
    // Every row of the application database's table writes one into the outside file's.
    c->ExecuteNative(
        "CREATE TEMP TRIGGER Copiaza AFTER INSERT ON main.Specialitati BEGIN INSERT INTO Sursa "
        "(Den) VALUES ('t'); END");
    c->BeginTrans();
    const int64_t main = AddInMain(*c);
    {
        test_support::FullDisk full;
        c->RollbackTrans();  // no counter can be written
    }
    {
        const Holder writer(outside, kWrites);
        c->ExecuteNative("BEGIN");
        EXPECT_THROW(AddInMain(*c), automation::AutomationError);
        c->ExecuteNative("ROLLBACK");
    }
    EXPECT_GT(AddInMain(*c), main);
    c->ExecuteNative("DROP TRIGGER temp.Copiaza");
    c->ExecuteNative("DELETE FROM y.Sursa");
    Tidy();
}

// A file deleted and made again under the same name is another file: the pending counter
// of the first one is not written into it.
TEST_F(RollbackKeysTest, AFileMadeAgainUnderTheSameNameStartsAfresh) {
    conn->BeginTrans();
    for (int i = 0; i < 5; ++i) AddOutside();
    {
        const Holder reader(outside, kReads);
        conn->RollbackTrans();
    }
    std::filesystem::remove(outside);
    schema::CreateOutsideFile(outside,
                              "CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Den TEXT(20));");
    EXPECT_EQ(AddOutside(), 1);
}

// Every AUTOINCREMENT table counts, whatever its other columns are named, TEMP ones too.
TEST_F(RollbackKeysTest, EveryAutoincrementTableCounts) {
    struct Case {
        std::string how;
        std::string create;
        std::string insert;
    };
    const std::vector<Case> cases{
        {"a column named rowid",
         "CREATE TABLE Cheie (Id INTEGER PRIMARY KEY AUTOINCREMENT, rowid TEXT)",
         "INSERT INTO Cheie (rowid) VALUES ('a')"},
        {"columns named by every name of the rowid",
         "CREATE TABLE Cheie (Nr INTEGER PRIMARY KEY AUTOINCREMENT, rowid TEXT, oid TEXT, "
         "_rowid_ TEXT)",
         "INSERT INTO Cheie (oid) VALUES ('a')"},
        {"a TEMP table", "CREATE TEMP TABLE Cheie (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT)",
         "INSERT INTO Cheie (Den) VALUES ('a')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        conn->ExecuteNative(c.create);
        conn->BeginTrans();
        for (int i = 0; i < 3; ++i) conn->ExecuteNative(c.insert);
        const int64_t freed = conn->LastInsertedKey();
        conn->RollbackTrans();
        conn->ExecuteNative(c.insert);
        EXPECT_GT(conn->LastInsertedKey(), freed);
        conn->ExecuteNative("DROP TABLE Cheie");
    }
}

// On a caller's guarded file as the main file, the counters' own statements are never
// compiled again unchecked: after an outside file's idle detach, or a native CREATE TABLE,
// a second rollback writes its counters, and the connection goes on.
TEST_F(RollbackKeysTest, CountersOfAGuardedCallersFileAreWrittenAfterItsSchemaChanges) {
    const std::string caller = db->Folder().File("apelant.db");
    struct Between {
        std::string how;
        std::function<void(const std::shared_ptr<Connection>&)> run;
    };
    const std::vector<Between> betweens{
        {"an idle detach",
         [&](const std::shared_ptr<Connection>& c) {
             Recordset rs;
             rs.Open("SELECT count(*) FROM Sursa IN '" + outside + "'", c);
             rs.Close();
         }},
        {"a native CREATE TABLE",
         [](const std::shared_ptr<Connection>& c) { c->ExecuteNative("CREATE TABLE Alta (x)"); }},
    };
    for (const Between& between : betweens) {
        SCOPED_TRACE(between.how);
        std::filesystem::remove(caller);
        schema::CreateOutsideFile(caller,
                                  "CREATE TABLE Rand (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Den TEXT(20)); INSERT INTO Rand (Den) VALUES ('r');");
        auto c = std::make_shared<Connection>();
        c->GuardCallerFile(caller);
        ConnectionOptions options;
        options.dataSource = caller;
        c->Open(options);
        auto add = [&] {
            c->Execute("INSERT INTO Rand (Den) VALUES ('a')");
            return c->LastInsertedKey();
        };
        int64_t freed = 0;
        for (int round = 0; round < 2; ++round) {
            c->BeginTrans();
            freed = add();
            c->RollbackTrans();
            if (round == 0) between.run(c);
        }
        c->BeginTrans();
        EXPECT_GT(add(), freed);
        c->CommitTrans();
        EXPECT_GT(add(), freed);
    }
}

}  // namespace
}  // namespace ado
