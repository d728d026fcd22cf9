// The sheet's rows: their rules, their grid cells, the quantity's reset, the stays' order
// and the rows stored without a listed code, which load back blank.
#include <string>

#include "business/enumeratori.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG_Diagnostic;
using tarvelin::FOCG_Procedura;
using tarvelin::FOCG_Transfer;

// A procedure asks the sheet that holds its collection for the patient's sex: whichever
// collection the sheet holds (made when first used, set, or new after Clear), and never
// a collection the sheet gave up.
TEST_F(InpatientTest, ProceduresAskTheSheetThatHoldsThem) {
    constexpr int32_t kAsk = tarvelin::ObtainPropertyValueFromParent;
    tarvelin::FOCG sheet;
    sheet.Sex(2);
    auto first = sheet.FOCG_Proceduri()->Add(0, 0, 1, 1, false);
    EXPECT_EQ(automation::Variant(2), first->ObtainFromParent(kAsk, "Sex"));

    auto given = std::make_shared<tarvelin::FOCG_Proceduri>();
    sheet.FOCG_Proceduri(given);
    auto second = given->Add(0, 0, 2, 1, false);
    EXPECT_EQ(automation::Variant(2), second->ObtainFromParent(kAsk, "Sex"));

    sheet.Clear();
    sheet.Sex(1);
    EXPECT_TRUE(second->ObtainFromParent(kAsk, "Sex").IsEmpty());  // given up by Clear
    auto third = sheet.FOCG_Proceduri()->Add(0, 0, 3, 1, false);
    EXPECT_EQ(automation::Variant(1), third->ObtainFromParent(kAsk, "Sex"));
}

TEST_F(InpatientTest, RowRulesTestTheirOwnBlanks) {
    FOCG_Diagnostic d;
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(d.GetData(1), Variant("-1|"));
    EXPECT_EQ(d.GetData(2), Variant(false));
    d.IdDiagnostic(-1);
    EXPECT_TRUE(d.IsValid());  // only 0 breaks the diagnosis rule
    EXPECT_FALSE(d.IsDirty());
    d.IdDiagnostic(0);
    EXPECT_FALSE(d.IsValid());

    FOCG_Procedura p;
    EXPECT_EQ(p.Errors()->Count(), 2);
    p.IdProcedura(0);
    EXPECT_EQ(p.Cantitate(), 1);  // a change of the code resets the quantity
    EXPECT_TRUE(p.IsValid());
    for (int32_t q : {0, 101, -3}) {
        p.Cantitate(q);
        EXPECT_FALSE(p.IsValid()) << q;
    }
    p.Cantitate(5);
    p.IdProcedura(0);  // the same code keeps the quantity
    EXPECT_EQ(p.Cantitate(), 5);
    p.IdProcedura(kProcedura, true);  // a silent change keeps it too
    EXPECT_EQ(p.Cantitate(), 5);
    p.SetData(1, "101|P2 -- Q2 -- Pansament", true);
    EXPECT_EQ(p.IdProcedura(), 101);
    EXPECT_EQ(p.Cantitate(), 1);
    p.SetData(2, 2.5, true);  // rounded half to even
    EXPECT_EQ(p.Cantitate(), 2);
    p.SetData(3, true, true);  // the validity flag is not the front end's
    EXPECT_FALSE(p.Invalid());

    FOCG_Transfer t;
    EXPECT_EQ(t.Errors()->Count(), 3);
    EXPECT_EQ(t.GetData(1), Variant("-1|--0--"));
    t.DataInternare(DateSerial(2011, 3, 10));
    t.DataExternare(DateSerial(2011, 3, 9));
    const std::string order = "Data Externarii trebuie sa fie cel putin egala cu Data Internarii.";
    EXPECT_NE(t.Errors()->Item(order), nullptr);
    t.DataExternare(DateSerial(2011, 3, 10));
    EXPECT_EQ(t.Errors()->Item(order), nullptr);
    t.DataExternare(OleDate{DateSerial(2050, 12, 31).value + 0.5});
    EXPECT_NE(t.Errors()->Item(std::string("Campul Data Externare trebuie completat in intervalul "
                                           "01/01/1900 - 31/12/2050.")),
              nullptr);
    t.IdSectie(0);
    EXPECT_EQ(t.Errors()->Item(std::string("Campul Sectie trebuie completat.")), nullptr);
    t.ReSetBrokenRule(true);
    EXPECT_EQ(t.Errors()->Count(), 3);  // the order rule is not one of them
}

