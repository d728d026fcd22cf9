#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/istoric_modificari.h"
#include "business/pattern_test_util.h"
#include "business/stored_columns_test_util.h"
#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analiza.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostic.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_procedura.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_serviciu.h"
#include "daycase/fsz_vizita.h"
#include "daycase/fsz_vizite.h"
#include "daycase/fszs.h"
#include "daycase/round_trip_sheet_test_util.h"
#include "platform/ado/provider_error.h"

namespace daycase_test {
namespace {

using tarvelin::FSZ;
using test_support::RaisedBy;
using ::testing::ElementsAre;

class DaycaseSaveTest : public DaycaseTest {
  protected:
    void SetUp() override {
        DaycaseTest::SetUp();
        FSZ::UseCaseIdGenerator(generator);
    }
    void TearDown() override {
        FSZ::UseCaseIdGenerator(nullptr);
        DaycaseTest::TearDown();
    }

    std::shared_ptr<FSZ> CompleteSheet(int32_t nfo = 15) { return CompleteDaycaseSheet(nfo); }
    std::shared_ptr<FSZ> Loaded(int32_t id) {
        auto s = std::make_shared<FSZ>();
        EXPECT_TRUE(s->Load(id));
        return s;
    }
};

TEST_F(DaycaseSaveTest, SaveAndLoadGiveBackTheSheetAndItsRows) {
    auto s = EveryFieldDaycaseSheet();
    ASSERT_TRUE(s->Save());
    for (const auto& f : FSZ::Particulars().Fields()) {
        if (f.column.empty()) continue;
        EXPECT_NE(s->GetDataByName(std::string(f.name)), f.blank)
            << f.name << " keeps its blank: give it a value in this sheet";
    }
    EXPECT_EQ(s->CazID(), "{CASE-1}");
    EXPECT_FALSE(s->IsNew());
    EXPECT_FALSE(s->IsDirty());
    EXPECT_EQ(s->FSZ_Vizite()->Count(), 2);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare___SZ"), 1);

    auto back = Loaded(s->IdPacientFisa());
    EXPECT_TRUE(back->IsValid());  // the visit rule cleared too
    for (const auto& f : FSZ::Particulars().Fields()) {
        const std::string name(f.name);
        EXPECT_EQ(back->GetDataByName(name), s->GetDataByName(name)) << name;
    }
    EXPECT_TRUE(Scalar("SELECT Sex FROM Pacient_Fisa___SZ").ToBoolean());
    auto v = back->FSZ_Vizite()->Item(":2");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->DataVizita(), DateSerial(2011, 3, 4));
    EXPECT_EQ(v->FSZ_Servicii()->Item(1)->IdTipServiciu(), kServiciu);
    EXPECT_EQ(back->FSZ_Diagnostice()->Item(1)->DenDiagnostic(), "A01 -- Febra");

    // The list: built through the setters, keyed by the identifier, no rows.
    auto list = s->LoadList("WHERE a.NFO = 15");
    ASSERT_EQ(list->Count(), 1);
    auto item = list->Item(":" + std::to_string(s->IdPacientFisa()));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Nume(), "Popescu");
    // The user too, which the row interface does not write by name: a listed sheet saved
    // again keeps it.
    EXPECT_EQ(item->IdUtilizator(), 7);
    EXPECT_FALSE(item->IsDirty());
    EXPECT_EQ(item->FSZ_Vizite()->Count(), 0);
    EXPECT_FALSE(item->IsValid());  // the visit rule of its construction

    auto copy = back->CopyMe();
    EXPECT_EQ(copy->IdPacientFisa(), back->IdPacientFisa());
    ASSERT_EQ(copy->FSZ_Vizite()->Count(), 2);
    EXPECT_EQ(copy->FSZ_Vizite()->Item(":1")->FSZ_Proceduri()->Count(), 1);
    EXPECT_NE(copy->FSZ_Vizite()->Item(":1"), back->FSZ_Vizite()->Item(":1"));
}

