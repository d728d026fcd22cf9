// The sheet against the database: save and load round trips, the save checks, the
// change history, failures that leave everything as it was, and another user's save.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "business/change_history.h"
#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/round_trip_sheet_test_util.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

// Every stored field goes through a save and a load. Each field must first differ from its blank,
// so that the round trip compares real values.
TEST_F(InpatientTest, SaveAndLoadGiveBackEveryStoredField) {
    auto s = EveryFieldSheet(*this, CompleteSheet());
    EXPECT_TRUE(s->IsValid());
    ASSERT_TRUE(s->Save());
    for (const auto& f : FOCG::Particulars().Fields()) {
        // Fields without a column are not stored, so they cannot keep a saved value.
        if (f.column.empty()) continue;
        EXPECT_NE(s->GetDataByName(std::string(f.name)), f.blank)
            << f.name << " keeps its blank: give it a value in this sheet";
    }
    // The test generator hands out case identifiers in order; this is the first one.
    EXPECT_EQ(s->CazID(), "{CASE-1}");
    EXPECT_GT(s->IdPacientFisa(), 0);
    EXPECT_FALSE(s->IsNew());
    EXPECT_FALSE(s->IsDirty());
    ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 2);
    EXPECT_EQ(s->FOCG_Diagnostice()->Item(2)->Cheie(), ":2");
    EXPECT_EQ(s->FOCG_Diagnostice()->Item(1)->DenDiagnostic(), "A00 -- Holera");

    FOCG loaded;
    ASSERT_TRUE(loaded.Load(s->IdPacientFisa()));
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_FALSE(loaded.IsNew());
    for (const auto& f : FOCG::Particulars().Fields()) {
        // Load leaves the two ward texts empty; only the list fills them.
        if (f.name == "SectieInternare" || f.name == "SectieExternare") continue;
        const std::string name(f.name);
        EXPECT_EQ(loaded.GetDataByName(name), s->GetDataByName(name)) << name;
    }
    EXPECT_EQ(loaded.SectieInternare(), "");
    EXPECT_EQ(loaded.FOCG_Diagnostice()->Item(2)->IdDiagnostic(), kDiagnostic2);
    EXPECT_TRUE(loaded.FOCG_Diagnostice()->Item(2)->Invalid());
    EXPECT_EQ(loaded.FOCG_Proceduri()->Item(1)->Cantitate(), 2);
    EXPECT_EQ(loaded.FOCG_Proceduri()->Item(1)->DenProcedura(), "P1 -- Q1 -- Sutura");
    EXPECT_EQ(loaded.FOCG_Transferuri()->Item(1)->GetData(1), Variant("1|1010--1--Interne"));

    const std::string id = std::to_string(s->IdPacientFisa());
    auto column = [&](const char* name) {
        return Scalar(std::string("SELECT ") + name +
                      " FROM Pacient_Fisa WHERE IdPacientFisa=" + id);
    };
    // The sex code is stored as a yes/no column, and an apostrophe in the street reaches the table
    // unchanged.
    EXPECT_EQ(column("Sex"), Variant(true));
    EXPECT_EQ(column("Strada"), Variant("Str. O'Neill"));
}

