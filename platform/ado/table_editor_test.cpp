#include "platform/ado/table_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/ole_date.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

class TableEditorTest : public test_support::DatabaseTest {
  protected:
    // Each test starts from the same sample tables; Medici holds three rows, as the count at 580
    // shows.
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }
};

TEST_F(TableEditorTest, AlterColumnKeepsRowsIndexesTriggersAndTheCounter) {
    // With row 3 gone, the counter (3) is above the largest key left (2), so only a kept counter
    // gives key 4 at 503.
    conn->Execute("DELETE FROM Medici WHERE IdMedic = 3");  // the counter stays at 3
    // Lower-case table and column names check that both are found case-insensitively. The stored
    // "CodParafa" appears in the rewritten SQL at 484.
    TableEditor(*conn).AlterColumn("medici", "codparafa", "TEXT(20) Not Null Default 'x'");
    EXPECT_EQ(Scalar(*conn, "SELECT group_concat(IdMedic || CodParafa) FROM Medici"),
              "1A100,2B200");
    EXPECT_NE(Scalar(*conn, "SELECT sql FROM sqlite_master WHERE name = 'Medici'")
                  .find("\"CodParafa\" TEXT(20) COLLATE NOCASE NOT NULL DEFAULT 'x'"),
              std::string::npos);
    // The unique index, the trigger and the foreign key are still there.
    EXPECT_NE(ErrorOf([&] {
                  // 'b200' collides with the existing 'B200', so the recreated unique index still
                  // compares without case.
                  conn->Execute("INSERT INTO Medici (DenMedic, CodParafa) VALUES ('y', 'b200')");
              })
                  .Description()
                  .find("duplicate values"),
              std::string::npos);
    // Refused deletes show that the rules protecting related rows survived the rebuild.
    EXPECT_NE(ErrorOf([&] { conn->Execute("DELETE FROM Medici WHERE IdMedic = 2"); })
                  .Description()
                  .find("cannot be deleted"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { conn->Execute("DELETE FROM Specialitati WHERE IdSpecialitate = 2"); })
                  .Description()
                  .find("cannot be deleted"),
              std::string::npos);
    conn->Execute("INSERT INTO Medici (DenMedic) VALUES ('z')");
    // "4x": key 4 comes from the kept counter, and 'x' from the new default.
    EXPECT_EQ(Scalar(*conn, "SELECT IdMedic || CodParafa FROM Medici WHERE DenMedic = 'z'"), "4x");
    // The column's type now governs what a field reads.
    auto rs = std::make_shared<Recordset>();
    rs->Open("SELECT a.CodParafa FROM Medici a", conn);
    // The Recordset reads its size from the new TEXT(20) declaration.
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 20);
}