// Each column that the sheet stores as Null when its field holds its blank (or 0), and the
// blanks stored as they are: one row a field, so that a Null rule forgotten on a field fails
// naming it.
TEST_F(DaycaseSaveTest, BlanksAreStoredByTheirOwnRules) {
    auto blank = CompleteSheet(15);
    blank->Nume("");
    blank->Prenume("");
    blank->Strada("");
    blank->NrStrada("");
    blank->IdOcupatie(0);
    blank->IdStatutAsigurat(2);  // the insurance type, house and category reset to -1
    ASSERT_TRUE(blank->Save());
    auto asIs = CompleteSheet(16);
    asIs->IdSpital(-1);
    asIs->CNP("0");
    asIs->Sex(2);
    asIs->IdNivelInstruire(-1);
    asIs->IdOcupatie(-1);
    ASSERT_TRUE(asIs->Save());
    auto column = [&](const FSZ& s, const char* name) {
        return Scalar(
            std::string("SELECT ") + name +
            " FROM Pacient_Fisa___SZ WHERE IdPacientFisa=" + std::to_string(s.IdPacientFisa()));
    };
    for (const char* name :
         {"IdAccident", "Nume", "Prenume", "Strada", "NrStrada", "IdOcupatie", "IdCetatenie",
          "IdTipAsigurareCNAS", "IdCAS", "IdCategorieAsiguratCNAS", "IdDP2"})
        EXPECT_TRUE(column(*blank, name).IsNull()) << name;
    const std::pair<const char*, Variant> stored[] = {
        {"IdSpital", Variant(int32_t{-1})},
        {"CNP", Variant("0")},
        {"Sex", Variant(false)},
        {"IdNivelInstruire", Variant(int16_t{-1})},
        {"IdOcupatie", Variant(int16_t{-1})},
    };
    for (const auto& [name, value] : stored) EXPECT_EQ(column(*asIs, name), value) << name;
}

TEST_F(DaycaseSaveTest, MainDiagnosesAreCheckedBeforeAnythingIsWritten) {
    auto s = CompleteSheet();
    s->IdDP1(inpatient_test::kCauzaExterna);
    EXPECT_EQ(RaisedBy([&] { s->Save(); }).description,
              "Diagnostic principal 1 invalid - nu poate fi setat de tip Cauza externa!");
    s->IdDP1(inpatient_test::kTraumatism);
    EXPECT_EQ(RaisedBy([&] { s->Save(); }).description,
              "Diagnostic principal la externare invalid!\r\nDiagnostic principal 1 de tip "
              "traumatism fara diagnostic principal 2 de tip cauza externa!");
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 0);
}

TEST_F(DaycaseSaveTest, FinalisedSheetLogsEachChangedFieldAndItsDeletion) {
    auto s = CompleteSheet();
    s->Finalizat(true);
    ASSERT_TRUE(s->Save());
    const std::string id = std::to_string(s->IdPacientFisa());
    Exec("DELETE FROM IstoricModificari");
    auto back = Loaded(s->IdPacientFisa());
    back->IdMedicCurant(inpatient_test::kMedicFaraSpecialitate);
    back->Sex(2);
    back->IdOcupatie(3);
    ASSERT_TRUE(back->Save());
    EXPECT_THAT(Entries(), ElementsAre("Pacient_Fisa___SZ|" + id + "|-|Sex|2|True|0",
                                       "Pacient_Fisa___SZ|" + id + "|-|IdOcupatie|2||3",
                                       "Pacient_Fisa___SZ|" + id + "|-|IdMedic|2|1|2"));
    Exec("DELETE FROM IstoricModificari");
    auto gone = Loaded(s->IdPacientFisa());
    gone->Delete();
    ASSERT_TRUE(gone->Save());
    const auto entries = Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Pacient_Fisa___SZ|" + id + "|-||3||");
    for (const char* table : {"Pacient_Fisa___SZ", "Pacient_Vizite___SZ", "Pacient_Proceduri___SZ",
                              "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ",
                              "Pacient_DiagnosticeSecundare___SZ"})
        EXPECT_EQ(CountOf(table), 0) << table;
    EXPECT_FALSE(gone->IsDeleted());
    EXPECT_EQ(gone->FSZ_Vizite()->Count(), 0);
}