// Each column that the sheet stores as Null when its field holds its blank (or 0, "0"),
// and the blanks stored as they are: one row a field, so that a Null rule forgotten on a
// field fails naming it.
TEST_F(InpatientTest, BlanksAreStoredByTheirOwnRules) {
    // The argument is the sheet number, so the two sheets do not conflict with each other.
    auto blank = CompleteSheet(15);  // the optional fields as Clear leaves them
    blank->Nume("");
    blank->Prenume("");
    blank->IdNivelInstruire(0);
    blank->IdOcupatie(0);
    ASSERT_TRUE(blank->Save());
    auto asIs = CompleteSheet(16);
    asIs->Sex(2);
    asIs->IdNivelInstruire(-1);
    asIs->IdOcupatie(-1);
    asIs->IdSpital(-1);
    asIs->CNPMama("");
    ASSERT_TRUE(asIs->Save());
    auto column = [&](const FOCG& s, const char* name) {
        return Scalar(std::string("SELECT ") + name + " FROM Pacient_Fisa WHERE IdPacientFisa=" +
                      std::to_string(s.IdPacientFisa()));
    };
    for (const char* name : {"IdCriteriuInternare",
                             "Nume",
                             "Prenume",
                             "Strada",
                             "NrStrada",
                             "CNPMama",
                             "NFOMama",
                             "IdNivelInstruire",
                             "IdOcupatie",
                             "IdCetatenie",
                             "IdTipAsigurareCNAS",
                             "IdCAS",
                             "IdCategorieAsiguratCNAS",
                             "SerieBilet",
                             "NumarBilet",
                             "IdDP2",
                             "IdICP",
                             "IdMedicOperator",
                             "DataICP",
                             "IdAccident",
                             "IdStareValidare",
                             "IdTipFinantareSectie",
                             "IdDRG",
                             "RegulaIncalcata"})
        EXPECT_TRUE(column(*blank, name).IsNull()) << name;
    // These values look empty but are not their column's blank: -1, an empty mother's code and sex
    // 2 are stored as they are, the sex as False.
    const std::pair<const char*, Variant> stored[] = {
        {"Sex", Variant(false)},
        {"IdNivelInstruire", Variant(int16_t{-1})},
        {"IdOcupatie", Variant(int16_t{-1})},
        {"IdSpital", Variant(int32_t{-1})},
        {"CNPMama", Variant("")},
    };
    for (const auto& [name, value] : stored) EXPECT_EQ(column(*asIs, name), value) << name;
}

// Each pair of main diagnoses is checked before the save writes anything. A failing pair raises a
// business error with its exact text and leaves the sheet new and dirty.
TEST_F(InpatientTest, MainDiagnosesAreCheckedBeforeAnythingIsWritten) {
    const std::string external =
        "Diagnostic principal 1 invalid - nu poate fi setat de tip Cauza externa!";
    const std::string trauma =
        "Diagnostic principal la externare invalid!\r\nDiagnostic principal 1 de tip "
        "traumatism fara diagnostic principal 2 de tip cauza externa!";
    struct Case {
        int32_t dp1, dp2;
        std::string message;  // "" when the save passes
    };
    for (const Case& c : {Case{-1, -1, ""}, Case{999, -1, ""}, Case{kCauzaExterna, -1, external},
                          Case{kTraumaCauza, kCauzaExterna, external},
                          Case{kTraumatism, -1, trauma}, Case{kTraumatism, kDiagnostic, trauma},
                          Case{kTraumatism, 999, trauma}, Case{kTraumatism, kCauzaExterna, ""}}) {
        auto s = CompleteSheet();
        s->IdDP1(c.dp1);
        s->IdDP2(c.dp2);
        const int32_t before = CountOf("Pacient_Fisa");
        // A call that raises nothing yields an empty description, so "" marks a save that went
        // through.
        const Raised e = RaisedBy([&] { s->Save(); });
        EXPECT_EQ(e.description, c.message) << c.dp1 << " " << c.dp2;
        // An unknown diagnosis id such as 999 passes. Trauma as the first diagnosis needs an
        // external-cause second diagnosis.
        if (c.message.empty()) continue;
        EXPECT_EQ(e.number, automation::errors::kBusiness);
        EXPECT_EQ(tarvelin::LastErrorDescription(), c.message);
        EXPECT_EQ(CountOf("Pacient_Fisa"), before);
        EXPECT_TRUE(s->IsNew());
        EXPECT_TRUE(s->IsDirty());
    }
}

