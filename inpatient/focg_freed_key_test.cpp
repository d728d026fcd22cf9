// A sheet saved in a caller's transaction that rolls back frees its keys, while the objects
// that saved or loaded it there still hold them as stored. The next sheet, stored by the same
// user or another, never gets them once the rollback is done; and when another user takes
// them in between (the database ended the transaction and gave its lock up), none of those
// objects deletes or marks the other patient's sheet.
#include <string>
#include <vector>

#include "inpatient/focg_diagnostic.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

constexpr const char* kGone = "Documentul nu mai exista in baza de date!";

class FreedKeyTest : public InpatientTest {
  protected:
    void SetUp() override {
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

        // The export mark of its search line, and (once the keys are never handed out
        // again) a diagnosis saved alone, are refused.
        line->SelectieExport(true);
        EXPECT_EQ(RaisedBy([&] { line->Save(); }).description, kGone);
        if (!c.beforeRollback) {
            auto diagnosis = editor->FOCG_Diagnostice()->Item(1);
            diagnosis->IdDiagnostic(kDiagnostic);
            EXPECT_EQ(RaisedBy([&] { diagnosis->Save(false, 0); }).description, kGone);
        }
        ExpectIntact(next);
        EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
        Exec("DELETE FROM Pacient_Fisa");
    }
}

}  // namespace
}  // namespace inpatient_test
