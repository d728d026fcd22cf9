/*
 * Tests the connection end to end: its connection-string parsing, opening and closing, workgroup
 * account checks, and what Execute and prepared statements return. They also cover read-only mode,
 * how engine failures map to Jet texts, nested transactions kept as savepoints, undo callbacks
 * tied to a level, and outside files reached through IN 'path'. Most tests use the fixture's open
 * connection conn on the test database db. Many loops reuse that one connection, so each pass
 * returns to transaction level zero before the next begins.
 */
#include "platform/ado/connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using automation::AutomationError;
using automation::Variant;
using ::testing::HasSubstr;
namespace aerr = automation::errors;
using test::ErrorOf;
using test::Scalar;
using test_support::DatabaseTest;
using test_support::TestDatabase;

// Adds nothing to DatabaseTest and only gives these tests their own suite name.
class ConnectionTest : public DatabaseTest {};

// The first string is written by TestDatabase::ConnectionStringFor. The semicolon in the path and
// the double quote in the password only come back intact if that writer quoted them as the parser
// reads them.
TEST(ConnectionStringTest, ParsesTheSystemsStringsAndQuotedValues) {
    std::string s =
        TestDatabase::ConnectionStringFor("/data/a;b.db", "/data/sys.mdw", "User", "p\"w");
    ConnectionStringParts parts = ParseConnectionString(s);
    EXPECT_EQ(parts.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(parts.dataSource, "/data/a;b.db");
    EXPECT_EQ(parts.workgroupFile, "/data/sys.mdw");
    EXPECT_EQ(parts.userId, "User");
    EXPECT_EQ(parts.password, "p\"w");

    // Shows blanks around keys and '=' trimmed, a lower-case key matched, a doubled single quote
    // read as one, an unknown key ignored, and a trailing "pwd=" giving an empty but present
    // password.
    parts = ParseConnectionString("data source = 'it''s.db' ; user id=x;Unknown=1;pwd=");
    EXPECT_EQ(parts.dataSource, "it's.db");
    EXPECT_EQ(parts.userId, "x");
    EXPECT_TRUE(parts.hasPassword);
    EXPECT_EQ(parts.password, "");
}

TEST_F(ConnectionTest, OpensAndReportsItsFileWithoutThePassword) {
    EXPECT_EQ(conn->State(), adStateOpen);
    // The name is reported as an absolute path, so it is compared with fs::absolute of the
    // fixture's path.
    EXPECT_EQ(conn->Property("Data Source Name"), fs::absolute(db->DatabasePath()).string());
    EXPECT_EQ(conn->ConnectionString().find("Password"), std::string::npos);
    // A property name the connection does not answer raises kItemNotFound rather than returning an
    // empty value.
    EXPECT_EQ(ErrorOf([&] { conn->Property("Provider Name"); }).Number(), errors::kItemNotFound);
    EXPECT_EQ(Scalar(*conn, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Scalar(*conn, "PRAGMA synchronous"), "2");  // FULL
    EXPECT_EQ(Scalar(*conn, "PRAGMA foreign_keys"), "1");
}

TEST_F(ConnectionTest, OpenAndCloseFollowTheObjectsState) {
    // A second Open on an open connection fails with kObjectOpen. Once closed, every call below
    // that needs an open connection fails with kObjectClosed, a second Close included.
    EXPECT_EQ(ErrorOf([&] { conn->Open(db->ConnectionString()); }).Number(), errors::kObjectOpen);
    conn->Close();
    EXPECT_EQ(conn->State(), adStateClosed);
    EXPECT_EQ(ErrorOf([&] { conn->Close(); }).Number(), errors::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { conn->BeginTrans(); }).Number(), errors::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { conn->Execute("SELECT 1"); }).Number(), errors::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { conn->Property("Data Source Name"); }).Number(), errors::kObjectClosed);
    conn->Open(db->ConnectionString());  // a closed connection opens again
    EXPECT_EQ(conn->State(), adStateOpen);
}

TEST_F(ConnectionTest, CursorLocationTakesServerOrClient) {
    EXPECT_EQ(conn->CursorLocation(), adUseServer);
    conn->CursorLocation(adUseClient);
    EXPECT_EQ(conn->CursorLocation(), adUseClient);
    // Only the two named locations are taken. Any other number fails with kInvalidArgument.
    EXPECT_EQ(ErrorOf([&] { conn->CursorLocation(1); }).Number(), errors::kInvalidArgument);
}

// Neither a missing path nor the folder itself may be opened; both report file-not-found. A text
// file and an empty file both report not-a-database.
TEST_F(ConnectionTest, RefusesMissingAndForeignFilesWithoutCreatingAny) {
    std::string missing = db->Folder().File("missing.db");
    std::string text = db->Folder().File("text.db");
    std::string empty = db->Folder().File("empty.db");
    std::ofstream(text) << "This is no database, though it is long enough to hold a header of "
                           "one hundred bytes, which the check reads first.";
    // The temporary stream creates the file and closes it at the end of this statement, leaving it
    // zero bytes long.
    std::ofstream{empty};
    struct Case {
        std::string path;
        std::string description;
    } cases[] = {
        {missing, FileNotFoundText(missing)},
        {text, NotADatabaseText(text)},
        {empty, NotADatabaseText(empty)},
        {db->Folder().Path().string(), FileNotFoundText(db->Folder().Path().string())},
    };
    for (const Case& c : cases) {
        // A fresh Connection for each case shows that a failed open leaves the object closed.
        Connection other;
        AutomationError e = ErrorOf(
            [&] { other.Open(TestDatabase::ConnectionStringFor(c.path, db->WorkgroupPath())); });
        EXPECT_EQ(e.Number(), aerr::kProviderError) << c.path;
        EXPECT_EQ(e.Description(), c.description);
        EXPECT_EQ(other.State(), adStateClosed);
    }
    // After the failed opens, no file was created at the missing path and the empty file gained no
    // bytes.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(fs::file_size(empty), 0u);
}

