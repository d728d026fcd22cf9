// A day-case sheet saved in a caller's transaction that rolls back frees its keys, while the
// objects that saved or loaded it there still hold them as stored. The next sheet, stored by
// the same user or another, never gets them once the rollback is done; and when another
// user takes them (the database ended the transaction and gave its lock up, or the counters
// wait for this user's next write), none of those objects deletes, marks or writes into the
// other patient's sheet.
#include <functional>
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
#include "daycase/fsz_search.h"
#include "daycase/fsz_search_s.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_serviciu.h"
#include "daycase/fsz_vizita.h"
#include "daycase/fsz_vizite.h"
#include "inpatient/stale_rows_test_util.h"
#include "testing/full_disk.h"

namespace daycase_test {
namespace {

using tarvelin::FSZ;
using test_support::RaisedBy;

constexpr const char* kGone = "Documentul nu mai exista in baza de date!";

class FreedKeyTest : public DaycaseTest {
  protected:
    void SetUp() override {
        // Before the connection opens, so that its files can fill up.
        test_support::FullDisk::Install();
        DaycaseTest::SetUp();
        FSZ::UseCaseIdGenerator(generator);
        // A sheet named "Plin" ends the transaction it is written in, as a full disk does.
        Exec(
            "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa___SZ WHEN NEW.Nume = 'Plin' "
            "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    }
    void TearDown() override {
        FSZ::UseCaseIdGenerator(nullptr);
        DaycaseTest::TearDown();
    }
    // A sheet with a visit (and a procedure of it) and a secondary diagnosis.
    static std::shared_ptr<FSZ> Sheet(const std::string& name, int32_t nfo) {
        auto s = std::make_shared<FSZ>();
        s->IdSpital(inpatient_test::kSpital);
        s->IdSectie(inpatient_test::kSectieA);  // a sheet of a ward the list names
        s->NFO(nfo);
        s->Nume(name);
        s->IdDP1(kDiagnostic);
        auto visit = s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 3), "Control", ":1");
        visit->FSZ_Proceduri()->Add(0, 0, kProcedura, 2, ":1");
        s->FSZ_Diagnostice()->Add(0, 0, kDiagnostic2, ":1");
        return s;
    }
    std::shared_ptr<FSZ> Loaded(int32_t id) {
        auto s = std::make_shared<FSZ>();
        EXPECT_TRUE(s->Load(id));
        return s;
    }
    // Ionescu's sheet as its user saved it.
    void ExpectIntact(int32_t id) {
        auto s = Loaded(id);
        EXPECT_EQ(s->Nume(), "Ionescu");
        EXPECT_FALSE(s->SelectieExport());
        ASSERT_EQ(s->FSZ_Vizite()->Count(), 1);
        EXPECT_EQ(s->FSZ_Vizite()->Item(1)->Descriere(), "Control");
        EXPECT_EQ(s->FSZ_Vizite()->Item(1)->FSZ_Proceduri()->Count(), 1);
        EXPECT_EQ(s->FSZ_Diagnostice()->Count(), 1);
    }
};

TEST_F(FreedKeyTest, ObjectsHoldingARolledBackSheetNeverWriteIntoTheNextPatients) {
    auto connection = tarvelin::SharedConnection();
    struct Case {
        std::string name;
        bool engine;          // the database ends the transaction, else the caller rolls back
        bool another;         // the next sheet is another user's, else this user's
        bool beforeRollback;  // stored between the database's end and the caller's rollback
    };
    const std::vector<Case> cases{
        {"caller, same user", false, false, false},
        {"caller, another user", false, true, false},
        {"database, same user", true, false, false},
        {"database, another user in between", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popescu = Sheet("Popescu", 15);
        connection->BeginTrans();
        ASSERT_TRUE(popescu->Save(false));
        const int32_t freed = popescu->IdPacientFisa();
        auto deleter = Loaded(freed);
        auto editor = Loaded(freed);
        auto line = tarvelin::FSZSearch().LoadList("")->Item(Variant(1));
        ASSERT_TRUE(line);
        ASSERT_EQ(line->IdPacientFisa(), freed);

        auto ionescu = Sheet("Ionescu", 16);
        const auto storeNext = [&] {
            if (c.another) {
                db->AsAnotherUser([&] { ASSERT_TRUE(ionescu->Save()); });
            } else {
                ASSERT_TRUE(ionescu->Save());
            }
        };
        if (c.engine) {
            auto full = Sheet("Plin", 99);
            EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description, "database or disk is full");
        }
        if (c.beforeRollback) storeNext();
        connection->RollbackTrans();
        if (!c.beforeRollback) storeNext();
        const int32_t next = ionescu->IdPacientFisa();
        if (!c.beforeRollback) {
            EXPECT_GT(next, freed);
        }

        deleter->Delete();
        EXPECT_TRUE(deleter->Save());
        EXPECT_FALSE(deleter->IsDeleted());
        EXPECT_FALSE(deleter->IsDirty());
        EXPECT_EQ(deleter->FSZ_Vizite()->Count(), 0);
        ExpectIntact(next);

        line->SelectieExport(true);
        EXPECT_EQ(RaisedBy([&] { line->Save(); }).description, kGone);
        auto visit = editor->FSZ_Vizite()->Item(1);
        visit->Descriere("Schimbat");
        EXPECT_EQ(RaisedBy([&] { visit->Save(false, 0); }).description, kGone);
        ExpectIntact(next);
        EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 1);
        Exec("DELETE FROM Pacient_Fisa___SZ");
    }
}

// Another user's sheet took the keys of a rolled-back sheet and of each of its rows and its
// visit's rows (the counters waited for this user's next write, the disk full at the
// rollback). Every row still held from the rolled-back sheet, saved on its own, edited or
// deleted, leaves the other patient's rows as they are.
TEST_F(FreedKeyTest, AStaleRowOfEachKindSavedAloneNeverWritesIntoAnotherPatientsSheet) {
    const auto sheet = [](const std::string& name, int32_t nfo) {
        auto s = Sheet(name, nfo);
        auto visit = s->FSZ_Vizite()->Item(1);
        visit->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":1");
        visit->FSZ_Servicii()->Add(0, 0, kServiciu, ":1");
        return s;
    };
    const auto visitOf = [](FSZ& s) { return s.FSZ_Vizite()->Item(1); };
    using inpatient_test::RowKind;
    const std::vector<inpatient_test::StaleRowKind<FSZ>> kinds{
        RowKind<FSZ>(
            "diagnosis", [](FSZ& s) { return s.FSZ_Diagnostice()->Item(1); },
            [](tarvelin::FSZ_Diagnostic& row) { row.IdDiagnostic(kDiagnostic); }),
        RowKind<FSZ>("visit", visitOf,
                     [](tarvelin::FSZ_Vizita& row) { row.Descriere("Schimbat"); }),
        RowKind<FSZ>(
            "visit's procedure", [&](FSZ& s) { return visitOf(s)->FSZ_Proceduri()->Item(1); },
            [](tarvelin::FSZ_Procedura& row) { row.Cantitate(7); }),
        RowKind<FSZ>(
            "visit's analysis", [&](FSZ& s) { return visitOf(s)->FSZ_Analize()->Item(1); },
            [](tarvelin::FSZ_Analiza& row) { row.Cantitate(7); }),
        RowKind<FSZ>(
            "visit's service", [&](FSZ& s) { return visitOf(s)->FSZ_Servicii()->Item(1); },
            [](tarvelin::FSZ_Serviciu& row) { row.IdTipServiciu(kServiciu2); }),
    };
    inpatient_test::ExpectNoStaleRowWritesThrough<FSZ>(*db, kinds, sheet, [&](int32_t id) {
        ExpectIntact(id);
        auto s = Loaded(id);
        ASSERT_EQ(s->FSZ_Vizite()->Count(), 1);
        auto visit = visitOf(*s);
        ASSERT_EQ(visit->FSZ_Proceduri()->Count(), 1);
        EXPECT_EQ(visit->FSZ_Proceduri()->Item(1)->Cantitate(), 2);
        ASSERT_EQ(visit->FSZ_Analize()->Count(), 1);
        EXPECT_EQ(visit->FSZ_Analize()->Item(1)->Cantitate(), 1);
        ASSERT_EQ(visit->FSZ_Servicii()->Count(), 1);
        EXPECT_EQ(visit->FSZ_Servicii()->Item(1)->IdTipServiciu(), kServiciu);
        ASSERT_EQ(s->FSZ_Diagnostice()->Count(), 1);
        EXPECT_EQ(s->FSZ_Diagnostice()->Item(1)->IdDiagnostic(), kDiagnostic2);
    });
}

}  // namespace
}  // namespace daycase_test