TEST_F(DaycaseSaveTest, FinalisedSaveLogsTheSheetThenEachVisitWithItsRowsThenTheDiagnoses) {
    auto s = CompleteSheet();
    s->Finalizat(true);
    ASSERT_TRUE(s->Save());
    const std::string id = std::to_string(s->IdPacientFisa());
    const std::string first = std::to_string(s->FSZ_Vizite()->Item(1)->IdPacientVizita());
    Exec("DELETE FROM IstoricModificari");
    auto back = Loaded(s->IdPacientFisa());
    back->FSZ_Diagnostice()->Item(1)->IdDiagnostic(kDiagnostic);
    back->FSZ_Vizite()->Item(1)->Delete();
    back->Nume("Ionescu");
    ASSERT_TRUE(back->Save());
    EXPECT_THAT(
        Entries(),
        // The occupation 0, stored as Null, is logged at every save of the sheet's row.
        ElementsAre("Pacient_Fisa___SZ|" + id + "|-|Nume|2|Popescu|Ionescu",
                    "Pacient_Fisa___SZ|" + id + "|-|IdOcupatie|2||0",
                    "Pacient_Vizite___SZ|" + id + "|-|DataVizita|3|" +
                        tarvelin::IstoricModificari::ValueText(DateSerial(2011, 3, 3)) + "|",
                    "Pacient_Proceduri___SZ|-|" + first + "|IdProcedura|3|100|",
                    "Pacient_AnalizeLaborator___SZ|-|" + first + "|IdAnaliza|3|200|",
                    "Pacient_TipServicii___SZ|-|" + first + "|IdTipServiciu|3|3|",
                    "Pacient_DiagnosticeSecundare___SZ|" + id + "|-|IdDiagnosticSecundar|2|11|10"));
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 1);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 1);
}

TEST_F(DaycaseSaveTest, ARowTurningCleanDoesNotHideTheSheetsOwnEdits) {
    auto s = CompleteSheet();
    ASSERT_TRUE(s->Save());
    s->Nume("Ionescu");
    auto row = s->FSZ_Diagnostice()->Add(0, s->IdPacientFisa(), kDiagnostic, ":2");
    // OnDirtyGrid(False) of the row: the sheet reads clean.
    tarvelin::PatternTestAccess::MarkDirty(*row, false);
    EXPECT_FALSE(s->IsDirty());
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa___SZ").ToString(), "Ionescu");
}

TEST_F(DaycaseSaveTest, ProcedureEditedUnderAVisitIsSavedByTheSheet) {
    auto s = CompleteSheet();
    ASSERT_TRUE(s->Save());
    auto back = Loaded(s->IdPacientFisa());
    auto v = back->FSZ_Vizite()->Item(1);
    // A new grid line, as the grid appends it.
    v->FSZ_Proceduri()->SetData(1, 2, "101|P2 -- Q2 -- Pansament", false);
    EXPECT_FALSE(back->IsDirty());  // a procedure edit marks the visit alone
    EXPECT_TRUE(v->IsDirty());
    ASSERT_TRUE(back->Save());
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 3);
    EXPECT_EQ(back->FSZ_Vizite()->Item(1)->FSZ_Proceduri()->Count(), 2);
    EXPECT_FALSE(back->FSZ_Vizite()->Item(1)->IsDirty());
}