// The user name is matched ignoring case, while the password must match exactly, and an empty
// password is refused. A missing workgroup file and one without accounts (it holds only table T)
// give the same missing-workgroup text.
TEST_F(ConnectionTest, ChecksTheWorkgroupAccount) {
    const std::string noAccounts = db->Folder().File("no-accounts.mdw");
    schema::CreateOutsideFile(noAccounts, "CREATE TABLE T (x LONG);");
    struct Case {
        std::string workgroup, user, password;
        std::string_view description;  // "" when the open succeeds
    } cases[] = {
        {db->WorkgroupPath(), "pulvesto", "pulvesto", ""},
        {db->WorkgroupPath(), "PULVESTO", "pulvesto", ""},  // account names ignore case
        {db->WorkgroupPath(), "pulvesto", "PULVESTO", texts::kBadAccount},
        {db->WorkgroupPath(), "pulvesto", "", texts::kBadAccount},
        {db->WorkgroupPath(), "nobody", "pulvesto", texts::kBadAccount},
        {db->Folder().File("none.mdw"), "pulvesto", "pulvesto", texts::kWorkgroupMissing},
        {noAccounts, "pulvesto", "pulvesto", texts::kWorkgroupMissing},
        // Its triggers are code, which no workgroup file may hold.
        {db->DatabasePath(), "pulvesto", "pulvesto",
         "Fisierul workgroup ales contine declansatoare sau vederi si nu poate fi folosit!"},
    };
    for (const Case& c : cases) {
        Connection other;
        std::string s =
            TestDatabase::ConnectionStringFor(db->DatabasePath(), c.workgroup, c.user, c.password);
        if (c.description.empty()) {
            other.Open(s);
            EXPECT_EQ(other.State(), adStateOpen);
        } else {
            // The user is printed on failure because several cases share a workgroup and differ
            // only in the account.
            EXPECT_EQ(ErrorOf([&] { other.Open(s); }).Description(), c.description) << c.user;
            EXPECT_EQ(other.State(), adStateClosed);
        }
    }
    // The arguments of Open take the place of the string's account.
    Connection other;
    // The user and password passed to Open replace the string's "nobody"/"wrong", and the open
    // succeeds.
    other.Open(db->ConnectionString("nobody", "wrong"), "pulvesto", "pulvesto");
    EXPECT_EQ(other.State(), adStateOpen);
    // The case naming none.mdw failed without leaving that file behind.
    EXPECT_FALSE(fs::exists(db->Folder().File("none.mdw")));
}

// Execute answers rows affected. Specialitati starts empty here: the first INSERT adds 'A', and
// INSERT…SELECT copies that one row as 'Ax', so it answers 1. The UPDATE makes 'Ay' and 'Axy' and
// answers 2, and a SELECT answers 0.
TEST_F(ConnectionTest, ExecuteAnswersTheRecordsAffected) {
    test::CreateSampleSchema(*conn, false);
    EXPECT_EQ(conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('A')"), 1);
    EXPECT_EQ(conn->Execute("INSERT INTO Specialitati (DenSpecialitate) SELECT "
                            "DenSpecialitate + 'x' FROM Specialitati"),
              1);
    EXPECT_EQ(conn->Execute("UPDATE Specialitati SET DenSpecialitate = DenSpecialitate + 'y'"), 2);
    EXPECT_EQ(conn->Execute("SELECT * FROM Specialitati"), 0);
    // The parameter 'AY' matches the stored 'Ay', so exactly one row is deleted.
    EXPECT_EQ(conn->Execute("DELETE FROM Specialitati WHERE DenSpecialitate = ?",
                            {Variant("AY")}),  // text compares ignore case
              1);
    EXPECT_EQ(conn->Execute("DELETE FROM Specialitati WHERE IdSpecialitate = -1"), 0);
    // Blank SQL and a parameter left without a value both fail as provider errors instead of
    // affecting zero rows.
    EXPECT_EQ(ErrorOf([&] { conn->Execute("   "); }).Number(), aerr::kProviderError);
    EXPECT_EQ(ErrorOf([&] {
                  conn->Execute("DELETE FROM Specialitati WHERE IdSpecialitate = ?");
              }).Number(),
              aerr::kProviderError);
}

// A statement prepared once is bound and stepped again for each value, its columns read
// typed as a recordset reads them; an insert answers the key it added.
TEST_F(ConnectionTest, PreparedStatementsRunAgainWithTypedColumns) {
    test::CreateSampleSchema(*conn);
    // One prepared statement serves all three codes. Each code matches a single row, so a second
    // Step returns false. C300's null date reads as a Null variant, not a Date, and Activ reads
    // back as a boolean Variant.
    Statement byCode = conn->Prepare(
        "SELECT a.IdMedic, a.DataAngajare, a.Activ, a.Coef FROM Medici a "
        "WHERE a.CodParafa = ?");
    struct Case {
        const char* code;
        int64_t id;
        bool dateIsNull;
        bool active;
    };
    for (const Case& c : {Case{"A100", 1, false, true}, Case{"C300", 3, true, true},
                          Case{"B200", 2, false, false}}) {
        // Reset puts the statement back at its start so it can be bound and stepped again after
        // the previous pass ran it to its end.
        byCode.Reset();
        byCode.BindAll({Variant(c.code)});
        ASSERT_TRUE(byCode.Step()) << c.code;
        EXPECT_EQ(byCode.Integer(0), c.id);
        EXPECT_EQ(byCode.IsNull(1), c.dateIsNull);
        EXPECT_EQ(byCode.Value(1).Type(),
                  c.dateIsNull ? automation::VarType::Null : automation::VarType::Date);
        EXPECT_EQ(byCode.Value(2), Variant(c.active));
        EXPECT_FALSE(byCode.Step());
    }
    // A code that matches no row makes even the first Step return false.
    byCode.Reset();
    byCode.BindAll({Variant("none")});
    EXPECT_FALSE(byCode.Step());

    Statement insert = conn->PrepareNative("INSERT INTO Specialitati (DenSpecialitate) VALUES (?)");
    for (const char* name : {"Cardiologie", "Neurologie"}) {
        insert.Reset();
        insert.BindAll({Variant(name)});
        // An insert yields no row, so Step returns false. The key it added is read through
        // LastInsertedKey and checked against the row found by name.
        EXPECT_FALSE(insert.Step());
        EXPECT_EQ(conn->LastInsertedKey(),
                  std::stoll(Scalar(*conn, std::string("SELECT IdSpecialitate FROM Specialitati "
                                                       "WHERE DenSpecialitate = '") +
                                               name + "'")));
    }
    // Parameters left unbound are refused when the values are given at once.
    EXPECT_EQ(ErrorOf([&] { conn->PrepareNative("SELECT ?").BindAll({}); }).Number(),
              aerr::kProviderError);
    // After Close, both LastInsertedKey and Prepare fail with kObjectClosed.
    conn->Close();
    EXPECT_EQ(ErrorOf([&] { conn->LastInsertedKey(); }).Number(), errors::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { conn->Prepare("SELECT 1"); }).Number(), errors::kObjectClosed);
}

