// A sheet saved in a caller's transaction that rolls back frees its keys, while the objects
// that saved or loaded it there still hold them as stored. The next sheet, stored by the same
// user, never gets them once the rollback is done, even when their counters could not be
// written then (a full disk); and when another user takes them (the database ended the
// transaction and gave its lock up, or the counters wait for this user's next write), none
// of those objects deletes, marks or writes into the other patient's sheet.
#include <functional>
#include <string>
#include <vector>

#include "inpatient/focg_diagnostic.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focg_transfer.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/stale_rows_test_util.h"
#include "testing/full_disk.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

constexpr const char* kGone = "Documentul nu mai exista in baza de date!";

class FreedKeyTest : public InpatientTest {
  protected:
    void SetUp() override {
        // Before the connection opens, so that its files can fill up.
        test_support::FullDisk::Install();
        InpatientTest::SetUp();
        // A sheet named "Plin" ends the transaction it is written in, as a full disk does.
        Exec(
            "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa WHEN NEW.Nume = 'Plin' "
            "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    }
    std::shared_ptr<FOCG> SheetWithDiagnoses(const std::string& name, int32_t nfo) {
        auto s = CompleteSheet(nfo);
        s->Nume(name);
        s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        s->FOCG_Diagnostice()->Add(0, 0, kTraumatism, false, ":2");
        return s;
    }
    std::shared_ptr<FOCG> Loaded(int32_t id) {
        auto s = std::make_shared<FOCG>();
        EXPECT_TRUE(s->Load(id));
        return s;
    }
    // Ionescu's sheet as its user saved it: his name, his two diagnoses, no export mark.
    void ExpectIntact(int32_t id) {
        auto s = Loaded(id);
        EXPECT_EQ(s->Nume(), "Ionescu");
        EXPECT_FALSE(s->SelectieExport());
        ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 2);
        EXPECT_EQ(s->FOCG_Diagnostice()->Item(1)->IdDiagnostic(), kDiagnostic2);
        EXPECT_EQ(s->FOCG_Diagnostice()->Item(2)->IdDiagnostic(), kTraumatism);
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
        {"database, another user after the rollback", true, true, false},
        {"database, another user in between", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popescu = SheetWithDiagnoses("Popescu", 15);
        connection->BeginTrans();
        ASSERT_TRUE(popescu->Save(false));
        const int32_t freed = popescu->IdPacientFisa();
        // Other objects of the same user hold the sheet as stored.
        auto deleter = Loaded(freed);
        auto editor = Loaded(freed);
        auto line = tarvelin::FOCGSearch().LoadList("")->Item(Variant(1));
        ASSERT_TRUE(line);
        ASSERT_EQ(line->IdPacientFisa(), freed);

        std::shared_ptr<FOCG> ionescu = SheetWithDiagnoses("Ionescu", 16);
        const auto storeNext = [&] {
            if (c.another) {
                db->AsAnotherUser([&] { ASSERT_TRUE(ionescu->Save()); });
            } else {
                ASSERT_TRUE(ionescu->Save());
            }
        };
        if (c.engine) {
            auto full = CompleteSheet(99);
            full->Nume("Plin");
            EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description, "database or disk is full");
        }
        if (c.beforeRollback) storeNext();
        connection->RollbackTrans();
        if (!c.beforeRollback) storeNext();
        const int32_t next = ionescu->IdPacientFisa();
        if (!c.beforeRollback) {
            EXPECT_GT(next, freed);
        }

        // Deleting the rolled-back sheet deletes nothing of Ionescu's and settles as never
        // stored: its next save writes nothing either.
        deleter->Delete();
        EXPECT_TRUE(deleter->Save());
        EXPECT_FALSE(deleter->IsDeleted());
        EXPECT_FALSE(deleter->IsDirty());
        EXPECT_EQ(deleter->FOCG_Diagnostice()->Count(), 0);
        EXPECT_TRUE(deleter->Save());
        ExpectIntact(next);

        // The export mark of its search line, and a diagnosis saved alone, are refused.
        line->SelectieExport(true);
        EXPECT_EQ(RaisedBy([&] { line->Save(); }).description, kGone);
        auto diagnosis = editor->FOCG_Diagnostice()->Item(1);
        diagnosis->IdDiagnostic(kDiagnostic);
        EXPECT_EQ(RaisedBy([&] { diagnosis->Save(false, 0); }).description, kGone);
        ExpectIntact(next);
        EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
        Exec("DELETE FROM Pacient_Fisa");
    }
}

// Under its sheet as it was loaded, a row saved on its own writes as before; one added to
// the sheet's list and saved on its own, before the sheet gave it a parent, is refused as a
// row without one.
TEST_F(FreedKeyTest, ARowSavedAloneUnderItsOwnSheetIsWritten) {
    auto stored = SheetWithDiagnoses("Ionescu", 16);
    ASSERT_TRUE(stored->Save());
    auto sheet = Loaded(stored->IdPacientFisa());
    auto diagnosis = sheet->FOCG_Diagnostice()->Item(1);
    diagnosis->IdDiagnostic(kDiagnostic);
    EXPECT_TRUE(diagnosis->Save(false, 0));
    EXPECT_EQ(Loaded(stored->IdPacientFisa())->FOCG_Diagnostice()->Item(1)->IdDiagnostic(),
              kDiagnostic);

    auto added = sheet->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false);
    added->IdDiagnostic(kTraumatism);
    EXPECT_EQ(RaisedBy([&] { added->Save(false, 0); }).description,
              "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de date!");
}