TEST_F(InpatientTest, NumberUsedByAnotherSheetOfTheHospitalAndYearIsRefused) {
    ASSERT_TRUE(CompleteSheet(15)->Save());
    auto other = CompleteSheet(16);
    // The number setter looks for another sheet using the same number and raises, but it has
    // already stored the number.
    const Raised e = RaisedBy([&] { other->NFO(15); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description,
              "Document FOCG introdus anterior pentru cu acest numar!\r\nPentru modificari "
              "incarcati documentul respectiv!");
    EXPECT_EQ(other->NFO(), 15);
    other->NFO(17);
    // The silent set skips the lookup, so the taken number is accepted.
    other->NFO(15, true);  // silently, no query
    EXPECT_EQ(other->NFO(), 15);

    // A stored sheet never finds itself, and the query binds what it is given.
    FOCG loaded;
    ASSERT_TRUE(loaded.Load(1));
    // The stored sheet is excluded from its own lookup, so it can change back to 15.
    loaded.NFO(18);
    loaded.NFO(15);
    EXPECT_EQ(loaded.NFO(), 15);
    EXPECT_FALSE(loaded.NFOFound("x' OR 'a'='a"));
}

// Entries read table, sheet id, column, operation, old, new and user. As the entries show, the
// operation is 1 on a row's first save, 2 on an update and 3 on a deletion.
TEST_F(InpatientTest, FinalisedSheetLogsEachChangedFieldAndItsRows) {
    auto s = FullSheet(*this, CompleteSheet());
    s->Finalizat(true);
    ASSERT_TRUE(s->Save());
    // A new sheet logs nothing of its own; its rows log their first save.
    const std::string id = std::to_string(s->IdPacientFisa());
    ASSERT_EQ(History().size(), 6u);
    EXPECT_EQ(History()[0], "Pacient_DiagnosticeSecundare|" + id + "|IdDiagnosticSecundar|1||10|7");
    EXPECT_EQ(History()[3], "Pacient_Sectii|" + id + "|IdSectie|1||1|7");
    Exec("DELETE FROM IstoricModificari");

    FOCG sheet;
    ASSERT_TRUE(sheet.Load(s->IdPacientFisa()));
    sheet.NFO(16);
    sheet.Nume("O'Brien");
    sheet.Sex(2);
    sheet.IdCAS(-1);
    sheet.SelectieExport(false);  // not logged
    sheet.FOCG_Diagnostice()->Item(1)->IdDiagnostic(kCauzaExterna);
    sheet.FOCG_Proceduri()->Item(1)->Cantitate(5);
    sheet.FOCG_Transferuri()->Item(1)->Delete();
    ASSERT_TRUE(sheet.Save());
    // An Id blank such as -1 prints as an empty text and sex 2 as 0. The edited procedure logs its
    // IdProcedura with equal old and new values. The deleted stay logs each column with an empty
    // new value.
    const std::vector<std::string> expected = {
        "Pacient_Fisa|" + id + "|NFO|2|15|16|7",
        "Pacient_Fisa|" + id + "|Nume|2|Popescu|O'Brien|7",
        "Pacient_Fisa|" + id + "|Sex|2|True|0|7",
        "Pacient_Fisa|" + id + "|IdCAS|2|8||7",
        "Pacient_DiagnosticeSecundare|" + id + "|IdDiagnosticSecundar|2|10|20|7",
        "Pacient_Proceduri|" + id + "|IdProcedura|2|100|100|7",
        "Pacient_Sectii|" + id + "|IdSectie|3|1||7",
        "Pacient_Sectii|" + id + "|DataInternare|3|" +
            automation::DateToText(DateSerial(2011, 3, 1)) + "||7",
        "Pacient_Sectii|" + id + "|DataExternare|3|" +
            automation::DateToText(DateSerial(2011, 3, 10)) + "||7",
    };
    EXPECT_EQ(History(), expected);
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa"), Variant("O'Brien"));

    Exec("DELETE FROM IstoricModificari");
    sheet.Delete();
    ASSERT_TRUE(sheet.Save());
    ASSERT_GE(History().size(), 1u);
    // Deleting the sheet logs one entry with no column, removes its rows from the table and
    // empties its collections.
    EXPECT_EQ(History().front(), "Pacient_Fisa|" + id + "||3|||7");
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 0);
    EXPECT_EQ(sheet.FOCG_Diagnostice()->Count(), 0);
}