// A read-only opening reads the file and refuses every write and schema change, through
// either form of Open; the mode is set while closed.
TEST_F(ConnectionTest, AReadOnlyOpeningNeverWrites) {
    test::CreateSampleSchema(*conn);
    // Mode starts unknown. Changing it while open fails with kObjectOpen, and the value 2 is
    // refused as invalid.
    EXPECT_EQ(conn->Mode(), adModeUnknown);
    EXPECT_EQ(ErrorOf([&] { conn->Mode(adModeRead); }).Number(), errors::kObjectOpen);
    conn->Close();
    EXPECT_EQ(ErrorOf([&] { conn->Mode(2); }).Number(), errors::kInvalidArgument);
    conn->Mode(adModeRead);
    // Both forms of Open are kept as functions so that the same read and write checks run against
    // each.
    const std::function<void()> opens[] = {
        [&] { conn->Open(db->ConnectionString()); },
        [&] {
            ConnectionOptions options;
            options.dataSource = db->DatabasePath();
            conn->Open(options);
        },
    };
    for (const auto& open : opens) {
        open();
        // The sample schema holds three Medici rows, which the read-only opening still sees.
        EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici"), "3");
        for (const char* write :
             {"DELETE FROM Fise", "CREATE TABLE T (x)", "UPDATE Medici SET Grad = 1"})
            EXPECT_EQ(ErrorOf([&] { conn->Execute(write); }).Number(), aerr::kProviderError)
                << write;
        conn->Close();
    }
    // Back in read-write mode, DELETE FROM Fise removes its one row, which shows the refused
    // deletes above changed nothing.
    conn->Mode(adModeReadWrite);
    conn->Open(db->ConnectionString());
    EXPECT_EQ(conn->Execute("DELETE FROM Fise"), 1);
}

// Each failure surfaces as kProviderError with Jet's wording. 'a100' duplicates the existing
// 'A100' code. Medici 2 and Specialitati 1 are still referenced by other tables. Specialitate 9
// does not exist, and a Fise row without IdMedic breaks a required field.
TEST_F(ConnectionTest, MapsEngineFailuresToJetTexts) {
    test::CreateSampleSchema(*conn);
    struct Case {
        const char* sql;
        std::string description;
    } cases[] = {
        {"INSERT INTO Medici (DenMedic, CodParafa) VALUES ('X', 'a100')",
         std::string(texts::kDuplicateValues)},
        {"DELETE FROM Medici WHERE IdMedic = 2", CannotDeleteText("Fise")},
        {"DELETE FROM Specialitati WHERE IdSpecialitate = 1", CannotDeleteText("Medici")},
        {"INSERT INTO Medici (DenMedic, IdSpecialitate) VALUES ('X', 9)",
         "You cannot add or change a record because a related record is required in table "
         "'Specialitati'."},
        {"INSERT INTO Fise (CazID) VALUES ('x')",
         "The field 'Fise.IdMedic' cannot contain a Null value because the Required "
         "property for this field is set to True. Enter a value in this field."},
        {"SELECT * FROM Nowhere",
         "The database engine cannot find the input table or query 'Nowhere'. Make sure it "
         "exists and that its name is spelled correctly."},
    };
    for (const Case& c : cases) {
        AutomationError e = ErrorOf([&] { conn->Execute(c.sql); });
        EXPECT_EQ(e.Number(), aerr::kProviderError) << c.sql;
        EXPECT_EQ(e.Description(), c.description) << c.sql;
    }
    // The Medici count is still 3, so none of the failed statements left a row behind.
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici"), "3");
    // A misspelled keyword, an unknown column, an unfinished WHERE and two statements in one call
    // are all refused. The later count of 3 shows the first DELETE of the pair never ran.
    for (const char* bad :
         {"SELEC * FROM Medici", "SELECT Nimic FROM Medici",
          "SELECT a.DenMedic FROM Medici a WHERE", "DELETE FROM Medici; DELETE FROM Fise"}) {
        EXPECT_EQ(ErrorOf([&] { conn->Execute(bad); }).Number(), aerr::kProviderError) << bad;
    }
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici"), "3");
}

