#include "platform/ado/table_editor.h"

#include <gtest/gtest.h>

#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

class TableEditorTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }
};

TEST_F(TableEditorTest, AlterColumnKeepsRowsIndexesTriggersAndTheCounter) {
    conn->Execute("DELETE FROM Medici WHERE IdMedic = 3");  // the counter stays at 3
    TableEditor(*conn).AlterColumn("medici", "codparafa", "TEXT(20) Not Null Default 'x'");
    EXPECT_EQ(Scalar(*conn, "SELECT group_concat(IdMedic || CodParafa) FROM Medici"),
              "1A100,2B200");
    EXPECT_NE(Scalar(*conn, "SELECT sql FROM sqlite_master WHERE name = 'Medici'")
                  .find("\"CodParafa\" TEXT(20) COLLATE NOCASE NOT NULL DEFAULT 'x'"),
              std::string::npos);
    // The unique index, the trigger and the foreign key are still there.
    EXPECT_NE(ErrorOf([&] {
                  conn->Execute("INSERT INTO Medici (DenMedic, CodParafa) VALUES ('y', 'b200')");
              })
                  .Description()
                  .find("duplicate values"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { conn->Execute("DELETE FROM Medici WHERE IdMedic = 2"); })
                  .Description()
                  .find("cannot be deleted"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { conn->Execute("DELETE FROM Specialitati WHERE IdSpecialitate = 2"); })
                  .Description()
                  .find("cannot be deleted"),
              std::string::npos);
    conn->Execute("INSERT INTO Medici (DenMedic) VALUES ('z')");
    EXPECT_EQ(Scalar(*conn, "SELECT IdMedic || CodParafa FROM Medici WHERE DenMedic = 'z'"), "4x");
    // The column's type now governs what a field reads.
    auto rs = std::make_shared<Recordset>();
    rs->Open("SELECT a.CodParafa FROM Medici a", conn);
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 20);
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
    EXPECT_EQ(ErrorOf([&] { editor.AlterColumn("Medici", "Note", "MEMO"); }).Number(),
              automation::errors::kProviderError);
    conn->RollbackTrans();
    EXPECT_EQ(ErrorOf([&] { editor.AddColumn("Nimic", "C", "LONG"); }).Number(),
              automation::errors::kProviderError);
    EXPECT_FALSE(editor.ExecuteAlterTable("ALTER TABLE Medici DROP COLUMN Note"));
    EXPECT_FALSE(editor.ExecuteAlterTable("SELECT 1"));
}

}  // namespace
}  // namespace ado