// Null columns written by another tool load as 0. IdOcupatie is then logged as a change from empty
// to 0 at every save, while IdNivelInstruire, loaded the same way, logs nothing.
TEST_F(InpatientTest, HistoryComparesStoredBlanksByKind) {
    auto s = CompleteSheet();
    s->Finalizat(true);
    ASSERT_TRUE(s->Save());
    const std::string id = std::to_string(s->IdPacientFisa());
    // Values another tool left Null in the table; both load as 0.
    Exec("UPDATE Pacient_Fisa SET IdOcupatie = NULL, IdNivelInstruire = NULL, IdCAS = NULL");
    FOCG sheet;
    ASSERT_TRUE(sheet.Load(s->IdPacientFisa()));
    sheet.IdCAS(5);
    sheet.DataICP(DateSerial(2011, 3, 2));
    ASSERT_TRUE(sheet.Save());
    const std::vector<std::string> expected = {
        "Pacient_Fisa|" + id + "|IdOcupatie|2||0|7",
        "Pacient_Fisa|" + id + "|IdCAS|2||5|7",
        "Pacient_Fisa|" + id + "|DataICP|2||" + automation::DateToText(DateSerial(2011, 3, 2)) +
            "|7",
    };
    EXPECT_EQ(History(), expected);
    // The occupation stays Null and 0, and is logged at every save of the dirty sheet.
    Exec("DELETE FROM IstoricModificari");
    sheet.SelectieExport(true);
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(History(), std::vector<std::string>{"Pacient_Fisa|" + id + "|IdOcupatie|2||0|7"});
}

TEST(HistoryKinds, StoredColumnAgainstPropertyByKind) {
    using tarvelin::HistoryField;
    using K = tarvelin::HistoryKind;
    const Variant null(automation::Null);
    const OleDate day = DateSerial(2011, 3, 2);
    struct Case {
        HistoryField field;
        Variant stored, property;
        const char* entry;  // "old>new", or nullptr for none
    };
    // Null matches the field's blank, zero date or any Plain value. Text comparison is
    // case-sensitive, and YesNoCode treats True as 1 and prints 2 as 0.
    const Case cases[] = {
        {{"NFO", K::Plain, {}}, null, 16, nullptr},
        {{"NFO", K::Plain, {}}, 15, 16, "15>16"},
        {{"NFO", K::Plain, {}}, 15, 15, nullptr},
        {{"IdICP", K::IdentifierWithBlank, 0}, null, 0, nullptr},
        {{"IdICP", K::IdentifierWithBlank, 0}, 12, 0, "12>"},
        {{"IdCAS", K::IdentifierWithBlank, -1}, null, 5, ">5"},
        {{"IdCAS", K::IdentifierWithBlank, -1}, 5, -1, "5>"},
        {{"CNP", K::Text, "0"}, null, "0", nullptr},
        {{"CNP", K::Text, "0"}, null, "1850101125801", "0>1850101125801"},
        {{"Nume", K::Text, ""}, "Pop", "pop", "Pop>pop"},
        {{"DataICP", K::ZeroDate, {}}, null, Variant(OleDate{}), nullptr},
        {{"Sex", K::YesNoCode, {}}, true, 1, nullptr},
        {{"Sex", K::YesNoCode, {}}, true, 2, "True>0"},
        {{"Sex", K::YesNoCode, {}}, null, 2, nullptr},
    };
    for (const Case& c : cases) {
        const auto entry = tarvelin::CompareForHistory(c.field, c.stored, c.property);
        const std::string got = entry ? entry->oldText + ">" + entry->newText : "none";
        EXPECT_EQ(got, c.entry ? c.entry : "none") << c.field.column;
    }
    // Dates: the platform's one printed form, the time only when not midnight.
    const auto date = tarvelin::CompareForHistory({"DataICP", K::ZeroDate, {}}, null, Variant(day));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->newText, automation::DateToText(day));
    // Another time of the same day is a change.
    const auto time = tarvelin::CompareForHistory({"DataInternare", K::Plain, {}}, Variant(day),
                                                  Variant(OleDate{day.value + 0.5}));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->oldText, automation::DateToText(day));
    EXPECT_EQ(time->newText, automation::DateToText(OleDate{day.value + 0.5}));
    EXPECT_NE(time->newText, time->oldText);
}