TEST_F(ConnectionTest, NestedBeginIsASavepoint) {
    test::CreateSampleSchema(*conn, false);
    auto count = [&] { return Scalar(*conn, "SELECT count(*) FROM Specialitati"); };
    auto add = [&] { conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('x')"); };
    // With no BeginTrans, both CommitTrans and RollbackTrans fail with kNoTransaction.
    EXPECT_EQ(ErrorOf([&] { conn->CommitTrans(); }).Description(), texts::kNoTransaction);
    EXPECT_EQ(ErrorOf([&] { conn->RollbackTrans(); }).Description(), texts::kNoTransaction);

    // Trace: the first level adds a row (1), and the second adds another (2). Rolling back the
    // inner level drops only that row (1). A new inner level adds one and commits into the outer
    // (2), and the outer commit keeps both.
    conn->BeginTrans();
    add();
    conn->BeginTrans();
    EXPECT_EQ(conn->TransactionLevel(), 2);
    add();
    conn->RollbackTrans();  // only the inner row goes
    EXPECT_EQ(count(), "1");
    conn->BeginTrans();
    add();
    conn->CommitTrans();
    EXPECT_EQ(conn->TransactionLevel(), 1);
    conn->CommitTrans();
    EXPECT_EQ(conn->TransactionLevel(), 0);
    EXPECT_EQ(count(), "2");

    conn->BeginTrans();
    add();
    conn->RollbackTrans();
    EXPECT_EQ(count(), "2");

    // Closing rolls an open transaction back.
    conn->BeginTrans();
    add();
    // Close with a level open rolls it back, so after reopening the count is still 2.
    conn->Close();
    conn->Open(db->ConnectionString());
    EXPECT_EQ(count(), "2");
}

// While a level is open, the transaction and its savepoints are the connection's: SQL that
// ends or names one is refused however it is written, and nothing it would have ended or
// kept is; a plain ROLLBACK stays the caller's way out. Outside the levels a caller's own
// native transaction control goes as before.
TEST_F(ConnectionTest, TheTransactionLevelsAreTheConnectionsOwn) {
    // For one and then two open levels, every statement that would start, end, name or release a
    // transaction is refused with kTransactionLevelsOwn. This holds whatever the case, the leading
    // comments or the quoted names. The level and the not-ended state are left untouched.
    test::CreateSampleSchema(*conn, false);
    auto count = [&] { return Scalar(*conn, "SELECT count(*) FROM Specialitati"); };
    auto add = [&] { conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('x')"); };
    const std::string before = count();
    for (const int32_t levels : {1, 2}) {
        SCOPED_TRACE(levels);
        for (int32_t l = 0; l < levels; ++l) {
            conn->BeginTrans();
            add();
        }
        for (const std::string sql : {"SAVEPOINT tarvelin_1", "savepoint x", "RELEASE tarvelin_1",
                                      "release savepoint TARVELIN_2", "ROLLBACK TO tarvelin_1",
                                      "/* back */ rollback transaction to savepoint \"tarvelin_1\"",
                                      "COMMIT", "end", "-- done\nCOMMIT TRANSACTION", "BEGIN"}) {
            SCOPED_TRACE(sql);
            const AutomationError e = ErrorOf([&] { conn->ExecuteNative(sql); });
            EXPECT_EQ(e.Number(), aerr::kProviderError);
            EXPECT_EQ(e.Description(), texts::kTransactionLevelsOwn);
            EXPECT_EQ(conn->TransactionLevel(), levels);
            EXPECT_FALSE(conn->TransactionEnded());
        }
        // One more row is added, and all levels are rolled back. Returning to the starting count
        // shows no refused statement committed anything.
        add();
        for (int32_t l = 0; l < levels; ++l) conn->RollbackTrans();
        EXPECT_EQ(count(), before);
    }

    conn->BeginTrans();
    add();
    // A plain ROLLBACK is let through and marks the transaction ended. The level stays open until
    // the caller's RollbackTrans closes it.
    conn->ExecuteNative("ROLLBACK");
    EXPECT_TRUE(conn->TransactionEnded());
    conn->RollbackTrans();
    EXPECT_EQ(count(), before);

    // With no level open, the caller's own SAVEPOINT and RELEASE run as native SQL, and the added
    // row stays.
    conn->ExecuteNative("SAVEPOINT x");
    add();
    conn->ExecuteNative("RELEASE x");
    EXPECT_EQ(std::stoi(count()), std::stoi(before) + 1);
}

// Transaction control prepared before a level opened is judged when it is stepped: inside
// the level it is refused and ends or keeps nothing; a plain ROLLBACK prepared so still ends
// the transaction, and outside the levels such statements run as before.
TEST_F(ConnectionTest, TransactionControlPreparedOutsideALevelIsRefusedInsideIt) {
    test::CreateSampleSchema(*conn, false);
    auto count = [&] { return Scalar(*conn, "SELECT count(*) FROM Specialitati"); };
    auto add = [&] { conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('x')"); };
    const std::string before = count();
    for (const std::string sql :
         {"COMMIT", "end transaction", "SAVEPOINT x", "RELEASE x", "ROLLBACK TO x", "BEGIN"}) {
        SCOPED_TRACE(sql);
        // The statement is prepared before the level opens. It is refused only when stepped inside
        // the level, and the level survives.
        Statement st = conn->PrepareNative(sql);
        conn->BeginTrans();
        add();
        const AutomationError e = ErrorOf([&] { st.Step(); });
        EXPECT_EQ(e.Number(), aerr::kProviderError);
        EXPECT_EQ(e.Description(), texts::kTransactionLevelsOwn);
        EXPECT_EQ(conn->TransactionLevel(), 1);
        EXPECT_FALSE(conn->TransactionEnded());
        conn->RollbackTrans();
        EXPECT_EQ(count(), before);
    }

    // A plain ROLLBACK prepared earlier still runs inside the level. Step returns false because it
    // yields no row, and the transaction counts as ended.
    Statement rollback = conn->PrepareNative("ROLLBACK");
    conn->BeginTrans();
    add();
    EXPECT_FALSE(rollback.Step());
    EXPECT_TRUE(conn->TransactionEnded());
    conn->RollbackTrans();
    EXPECT_EQ(count(), before);

    // Outside any level, BEGIN and ROLLBACK run natively: the row added between them is rolled
    // away. rollback is Reset first because it was already stepped above.
    Statement begin = conn->PrepareNative("BEGIN");
    rollback.Reset();
    EXPECT_FALSE(begin.Step());
    add();
    EXPECT_FALSE(rollback.Step());
    EXPECT_EQ(count(), before);
}

// A plain ROLLBACK stepped inside a level ends it where its step returns, however it was
// prepared: a write prepared before the level is refused next, as are BeginTrans and
// CommitTrans, until the caller's RollbackTrans, which raises nothing; nothing stays.
TEST_F(ConnectionTest, APlainRollbackSteppedInALevelIsNoticedWhereItReturns) {
    // The three cases roll back by a ROLLBACK prepared before the level, one prepared inside it,
    // and ExecuteNative. Each gets begin as a callback so it can choose whether it prepares before
    // or after the level opens.
    test::CreateSampleSchema(*conn, false);
    auto count = [&] { return Scalar(*conn, "SELECT count(*) FROM Specialitati"); };
    auto add = [&] { conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('x')"); };
    struct Case {
        std::string how;
        // Begins the level with `begin`, then rolls it back with a plain ROLLBACK.
        std::function<void(const std::function<void()>& begin)> rollback;
    };
    const std::vector<Case> cases{
        {"PrepareNative before the level",
         [&](const std::function<void()>& begin) {
             Statement st = conn->PrepareNative("ROLLBACK");
             begin();
             EXPECT_FALSE(st.Step());
         }},
        {"PrepareNative inside the level",
         [&](const std::function<void()>& begin) {
             begin();
             EXPECT_FALSE(conn->PrepareNative("rollback transaction").Step());
         }},
        {"ExecuteNative", [&](const std::function<void()>& begin) {
             begin();
             conn->ExecuteNative("ROLLBACK");
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string before = count();
        // The insert is prepared before the level to show that even a statement made earlier is
        // refused once the transaction has ended.
        Statement insert =
            conn->Prepare("INSERT INTO Specialitati (DenSpecialitate) VALUES ('prepared')");
        c.rollback([&] {
            conn->BeginTrans();
            add();
        });
        // After the ended transaction, a write, BeginTrans and CommitTrans all fail with
        // kTransactionEnded. The level stays at 1 until RollbackTrans closes it quietly.
        for (const std::function<void()>& refused :
             std::vector<std::function<void()>>{[&] { insert.Step(); }, [&] { conn->BeginTrans(); },
                                                [&] { conn->CommitTrans(); }}) {
            const AutomationError e = ErrorOf(refused);
            EXPECT_EQ(e.Number(), aerr::kProviderError);
            EXPECT_EQ(e.Description(), texts::kTransactionEnded);
        }
        EXPECT_EQ(conn->TransactionLevel(), 1);
        EXPECT_NO_THROW(conn->RollbackTrans());
        EXPECT_EQ(conn->TransactionLevel(), 0);
        EXPECT_EQ(count(), before);
    }
}

// What callers register to undo runs when, and only when, the level they registered at
// rolls back, however it rolls back; a commit keeps it for the level around.
TEST_F(ConnectionTest, UndoRunsWhenItsLevelRollsBack) {
    test::CreateSampleSchema(*conn, false);
    std::vector<std::string> undone;
    auto a = std::make_shared<int>(), b = std::make_shared<int>();
    // The factory returns the undo function. what is captured by value because the returned
    // function runs later, after this call's parameter is gone.
    auto undo = [&](const std::shared_ptr<int>& owner, std::string what) {
        return conn->UndoOnRollback(
            owner, [&undone, what] { return [&undone, what] { undone.push_back(what); }; });
    };
    // Outside any transaction nothing is registered, and the call answers false.
    EXPECT_FALSE(undo(a, "outside"));

    conn->BeginTrans();
    EXPECT_TRUE(undo(a, "a1"));
    EXPECT_FALSE(undo(a, "a1 again"));  // the first state is the one kept
    conn->BeginTrans();
    EXPECT_TRUE(undo(b, "b2"));
    EXPECT_TRUE(undo(a, "a2"));
    // Rolling back level 2 runs its entries newest first: a2, then b2. a1 belongs to level 1 and
    // does not run.
    conn->RollbackTrans();  // the savepoint: newest first
    EXPECT_EQ(undone, (std::vector<std::string>{"a2", "b2"}));
    conn->BeginTrans();
    undo(a, "a2 committed");  // a holds an older entry around it: dropped
    undo(b, "b2 committed");  // handed to level 1
    conn->CommitTrans();
    undone.clear();
    conn->RollbackTrans();
    // Rolling back level 1 runs what level 2 committed into it, then a1. The dropped "a2
    // committed" never runs.
    EXPECT_EQ(undone, (std::vector<std::string>{"b2 committed", "a1"}));

    conn->BeginTrans();
    undo(a, "committed");
    conn->CommitTrans();
    conn->BeginTrans();
    undo(a, "gone");
    a.reset();  // its owner gone: skipped
    undo(b, "closed");
    undone.clear();
    // The commit at level 1 runs no undo. Only the Close below, which rolls back, runs b's entry.
    conn->CommitTrans();
    conn->BeginTrans();
    undo(b, "closed");
    conn->Close();  // a close rolls back
    EXPECT_EQ(undone, (std::vector<std::string>{"closed"}));
}

// The engine ends a whole transaction by itself after some failures. The connection notices
// it where the failing statement returns: the undo has run before the error is seen, the
// levels stay open but ended, no write can slip in outside a transaction, and the
// caller's rollbacks close the levels without an error.
TEST_F(ConnectionTest, TheEnginesEndOfATransactionIsNoticedWhereTheStatementFails) {
    test::CreateSampleSchema(*conn, false);
    // The trigger raises ROLLBACK for the name 'x', which ends the whole transaction from inside
    // the engine.
    conn->Execute(
        "CREATE TRIGGER Oprit BEFORE INSERT ON Specialitati WHEN NEW.DenSpecialitate = 'x' "
        "BEGIN SELECT RAISE(ROLLBACK, 'oprit'); END");
    auto count = [&] { return Scalar(*conn, "SELECT count(*) FROM Specialitati"); };
    auto add = [&](const std::string& name) {
        conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('" + name + "')");
    };
    // A full disk on a write of one row (into a table without triggers, so that the
    // statement keeps no journal of its own) ends the transaction too: the file may not grow.
    conn->Execute("CREATE TABLE Note (Text TEXT)");
    auto fillDisk = [&] {
        conn->ExecuteNative("PRAGMA max_page_count = 1");
        conn->Execute("INSERT INTO Note (Text) VALUES (?)", {Variant(std::string(20000, 'z'))});
    };
    struct Case {
        std::string name;
        int32_t levels;
        std::function<void()> fail;
        std::string error;
    };
    const std::vector<Case> cases{
        {"trigger", 1, [&] { add("x"); }, "oprit"},
        {"trigger in a savepoint", 2, [&] { add("x"); }, "oprit"},
        {"prepared statement", 1,
         [&] {
             // The same trigger is reached through a prepared statement stepped directly, rather
             // than through Execute.
             Statement st = conn->Prepare("INSERT INTO Specialitati (DenSpecialitate) VALUES (?)");
             st.Bind(1, Variant(std::string("x")));
             st.Step();
         },
         "oprit"},
        {"full disk", 1, fillDisk, "database or disk is full"},
    };
    auto owner = std::make_shared<int>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = count();
        // The row added after opening the levels must disappear with the engine's rollback, and
        // the count returns to before.
        for (int32_t l = 0; l < c.levels; ++l) conn->BeginTrans();
        add("kept until the failure");
        std::vector<std::string> undone;
        conn->UndoOnRollback(owner,
                             [&undone] { return [&undone] { undone.push_back("undone"); }; });
        // The error text only needs to contain the engine's message, so the test does not fix the
        // full wording.
        EXPECT_THAT(ErrorOf(c.fail).Description(), HasSubstr(c.error));
        EXPECT_EQ(undone, std::vector<std::string>{"undone"});  // before any other call
        EXPECT_EQ(conn->TransactionLevel(), c.levels);
        EXPECT_TRUE(conn->TransactionEnded());
        EXPECT_EQ(count(), before);  // reads go on

        // Once ended, writes, BeginTrans, CommitTrans and new undo registrations all fail with
        // kTransactionEnded, while reads still work.
        for (const std::function<void()>& refused :
             std::vector<std::function<void()>>{[&] { add("after"); }, [&] { conn->BeginTrans(); },
                                                [&] { conn->CommitTrans(); }}) {
            const AutomationError e = ErrorOf(refused);
            EXPECT_EQ(e.Number(), aerr::kProviderError);
            EXPECT_EQ(e.Description(), texts::kTransactionEnded);
        }
        EXPECT_EQ(conn->TransactionLevel(), c.levels);
        EXPECT_EQ(ErrorOf([&] { conn->UndoOnRollback(owner, [] { return [] {}; }); }).Description(),
                  texts::kTransactionEnded);
        // Each RollbackTrans closes one level without error. The undo does not run a second time,
        // and one rollback too many reports kNoTransaction.
        for (int32_t l = c.levels; l > 0; --l) {
            conn->RollbackTrans();
            EXPECT_EQ(conn->TransactionLevel(), l - 1);
        }
        EXPECT_EQ(undone.size(), 1u);
        EXPECT_FALSE(conn->TransactionEnded());
        EXPECT_EQ(ErrorOf([&] { conn->RollbackTrans(); }).Description(), texts::kNoTransaction);
        // This resets the page limit the full-disk case lowered, so the write below and the later
        // cases can grow the file again.
        conn->ExecuteNative("PRAGMA max_page_count = 1073741823");
        add("after");  // writes again, outside any transaction
        EXPECT_EQ(std::stoi(count()), std::stoi(before) + 1);
    }

    // A failure that undoes only its own statement leaves the transaction standing.
    conn->BeginTrans();
    add("y");
    std::vector<std::string> undone;
    conn->UndoOnRollback(owner, [&undone] { return [&undone] { undone.push_back("undone"); }; });
    EXPECT_THAT(ErrorOf([&] {
                    // Copying every existing IdSpecialitate fails only this statement on duplicate
                    // keys. The undo does not run, the transaction stands, and the commit keeps
                    // the earlier row.
                    conn->Execute(
                        "INSERT INTO Specialitati (IdSpecialitate, DenSpecialitate) "
                        "SELECT IdSpecialitate, 'd' FROM Specialitati");
                }).Description(),
                HasSubstr("duplicate values"));
    EXPECT_TRUE(undone.empty());
    EXPECT_FALSE(conn->TransactionEnded());
    const std::string before = count();
    conn->CommitTrans();
    EXPECT_EQ(count(), before);
}

TEST_F(ConnectionTest, TwoConnectionsShareOneFile) {
    test::CreateSampleSchema(*conn, false);
    ConnectionOptions options;
    options.dataSource = db->DatabasePath();
    options.applicationDatabase = true;
    // A 100 ms busy timeout makes the second writer give up quickly while conn holds the write
    // transaction.
    options.busyTimeoutMs = 100;
    Connection second;
    second.Open(options);

    conn->BeginTrans();
    conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('a')");
    // The reader sees what is committed; a writer waits, then gives up.
    EXPECT_EQ(Scalar(second, "SELECT count(*) FROM Specialitati"), "0");
    EXPECT_EQ(ErrorOf([&] {
                  second.Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('b')");
              }).Description(),
              "Could not update; currently locked.");
    conn->CommitTrans();
    EXPECT_EQ(Scalar(second, "SELECT count(*) FROM Specialitati"), "1");

    // With time enough, the second writer waits for the first to finish.
    Connection patient;
    options.busyTimeoutMs = 10000;
    // With a 10-second timeout, the insert below blocks until the thread commits after about 200
    // ms, then succeeds.
    patient.Open(options);
    conn->BeginTrans();
    conn->Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('c')");
    // The commit runs on another thread because the main thread is blocked inside patient.Execute.
    // The join makes sure it has finished before the count is read.
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        conn->CommitTrans();
    });
    EXPECT_EQ(patient.Execute("INSERT INTO Specialitati (DenSpecialitate) VALUES ('d')"), 1);
    committer.join();
    // Three rows: 'a', 'c' and the patient writer's 'd'.
    EXPECT_EQ(Scalar(patient, "SELECT count(*) FROM Specialitati"), "3");
}

// Outside files and the IN 'path' clause.
class AttachmentTest : public DatabaseTest {
  protected:
    // Creates an outside file whose Sursa table holds rows named after the file plus their index.
    // Single quotes in the name are doubled for the SQL literal, so "it's.db" with one row inserts
    // 'it''s.db0'.
    std::string OutsideFile(const std::string& name, int rows = 2) {
        std::string path = db->Folder().File(name);
        std::string ddl =
            "CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(20) COLLATE "
            "NOCASE);";
        std::string text;
        for (char c : name) text += c == '\'' ? std::string("''") : std::string(1, c);
        for (int i = 0; i < rows; ++i) {
            ddl += "INSERT INTO Sursa (Den) VALUES ('" + text + std::to_string(i) + "');";
        }
        schema::CreateOutsideFile(path, ddl);
        return path;
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        // Tinta lives in the main file and receives every copy.
        conn->ExecuteNative(
            "CREATE TABLE Tinta (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(20) COLLATE "
            "NOCASE)");
    }
    // The path goes between single quotes unchanged, so a caller must double any quote in it
    // first. The result is the number of rows copied.
    int32_t CopyFrom(const std::string& path) {
        return conn->Execute("INSERT INTO Tinta (Den) SELECT a.Den FROM Sursa a IN '" + path +
                             "' ORDER BY a.Id");
    }
};

TEST_F(AttachmentTest, CopiesRowsFromAnOutsideFile) {
    // The name holds a semicolon and a percent sign to show they pass through the IN path
    // unchanged.
    std::string path = OutsideFile("ext one;%.db", 3);
    EXPECT_EQ(CopyFrom(path), 3);
    EXPECT_EQ(CopyFrom(path), 3);  // the cached attachment serves again
    EXPECT_EQ(
        Scalar(*conn, "SELECT group_concat(Den) FROM Tinta"),
        "ext one;%.db0,ext one;%.db1,ext one;%.db2,ext one;%.db0,ext one;%.db1,ext one;%.db2");
    // The outside file stays a single file in rollback-journal mode.
    Connection outside;
    ConnectionOptions options;
    options.dataSource = path;
    outside.Open(options);
    // Opened directly, the outside file reports the delete journal mode rather than the main
    // file's WAL.
    EXPECT_EQ(Scalar(outside, "PRAGMA journal_mode"), "delete");
}

// A caller's function transforms values on their way into another file, and a file's own
// schema cannot call it.
TEST_F(AttachmentTest, ACallersFunctionServesTheStatementsOnly) {
    const std::string path = OutsideFile("source.db", 2);
    Connection closed;
    // Registering a function needs an open connection.
    EXPECT_EQ(ErrorOf([&] { closed.RegisterFunction("Mark", 1, {}); }).Number(),
              errors::kObjectClosed);
    // Mark passes Null through, raises a business error for "fail", and otherwise wraps the text
    // in angle brackets.
    conn->RegisterFunction("Mark", 1, [](const std::vector<Variant>& args) {
        if (args[0].IsNull()) return args[0];
        if (args[0].ToString() == "fail") automation::RaiseError(aerr::kBusiness, "No mark.");
        return Variant("<" + args[0].ToString() + ">");
    });
    EXPECT_EQ(conn->Execute("INSERT INTO Tinta (Den) SELECT Mark(a.Den) FROM Sursa a IN '" + path +
                            "' ORDER BY a.Id"),
              2);
    conn->Execute("INSERT INTO Tinta (Den) VALUES (Mark(Null))");
    EXPECT_EQ(Scalar(*conn, "SELECT group_concat(ifnull(Den, 'null')) FROM Tinta"),
              "<source.db0>,<source.db1>,null");

    auto failed = ErrorOf([&] { conn->Execute("INSERT INTO Tinta (Den) VALUES (Mark('fail'))"); });
    EXPECT_THAT(failed.Description(), HasSubstr("No mark."));
    // The failing call aborts its insert, so Tinta still holds the three earlier rows.
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Tinta"), "3");

    // This trigger is stored in the file and calls Mark. The insert it fires on fails, and no row
    // is added.
    conn->ExecuteNative(
        "CREATE TRIGGER Marked AFTER INSERT ON Tinta BEGIN UPDATE Tinta SET Den = Mark(Den) "
        "WHERE Id = new.Id; END");
    EXPECT_NE(ErrorOf([&] { conn->Execute("INSERT INTO Tinta (Den) VALUES ('x')"); }).Number(), 0);
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Tinta"), "3");
}

TEST_F(AttachmentTest, APathWithAQuoteIsWrittenAsJetQuotesIt) {
    std::string path = OutsideFile("it's.db", 1);
    std::string quoted;
    // The quote in the path is doubled, as SQL text needs, before it goes between the quotes of
    // IN.
    for (char c : path) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    EXPECT_EQ(
        conn->Execute("INSERT INTO Tinta (Den) SELECT a.Den FROM Sursa a IN '" + quoted + "'"), 1);
    EXPECT_EQ(Scalar(*conn, "SELECT Den FROM Tinta"), "it's.db0");
}

TEST_F(AttachmentTest, ARecordsetOverAnOutsideTableWritesIntoThatFile) {
    std::string path = OutsideFile("rs.db", 2);
    Recordset rs;
    // The keyset, optimistic recordset over the outside table starts on its first row. The
    // assignment and Update change that row, and AddNew appends a third.
    rs.Open("SELECT a.Den FROM Sursa a IN '" + path + "' ORDER BY a.Id", conn, adOpenKeyset,
            adLockOptimistic);
    rs.Fields("Den") = Variant("schimbat");
    rs.Update();
    rs.AddNew();
    rs.Fields("Den") = Variant("nou");
    rs.Update();
    Connection outside;
    ConnectionOptions options;
    options.dataSource = path;
    outside.Open(options);
    // Read through a separate connection, the outside file shows both changes, and Tinta in the
    // main file stays empty.
    EXPECT_EQ(Scalar(outside, "SELECT group_concat(Den) FROM Sursa"), "schimbat,rs.db1,nou");
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Tinta"), "0");
}

TEST_F(AttachmentTest, RefusesMissingAndForeignFiles) {
    std::string missing = db->Folder().File("missing.db");
    std::string text = db->Folder().File("text.db");
    std::ofstream(text) << std::string(200, 'x');
    EXPECT_EQ(ErrorOf([&] { CopyFrom(missing); }).Description(), FileNotFoundText(missing));
    EXPECT_EQ(ErrorOf([&] { CopyFrom(text); }).Description(), NotADatabaseText(text));
    EXPECT_FALSE(fs::exists(missing));
    // The failed attachments leave only the main database in the list and create no file at the
    // missing path.
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM pragma_database_list"), "1");
}

TEST_F(AttachmentTest, OnlyTheFilesAnOpenTransactionReadsHoldSlotsAndLocks) {
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) files.push_back(OutsideFile("f" + std::to_string(i) + ".db", 1));

    // Ten files read outside a transaction stay cached, yet a transaction after them
    // reads new ones, and locks none of the cached files it does not read.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CopyFrom(files[i]), 1);
    conn->BeginTrans();
    Connection other;
    ConnectionOptions options;
    options.dataSource = files[0];
    options.busyTimeoutMs = 0;
    other.Open(options);
    EXPECT_EQ(other.Execute("INSERT INTO Sursa (Den) VALUES ('alt')"), 1);
    for (int i = 10; i < 12; ++i) EXPECT_EQ(CopyFrom(files[i]), 1);
    conn->CommitTrans();

    // Inside a transaction the files it read cannot go; the error names them.
    conn->BeginTrans();
    // files[0] now also holds 'alt', so its copy answers 2. The eleventh file is refused because
    // all ten attached files are read by this transaction, and the error lists them.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CopyFrom(files[i]), i == 0 ? 2 : 1);
    AutomationError e = ErrorOf([&] { CopyFrom(files[10]); });
    EXPECT_THAT(e.Description(), HasSubstr("at most 10"));
    EXPECT_THAT(e.Description(), HasSubstr("'" + files[0] + "'"));
    EXPECT_THAT(e.Description(), HasSubstr("'" + files[9] + "'"));
    conn->RollbackTrans();
    // The rollback drops this transaction's copies, leaving the 10 plus 2 rows of the first pass:
    // 12.
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Tinta"), "12");

    // Outside a transaction the least recently used attachment makes room.
    EXPECT_EQ(CopyFrom(files[10]), 1);
    EXPECT_EQ(CopyFrom(files[0]), 2);
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Tinta"), "15");
}

TEST_F(AttachmentTest, AFileReplacedSinceItWasAttachedIsReadAfresh) {
    std::string path = OutsideFile("swap.db", 1);
    EXPECT_EQ(CopyFrom(path), 1);
    // The file is deleted and rewritten with two rows. The copy answers 2, not the one row the
    // cached attachment held.
    fs::remove(path);
    OutsideFile("swap.db", 2);
    EXPECT_EQ(CopyFrom(path), 2);
    fs::remove(path);
    EXPECT_EQ(ErrorOf([&] { CopyFrom(path); }).Description(), FileNotFoundText(path));
}

TEST_F(AttachmentTest, TheMainFileNamedByInIsReadAsMain) {
    conn->ExecuteNative("CREATE TABLE Sursa (Id INTEGER PRIMARY KEY AUTOINCREMENT, Den TEXT(20))");
    conn->BeginTrans();
    conn->ExecuteNative("INSERT INTO Sursa (Den) VALUES ('uncommitted')");
    // Read through the open transaction, as the statement's own connection sees it.
    EXPECT_EQ(CopyFrom(conn->Property("Data Source Name")), 1);
    conn->CommitTrans();
}

TEST_F(ConnectionTest, AlterTableStatementsChangeColumnsKeepingRows) {
    test::CreateSampleSchema(*conn);
    // Adding a Not Null text column fills the three existing rows with an empty string. An insert
    // that omits Cod then fails.
    conn->Execute("ALTER TABLE Medici ADD COLUMN Cod TEXT(10) Not Null");
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici WHERE Cod = ''"), "3");
    EXPECT_EQ(
        ErrorOf([&] { conn->Execute("INSERT INTO Medici (DenMedic) VALUES ('x')"); }).Number(),
        aerr::kProviderError);
    conn->Execute("ALTER TABLE Medici ADD COLUMN Bifat YESNO");
    // Making Cod nullable lets an insert omit it. The new YESNO column reads 0 for that row.
    conn->Execute("ALTER TABLE Medici ALTER COLUMN Cod TEXT(20) Null");
    EXPECT_EQ(conn->Execute("INSERT INTO Medici (DenMedic, CodParafa) VALUES ('x', 'Z1')"), 1);
    EXPECT_EQ(Scalar(*conn, "SELECT Bifat FROM Medici WHERE DenMedic = 'x'"), "0");
    // Adding a column that already exists, or altering one that does not, fails as a provider
    // error.
    EXPECT_EQ(ErrorOf([&] { conn->Execute("ALTER TABLE Medici ADD COLUMN Cod LONG"); }).Number(),
              aerr::kProviderError);
    EXPECT_EQ(
        ErrorOf([&] { conn->Execute("ALTER TABLE Medici ALTER COLUMN Nimic LONG"); }).Number(),
        aerr::kProviderError);
}

}  // namespace
}  // namespace ado