TEST_F(DaycaseSaveTest, AFailedSaveLeavesTheSheetItsVisitsAndRowsAsTheyWere) {
    auto s = CompleteSheet();
    // The second visit on the first one's day: refused after the sheet and the first
    // visit were written.
    s->FSZ_Vizite()->Item(2)->DataVizita(DateSerial(2011, 3, 3));
    EXPECT_EQ(RaisedBy([&] { s->Save(); }).description,
              "Nu este permisa salvarea vizitelor duplicate!\r\nVizita: 2011|3|3");
    EXPECT_TRUE(s->IsNew());
    EXPECT_TRUE(s->IsDirty());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    auto first = s->FSZ_Vizite()->Item(1);
    EXPECT_EQ(first->IdPacientVizita(), 0);
    EXPECT_TRUE(first->IsNew());
    EXPECT_EQ(first->FSZ_Proceduri()->Item(1)->IdPacientProcedura(), 0);
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 0);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 0);

    // Mended, the same objects save whole.
    s->FSZ_Vizite()->Item(2)->DataVizita(DateSerial(2011, 3, 4));
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 2);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
}

TEST_F(DaycaseSaveTest, ARolledBackSaveKeepsAProcedureDeletedUnderAVisit) {
    auto stored = CompleteSheet();
    ASSERT_TRUE(stored->Save());
    auto s = Loaded(stored->IdPacientFisa());
    auto visit = s->FSZ_Vizite()->Item(1);
    visit->FSZ_Proceduri()->Item(1)->Delete();
    // Written after the visit, refused: the whole save rolls back.
    s->FSZ_Diagnostice()->Add(0, 0, kDiagnostic2, ":2");
    EXPECT_NE(RaisedBy([&] { s->Save(); }).number, 0);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
    ASSERT_EQ(visit->FSZ_Proceduri()->Count(), 1);
    EXPECT_TRUE(visit->FSZ_Proceduri()->Item(1)->IsDeleted());

    // Mended, the same objects delete it.
    s->FSZ_Diagnostice()->Remove(Variant(int32_t{2}));
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 1);
}

// Every stored field of the sheet and its rows is read by its own-row statement and is a
// column of its table.
TEST_F(DaycaseSaveTest, EveryStoredFieldIsInTheOwnRowStatementAndTheTable) {
    auto& c = *tarvelin::SharedConnection();
    for (const auto& problems :
         {test_support::StoredColumnProblems(FSZ::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FSZ_Diagnostic::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FSZ_Vizita::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FSZ_Procedura::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FSZ_Analiza::Particulars(), c),
          test_support::StoredColumnProblems(tarvelin::FSZ_Serviciu::Particulars(), c)})
        EXPECT_THAT(problems, ::testing::IsEmpty());
}

// A sheet saved while nothing of it was due has no row: a visit given to it afterwards
// goes under the sheet's new row, never under identifier 0.
TEST_F(DaycaseSaveTest, AVisitGivenToASheetWithoutAStoredRowGoesUnderItsNewRow) {
    auto s = std::make_shared<FSZ>();
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
    s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 3), "Control", ":1");
    ASSERT_TRUE(s->Save());
    EXPECT_NE(s->IdPacientFisa(), 0);
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 1);
    EXPECT_EQ(automation::CLng(Scalar("SELECT IdPacientFisa FROM Pacient_Vizite___SZ")),
              s->IdPacientFisa());
}

// Saved inside a caller's transaction that the caller rolls back, the sheet, its visits
// and their rows are as before the save: the next save writes them whole, as new, and
// another user's sheet saved meanwhile keeps its fields.
TEST_F(DaycaseSaveTest, ACallersRollbackPutsTheSheetBackAsBeforeItsSave) {
    auto connection = tarvelin::SharedConnection();
    auto s = CompleteSheet(15);
    connection->BeginTrans();
    ASSERT_TRUE(s->Save(false));
    connection->RollbackTrans();
    EXPECT_TRUE(s->IsNew());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    EXPECT_EQ(s->FSZ_Vizite()->Item(1)->IdPacientVizita(), 0);
    EXPECT_EQ(s->FSZ_Vizite()->Item(1)->FSZ_Proceduri()->Item(1)->IdPacientProcedura(), 0);

    auto other = CompleteSheet(16);
    other->Nume("Ionescu");
    ASSERT_TRUE(other->Save());
    ASSERT_TRUE(s->Save());
    EXPECT_NE(s->IdPacientFisa(), other->IdPacientFisa());
    EXPECT_EQ(Loaded(other->IdPacientFisa())->Nume(), "Ionescu");
    EXPECT_EQ(Loaded(s->IdPacientFisa())->FSZ_Vizite()->Count(), 2);
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 4);

    // An edit of a stored sheet, rolled back, is still to be written.
    connection->BeginTrans();
    s->Prenume("Vasile");
    ASSERT_TRUE(s->Save(false));
    connection->RollbackTrans();
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(Loaded(s->IdPacientFisa())->Prenume(), "Vasile");
}