// Without Finalizat, neither an update, a row deletion nor the sheet's deletion writes history.
TEST_F(InpatientTest, SheetThatIsNotFinalisedLogsNothing) {
    auto s = FullSheet(*this, CompleteSheet());
    ASSERT_TRUE(s->Save());
    s->NFO(16);
    s->FOCG_Diagnostice()->Item(1)->Delete();
    ASSERT_TRUE(s->Save());
    s->Delete();
    ASSERT_TRUE(s->Save());
    EXPECT_TRUE(History().empty());
}

// The second diagnosis row was deleted and restored, so it still counts as a duplicate and the
// whole save is undone.
TEST_F(InpatientTest, FailedSaveLeavesTheSheetAndItsRowsAsTheyWere) {
    auto s = CompleteSheet();
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic, false, ":1");
    auto dup = s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic, false, ":2");
    dup->Delete();
    dup->UnDelete();
    s->FOCG_Transferuri()
        ->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 2), ":1")
        ->Delete();
    const Raised e = RaisedBy([&] { s->Save(); });
    // The row made by Add has no display text: the message takes the list's.
    EXPECT_EQ(e.description,
              "Nu este permisa salvarea diagnosticelor secundare duplicate!\r\nDiagnosticul "
              "secundar: A00 -- Holera");
    // Each undone step is taken back: the sheet is new and dirty again, its id and case identifier
    // are empty, its rows have no id, and the deleted stay is back in its collection.
    EXPECT_EQ(dup->DenDiagnostic(), "");
    EXPECT_TRUE(s->IsNew());
    EXPECT_TRUE(s->IsDirty());
    EXPECT_EQ(s->IdPacientFisa(), 0);
    EXPECT_EQ(s->CazID(), "");
    ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 2);
    EXPECT_EQ(s->FOCG_Diagnostice()->Item(1)->IdPacientDiagnosticSecundar(), 0);
    EXPECT_EQ(s->FOCG_Transferuri()->Count(), 1);  // the deleted stay is back in place
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 0);

    dup->IdDiagnostic(kDiagnostic2);
    ASSERT_TRUE(s->Save());
    // The failed save used the first case identifier, so the next save takes the second.
    EXPECT_EQ(s->CazID(), "{CASE-2}");
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 2);
}

TEST_F(InpatientTest, RowsOfACleanSheetSaveInOneTransaction) {
    auto s = CompleteSheet();
    ASSERT_TRUE(s->Save());
    s->FOCG_Proceduri()->Add(0, s->IdPacientFisa(), kProcedura, 1, false, ":1");
    s->FOCG_Proceduri()->Add(0, s->IdPacientFisa(), kProcedura, 1, false, ":2");
    s->IsDirty(false);  // the front end cleared it; the rows stay dirty
    // The rows of a clean sheet are still saved, and one duplicate rolls both inserts back.
    const Raised e = RaisedBy([&] { s->Save(); });
    EXPECT_EQ(
        e.description,
        "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: P1 -- Q1 -- "
        "Sutura");
    EXPECT_EQ(CountOf("Pacient_Proceduri"), 0);
}

