// A sheet writes its rows only under a stored row of its own, and writes only into rows
// that are its own: after a save that wrote nothing, after its own deleting save, after a
// caller rolled back the transaction it was saved in, and when another row took its key.
#include <gmock/gmock.h>

#include <string>

#include "business/stored_columns_test_util.h"
#include "core/global_bl.h"
#include "inpatient/focg_diagnostic.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_transfer.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

class OwnRowTest : public InpatientTest {
  protected:
    // The sheet's rows as stored: the count of each row table under `id`.
    int32_t RowsUnder(const std::string& table, int32_t id) {
        return automation::CLng(
            Scalar("SELECT Count(*) FROM " + table + " WHERE IdPacientFisa=" + std::to_string(id)));
    }
    std::shared_ptr<tarvelin::FOCG> Loaded(int32_t id) {
        auto s = std::make_shared<tarvelin::FOCG>();
        EXPECT_TRUE(s->Load(id));
        return s;
    }
};

// Every stored field of the sheet and its rows is read by its own-row statement and is a
// column of its table.
TEST_F(OwnRowTest, EveryStoredFieldIsInTheOwnRowStatementAndTheTable) {
    auto& c = *tarvelin::SharedConnection();
    for (const auto& problems :
         {test_support::StoredColumnProblems(tarvelin::FOCG::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FOCG_Diagnostic::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FOCG_Procedura::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FOCG_Transfer::Particulars(), c)})
        EXPECT_THAT(problems, ::testing::IsEmpty());
}

TEST_F(OwnRowTest, RowsGivenToASheetWithoutAStoredRowGoUnderItsNewRow) {
    auto s = std::make_shared<tarvelin::FOCG>();
    ASSERT_TRUE(s->Save());  // nothing of it was due: nothing written, no longer new
    EXPECT_FALSE(s->IsNew());
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
    ASSERT_TRUE(s->Save());
    EXPECT_NE(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "{CASE-1}");
    EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
    EXPECT_EQ(RowsUnder("Pacient_DiagnosticeSecundare", s->IdPacientFisa()), 1);

    // Its own deleting save leaves no row behind: a row given afterwards brings the sheet
    // back under a new identifier, never under the deleted one.
    const int32_t deleted = s->IdPacientFisa();
    s->Delete();
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    s->FOCG_Proceduri()->Add(0, 0, kProcedura, 1, false, ":1");
    ASSERT_TRUE(s->Save());
    EXPECT_NE(s->IdPacientFisa(), deleted);
    EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
    EXPECT_EQ(RowsUnder("Pacient_Proceduri", s->IdPacientFisa()), 1);
    EXPECT_EQ(CountOf("Pacient_Proceduri"), 1);
}

TEST_F(OwnRowTest, ACallersRollbackPutsTheSheetBackAsBeforeItsSave) {
    auto connection = tarvelin::SharedConnection();
    auto s = CompleteSheet(15);
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
    connection->BeginTrans();
    ASSERT_TRUE(s->Save(false));
    connection->RollbackTrans();
    EXPECT_TRUE(s->IsNew());
    EXPECT_TRUE(s->IsDirty());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 1);
    EXPECT_TRUE(s->FOCG_Diagnostice()->Item(1)->IsNew());

    // Another user's sheet is saved after the rollback; this one is written whole, as new,
    // and the other stays as its user saved it.
    auto other = CompleteSheet(16);
    other->Nume("Ionescu");
    ASSERT_TRUE(other->Save());
    ASSERT_TRUE(s->Save());
    EXPECT_NE(s->IdPacientFisa(), other->IdPacientFisa());
    EXPECT_EQ(CountOf("Pacient_Fisa"), 2);
    EXPECT_EQ(Loaded(other->IdPacientFisa())->Nume(), "Ionescu");
    EXPECT_EQ(Loaded(other->IdPacientFisa())->NFO(), 16);
    EXPECT_EQ(RowsUnder("Pacient_DiagnosticeSecundare", s->IdPacientFisa()), 1);

    // An edit and a new row saved inside a savepoint that is rolled back are still to be
    // written; a close with the transaction open is a rollback too.
    for (const bool close : {false, true}) {
        connection->BeginTrans();
        connection->BeginTrans();
        s->Prenume(close ? "Dan" : "Vasile");
        s->FOCG_Proceduri()->Add(0, 0, close ? kProcedura2 : kProcedura, 1, false, ":9");
        ASSERT_TRUE(s->Save(false));
        if (close) {
            connection->Close();
            connection->Open(db->ConnectionString());
        } else {
            connection->RollbackTrans();
            connection->CommitTrans();
        }
        EXPECT_TRUE(s->IsDirty());
        ASSERT_TRUE(s->Save());
        EXPECT_EQ(Loaded(s->IdPacientFisa())->Prenume(), close ? "Dan" : "Vasile");
    }
    EXPECT_EQ(RowsUnder("Pacient_Proceduri", s->IdPacientFisa()), 2);
}

TEST_F(OwnRowTest, ASaveWritesOnlyIntoRowsThatAreItsOwn) {
    auto s = CompleteSheet(15);
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
    ASSERT_TRUE(s->Save());
    const std::string id = std::to_string(s->IdPacientFisa());
    auto other = CompleteSheet(16);
    ASSERT_TRUE(other->Save());

    // Another case under the sheet's key: not this sheet's row.
    Exec("UPDATE Pacient_Fisa SET CazID='{ALT}' WHERE IdPacientFisa=" + id);
    s->Nume("Schimbat");
    Raised e = RaisedBy([&] { s->Save(); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description, "Documentul nu mai exista in baza de date!");
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa WHERE IdPacientFisa=" + id).ToString(),
              "Popescu");
    Exec("UPDATE Pacient_Fisa SET CazID='" + s->CazID() + "' WHERE IdPacientFisa=" + id);

    // A row under the key that belongs to another sheet now.
    s = Loaded(s->IdPacientFisa());
    ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 1);
    Exec("UPDATE Pacient_DiagnosticeSecundare SET IdPacientFisa=" +
         std::to_string(other->IdPacientFisa()));
    s->FOCG_Diagnostice()->Item(1)->IdDiagnostic(kDiagnostic);
    e = RaisedBy([&] { s->Save(); });
    EXPECT_EQ(e.description, "Documentul nu mai exista in baza de date!");
    EXPECT_EQ(automation::CLng(Scalar("SELECT IdDiagnosticSecundar FROM "
                                      "Pacient_DiagnosticeSecundare")),
              kDiagnostic2);
}

// A load that fails part-way (a stored personal code that is no number) leaves the sheet
// as Clear does: a save afterwards cannot add a second copy of the case.
TEST_F(OwnRowTest, AFailedLoadLeavesTheSheetAsClearLeavesIt) {
    auto stored = CompleteSheet(15);
    stored->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
    ASSERT_TRUE(stored->Save());
    Exec("UPDATE Pacient_Fisa SET CNP='ABCDEFGHIJKLM'");
    auto s = CompleteSheet(17);
    EXPECT_NE(RaisedBy([&] { s->Load(stored->IdPacientFisa()); }).number, 0);
    EXPECT_TRUE(s->IsNew());
    EXPECT_FALSE(s->IsDirty());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    EXPECT_EQ(s->NFO(), 0);
    EXPECT_EQ(s->FOCG_Diagnostice()->Count(), 0);
    EXPECT_FALSE(s->IsValid());
}

}  // namespace
}  // namespace inpatient_test