// The database ends the caller's transaction (a full disk, here a trigger): the sheet saved
// in it is new again at once, with its visits and their rows; nothing goes in until the
// caller rolls back. Then the form moves on (cleared, another sheet loaded) or keeps
// editing: a rollback, the caller's or the database's, puts back only what the database lost.
TEST_F(DaycaseSaveTest, ARollbackPutsBackWhatTheDatabaseLostNeverWhatTheUserDidSince) {
    auto connection = tarvelin::SharedConnection();
    Exec(
        "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa___SZ WHEN NEW.Nume = 'Plin' "
        "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    auto other = CompleteSheet(20);
    other->Nume("Ionescu");
    other->Strada("Scurta");
    ASSERT_TRUE(other->Save());
    const int32_t otherId = other->IdPacientFisa();
    auto rowsUnderNoVisit = [&] {
        return automation::CLng(
            Scalar("SELECT Count(*) FROM Pacient_Proceduri___SZ WHERE IdPacientVizita < 1"));
    };

    struct Case {
        std::string action;
        std::function<void(FSZ&)> act, check;
    };
    const std::vector<Case> cases{
        {"clear", [](FSZ& s) { s.Clear(); },
         [&](FSZ& s) {
             EXPECT_TRUE(s.IsNew());
             EXPECT_EQ(s.Nume(), "");
             EXPECT_EQ(s.Strada(), "");
             EXPECT_EQ(s.FSZ_Vizite()->Count(), 0);
         }},
        {"load another", [&](FSZ& s) { ASSERT_TRUE(s.Load(otherId)); },
         [&](FSZ& s) {
             EXPECT_EQ(s.IdPacientFisa(), otherId);
             EXPECT_EQ(s.Strada(), "Scurta");
             s.Prenume("Maria");
             ASSERT_TRUE(s.Save());
             EXPECT_EQ(Loaded(otherId)->Nume(), "Ionescu");
             EXPECT_EQ(Loaded(otherId)->FSZ_Vizite()->Count(), 2);
         }},
        {"edit", [](FSZ& s) { s.FSZ_Vizite()->Item(1)->Descriere("Revenire"); },
         [&](FSZ& s) {
             EXPECT_TRUE(s.IsNew());
             EXPECT_EQ(s.CazID(), "");
             auto visit = s.FSZ_Vizite()->Item(1);
             EXPECT_EQ(visit->IdPacientVizita(), 0);
             EXPECT_EQ(visit->Descriere(), "Revenire");
             EXPECT_TRUE(visit->FSZ_Proceduri()->Item(1)->IsNew());
             EXPECT_EQ(visit->FSZ_Proceduri()->Item(1)->IdPacientProcedura(), 0);
             ASSERT_TRUE(s.Save());
             auto stored = Loaded(s.IdPacientFisa());
             ASSERT_EQ(stored->FSZ_Vizite()->Count(), 2);
             EXPECT_EQ(stored->FSZ_Vizite()->Item(1)->Descriere(), "Revenire");
             EXPECT_EQ(stored->FSZ_Vizite()->Item(1)->FSZ_Proceduri()->Count(), 1);
         }},
    };
    for (const Case& c : cases)
        for (const bool engine : {false, true}) {
            SCOPED_TRACE(c.action + (engine ? ", ended by the database" : ", by the caller"));
            auto s = CompleteSheet(15);
            connection->BeginTrans();
            ASSERT_TRUE(s->Save(false));
            c.act(*s);
            if (engine) {
                auto full = CompleteSheet(99);
                full->Nume("Plin");
                EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description,
                          "database or disk is full");
                EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description,
                          ado::texts::kTransactionEnded);
            }
            connection->RollbackTrans();
            c.check(*s);
            EXPECT_EQ(rowsUnderNoVisit(), 0);
            EXPECT_EQ(CountOf("Pacient_Vizite___SZ"),
                      2 * automation::CLng(Scalar("SELECT Count(*) FROM Pacient_Fisa___SZ")));
            Exec("DELETE FROM Pacient_Fisa___SZ WHERE IdPacientFisa <> " + std::to_string(otherId));
        }

    // A stored sheet: a procedure its save deleted comes back marked deleted under its
    // visit, the visit's edit is still to be written.
    auto s = Loaded(otherId);
    auto visit = s->FSZ_Vizite()->Item(1);
    visit->FSZ_Proceduri()->Item(1)->Delete();
    visit->Descriere("Revenire");
    connection->BeginTrans();
    ASSERT_TRUE(s->Save(false));
    connection->RollbackTrans();
    visit = s->FSZ_Vizite()->Item(1);
    ASSERT_EQ(visit->FSZ_Proceduri()->Count(), 1);
    EXPECT_TRUE(visit->FSZ_Proceduri()->Item(1)->IsDeleted());
    EXPECT_TRUE(visit->IsDirty());
    ASSERT_TRUE(s->Save());
    auto stored = Loaded(otherId);
    EXPECT_EQ(stored->FSZ_Vizite()->Item(1)->Descriere(), "Revenire");
    EXPECT_EQ(stored->FSZ_Vizite()->Item(1)->FSZ_Proceduri()->Count(), 0);
    EXPECT_EQ(stored->FSZ_Vizite()->Item(2)->FSZ_Proceduri()->Count(), 1);
}