// The disk is full when the caller's transaction ends, at its commit or at its rollback: the
// counters of the keys it handed out cannot be written. Once there is room, this user's next
// patient gets none of them, and another user's may; a diagnosis row still held from the
// rolled-back sheet, saved on its own, writes into neither.
TEST_F(FreedKeyTest, KeysFreedOnAFullDiskAreNeverWrittenThroughIntoTheNextPatients) {
    auto connection = tarvelin::SharedConnection();
    struct Case {
        std::string name;
        bool atCommit;  // the disk fills at the commit, else at the rollback
        bool another;   // the next sheet is another user's, else this user's
    };
    const std::vector<Case> cases{
        {"commit, same user", true, false},
        {"commit, another user", true, true},
        {"rollback, same user", false, false},
        {"rollback, another user", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popescu = SheetWithDiagnoses("Popescu", 15);
        connection->BeginTrans();
        ASSERT_TRUE(popescu->Save(false));
        const int32_t freed = popescu->IdPacientFisa();
        auto editor = Loaded(freed);
        {
            test_support::FullDisk full;
            if (c.atCommit) {
                EXPECT_EQ(RaisedBy([&] { connection->CommitTrans(); }).description,
                          "database or disk is full");
            }
            connection->RollbackTrans();  // returns normally, the disk still full
        }
        std::shared_ptr<FOCG> ionescu = SheetWithDiagnoses("Ionescu", 16);
        if (c.another) {
            db->AsAnotherUser([&] { ASSERT_TRUE(ionescu->Save()); });
        } else {
            ASSERT_TRUE(ionescu->Save());
            EXPECT_GT(ionescu->IdPacientFisa(), freed);
        }
        auto diagnosis = editor->FOCG_Diagnostice()->Item(1);
        diagnosis->IdDiagnostic(kDiagnostic);
        EXPECT_EQ(RaisedBy([&] { diagnosis->Save(false, 0); }).description, kGone);
        ExpectIntact(ionescu->IdPacientFisa());
        Exec("DELETE FROM Pacient_Fisa");
    }
}

// Another user's sheet took the keys of a rolled-back sheet and of each of its rows (its
// counters waited for this user's next write). Every row still held from the rolled-back
// sheet, saved on its own, edited or deleted, leaves the other patient's rows as they are.
TEST_F(FreedKeyTest, AStaleRowOfEachKindSavedAloneNeverWritesIntoAnotherPatientsSheet) {
    const auto sheet = [&](const std::string& name, int32_t nfo) {
        auto s = CompleteSheet(nfo);
        s->Nume(name);
        s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        s->FOCG_Proceduri()->Add(0, 0, kProcedura, 1, false, ":1");
        s->FOCG_Transferuri()->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 5),
                                   ":1");
        return s;
    };
    const std::vector<StaleRowKind<FOCG>> kinds{
        RowKind<FOCG>(
            "diagnosis", [](FOCG& s) { return s.FOCG_Diagnostice()->Item(1); },
            [](tarvelin::FOCG_Diagnostic& row) { row.IdDiagnostic(kDiagnostic); }),
        RowKind<FOCG>(
            "procedure", [](FOCG& s) { return s.FOCG_Proceduri()->Item(1); },
            [](tarvelin::FOCG_Procedura& row) { row.Cantitate(7); }),
        RowKind<FOCG>(
            "ward stay", [](FOCG& s) { return s.FOCG_Transferuri()->Item(1); },
            [](tarvelin::FOCG_Transfer& row) { row.IdSectie(kSectieB); }),
    };
    ExpectNoStaleRowWritesThrough<FOCG>(*db, kinds, sheet, [&](int32_t id) {
        auto s = Loaded(id);
        EXPECT_EQ(s->Nume(), "Ionescu");
        ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 1);
        EXPECT_EQ(s->FOCG_Diagnostice()->Item(1)->IdDiagnostic(), kDiagnostic2);
        ASSERT_EQ(s->FOCG_Proceduri()->Count(), 1);
        EXPECT_EQ(s->FOCG_Proceduri()->Item(1)->Cantitate(), 1);
        ASSERT_EQ(s->FOCG_Transferuri()->Count(), 1);
        EXPECT_EQ(s->FOCG_Transferuri()->Item(1)->IdSectie(), kSectieA);
    });
}

}  // namespace
}  // namespace inpatient_test