TEST_F(InpatientTest, SecondSheetUnderTheSameCaseIdentifierGetsTheFixedMessage) {
    ASSERT_TRUE(CompleteSheet(15)->Save());
    // Resetting the generator repeats the first case identifier. The insert then fails, and Save
    // raises its fixed message in place of the database error.
    generator->n = 0;
    auto again = CompleteSheet(16);
    const Raised e = RaisedBy([&] { again->Save(); });
    EXPECT_EQ(e.description,
              "Aceasta foaie a fost introdusa anterior in baza de date. Incarcati acest pacient "
              "si editati informatiile despre el sau renuntati la operatia de salvare in baza "
              "de date!");
    EXPECT_NE(e.number, 0);
    EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
}

TEST_F(InpatientTest, AnotherUsersGroupingResultIsKeptByThisSave) {
    auto s = CompleteSheet();
    s->Finalizat(true);
    ASSERT_TRUE(s->Save());
    FOCG sheet;
    ASSERT_TRUE(sheet.Load(s->IdPacientFisa()));
    // The grouping import of another process writes its columns, and a new number.
    auto other = db->Open();
    // This update reaches the table after the sheet was loaded, on another connection.
    other->ExecuteNative(
        "UPDATE Pacient_Fisa SET IdDRG = 5, CodValiditateDRG = 3, RegulaIncalcata = 'R', "
        "IdStareValidare = 1, NFO = 99");
    sheet.Nume("Ionescu");
    // The save writes only the field it changed, so the other process's grouping values and number
    // survive, and the history logs just that field.
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(Scalar("SELECT IdDRG FROM Pacient_Fisa").ToLong(), 5);
    EXPECT_EQ(Scalar("SELECT CodValiditateDRG FROM Pacient_Fisa").ToLong(), 3);
    EXPECT_EQ(Scalar("SELECT RegulaIncalcata FROM Pacient_Fisa"), Variant("R"));
    EXPECT_EQ(Scalar("SELECT NFO FROM Pacient_Fisa").ToLong(), 99);
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa"), Variant("Ionescu"));
    // Only the field this save wrote is logged, not the number the other save changed.
    ASSERT_EQ(History().size(), 1u);
    EXPECT_NE(History()[0].find("|Nume|2|Popescu|Ionescu|"), std::string::npos);
}