// A save that deleted the sheet, lost in a rollback after an earlier save in the same
// transaction: the sheet comes back deleted with its visits and their rows, so that its next
// save deletes them all again; a sheet that was new before the transaction writes nothing.
TEST_F(DaycaseSaveTest, ALostDeleteComesBackAsADelete) {
    auto connection = tarvelin::SharedConnection();
    Exec(
        "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa___SZ WHEN NEW.Nume = 'Plin' "
        "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    const char* tables[] = {"Pacient_Fisa___SZ",        "Pacient_Vizite___SZ",
                            "Pacient_Proceduri___SZ",   "Pacient_AnalizeLaborator___SZ",
                            "Pacient_TipServicii___SZ", "Pacient_DiagnosticeSecundare___SZ"};
    for (const bool stored : {true, false})
        for (const bool engine : {false, true}) {
            SCOPED_TRACE(std::string(stored ? "stored" : "new") +
                         (engine ? ", ended by the database" : ", by the caller"));
            auto s = CompleteSheet(15);
            if (stored) {
                ASSERT_TRUE(s->Save());
                s = Loaded(s->IdPacientFisa());
            }
            const int32_t id = s->IdPacientFisa();
            const std::string cazId = s->CazID();
            connection->BeginTrans();
            s->Nume("EDIT");
            ASSERT_TRUE(s->Save(false));
            s->Delete();
            ASSERT_TRUE(s->Save(false));
            if (engine) {
                auto full = CompleteSheet(99);
                full->Nume("Plin");
                EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description,
                          "database or disk is full");
            }
            connection->RollbackTrans();
            EXPECT_TRUE(s->IsDeleted());
            EXPECT_TRUE(s->IsDirty());
            EXPECT_EQ(s->IsNew(), !stored);
            EXPECT_EQ(s->IdPacientFisa(), id);
            EXPECT_EQ(s->CazID(), cazId);
            ASSERT_EQ(s->FSZ_Vizite()->Count(), stored ? 2 : 0);
            for (int32_t i = 1; i <= s->FSZ_Vizite()->Count(); ++i) {
                auto visit = s->FSZ_Vizite()->Item(i);
                EXPECT_TRUE(visit->IsDeleted());
                ASSERT_EQ(visit->FSZ_Proceduri()->Count(), 1);
                EXPECT_TRUE(visit->FSZ_Proceduri()->Item(1)->IsDeleted());
            }
            EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), stored ? 2 : 0);

            ASSERT_TRUE(s->Save());
            for (const char* table : tables) EXPECT_EQ(CountOf(table), 0) << table;
            EXPECT_FALSE(s->IsDeleted());
            EXPECT_FALSE(s->IsDirty());
            Exec("DELETE FROM Pacient_Fisa___SZ");
        }
}

