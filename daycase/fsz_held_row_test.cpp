// Rows a front end keeps from a new day-case sheet, from before its save (a diagnosis, a
// visit, a visit's procedure, analysis or service): the sheet's save rolled back (the
// caller's transaction), alone or with another user's sheet taking its keys while the
// counters wait, leaves each such row writing nothing when saved on its own or through its
// visit; a save that commits leaves it writing into its own sheet.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "inpatient/held_rows_test_util.h"
#include "testing/full_disk.h"

namespace daycase_test {
namespace {

using inpatient_test::HeldKind;
using inpatient_test::HeldRowKind;
using tarvelin::FSZ;

class HeldRowTest : public DaycaseTest {
  protected:
    void SetUp() override {
        // Before the connection opens, so that its files can fill up.
        test_support::FullDisk::Install();
        DaycaseTest::SetUp();
        FSZ::UseCaseIdGenerator(generator);
    }
    void TearDown() override {
        FSZ::UseCaseIdGenerator(nullptr);
        DaycaseTest::TearDown();
    }
    // A sheet with a secondary diagnosis and a visit with a procedure, an analysis and a
    // service.
    static std::shared_ptr<FSZ> Sheet(const std::string& name, int32_t nfo) {
        auto s = std::make_shared<FSZ>();
        s->IdSpital(inpatient_test::kSpital);
        s->IdSectie(inpatient_test::kSectieA);
        s->NFO(nfo);
        s->Nume(name);
        s->IdDP1(kDiagnostic);
        auto visit = s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 3), "Control", ":1");
        visit->FSZ_Proceduri()->Add(0, 0, kProcedura, 2, ":1");
        visit->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":1");
        visit->FSZ_Servicii()->Add(0, 0, kServiciu, ":1");
        s->FSZ_Diagnostice()->Add(0, 0, kDiagnostic2, ":1");
        return s;
    }
    static std::vector<HeldRowKind<FSZ>> Kinds() {
        const auto visitOf = [](FSZ& s) { return s.FSZ_Vizite()->Item(1); };
        // A visit's row is saved on its own and through the visit held with it.
        const std::function<std::function<bool()>(FSZ&)> throughVisit = [visitOf](FSZ& s) {
            return std::function<bool()>([visit = visitOf(s)] { return visit->Save(false, 0); });
        };
        return {
            HeldKind<FSZ>(
                "diagnosis", [](FSZ& s) { return s.FSZ_Diagnostice()->Item(1); },
                [](tarvelin::FSZ_Diagnostic& row) { row.IdDiagnostic(kDiagnostic); },
                [](tarvelin::FSZ_Diagnostic& row) { return row.IdDiagnostic() == kDiagnostic; }),
            HeldKind<FSZ>(
                "visit", visitOf, [](tarvelin::FSZ_Vizita& row) { row.Descriere("Schimbat"); },
                [](tarvelin::FSZ_Vizita& row) { return row.Descriere() == "Schimbat"; }),
            HeldKind<FSZ>(
                "visit's procedure",
                [visitOf](FSZ& s) { return visitOf(s)->FSZ_Proceduri()->Item(1); },
                [](tarvelin::FSZ_Procedura& row) { row.Cantitate(7); },
                [](tarvelin::FSZ_Procedura& row) { return row.Cantitate() == 7; }, throughVisit),
            HeldKind<FSZ>(
                "visit's analysis",
                [visitOf](FSZ& s) { return visitOf(s)->FSZ_Analize()->Item(1); },
                [](tarvelin::FSZ_Analiza& row) { row.Cantitate(7); },
                [](tarvelin::FSZ_Analiza& row) { return row.Cantitate() == 7; }, throughVisit),
            HeldKind<FSZ>(
                "visit's service",
                [visitOf](FSZ& s) { return visitOf(s)->FSZ_Servicii()->Item(1); },
                [](tarvelin::FSZ_Serviciu& row) { row.IdTipServiciu(kServiciu2); },
                [](tarvelin::FSZ_Serviciu& row) { return row.IdTipServiciu() == kServiciu2; },
                throughVisit),
        };
    }
};

TEST_F(HeldRowTest, ARowHeldAcrossARolledBackSaveWritesNothingSavedAlone) {
    inpatient_test::ExpectHeldRowsOfARolledBackSaveWriteNothing<FSZ>(
        *db, Kinds(), [](const std::string& name, int32_t nfo) { return Sheet(name, nfo); },
        [&](int32_t id) {
            auto s = std::make_shared<FSZ>();
            ASSERT_TRUE(s->Load(id));
            EXPECT_EQ(s->Nume(), "Ionescu");
            ASSERT_EQ(s->FSZ_Diagnostice()->Count(), 1);
            EXPECT_EQ(s->FSZ_Diagnostice()->Item(1)->IdDiagnostic(), kDiagnostic2);
            ASSERT_EQ(s->FSZ_Vizite()->Count(), 1);
            auto visit = s->FSZ_Vizite()->Item(1);
            EXPECT_EQ(visit->Descriere(), "Control");
            ASSERT_EQ(visit->FSZ_Proceduri()->Count(), 1);
            EXPECT_EQ(visit->FSZ_Proceduri()->Item(1)->Cantitate(), 2);
            ASSERT_EQ(visit->FSZ_Analize()->Count(), 1);
            EXPECT_EQ(visit->FSZ_Analize()->Item(1)->Cantitate(), 1);
            ASSERT_EQ(visit->FSZ_Servicii()->Count(), 1);
            EXPECT_EQ(visit->FSZ_Servicii()->Item(1)->IdTipServiciu(), kServiciu);
        });
}

TEST_F(HeldRowTest, ARowHeldAcrossACommittedSaveIsWrittenIntoItsOwnSheet) {
    inpatient_test::ExpectHeldRowsOfACommittedSaveWriteIntoTheirSheet<FSZ>(
        Kinds(), [](const std::string& name, int32_t nfo) { return Sheet(name, nfo); });
}

}  // namespace
}  // namespace daycase_test