TEST_F(InpatientTest, ListAndCopyBuildSheetsThroughTheirSetters) {
    auto s = FullSheet(*this, CompleteSheet());
    // The raw row inserted below refers to doctor 77, which has no record.
    s->IdDI(-1);  // a list item breaks the rule again; a loaded sheet does not
    ASSERT_TRUE(s->Save());
    Exec(
        "INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, IdTipInternare, "
        "IdSectieInternare, DataExternare, IdTipExternare, IdStareExternare, "
        "IdSectieExternare, CNP, IdLocalitate, DataNastere, GreutateInternare, IdTipCetatenie, "
        "IdStatutAsigurat, IdMedicCurant, IdDI, IdDP1, IdStareRecord, IdUtilizator) VALUES "
        "('{X}', 1, 20, 40000, 1, 1, 40001, 1, 1, 2, '0', 54975, 30000, 0, 1, 2, 77, 10, 10, "
        "1, 1)");
    FOCG probe;
    auto list = probe.LoadList();
    ASSERT_EQ(list->Count(), 2);  // the sheet whose doctor is gone is listed
    EXPECT_TRUE(probe.IsNew());
    // List items are keyed ":" followed by the sheet id. They are not new, not dirty, carry their
    // ward texts, and load no rows.
    auto item = list->Item(":" + std::to_string(s->IdPacientFisa()));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsNew());
    EXPECT_FALSE(item->IsDirty());
    EXPECT_EQ(item->SectieInternare(), "1010--1--Interne");
    EXPECT_EQ(item->SectieExternare(), "1020--2--Chirurgie");
    EXPECT_EQ(item->IdSpecialitate(), 7);
    EXPECT_EQ(item->VR(), automation::Currency::FromUnits(12345));
    EXPECT_NE(item->Errors()->Item(std::string(
                  "Campul Diagnostic la Internare trebuie completat conform nomenclatorului de "
                  "diagnostice.")),
              nullptr);
    EXPECT_EQ(item->FOCG_Diagnostice()->Count(), 0);
    // The doctor is gone: the sheet loads all the same, without its specialty.
    ASSERT_TRUE(probe.Load(list->Item(2)->IdPacientFisa()));
    EXPECT_EQ(probe.IdMedicCurant(), 77);
    EXPECT_EQ(probe.IdSpecialitate(), -1);
    EXPECT_EQ(probe.LoadList("WHERE a.NFO = 20")->Count(), 1);
    EXPECT_EQ(probe.LoadList("WHERE a.NFO = 21")->Count(), 0);
    // LoadList appends its argument as the query's filter, so text that is not valid SQL raises.
    EXPECT_NE(RaisedBy([&] { probe.LoadList("WHERE nonsense ("); }).number, 0);

    FOCG loaded;
    ASSERT_TRUE(loaded.Load(s->IdPacientFisa()));
    EXPECT_TRUE(loaded.IsValid());
    loaded.FOCG_Transferuri()->Item(1)->Delete();
    // The copy keeps id, case identifier, specialty and rows, deleted state included, as new row
    // objects. It is dirty, not new, and not valid.
    auto copy = loaded.CopyMe();
    EXPECT_EQ(copy->IdPacientFisa(), loaded.IdPacientFisa());
    EXPECT_EQ(copy->CazID(), loaded.CazID());
    EXPECT_FALSE(copy->IsNew());
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_FALSE(copy->IsValid());
    EXPECT_EQ(copy->IdSpecialitate(), 7);
    ASSERT_EQ(copy->FOCG_Diagnostice()->Count(), 2);
    EXPECT_EQ(copy->FOCG_Diagnostice()->Item(":2")->IdDiagnostic(), kDiagnostic2);
    EXPECT_EQ(copy->FOCG_Proceduri()->Item(1)->Cantitate(), 2);
    EXPECT_TRUE(copy->FOCG_Transferuri()->Item(1)->IsDeleted());
    EXPECT_NE(copy->FOCG_Transferuri()->Item(1), loaded.FOCG_Transferuri()->Item(1));
}

