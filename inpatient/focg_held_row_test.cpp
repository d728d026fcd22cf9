// Rows a front end keeps from a new observation sheet, from before its save (a diagnosis, a
// procedure, a ward stay): the sheet's save rolled back (the caller's transaction), alone
// or with another user's sheet taking its keys while the counters wait, leaves each such
// row writing nothing when saved on its own; a save that commits leaves it writing into its
// own sheet.
#include <memory>
#include <string>
#include <vector>

#include "inpatient/focg_diagnostic.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transfer.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/held_rows_test_util.h"
#include "inpatient/inpatient_test_fixture.h"
#include "testing/full_disk.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

class HeldRowTest : public InpatientTest {
  protected:
    void SetUp() override {
        // Before the connection opens, so that its files can fill up.
        test_support::FullDisk::Install();
        InpatientTest::SetUp();
    }
    std::shared_ptr<FOCG> Sheet(const std::string& name, int32_t nfo) {
        auto s = CompleteSheet(nfo);
        s->Nume(name);
        s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        s->FOCG_Proceduri()->Add(0, 0, kProcedura, 1, false, ":1");
        s->FOCG_Transferuri()->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 5),
                                   ":1");
        return s;
    }
    static std::vector<HeldRowKind<FOCG>> Kinds() {
        return {
            HeldKind<FOCG>(
                "diagnosis", [](FOCG& s) { return s.FOCG_Diagnostice()->Item(1); },
                [](tarvelin::FOCG_Diagnostic& row) { row.IdDiagnostic(kDiagnostic); },
                [](tarvelin::FOCG_Diagnostic& row) { return row.IdDiagnostic() == kDiagnostic; }),
            HeldKind<FOCG>(
                "procedure", [](FOCG& s) { return s.FOCG_Proceduri()->Item(1); },
                [](tarvelin::FOCG_Procedura& row) { row.Cantitate(7); },
                [](tarvelin::FOCG_Procedura& row) { return row.Cantitate() == 7; }),
            HeldKind<FOCG>(
                "ward stay", [](FOCG& s) { return s.FOCG_Transferuri()->Item(1); },
                [](tarvelin::FOCG_Transfer& row) { row.IdSectie(kSectieB); },
                [](tarvelin::FOCG_Transfer& row) { return row.IdSectie() == kSectieB; }),
        };
    }
};

TEST_F(HeldRowTest, ARowHeldAcrossARolledBackSaveWritesNothingSavedAlone) {
    ExpectHeldRowsOfARolledBackSaveWriteNothing<FOCG>(
        *db, Kinds(), [&](const std::string& name, int32_t nfo) { return Sheet(name, nfo); },
        [&](int32_t id) {
            auto s = std::make_shared<FOCG>();
            ASSERT_TRUE(s->Load(id));
            EXPECT_EQ(s->Nume(), "Ionescu");
            ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 1);
            EXPECT_EQ(s->FOCG_Diagnostice()->Item(1)->IdDiagnostic(), kDiagnostic2);
            ASSERT_EQ(s->FOCG_Proceduri()->Count(), 1);
            EXPECT_EQ(s->FOCG_Proceduri()->Item(1)->Cantitate(), 1);
            ASSERT_EQ(s->FOCG_Transferuri()->Count(), 1);
            EXPECT_EQ(s->FOCG_Transferuri()->Item(1)->IdSectie(), kSectieA);
        });
}

TEST_F(HeldRowTest, ARowHeldAcrossACommittedSaveIsWrittenIntoItsOwnSheet) {
    ExpectHeldRowsOfACommittedSaveWriteIntoTheirSheet<FOCG>(
        Kinds(), [&](const std::string& name, int32_t nfo) { return Sheet(name, nfo); });
}

}  // namespace
}  // namespace inpatient_test