// A visit never stored and deleted writes nothing of its rows, however often.
TEST_F(DaycaseSaveTest, ADeletedVisitThatWasNeverStoredWritesNothing) {
    auto s = CompleteSheet();
    ASSERT_TRUE(s->Save());
    for (int round = 0; round < 2; ++round) {
        auto visit = s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 5), "Control", ":9");
        visit->Delete();
        visit->FSZ_Proceduri()->Add(0, 0, kProcedura2, 1, ":1");
        ASSERT_TRUE(s->Save());
        EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 2);
        EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
    }
    // Nor does a new sheet deleted and then given a visit.
    auto deleted = CompleteSheet(16);
    deleted->Delete();
    deleted->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 5), "Control", ":9");
    ASSERT_TRUE(deleted->Save());
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 1);
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 2);
    EXPECT_EQ(deleted->FSZ_Vizite()->Count(), 0);
}

TEST_F(DaycaseSaveTest, AFailedLoadLeavesTheSheetAsClearLeavesIt) {
    auto stored = CompleteSheet();
    ASSERT_TRUE(stored->Save());
    Exec("UPDATE Pacient_Fisa___SZ SET CNP='ABCDEFGHIJKLM'");
    auto s = CompleteSheet(17);
    EXPECT_NE(RaisedBy([&] { s->Load(stored->IdPacientFisa()); }).number, 0);
    EXPECT_TRUE(s->IsNew());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    EXPECT_EQ(s->NFO(), 0);
    EXPECT_EQ(s->FSZ_Vizite()->Count(), 0);
}

// A sheet stored with empty columns (an import, the take-over), or that Save took without a
// doctor or a locality, loads and lists with blanks in their place.
TEST_F(DaycaseSaveTest, ASheetWithEmptyColumnsOrWithoutDoctorAndLocalityLoadsWithBlanks) {
    Exec("INSERT INTO Pacient_Fisa___SZ (CazID) VALUES (NULL)");
    const int32_t empty =
        automation::CLng(Scalar("SELECT Min(IdPacientFisa) FROM Pacient_Fisa___SZ"));
    auto s = CompleteSheet();
    s->IdMedicCurant(-1);
    s->IdLocalitate(-1);
    ASSERT_TRUE(s->Save());

    auto loaded = Loaded(empty);
    EXPECT_EQ(loaded->IdSpital(), -1);
    EXPECT_EQ(loaded->NFO(), 0);
    EXPECT_EQ(loaded->DataDeschidereFisa(), OleDate{});
    EXPECT_EQ(loaded->CNP(), "0");
    EXPECT_EQ(loaded->IdNivelInstruire(), -1);
    EXPECT_EQ(loaded->IdMedicCurant(), -1);
    EXPECT_EQ(loaded->IdUtilizator(), -1);
    loaded = Loaded(s->IdPacientFisa());
    EXPECT_EQ(loaded->IdJudet(), -1);
    EXPECT_EQ(loaded->IdSpecialitate(), -1);
    EXPECT_EQ(loaded->FSZ_Vizite()->Count(), 2);
    EXPECT_EQ(FSZ().LoadList()->Count(), 2);
}

}  // namespace
}  // namespace daycase_test