// A rebuild carries the AutoNumber counter as the whole number it is: a deleted key past the
// integers a double holds exactly is not handed out again, and sqlite_sequence keeps an
// integer.
TEST_F(TableEditorTest, ARebuildKeepsTheCounterAsAWholeNumber) {
    // 5 is an ordinary key, 2^53+1 is the first integer a double cannot hold exactly, and 2^62+1
    // is far past it.
    for (const int64_t key : {int64_t{5}, (int64_t{1} << 53) + 1, (int64_t{1} << 62) + 1}) {
        const std::string freed = std::to_string(key), next = std::to_string(key + 1);
        SCOPED_TRACE(freed);
        // Dropping t also removes its sqlite_sequence row, so each pass starts fresh.
        conn->ExecuteNative("DROP TABLE IF EXISTS t");
        conn->ExecuteNative("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
        conn->ExecuteNative("INSERT INTO t (id, v) VALUES (" + freed + ", 'k')");
        // The table is empty with seq left at `freed`. The copy then writes no sequence row, and
        // KeepCounter's UPDATE finds none, so the INSERT path runs.
        conn->ExecuteNative("DELETE FROM t");
        conn->Execute("ALTER TABLE t ALTER COLUMN v TEXT(50)");
        // typeof checks that the value stayed an integer, not a real.
        EXPECT_EQ(Scalar(*conn,
                         "SELECT typeof(seq) || ' ' || seq FROM sqlite_sequence WHERE "
                         "name = 't'"),
                  "integer " + freed);
        conn->Execute("INSERT INTO t (v) VALUES ('n')");
        // The next key must be exactly one past the freed key.
        EXPECT_EQ(std::to_string(conn->LastInsertedKey()), next);
    }
}

TEST_F(TableEditorTest, ClockDefaultsAreSqlExpressionsThroughARebuild) {
    conn->Execute("DELETE FROM Medici WHERE IdMedic = 3");  // the counter stays at 3
    // 2/86400 of a day is two seconds, allowing for clock steps on either side.
    const double before = automation::Now().value - 2.0 / 86400;
    // Now() is no constant default, so the column is added by a rebuild that fills the old rows
    // with its value.
    conn->Execute("ALTER TABLE Medici ADD COLUMN Creat DATETIME Null Default Now()");
    conn->Execute("ALTER TABLE Medici ADD COLUMN Zi DATETIME Not Null Default Date()");
    conn->Execute("ALTER TABLE Medici ALTER COLUMN DataAngajare DATETIME Null Default Now()");
    // A row added by any SQLite tool gets them too; the old rows got them when added.
    conn->ExecuteNative("INSERT INTO Medici (DenMedic, CodParafa) VALUES ('nou', 'N1')");
    const double after = automation::Now().value + 2.0 / 86400;
    auto rs = std::make_shared<Recordset>();
    rs->Open("SELECT a.IdMedic, a.Creat, a.Zi, a.DataAngajare FROM Medici a ORDER BY a.IdMedic",
             conn);
    std::string ids;
    for (; !rs->Eof(); rs->MoveNext()) {
        ids += automation::CStr(rs->Fields("IdMedic").Value()) + ",";
        const Variant created = rs->Fields("Creat").Value();
        ASSERT_EQ(created.Type(), automation::VarType::Date);
        EXPECT_GE(created.ToDate().value, before);
        EXPECT_LE(created.ToDate().value, after);
        EXPECT_EQ(rs->Fields("Zi").Value(), Variant(automation::Today()));
    }
    // Key 3 stayed unused across three rebuilds.
    EXPECT_EQ(ids, "1,2,4,");  // the AutoNumber went on from its counter
    EXPECT_EQ(Scalar(*conn, "SELECT DataAngajare FROM Medici WHERE IdMedic = 1"), "39876.5");
    // The new row takes the Now() default.
    EXPECT_NE(Scalar(*conn, "SELECT DataAngajare FROM Medici WHERE IdMedic = 4"), "");
    // Index and trigger kept.
    EXPECT_NE(ErrorOf([&] {
                  conn->Execute("INSERT INTO Medici (DenMedic, CodParafa) VALUES ('y', 'n1')");
              })
                  .Description()
                  .find("duplicate values"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { conn->Execute("DELETE FROM Medici WHERE IdMedic = 2"); })
                  .Description()
                  .find("cannot be deleted"),
              std::string::npos);
    // A clock default suits a date column only.
    EXPECT_EQ(ErrorOf([&] {
                  // The change is refused with a provider error.
                  conn->Execute("ALTER TABLE Medici ADD COLUMN T TEXT(5) Default Now()");
              }).Number(),
              automation::errors::kProviderError);
}

TEST_F(TableEditorTest, RefusesChangesItCannotMakeWholly) {
    TableEditor editor(*conn);
    // Existing Null values cannot become NOT NULL: nothing changes.
    std::string before = Scalar(*conn, "SELECT sql FROM sqlite_master WHERE name = 'Medici'");
    EXPECT_EQ(ErrorOf([&] { editor.AlterColumn("Medici", "Note", "MEMO Not Null"); }).Number(),
              automation::errors::kProviderError);
    EXPECT_EQ(Scalar(*conn, "SELECT sql FROM sqlite_master WHERE name = 'Medici'"), before);
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici"), "3");
    EXPECT_EQ(Scalar(*conn, "PRAGMA foreign_keys"), "1");

    conn->BeginTrans();
    // Rebuild refuses to start inside the caller's transaction.
    EXPECT_EQ(ErrorOf([&] { editor.AlterColumn("Medici", "Note", "MEMO"); }).Number(),
              automation::errors::kProviderError);
    conn->RollbackTrans();
    // Nimic does not exist, so FindTable raises.
    EXPECT_EQ(ErrorOf([&] { editor.AddColumn("Nimic", "C", "LONG"); }).Number(),
              automation::errors::kProviderError);
    // DROP is neither ADD nor ALTER, so the statement is declined.
    EXPECT_FALSE(editor.ExecuteAlterTable("ALTER TABLE Medici DROP COLUMN Note"));
    // Fails at the first word.
    EXPECT_FALSE(editor.ExecuteAlterTable("SELECT 1"));
}

}  // namespace
}  // namespace ado