// A sheet an import or the take-over stored with empty columns, or that Save took without
// a doctor or wards, loads and lists with blanks in their place.
TEST_F(InpatientTest, ASheetWithEmptyColumnsOrWithoutDoctorAndWardsLoadsWithBlanks) {
    // A row holding only a Null case identifier loads with blanks: -1 ids, 0 numbers, CNP "0" and
    // a zero date. With no rule set by Load, it reads valid.
    Exec("INSERT INTO Pacient_Fisa (CazID) VALUES (NULL)");
    auto s = CompleteSheet(16);
    s->IdMedicCurant(-1);
    s->IdSectieInternare(-1);
    s->IdSectieExternare(-1);
    ASSERT_TRUE(s->Save());

    const int32_t empty = automation::CLng(Scalar("SELECT Min(IdPacientFisa) FROM Pacient_Fisa"));
    FOCG loaded;
    ASSERT_TRUE(loaded.Load(empty));
    EXPECT_EQ(loaded.CazID(), "");
    EXPECT_EQ(loaded.IdSpital(), -1);
    EXPECT_EQ(loaded.NFO(), 0);
    EXPECT_EQ(loaded.DataInternare(), OleDate{});
    EXPECT_EQ(loaded.NrZileSpitalizare(), 0);
    EXPECT_EQ(loaded.CNP(), "0");
    EXPECT_EQ(loaded.IdMedicCurant(), -1);
    EXPECT_EQ(loaded.IdSpecialitate(), -1);
    EXPECT_EQ(loaded.IdJudet(), -1);
    EXPECT_EQ(loaded.GreutateInternare(), 0);
    EXPECT_EQ(loaded.IdUtilizator(), -1);
    EXPECT_TRUE(loaded.IsValid());

    ASSERT_TRUE(loaded.Load(s->IdPacientFisa()));
    // Saved without wards or doctor, the sheet loads -1 in both, and the list gives empty ward
    // texts.
    EXPECT_EQ(loaded.IdSectieInternare(), -1);
    EXPECT_EQ(loaded.IdSpecialitate(), -1);
    EXPECT_EQ(loaded.Nume(), "Popescu");

    auto list = loaded.LoadList();
    ASSERT_EQ(list->Count(), 2);
    auto item = list->Item(":" + std::to_string(s->IdPacientFisa()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SectieInternare(), "");
    EXPECT_EQ(item->SectieExternare(), "");
    EXPECT_EQ(list->Item(":" + std::to_string(empty))->IdStatutAsigurat(), -1);
}

// A Null in a row's column loads as its blank, in the sheet's load and in the rows' own.
TEST_F(InpatientTest, ANullInARowsColumnLoadsAsItsBlank) {
    // A Null quantity loads as 0, both through the sheet's Load and through the collection's
    // LoadRelated.
    auto s = FullSheet(*this, CompleteSheet());
    ASSERT_TRUE(s->Save());
    Exec("UPDATE Pacient_Proceduri SET Cantitate=NULL");
    FOCG loaded;
    ASSERT_TRUE(loaded.Load(s->IdPacientFisa()));
    EXPECT_EQ(loaded.FOCG_Proceduri()->Item(1)->Cantitate(), 0);
    tarvelin::FOCG_Proceduri alone;
    ASSERT_TRUE(alone.LoadRelated(s->IdPacientFisa()));
    EXPECT_EQ(alone.Item(1)->Cantitate(), 0);
}

// A date the automation date cannot hold is refused before it is stored: such a sheet
// would be saved and never load again.
TEST_F(InpatientTest, ADateOutsideTheAutomationRangeIsRefusedAndNothingStored) {
    // NaN, infinity and ±1e300 raise Overflow in every date setter, and the stored value stays as
    // it was.
    auto s = CompleteSheet();
    const OleDate before = s->DataInternare();
    for (double v : {std::nan(""), HUGE_VAL, 1e300, -1e300}) {
        const Raised e = RaisedBy([&] { s->DataInternare(OleDate{v}); });
        EXPECT_EQ(e.number, automation::errors::kOverflow) << v;
        EXPECT_EQ(e.description, "Overflow") << v;
        EXPECT_EQ(s->DataInternare(), before) << v;
        EXPECT_EQ(RaisedBy([&] { s->DataExternare(OleDate{v}); }).number,
                  automation::errors::kOverflow);
        EXPECT_EQ(RaisedBy([&] { s->DataNastere(OleDate{v}); }).number,
                  automation::errors::kOverflow);
        EXPECT_EQ(RaisedBy([&] { s->SetDataByName("DataICP", Variant(OleDate{v}), true); }).number,
                  automation::errors::kOverflow);
        auto stay = s->FOCG_Transferuri()->Add(0, 0, kSectieA, DateSerial(2011, 3, 1),
                                               DateSerial(2011, 3, 2), ":x");
        EXPECT_EQ(RaisedBy([&] { stay->DataExternare(OleDate{v}); }).number,
                  automation::errors::kOverflow);
        EXPECT_EQ(stay->DataExternare(), DateSerial(2011, 3, 2));
        // The stay is removed on each pass, so the next pass can add ":x" again.
        s->FOCG_Transferuri()->Remove(Variant(":x"));
    }
    EXPECT_EQ(s->DataExternare(), DateSerial(2011, 3, 10));
    // After all the refused values the sheet still saves and loads.
    ASSERT_TRUE(s->Save());
    FOCG loaded;
    EXPECT_TRUE(loaded.Load(s->IdPacientFisa()));
}

}  // namespace
}  // namespace inpatient_test
