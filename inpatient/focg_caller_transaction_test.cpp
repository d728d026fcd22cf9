// Sheets saved inside a caller's transaction that ends otherwise than by a commit: rolled
// back by the caller, or ended by the database after a failed statement. Nothing saved is
// lost or written under no sheet, and a rollback never puts one patient's data back over
// another document the form has moved on to.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "inpatient/focg_diagnostic.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/provider_error.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

class CallerTransactionTest : public InpatientTest {
  protected:
    void SetUp() override {
        InpatientTest::SetUp();
        // A sheet named "Plin" ends the transaction it is written in, as a full disk does.
        Exec(
            "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa WHEN NEW.Nume = 'Plin' "
            "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    }
    int32_t RowsUnder(int32_t id) {
        return automation::CLng(
            Scalar("SELECT Count(*) FROM Pacient_DiagnosticeSecundare WHERE IdPacientFisa=" +
                   std::to_string(id)));
    }
    std::shared_ptr<FOCG> Loaded(int32_t id) {
        auto s = std::make_shared<FOCG>();
        EXPECT_TRUE(s->Load(id));
        return s;
    }
    // Ends the caller's transaction the way `how` says: "caller" rolls it back; "engine"
    // has another sheet's save fail so that the database ends it, then the caller's error
    // handler rolls back, which raises nothing.
    void End(const std::string& how) {
        if (how == "engine") {
            auto full = CompleteSheet(99);
            full->Nume("Plin");
            EXPECT_EQ(RaisedBy([&] { full->Save(false); }).description, "database or disk is full");
        }
        tarvelin::SharedConnection()->RollbackTrans();
        EXPECT_EQ(tarvelin::SharedConnection()->TransactionLevel(), 0);
    }
};

TEST_F(CallerTransactionTest, TheDatabasesEndOfTheTransactionPutsBackEverySheetSavedInIt) {
    auto connection = tarvelin::SharedConnection();
    for (const bool ownTransaction : {false, true}) {
        SCOPED_TRACE(ownTransaction ? "the failing save in a savepoint" : "in the caller's");
        auto a = CompleteSheet(15);
        a->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        auto b = CompleteSheet(16);
        b->Nume("Plin");
        connection->BeginTrans();
        ASSERT_TRUE(a->Save(false));
        EXPECT_EQ(RaisedBy([&] { b->Save(ownTransaction); }).description,
                  "database or disk is full");
        // Before anything else is called, the sheet saved first is new again.
        EXPECT_TRUE(a->IsNew());
        EXPECT_EQ(a->IdPacientFisa(), 0);
        EXPECT_EQ(a->CazID(), "");
        EXPECT_TRUE(a->FOCG_Diagnostice()->Item(1)->IsNew());
        EXPECT_TRUE(b->IsNew());
        // Nothing is written until the caller rolls back; a save says so instead of
        // reporting success.
        EXPECT_EQ(RaisedBy([&] { a->Save(false); }).description, ado::texts::kTransactionEnded);
        EXPECT_EQ(a->CazID(), "");  // refused before it changed anything
        EXPECT_EQ(RaisedBy([&] { connection->CommitTrans(); }).description,
                  ado::texts::kTransactionEnded);
        connection->RollbackTrans();
        EXPECT_EQ(connection->TransactionLevel(), 0);

        ASSERT_TRUE(a->Save());
        EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
        EXPECT_EQ(RowsUnder(a->IdPacientFisa()), 1);
        EXPECT_EQ(RowsUnder(0), 0);
        Exec("DELETE FROM Pacient_Fisa");
    }
}

// After its save, the form moves on; the rollback puts back only what the database lost,
// over whatever the sheet holds by then.
TEST_F(CallerTransactionTest, ARollbackPutsBackWhatTheDatabaseLostNeverWhatTheUserDidSince) {
    auto connection = tarvelin::SharedConnection();
    auto other = CompleteSheet(20);
    other->Nume("Ionescu");
    other->CNP("2900101123456");
    other->Strada("Scurta");
    ASSERT_TRUE(other->Save());
    const int32_t otherId = other->IdPacientFisa();

    struct Case {
        std::string action;
        std::function<void(FOCG&)> act;
        // What the sheet holds after the rollback, and what its next save stores.
        std::function<void(FOCG&)> check;
    };
    const std::vector<Case> cases{
        {"clear", [](FOCG& s) { s.Clear(); },
         [&](FOCG& s) {
             // The next patient's form: nothing of Popescu comes back into it.
             EXPECT_TRUE(s.IsNew());
             EXPECT_EQ(s.Nume(), "");
             EXPECT_NE(s.CNP(), "1850101123456");
             EXPECT_EQ(s.Strada(), "");
             EXPECT_EQ(s.FOCG_Diagnostice()->Count(), 0);
             EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
         }},
        {"load another", [&](FOCG& s) { ASSERT_TRUE(s.Load(otherId)); },
         [&](FOCG& s) {
             EXPECT_EQ(s.IdPacientFisa(), otherId);
             EXPECT_EQ(s.Nume(), "Ionescu");
             EXPECT_EQ(s.CNP(), "2900101123456");
             EXPECT_FALSE(s.IsNew());
             s.Prenume("Maria");
             ASSERT_TRUE(s.Save());
             EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
             auto stored = Loaded(otherId);
             EXPECT_EQ(stored->Nume(), "Ionescu");
             EXPECT_EQ(stored->Prenume(), "Maria");
             EXPECT_EQ(stored->CNP(), "2900101123456");
         }},
        {"edit", [](FOCG& s) { s.Prenume("Vasile"); },
         [&](FOCG& s) {
             EXPECT_TRUE(s.IsNew());
             EXPECT_EQ(s.IdPacientFisa(), 0);
             EXPECT_EQ(s.CazID(), "");
             EXPECT_EQ(s.Prenume(), "Vasile");
             ASSERT_EQ(s.FOCG_Diagnostice()->Count(), 1);
             EXPECT_TRUE(s.FOCG_Diagnostice()->Item(1)->IsNew());
             ASSERT_TRUE(s.Save());
             EXPECT_EQ(CountOf("Pacient_Fisa"), 2);
             EXPECT_EQ(Loaded(s.IdPacientFisa())->Prenume(), "Vasile");
             EXPECT_EQ(RowsUnder(s.IdPacientFisa()), 1);
         }},
        // The same sheet loaded again is the same document: as edited.
        {"load the same", [](FOCG& s) { ASSERT_TRUE(s.Load(s.IdPacientFisa())); },
         [&](FOCG& s) {
             EXPECT_TRUE(s.IsNew());
             EXPECT_EQ(s.IdPacientFisa(), 0);
             EXPECT_EQ(s.Nume(), "Popescu");
             ASSERT_EQ(s.FOCG_Diagnostice()->Count(), 1);
             EXPECT_TRUE(s.FOCG_Diagnostice()->Item(1)->IsNew());
             ASSERT_TRUE(s.Save());
             EXPECT_EQ(CountOf("Pacient_Fisa"), 2);
             EXPECT_EQ(RowsUnder(s.IdPacientFisa()), 1);
         }},
    };
    for (const Case& c : cases)
        for (const std::string how : {"caller", "engine"}) {
            SCOPED_TRACE(c.action + ", ended by the " + how);
            auto s = CompleteSheet(15);
            s->Strada("Lunga");
            s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
            connection->BeginTrans();
            ASSERT_TRUE(s->Save(false));
            c.act(*s);
            End(how);
            c.check(*s);
            EXPECT_EQ(RowsUnder(0), 0);
            Exec("DELETE FROM Pacient_Fisa WHERE IdPacientFisa <> " + std::to_string(otherId));
            Exec("UPDATE Pacient_Fisa SET Prenume = 'Ion'");
        }
}

// A stored sheet: what its save changed comes back to be written again, a row it deleted
// comes back marked deleted, and the edits made since stay.
TEST_F(CallerTransactionTest, ARolledBackSaveOfAStoredSheetIsWrittenWholeByTheNext) {
    auto connection = tarvelin::SharedConnection();
    for (const std::string how : {"caller", "engine"}) {
        SCOPED_TRACE(how);
        auto stored = CompleteSheet(15);
        stored->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        stored->FOCG_Diagnostice()->Add(0, 0, kTraumatism, false, ":2");
        ASSERT_TRUE(stored->Save());
        const int32_t id = stored->IdPacientFisa();
        auto s = Loaded(id);
        s->FOCG_Diagnostice()->Item(1)->Delete();
        s->Prenume("Vasile");
        connection->BeginTrans();
        ASSERT_TRUE(s->Save(false));
        ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 1);
        s->Nume("Popa");  // after the save
        End(how);
        EXPECT_FALSE(s->IsNew());
        EXPECT_TRUE(s->IsDirty());
        EXPECT_EQ(s->IdPacientFisa(), id);
        EXPECT_EQ(s->Prenume(), "Vasile");
        EXPECT_EQ(s->Nume(), "Popa");
        ASSERT_EQ(s->FOCG_Diagnostice()->Count(), 2);
        EXPECT_FALSE(s->FOCG_Diagnostice()->Item(1)->IsDeleted());
        EXPECT_TRUE(s->FOCG_Diagnostice()->Item(Variant(std::string(":2")))->IsDeleted());
        EXPECT_EQ(RowsUnder(id), 2);

        ASSERT_TRUE(s->Save());
        auto again = Loaded(id);
        EXPECT_EQ(again->Prenume(), "Vasile");
        EXPECT_EQ(again->Nume(), "Popa");
        ASSERT_EQ(again->FOCG_Diagnostice()->Count(), 1);
        EXPECT_EQ(again->FOCG_Diagnostice()->Item(1)->IdDiagnostic(), kTraumatism);
        Exec("DELETE FROM Pacient_Fisa");
    }
}

// A save that deleted the sheet, lost in a rollback after an earlier save in the same
// transaction: the sheet comes back deleted, as the rows that save deleted do, so that its
// next save does what the user asked. A stored sheet is deleted again with its rows; a new
// one writes nothing.
TEST_F(CallerTransactionTest, ALostDeleteComesBackAsADelete) {
    auto connection = tarvelin::SharedConnection();
    for (const bool stored : {true, false})
        for (const std::string how : {"caller", "engine"}) {
            SCOPED_TRACE(std::string(stored ? "stored" : "new") + ", ended by the " + how);
            auto s = CompleteSheet(15);
            s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
            s->FOCG_Diagnostice()->Add(0, 0, kTraumatism, false, ":2");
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
            End(how);
            EXPECT_TRUE(s->IsDeleted());
            EXPECT_TRUE(s->IsDirty());
            EXPECT_EQ(s->IsNew(), !stored);
            EXPECT_EQ(s->IdPacientFisa(), id);
            EXPECT_EQ(s->CazID(), cazId);
            ASSERT_EQ(s->FOCG_Diagnostice()->Count(), stored ? 2 : 0);
            for (int32_t i = 1; i <= s->FOCG_Diagnostice()->Count(); ++i)
                EXPECT_TRUE(s->FOCG_Diagnostice()->Item(i)->IsDeleted());
            EXPECT_EQ(CountOf("Pacient_Fisa"), stored ? 1 : 0);
            EXPECT_EQ(RowsUnder(id), stored ? 2 : 0);

            ASSERT_TRUE(s->Save());
            EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
            EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 0);
            EXPECT_FALSE(s->IsDeleted());
            EXPECT_FALSE(s->IsDirty());
            Exec("DELETE FROM Pacient_Fisa");
        }
}

// A sheet that was never stored and is deleted writes nothing, whatever it is given.
TEST_F(CallerTransactionTest, ADeletedSheetThatWasNeverStoredWritesNothing) {
    for (int round = 0; round < 2; ++round) {
        auto s = CompleteSheet(15 + round);
        s->Delete();
        s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        ASSERT_TRUE(s->Save());
        EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
        EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 0);
        EXPECT_EQ(s->FOCG_Diagnostice()->Count(), 0);
        EXPECT_FALSE(s->IsDirty());
    }
}

}  // namespace
}  // namespace inpatient_test