TEST_F(InpatientTest, WardCellCarriesTheLabelAndFailsOnAShortOne) {
    FOCG_Transfer t;
    t.SetData(1, "2|1020--2--Chirurgie", true);
    EXPECT_EQ(t.IdSectie(), 2);
    EXPECT_EQ(t.CodSectie(), "1020");
    EXPECT_EQ(t.NumarSectie(), 2);
    EXPECT_EQ(t.DenSectie(), "Chirurgie");
    EXPECT_EQ(t.GetData(1), Variant("2|1020--2--Chirurgie"));
    t.SetData(1, "7|", true);
    EXPECT_EQ(t.IdSectie(), 7);
    EXPECT_EQ(t.CodSectie(), "");
    EXPECT_EQ(t.NumarSectie(), 0);
    EXPECT_NE(RaisedBy([&] { t.SetData(1, "3|1020--2", true); }).number, 0);
    EXPECT_EQ(t.IdSectie(), 3);  // set before the failure
    EXPECT_NE(RaisedBy([&] { t.SetData(1, "3|1020--x--Chirurgie", true); }).number, 0);
    EXPECT_NE(RaisedBy([&] { t.SetData(2, "no date", true); }).number, 0);
}

TEST_F(InpatientTest, GridAppendsRowsAndSaveSkipsBlankOnes) {
    auto sheet = CompleteSheet();
    auto rows = sheet->FOCG_Proceduri();
    rows->SetData(3, 1, true, true);  // the check box on the new line: a blank, clean row
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_FALSE(rows->Item(1)->IsDirty());
    rows->SetData(2, 2, Variant(4), true);  // a quantity before a code
    ASSERT_EQ(rows->Count(), 2);
    EXPECT_EQ(rows->Item(":2")->IdProcedura(), -1);
    rows->SetData(1, 9, Variant("100|x"), true);  // beyond the new line: nothing
    EXPECT_EQ(rows->Count(), 2);
    EXPECT_TRUE(rows->GetData(1, 3).IsNull());
    ASSERT_TRUE(sheet->Save());
    EXPECT_EQ(CountOf("Pacient_Proceduri"), 1);  // stored with -1, and loaded again so
    rows = sheet->FOCG_Proceduri();
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_EQ(rows->GetData(1, 1), Variant("-1|"));
    EXPECT_EQ(rows->GetData(2, 1), Variant(4));
}

TEST_F(InpatientTest, StaysComeBackOrderedByTheirDatesAlsoWithoutAWard) {
    auto sheet = CompleteSheet();
    auto stays = sheet->FOCG_Transferuri();
    stays->Add(0, 0, kSectieB, DateSerial(2011, 3, 5), DateSerial(2011, 3, 10));
    stays->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 5));
    stays->Add(0, 0, -1, DateSerial(2011, 3, 2), DateSerial(2011, 3, 3));
    ASSERT_TRUE(sheet->Save());
    EXPECT_EQ(CountOf("Pacient_Sectii"), 3);
    stays = sheet->FOCG_Transferuri();
    ASSERT_EQ(stays->Count(), 3);
    EXPECT_EQ(stays->Item(":1")->IdSectie(), kSectieA);
    EXPECT_EQ(stays->Item(":2")->IdSectie(), -1);
    EXPECT_EQ(stays->Item(":2")->GetData(1), Variant("-1|--0--"));
    EXPECT_EQ(stays->Item(":3")->IdSectie(), kSectieB);
    EXPECT_EQ(stays->Item(1)->DenSectie(), "Interne");
    EXPECT_FALSE(stays->Item(1)->IsDirty());
    EXPECT_EQ(stays->Key(stays->Item(3)), ":" + std::to_string(stays->Item(3)->IdPacientSectie()));

    // Deleting the sheet takes every stay.
    sheet->Delete();
    ASSERT_TRUE(sheet->Save());
    EXPECT_EQ(CountOf("Pacient_Sectii"), 0);
}

TEST_F(InpatientTest, DuplicateRowsAreRefusedWithTheirOwnMessages) {
    auto sheet = CompleteSheet();
    ASSERT_TRUE(sheet->Save());
    sheet->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
    auto second = sheet->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":2");
    second->SetData(1, "11|A01 -- Febra", true);
    const Raised e = RaisedBy([&] { sheet->Save(); });
    EXPECT_EQ(e.description,
              "Nu este permisa salvarea diagnosticelor secundare duplicate!\r\nDiagnosticul "
              "secundar: A01 -- Febra");
    EXPECT_EQ(tarvelin::LastErrorDescription(), e.description);
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 0);
}

// A sheet's rows offer only their own Save: the pattern's Save(bool) would write a row
// without its history.
template <class Row>
concept OffersRowSaveWithoutHistory = requires(Row& r) {
    r.Save();
};
static_assert(!OffersRowSaveWithoutHistory<tarvelin::FOCG_Diagnostic>);
static_assert(!OffersRowSaveWithoutHistory<tarvelin::FOCG_Procedura>);
static_assert(!OffersRowSaveWithoutHistory<tarvelin::FOCG_Transfer>);

}  // namespace
}  // namespace inpatient_test
