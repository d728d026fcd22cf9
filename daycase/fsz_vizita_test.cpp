/*
 * Exercises the visit and its three row lists against the test database. It covers each row type's
 * rules and which edits reach the collection's dirty signal. It also covers saving with and
 * without the lists, reloading, the history entries for insert, change and delete, duplicate
 * messages, the state left by a failed save, copying, and the cascades on delete. Static
 * assertions pin which Save calls the row classes lack and that the lists publish ObtainValues.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "business/istoric_modificari.h"
#include "business/pattern_test_util.h"
#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"

namespace daycase_test {
namespace {

using tarvelin::FSZ_Analiza;
using tarvelin::FSZ_Diagnostic;
using tarvelin::FSZ_Procedura;
using tarvelin::FSZ_Serviciu;
using tarvelin::FSZ_Vizita;
using tarvelin::FSZ_Vizite;
using test_support::RaisedBy;
using ::testing::ElementsAre;

constexpr int32_t kSheet = 9;  // the visits' sheet (the tables have no link to it)

// Formats a date as the history table writes it, so that expected entries compare as text.
std::string Text(OleDate date) {
    return tarvelin::IstoricModificari::ValueText(date);
}

// Searches the broken-rules text for a substring, so one rule can be checked while another is also
// broken.
bool Broken(const tarvelin::BusinessObject& o, const std::string& text) {
    return o.Errors()->BrokenRulesText().find(text) != std::string::npos;
}

TEST_F(DaycaseTest, RowRulesFollowTheirValues) {
    const std::string code =
        "Campul Cod Procedura trebuie completat conform nomenclatorului de Proceduri.";
    const std::string qty = "Campul Cantitate trebuie sa aiba o valoare cuprinsa intre 1 si 100.";
    struct Case {
        int32_t id, quantity;
        bool codeBroken, quantityBroken;
    };
    // The code rule breaks on -1 only, and the quantity must lie in 1..100 inclusive. {0,1} breaks
    // nothing, {-1,100} breaks the code rule, and both {5,0} and {5,101} break only the quantity
    // rule.
    for (const Case& c : {Case{0, 1, false, false}, Case{-1, 100, true, false},
                          Case{5, 0, false, true}, Case{5, 101, false, true}}) {
        FSZ_Procedura p;
        // The setters are passed bNotMakeDirty as true, and the rules are still evaluated.
        p.IdProcedura(c.id, true);
        p.Cantitate(c.quantity, true);
        EXPECT_EQ(Broken(p, code), c.codeBroken) << c.id;
        EXPECT_EQ(Broken(p, qty), c.quantityBroken) << c.quantity;
        FSZ_Analiza a;
        a.IdAnaliza(c.id, true);
        a.Cantitate(c.quantity, true);
        // Here the analysis's error count equals the number of expected broken flags. For these
        // four cases it therefore shows exactly the procedure's two rules.
        EXPECT_EQ(a.Errors()->Count(), int32_t{c.codeBroken} + int32_t{c.quantityBroken});
    }
    // The service's default IdTipServiciu of -1 makes it invalid, while 0 passes its rule.
    FSZ_Serviciu s;
    EXPECT_FALSE(s.IsValid());
    s.IdTipServiciu(0);
    EXPECT_TRUE(s.IsValid());
    // The diagnosis breaks on 0 only: the grid's empty selection.
    FSZ_Diagnostic d;
    d.IdDiagnostic(-1);
    EXPECT_TRUE(d.IsValid());
    d.IdDiagnostic(0);
    EXPECT_FALSE(d.IsValid());

    const std::string date =
        "Campul Data vizita trebuie completat in intervalul 01/01/1900 - 31/12/2050.";
    struct DateCase {
        OleDate value;
        bool broken;
    };
    for (const DateCase& c :
         {DateCase{DateSerial(1900, 1, 1), false}, DateCase{DateSerial(2050, 12, 31), false},
          DateCase{DateSerial(1899, 12, 31), true},
          DateCase{OleDate{DateSerial(2050, 12, 31).value + 0.5}, true},
          DateCase{DateSerial(2051, 1, 1), true}, DateCase{OleDate{0}, true}}) {
        FSZ_Vizita v;
        v.DataVizita(c.value);
        EXPECT_EQ(Broken(v, date), c.broken) << c.value.value;
    }
}

TEST_F(DaycaseTest, AChangedProcedureResetsItsQuantityAndDirtiesTheVisitAlone) {
    FSZ_Vizite visits;
    auto v = visits.Add(0, kSheet, DateSerial(2011, 3, 5), "", ":1");
    auto p = v->FSZ_Proceduri()->Add(0, 0, kProcedura, 5, ":1");
    int told = 0;
    // Counts the signals the visits collection raises when a row's dirty state reaches the grid.
    auto sub = visits.OnDirtyGrid.Connect([&](bool, const std::string&) { ++told; });
    tarvelin::PatternTestAccess::MarkStored(*v);
    tarvelin::PatternTestAccess::MarkDirty(*p, false, true);

    // Choosing another procedure resets the quantity from 5 to 1.
    p->IdProcedura(kProcedura2);
    EXPECT_EQ(p->Cantitate(), 1);
    EXPECT_TRUE(v->IsDirty());
    EXPECT_EQ(told, 0);  // a procedure edit does not reach the sheet

    tarvelin::PatternTestAccess::MarkDirty(*v, false, true);
    auto a = v->FSZ_Analize()->Add(0, 0, kAnaliza, 2, ":1");
    tarvelin::PatternTestAccess::MarkDirty(*a, false, true);
    a->IdAnaliza(kAnaliza2);
    EXPECT_TRUE(v->IsDirty());
    EXPECT_EQ(told, 1);  // an analysis edit does
}

// A visit with one procedure, one analysis and one service, not stored yet.
std::shared_ptr<FSZ_Vizita> NewVisit(FSZ_Vizite& visits, OleDate date) {
    // The key follows the collection's size, so a second NewVisit on the same collection is keyed
    // ":2".
    auto v = visits.Add(0, kSheet, date, "Control", ":" + std::to_string(visits.Count() + 1));
    v->FSZ_Proceduri()->Add(0, 0, kProcedura, 2, ":1");
    v->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":1");
    v->FSZ_Servicii()->Add(0, 0, kServiciu, ":1");
    return v;
}

TEST_F(DaycaseTest, VisitSavesItsListsAndReloadsThemWhenItOwnsTheTransaction) {
    FSZ_Vizite visits;
    auto v = NewVisit(visits, DateSerial(2011, 3, 5));
    // The third argument true also writes the lists. Afterwards the visit has its stored
    // identifier and is neither new nor dirty.
    ASSERT_TRUE(v->Save(true, 7, true, true));
    ASSERT_GT(v->IdPacientVizita(), 0);
    EXPECT_FALSE(v->IsNew());
    EXPECT_FALSE(v->IsDirty());
    const std::string id = std::to_string(v->IdPacientVizita());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Pacient_Proceduri___SZ WHERE IdPacientVizita=" + id)
                  .ToString(),
              "1");
    auto p = v->FSZ_Proceduri()->Item(1);
    ASSERT_TRUE(p);
    // After the save the rows keep their keys and carry their display texts from the lists.
    // GetData(1, 1) joins the identifier and the text, as in "3|3 -- Radioterapie".
    EXPECT_EQ(p->Cheie(), ":1");
    EXPECT_EQ(p->DenProcedura(), "P1 -- Q1 -- Sutura");
    EXPECT_FALSE(p->IsDirty());
    EXPECT_EQ(v->FSZ_Analize()->Item(1)->DenAnaliza(), "L1 -- Glicemie");
    EXPECT_EQ(v->FSZ_Servicii()->Item(1)->DenTipServiciu(), "3 -- Radioterapie");
    EXPECT_EQ(v->FSZ_Servicii()->GetData(1, 1).ToString(), "3|3 -- Radioterapie");
    // The visit's entry names the sheet; its rows' entries name the visit.
    EXPECT_THAT(Entries(),
                ElementsAre("Pacient_Vizite___SZ|9|-|DataVizita|1||" + Text(DateSerial(2011, 3, 5)),
                            "Pacient_Proceduri___SZ|-|" + id + "|IdProcedura|1||100",
                            "Pacient_AnalizeLaborator___SZ|-|" + id + "|IdAnaliza|1||200",
                            "Pacient_TipServicii___SZ|-|" + id + "|IdTipServiciu|1||3"));

    // Round trip through the collection, and a description stored as Null.
    v->Descriere("");
    ASSERT_TRUE(v->Save(false, 7, true, true));
    // An empty description was stored as Null.
    EXPECT_TRUE(Scalar("SELECT Descriere FROM Pacient_Vizite___SZ").IsNull());
    FSZ_Vizite loaded;
    // The collection reloads the visits of sheet 9 under keys ":1" upward, and the lists come back
    // with their rows, clean.
    ASSERT_TRUE(loaded.LoadRelated(kSheet));
    auto back = loaded.Item(":1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DataVizita(), DateSerial(2011, 3, 5));
    EXPECT_EQ(back->Descriere(), "");
    EXPECT_EQ(back->FSZ_Proceduri()->Item(1)->Cantitate(), 2);
    EXPECT_EQ(back->FSZ_Analize()->Count(), 1);
    EXPECT_FALSE(back->IsDirty());
}

TEST_F(DaycaseTest, LoadOfAVisitClearsTheRulesThatItsListLoadKeeps) {
    FSZ_Vizite visits;
    auto stored = NewVisit(visits, DateSerial(2011, 3, 5));
    stored->FSZ_Proceduri()->Add(0, 0, kProcedura2, 3, ":2");
    ASSERT_TRUE(stored->Save(false, 7, true, true));
    const int32_t id = stored->IdPacientVizita();
    // A date the rule refuses, as another program may have stored it.
    Exec("UPDATE Pacient_Vizite___SZ SET DataVizita = " +
         automation::FormatGeneral(DateSerial(1850, 6, 15).value, 17));
    Exec("UPDATE Pacient_Proceduri___SZ SET Cantitate = 500 WHERE IdProcedura = " +
         std::to_string(kProcedura2));

    FSZ_Vizite listed;
    ASSERT_TRUE(listed.LoadRelated(kSheet));
    // The list load keeps the broken date rule, so this row is invalid.
    EXPECT_FALSE(listed.Item(1)->IsValid());

    FSZ_Vizita v;
    // A key given before Load is gone afterwards.
    v.Cheie(":7");
    ASSERT_TRUE(v.Load(id));
    EXPECT_EQ(v.Cheie(), "");
    EXPECT_EQ(v.IdPacientVizita(), id);
    EXPECT_EQ(v.IdPacientFisa(), kSheet);
    EXPECT_EQ(v.DataVizita(), DateSerial(1850, 6, 15));
    EXPECT_EQ(v.Descriere(), "Control");
    EXPECT_TRUE(v.IsValid());
    EXPECT_FALSE(v.IsNew());
    EXPECT_FALSE(v.IsDirty());
    ASSERT_EQ(v.FSZ_Proceduri()->Count(), 2);
    // A stored quantity of 500 lies outside 1..100, yet the row is valid after the visit's load.
    EXPECT_EQ(v.FSZ_Proceduri()->Item(2)->Cantitate(), 500);
    EXPECT_TRUE(v.FSZ_Proceduri()->Item(2)->IsValid());
    EXPECT_EQ(v.FSZ_Analize()->Count(), 1);
    EXPECT_EQ(v.FSZ_Servicii()->Count(), 1);

    // A loaded visit saves as any stored one: only what changed.
    v.Descriere("Revenire");
    // After editing only the description, the save updates the one stored row and adds none.
    ASSERT_TRUE(v.Save(false, 7, true, true));
    EXPECT_EQ(Scalar("SELECT Descriere FROM Pacient_Vizite___SZ").ToString(), "Revenire");
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 1);

    // Without its children, the reload leaves all three lists empty.
    ASSERT_TRUE(v.Load(id, false));
    EXPECT_EQ(v.FSZ_Proceduri()->Count(), 0);
    EXPECT_EQ(v.FSZ_Analize()->Count(), 0);
    EXPECT_EQ(v.FSZ_Servicii()->Count(), 0);

    // An identifier with no row returns false and leaves the visit as Clear made it.
    EXPECT_FALSE(v.Load(id + 100));
    EXPECT_TRUE(v.IsNew());
    EXPECT_EQ(v.IdPacientVizita(), 0);
    EXPECT_EQ(v.DataVizita(), OleDate{});
    EXPECT_FALSE(v.IsValid());
}

TEST_F(DaycaseTest, HistoryOfStoredRowsNamesOnlyWhatChanged) {
    FSZ_Vizite visits;
    ASSERT_TRUE(NewVisit(visits, DateSerial(2011, 3, 5))->Save(false, 7, true, true));
    FSZ_Vizite loaded;
    loaded.LoadRelated(kSheet);
    auto v = loaded.Item(1);
    // Only the service type, the analysis code, the procedure code and the visit date are logged
    // columns. Of these three edits, only the analysis change writes an entry: operation 2, from
    // 200 to 201.
    v->FSZ_Proceduri()->Item(1)->Cantitate(3);        // no entry
    v->FSZ_Analize()->Item(1)->IdAnaliza(kAnaliza2);  // one entry
    v->Descriere("Alta");                             // no entry
    ASSERT_TRUE(v->Save(true, 7, true, true));
    const std::string id = std::to_string(v->IdPacientVizita());
    EXPECT_THAT(Entries(),
                ElementsAre("Pacient_AnalizeLaborator___SZ|-|" + id + "|IdAnaliza|2|200|201"));
}

TEST_F(DaycaseTest, DeletedVisitLogsFirstThenItsRowsThenGoes) {
    FSZ_Vizite visits;
    ASSERT_TRUE(NewVisit(visits, DateSerial(2011, 3, 5))->Save(false, 7, true, true));
    FSZ_Vizite loaded;
    loaded.LoadRelated(kSheet);
    auto v = loaded.Item(1);
    const std::string id = std::to_string(v->IdPacientVizita());
    v->Delete();
    EXPECT_TRUE(v->FSZ_Proceduri()->Item(1)->IsDeleted());
    // Deletion logs the visit first, then one entry for each of its rows, with operation 3 and the
    // old value. The rows are then gone from every table, the visit is no longer marked deleted,
    // and its procedure list is empty.
    ASSERT_TRUE(v->Save(true, 7, true, true));
    EXPECT_THAT(
        Entries(),
        ElementsAre("Pacient_Vizite___SZ|9|-|DataVizita|3|" + Text(DateSerial(2011, 3, 5)) + "|",
                    "Pacient_Proceduri___SZ|-|" + id + "|IdProcedura|3|100|",
                    "Pacient_AnalizeLaborator___SZ|-|" + id + "|IdAnaliza|3|200|",
                    "Pacient_TipServicii___SZ|-|" + id + "|IdTipServiciu|3|3|"));
    for (const char* table : {"Pacient_Vizite___SZ", "Pacient_Proceduri___SZ",
                              "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ"})
        EXPECT_EQ(CountOf(table), 0) << table;
    EXPECT_FALSE(v->IsDeleted());
    EXPECT_EQ(v->FSZ_Proceduri()->Count(), 0);
}

TEST_F(DaycaseTest, VisitWithoutItsListsWritesItsOwnRowAndKeepsItsFlags) {
    FSZ_Vizite visits;
    auto v = NewVisit(visits, DateSerial(2011, 3, 5));
    // With the third argument false, only the visit's own row is written. It gets an identifier
    // but stays new and dirty, and its procedure stays in memory unsaved.
    ASSERT_TRUE(v->Save(false, 7, false, true));
    EXPECT_GT(v->IdPacientVizita(), 0);
    EXPECT_TRUE(v->IsNew());
    EXPECT_TRUE(v->IsDirty());
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 0);
    EXPECT_EQ(v->FSZ_Proceduri()->Count(), 1);
}

TEST_F(DaycaseTest, DuplicatesCarryTheirRowsMessages) {
    FSZ_Vizite visits;
    ASSERT_TRUE(NewVisit(visits, DateSerial(2008, 3, 5))->Save(false, 7, true, true));
    auto twice = NewVisit(visits, DateSerial(2008, 3, 5));
    // A second visit on the same date raises the visit's duplicate message, giving the date as
    // year|month|day.
    EXPECT_EQ(RaisedBy([&] { twice->Save(false, 7, true, true); }).description,
              "Nu este permisa salvarea vizitelor duplicate!\r\nVizita: 2008|3|5");

    auto v = NewVisit(visits, DateSerial(2008, 3, 6));
    v->FSZ_Proceduri()
        ->Add(0, 0, kProcedura, 1, ":2")
        ->SetData(1, Variant("100|P1 -- Q1 -- Sutura"), false);
    EXPECT_EQ(RaisedBy([&] { v->Save(false, 7, true, true); }).description,
              "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: P1 -- "
              "Q1 -- Sutura");
}

// The visit's Save takes bolSaveChild third, as declared: Save(False, U, False) writes the
// visit alone, in a transaction of its own; with both flags left out it writes its lists.
TEST_F(DaycaseTest, TheVisitsThirdSaveArgumentIsBolSaveChild) {
    FSZ_Vizite visits;
    auto v = NewVisit(visits, DateSerial(2011, 3, 5));
    // With the flags left out, the save writes the visit and its lists. Save(false, 7, false) then
    // updates the description but adds no procedure row, and the next default save adds it, making
    // 2.
    ASSERT_TRUE(v->Save(false, 7));
    v->Descriere("Alt control");
    v->FSZ_Proceduri()->Add(0, 0, kProcedura2, 1, ":2");
    ASSERT_TRUE(v->Save(false, 7, false));
    EXPECT_EQ(Scalar("SELECT Descriere FROM Pacient_Vizite___SZ").ToString(), "Alt control");
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 1);
    ASSERT_TRUE(v->Save(false, 7));
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 2);
}

// A row made by Add has no display text: its duplicate is named as its list shows it.
TEST_F(DaycaseTest, ADuplicateMadeWithoutItsDisplayTextIsNamedFromItsList) {
    struct Case {
        const char* name;
        std::function<void(FSZ_Vizita&)> addTwice;
        const char* message;
    };
    const Case cases[] = {
        {"procedure", [](FSZ_Vizita& v) { v.FSZ_Proceduri()->Add(0, 0, kProcedura, 1, ":2"); },
         "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: P1 -- Q1 -- "
         "Sutura"},
        {"analysis", [](FSZ_Vizita& v) { v.FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":2"); },
         "Nu este permisa salvarea analizelor de laborator duplicate!\r\nAnaliza duplicata: L1 "
         "-- Glicemie"},
        {"service", [](FSZ_Vizita& v) { v.FSZ_Servicii()->Add(0, 0, kServiciu, ":2"); },
         "Nu este permisa salvarea serviciilor duplicate!\r\nTipServiciu duplicat: 3 -- "
         "Radioterapie"},
    };
    for (const Case& c : cases) {
        FSZ_Vizite visits;
        auto v = NewVisit(visits, DateSerial(2011, 3, 5));
        c.addTwice(*v);
        // The message names the duplicate as its list shows it, and nothing of the visit is left
        // stored afterwards.
        EXPECT_EQ(RaisedBy([&] { v->Save(false, 7); }).description, c.message) << c.name;
        EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 0) << c.name;
    }
}

// What the day-case classes offer as their declarations state.
template <class Row>
concept OffersPlainRowSave = requires(Row& r) {
    r.Save();
};
template <class Row>
concept OffersRowSaveWithoutHistory = requires(Row& r) {
    r.Save(true);
};
template <class List>
concept PublishesObtainValues = requires(List& l) {
    l.ObtainValues;
};
// Each assertion checks that the call expression is ill-formed: the visit lacks both Save() and
// Save(true), and the other rows lack the forms named.
static_assert(!OffersPlainRowSave<FSZ_Vizita> && !OffersRowSaveWithoutHistory<FSZ_Vizita>);
static_assert(!OffersPlainRowSave<FSZ_Procedura> && !OffersRowSaveWithoutHistory<FSZ_Analiza>);
static_assert(!OffersPlainRowSave<FSZ_Serviciu> && !OffersPlainRowSave<FSZ_Diagnostic>);
// Each of the three lists must make ObtainValues accessible.
static_assert(PublishesObtainValues<tarvelin::FSZ_Proceduri> &&
              PublishesObtainValues<tarvelin::FSZ_Analize> &&
              PublishesObtainValues<tarvelin::FSZ_Servicii>);

TEST_F(DaycaseTest, AFailedVisitSaveLeavesTheVisitAndItsRowsAsTheyWere) {
    FSZ_Vizite visits;
    ASSERT_TRUE(NewVisit(visits, DateSerial(2011, 3, 5))->Save(false, 7, true, true));
    FSZ_Vizite loaded;
    loaded.LoadRelated(kSheet);
    auto v = loaded.Item(1);
    v->DataVizita(DateSerial(2011, 3, 7));
    v->FSZ_Proceduri()->Item(1)->Delete();
    v->FSZ_Servicii()->Add(0, 0, kServiciu2, ":2");
    // The second analysis repeats the first: the save fails after the rest was written.
    v->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":2");
    // The repeated analysis makes the save raise a non-zero error number.
    EXPECT_NE(RaisedBy([&] { v->Save(true, 7, true, true); }).number, 0);

    // The objects keep their edits: the new date, the deleted procedure, and the unsaved second
    // service with identifier 0. The database keeps its old rows, date and empty history.
    EXPECT_EQ(v->DataVizita(), DateSerial(2011, 3, 7));
    EXPECT_TRUE(v->IsDirty());
    ASSERT_EQ(v->FSZ_Proceduri()->Count(), 1);
    EXPECT_TRUE(v->FSZ_Proceduri()->Item(1)->IsDeleted());
    EXPECT_EQ(v->FSZ_Servicii()->Item(":2")->IdPacientTipServiciu(), 0);
    EXPECT_TRUE(v->FSZ_Servicii()->Item(":2")->IsNew());
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 1);
    EXPECT_EQ(CountOf("Pacient_TipServicii___SZ"), 1);
    EXPECT_EQ(CountOf("IstoricModificari"), 0);
    EXPECT_EQ(Scalar("SELECT DataVizita FROM Pacient_Vizite___SZ").ToDate(),
              DateSerial(2011, 3, 5));

    // Mended, the same objects save whole.
    v->FSZ_Analize()->Remove(":2");
    ASSERT_TRUE(v->Save(true, 7, true, true));
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 0);
    EXPECT_EQ(CountOf("Pacient_TipServicii___SZ"), 2);
}

TEST_F(DaycaseTest, CopyOfAVisitCopiesItsListsUnderTheirKeys) {
    FSZ_Vizite visits;
    auto v = NewVisit(visits, DateSerial(2011, 3, 5));
    v->FSZ_Proceduri()->Add(0, 0, kProcedura2, 4, ":2");
    // The copy matches the original's date and new state, and its rows keep their keys but are
    // distinct objects.
    auto copy = v->CopyMe();
    EXPECT_EQ(copy->DataVizita(), v->DataVizita());
    EXPECT_EQ(copy->IsNew(), v->IsNew());
    ASSERT_EQ(copy->FSZ_Proceduri()->Count(), 2);
    EXPECT_EQ(copy->FSZ_Proceduri()->Item(":2")->Cantitate(), 4);
    EXPECT_NE(copy->FSZ_Proceduri()->Item(":2"), v->FSZ_Proceduri()->Item(":2"));
    EXPECT_EQ(copy->FSZ_Servicii()->Count(), 1);
}

TEST_F(DaycaseTest, DeletingAStoredVisitOrSheetTakesItsRows) {
    // The visits are stored under sheet 9, so this row is what the sheet delete below reaches.
    Exec("INSERT INTO Pacient_Fisa___SZ (IdPacientFisa, CazID) VALUES (9, 'C9')");
    FSZ_Vizite visits;
    ASSERT_TRUE(NewVisit(visits, DateSerial(2011, 3, 5))->Save(false, 7, true, true));
    ASSERT_TRUE(NewVisit(visits, DateSerial(2011, 3, 6))->Save(false, 7, true, true));
    Exec(
        "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, IdDiagnosticSecundar) "
        "VALUES (9, 10)");
    // Deleting the earlier visit drops its rows, leaving one of each kind. Deleting the sheet then
    // empties the visits, the rows and the secondary diagnoses.
    Exec(
        "DELETE FROM Pacient_Vizite___SZ WHERE DataVizita = (SELECT min(DataVizita) FROM "
        "Pacient_Vizite___SZ)");
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 1);
    EXPECT_EQ(CountOf("Pacient_AnalizeLaborator___SZ"), 1);
    EXPECT_EQ(CountOf("Pacient_TipServicii___SZ"), 1);
    Exec("DELETE FROM Pacient_Fisa___SZ");
    for (const char* table :
         {"Pacient_Vizite___SZ", "Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ",
          "Pacient_TipServicii___SZ", "Pacient_DiagnosticeSecundare___SZ"})
        EXPECT_EQ(CountOf(table), 0) << table;
}

}  // namespace
}  // namespace daycase_test
