// Two writers: two processes save hospitals of their own and the same shared hospitals,
// and read an outside file, at the same time. No failure but a busy error after the
// timeout; every field keeps the last value its writer saved, unless the other writer
// changed the same field (then one of the two last values stands).
//
// And a sheet taken away under a user (another user deletes it, or an import or the
// take-over replaces it by a copy under a new identifier) while the user edits it: the
// user's save is refused and writes nothing, so that no sheet comes back under a new
// identity and no row is left without its sheet. A sheet saved in a user's transaction
// that the user rolls back never writes over the sheet another user saved since, nor does
// an object that held it then, whether or not the other sheet took the freed key; a sheet
// with no stored row never leaves its rows without one; a load that fails leaves nothing a
// save could store a second time.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "core/connection.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_vizite.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "platform/automation/automation_error.h"
#include "reliability/child_process.h"
#include "reliability/harness_settings.h"
#include "reliability/path.h"
#include "reliability/writer.h"
#include "testing/test_database.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
// Per writer: hospital code -> field -> the last value saved.
using LastValues = std::map<std::string, std::map<std::string, std::string>>;

TEST(TwoWritersTest, SavesOfOtherFieldsAreKeptAndOnlyBusyMayFail) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    PrepareWriters(ws);
    const std::string seconds = std::to_string(EnvironmentNumber("TARVELIN_WRITERS_SECONDS", 3));
    ChildProcess w1({ChildProgram(), "writer", folder.Path().string(), "1", seconds});
    ChildProcess w2({ChildProgram(), "writer", folder.Path().string(), "2", seconds});

    LastValues last[2];
    int busy = 0, saves = 0;
    std::vector<std::string> ends[2];
    ChildProcess* writers[2] = {&w1, &w2};
    while (!w1.OutputEnded() || !w2.OutputEnded()) {
        for (int i = 0; i < 2; ++i) {
            auto line = writers[i]->ReadLine(Clock::now() + std::chrono::milliseconds(5));
            if (!line) continue;
            std::istringstream words(*line);
            std::string code, field, value;
            words >> code >> field >> value;
            if (code == "busy") {
                ++busy;
            } else if (code == "end" || code == "error") {
                ends[i].push_back(*line);
            } else {
                last[i][code][field] = value;
                ++saves;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(writers[i]->Wait(), 0) << "writer " << i + 1;
        EXPECT_EQ(ends[i], std::vector<std::string>{"end"}) << "writer " << i + 1;
    }
    std::cout << saves << " fields saved, " << busy << " busy errors\n";

    std::map<std::string, std::map<std::string, std::string>> stored;
    for (const auto& row :
         Rows(ws.Open(),
              "SELECT CodSpital, DenSpital, CUI, NumarPaturi FROM Lista_Spitale___Filtrat")) {
        auto& h = stored[row[0].ToString()];
        h["DenSpital"] = row[1].ToString();
        h["CUI"] = row[2].ToString();
        h["NumarPaturi"] = row[3].ToString();
    }
    // A writer's own hospitals: every field as that writer last saved it.
    for (const auto& values : last) {
        for (const auto& [code, fields] : values) {
            if (code[0] == 'S') continue;
            ASSERT_TRUE(stored.count(code)) << code;
            for (const auto& [field, value] : fields) EXPECT_EQ(stored[code][field], value) << code;
        }
    }
    // A field both changed: one of the two last values.
    for (const std::string& code : kSharedHospitals) {
        const std::string beds = stored[code]["NumarPaturi"];
        if (last[0][code].count("NumarPaturi") || last[1][code].count("NumarPaturi")) {
            EXPECT_TRUE(beds == last[0][code]["NumarPaturi"] ||
                        beds == last[1][code]["NumarPaturi"])
                << code << " beds " << beds;
        }
    }
    // A field only one writer changed: its last value.
    for (const std::string& code : kSharedHospitals) {
        if (last[0][code].count("DenSpital")) {
            EXPECT_EQ(stored[code]["DenSpital"], last[0][code]["DenSpital"]) << code;
        }
        if (last[1][code].count("CUI")) {
            EXPECT_EQ(stored[code]["CUI"], last[1][code]["CUI"]) << code;
        }
    }
}

constexpr const char* kGone = "Documentul nu mai exista in baza de date!";

// The other writer takes the row away: deletes it (its rows go with it), or replaces it as
// an import does, by a copy under a new identifier.
enum class Gone { Deleted, Replaced };

void TakeAway(ado::Connection& other, const std::string& table, const std::string& key, int32_t id,
              Gone how) {
    const std::vector<automation::Variant> at{automation::Variant(id)};
    if (how == Gone::Replaced) {
        other.ExecuteNative(
            "CREATE TEMP TABLE Copie AS SELECT * FROM " + table + " WHERE " + key + "=?", at);
        other.ExecuteNative("UPDATE Copie SET " + key + "=NULL");
    }
    other.ExecuteNative("DELETE FROM " + table + " WHERE " + key + "=?", at);
    if (how == Gone::Replaced) {
        other.ExecuteNative("INSERT INTO " + table + " SELECT * FROM Copie");
        other.ExecuteNative("DROP TABLE Copie");
    }
}

// The save that must be refused with the error that the document is gone.
void ExpectRefused(const std::function<void()>& save, const std::string& what) {
    try {
        save();
        ADD_FAILURE() << what << ": saved";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.Number(), automation::errors::kBusiness) << what;
        EXPECT_EQ(e.Description(), kGone) << what;
    }
}

// Rows of `table` whose owner (`key` of `owners`) is not stored.
int32_t Orphans(const Workspace& ws, const std::string& table, const std::string& owners,
                const std::string& key) {
    return Rows(ws.Open(), "SELECT Count(*) FROM " + table + " WHERE " + key + " NOT IN (SELECT " +
                               key + " FROM " + owners + ")")[0][0]
        .ToLong();
}

TEST(TwoWritersTest, AnObservationSheetTakenAwayUnderAUserIsNeitherResurrectedNorOrphaned) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    const Path& sheets = *FindPath("sheets");
    sheets.prepare(ws);
    auto login = ws.LogIn();
    auto other = ws.Open();
    struct Case {
        const char* name;
        Gone how;
        std::function<void(tarvelin::FOCG&)> edit;
    };
    const std::function<void(tarvelin::FOCG&)> header = [](tarvelin::FOCG& s) { s.Prenume("Ion"); };
    const std::function<void(tarvelin::FOCG&)> row = [](tarvelin::FOCG& s) {
        s.FOCG_Diagnostice()->Item(automation::Variant(1))->IdDiagnostic(3);
    };
    const std::function<void(tarvelin::FOCG&)> newRow = [](tarvelin::FOCG& s) {
        auto rows = s.FOCG_Diagnostice();
        rows->SetData(1, rows->GetRecordCount() + 1, automation::Variant("3|A3 -- Trei"), true);
    };
    const Case cases[] = {
        {"deleted, header edited", Gone::Deleted, header},
        {"deleted, row edited", Gone::Deleted, row},
        {"deleted, row added", Gone::Deleted, newRow},
        {"replaced, header edited", Gone::Replaced, header},
        {"replaced, row edited", Gone::Replaced, row},
        {"replaced, row added", Gone::Replaced, newRow},
    };
    int64_t step = 0;
    for (const Case& c : cases) {
        sheets.step(ws, step);  // a new finalised sheet numbered step + 1, with its rows
        const auto stored = Rows(tarvelin::SharedConnection(),
                                 "SELECT IdPacientFisa, CazID FROM Pacient_Fisa WHERE NFO=?",
                                 {automation::Variant(static_cast<int32_t>(step + 1))});
        step += 2;
        ASSERT_EQ(stored.size(), 1u) << c.name;
        const int32_t id = stored[0][0].ToLong();
        tarvelin::FOCG mine;
        ASSERT_TRUE(mine.Load(id)) << c.name;
        TakeAway(*other, "Pacient_Fisa", "IdPacientFisa", id, c.how);
        c.edit(mine);
        ExpectRefused([&] { mine.Save(); }, c.name);
        EXPECT_TRUE(mine.IsDirty()) << c.name;  // as the user left it, to be reloaded
        EXPECT_EQ(mine.IdPacientFisa(), id) << c.name;
        EXPECT_EQ(
            Rows(other, "SELECT Count(*) FROM Pacient_Fisa WHERE CazID=?", {stored[0][1]})[0][0]
                .ToLong(),
            c.how == Gone::Deleted ? 0 : 1)
            << c.name;
    }
    for (const char* table :
         {"Pacient_DiagnosticeSecundare", "Pacient_Proceduri", "Pacient_Sectii"})
        EXPECT_EQ(Orphans(ws, table, "Pacient_Fisa", "IdPacientFisa"), 0) << table;
    EXPECT_EQ(Rows(other, "SELECT Count(*) FROM Pacient_Fisa")[0][0].ToLong(), 3);
    EXPECT_TRUE(DatabaseProblems(ws.Database()).empty());
}

TEST(TwoWritersTest, ADayCaseSheetOrVisitTakenAwayUnderAUserIsNeitherResurrectedNorOrphaned) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    const Path& daycase = *FindPath("daycase");
    daycase.prepare(ws);
    auto login = ws.LogIn();
    auto other = ws.Open();
    const auto sheetNumbered = [&](int32_t nfo) {
        return Rows(tarvelin::SharedConnection(),
                    "SELECT IdPacientFisa FROM Pacient_Fisa___SZ WHERE NFO=?",
                    {automation::Variant(nfo)})[0][0]
            .ToLong();
    };

    // The sheet deleted under a user who edits its header.
    daycase.step(ws, 0);
    tarvelin::FSZ deleted;
    ASSERT_TRUE(deleted.Load(sheetNumbered(1)));
    TakeAway(*other, "Pacient_Fisa___SZ", "IdPacientFisa", deleted.IdPacientFisa(), Gone::Deleted);
    deleted.Prenume("Ion");
    ExpectRefused([&] { deleted.Save(); }, "sheet deleted");
    EXPECT_TRUE(deleted.IsDirty());

    // A visit deleted under a user who adds a procedure to it.
    daycase.step(ws, 2);
    tarvelin::FSZ sheet;
    ASSERT_TRUE(sheet.Load(sheetNumbered(3)));
    auto visit = sheet.FSZ_Vizite()->Item(automation::Variant(1));
    TakeAway(*other, "Pacient_Vizite___SZ", "IdPacientVizita", visit->IdPacientVizita(),
             Gone::Deleted);
    visit->FSZ_Proceduri()->Add(0, 0, 1, 3, ":2");
    ExpectRefused([&] { sheet.Save(); }, "visit deleted");
    EXPECT_EQ(visit->FSZ_Proceduri()->Count(), 2);

    EXPECT_EQ(Rows(other, "SELECT Count(*) FROM Pacient_Fisa___SZ")[0][0].ToLong(), 1);
    EXPECT_EQ(Orphans(ws, "Pacient_Vizite___SZ", "Pacient_Fisa___SZ", "IdPacientFisa"), 0);
    for (const char* table :
         {"Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ"})
        EXPECT_EQ(Orphans(ws, table, "Pacient_Vizite___SZ", "IdPacientVizita"), 0) << table;
    EXPECT_TRUE(DatabaseProblems(ws.Database()).empty());
}

// `work` as another user: on a thread of its own, logged in with its own connection.
void AsAnotherUser(const Workspace& ws, const std::function<void()>& work) {
    std::thread user([&] {
        try {
            auto login = ws.LogIn();
            work();
        } catch (const automation::AutomationError& e) {
            ADD_FAILURE() << "another user: " << e.Description();
        }
    });
    user.join();
}

// A sheet of either kind saved in the user's own transaction, which the user rolls back
// while another object of the user's still holds it as loaded there; then another user's
// sheet saved, never under the key the rollback freed; then the first sheet saved again, and
// the held one deleted: both sheets stand, each with its own fields.
template <class Sheet>
void CheckRolledBackSave(const Workspace& ws, const std::string& table, const char* kind) {
    auto connection = tarvelin::SharedConnection();
    Sheet mine;
    mine.NFO(101);
    mine.Nume("Primul");
    connection->BeginTrans();
    ASSERT_TRUE(mine.Save(false)) << kind;
    const int32_t freed = mine.IdPacientFisa();
    Sheet held;
    ASSERT_TRUE(held.Load(freed)) << kind;
    connection->RollbackTrans();
    EXPECT_TRUE(mine.IsNew()) << kind;
    int32_t theirs = 0;
    AsAnotherUser(ws, [&] {
        Sheet other;
        other.NFO(102);
        other.Nume("Al doilea");
        EXPECT_TRUE(other.Save());
        theirs = other.IdPacientFisa();
    });
    EXPECT_GT(theirs, freed) << kind << ": the rolled-back key is handed out again";
    held.Delete();
    EXPECT_TRUE(held.Save()) << kind;  // nothing of it is left to delete
    ASSERT_TRUE(mine.Save()) << kind;
    EXPECT_NE(mine.IdPacientFisa(), theirs) << kind;
    const auto rows =
        Rows(ws.Open(), "SELECT IdPacientFisa, NFO, Nume FROM " + table + " ORDER BY NFO");
    ASSERT_EQ(rows.size(), 2u) << kind;
    EXPECT_EQ(rows[0][0].ToLong(), mine.IdPacientFisa()) << kind;
    EXPECT_EQ(rows[0][2].ToString(), "Primul") << kind;
    EXPECT_EQ(rows[1][0].ToLong(), theirs) << kind;
    EXPECT_EQ(rows[1][1].ToLong(), 102) << kind;
    EXPECT_EQ(rows[1][2].ToString(), "Al doilea") << kind;
}

TEST(TwoWritersTest, NoSheetIsWrittenOverLostOrLeftWithoutItsRow) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    FindPath("sheets")->prepare(ws);
    auto login = ws.LogIn();
    CheckRolledBackSave<tarvelin::FOCG>(ws, "Pacient_Fisa", "FOCG");
    CheckRolledBackSave<tarvelin::FSZ>(ws, "Pacient_Fisa___SZ", "FSZ");

    // Saved while nothing of it was due, then given rows: the rows go under its new row.
    tarvelin::FOCG bare;
    ASSERT_TRUE(bare.Save());
    bare.FOCG_Diagnostice()->Add(0, 0, 1, false, ":1");
    ASSERT_TRUE(bare.Save());
    tarvelin::FSZ visitOnly;
    ASSERT_TRUE(visitOnly.Save());
    visitOnly.FSZ_Vizite()->Add(0, 0, automation::OleDate{45000}, "Control", ":1");
    ASSERT_TRUE(visitOnly.Save());
    EXPECT_EQ(Orphans(ws, "Pacient_DiagnosticeSecundare", "Pacient_Fisa", "IdPacientFisa"), 0);
    EXPECT_EQ(Orphans(ws, "Pacient_Vizite___SZ", "Pacient_Fisa___SZ", "IdPacientFisa"), 0);
    EXPECT_EQ(Rows(ws.Open(), "SELECT Count(*) FROM Pacient_Fisa WHERE IdPacientFisa=?",
                   {automation::Variant(bare.IdPacientFisa())})[0][0]
                  .ToLong(),
              1);

    // An import replaces a sheet a user has loaded, with a personal code its load refuses:
    // the failed load leaves the user's sheet blank, and saving it stores nothing.
    auto other = ws.Open();
    tarvelin::FOCG loaded;
    ASSERT_TRUE(loaded.Load(bare.IdPacientFisa()));
    const std::string caseId = loaded.CazID();
    TakeAway(*other, "Pacient_Fisa", "IdPacientFisa", loaded.IdPacientFisa(), Gone::Replaced);
    other->ExecuteNative("UPDATE Pacient_Fisa SET CNP='ABCDEFGHIJKLM' WHERE CazID=?",
                         {automation::Variant(caseId)});
    const int32_t replaced = Rows(other, "SELECT IdPacientFisa FROM Pacient_Fisa WHERE CazID=?",
                                  {automation::Variant(caseId)})[0][0]
                                 .ToLong();
    EXPECT_FALSE(loaded.Load(loaded.IdPacientFisa()));
    EXPECT_THROW(loaded.Load(replaced), automation::AutomationError);
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.CazID(), "");
    EXPECT_TRUE(loaded.Save());
    EXPECT_EQ(Rows(other, "SELECT Count(*) FROM Pacient_Fisa WHERE CazID=?",
                   {automation::Variant(caseId)})[0][0]
                  .ToLong(),
              1);
    EXPECT_TRUE(DatabaseProblems(ws.Database()).empty());
}

// The database ends one user's transaction (a full disk; here a trigger) while another user
// saves: the first user's sheets are put back at once, the other user takes the keys freed,
// nothing is written outside the first user's transaction until it rolls back, and every
// sheet's next save writes it whole, once, with its rows under it.
TEST(TwoWritersTest, TheDatabaseEndingOneUsersTransactionMixesAndLosesNothing) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    FindPath("sheets")->prepare(ws);
    auto other = ws.Open();
    other->ExecuteNative(
        "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa WHEN NEW.Nume = 'Plin' "
        "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    auto login = ws.LogIn();
    auto connection = tarvelin::SharedConnection();

    tarvelin::FOCG kept, cleared, full;
    kept.NFO(301);
    kept.Nume("Pastrat");
    kept.IdSectieInternare(1);  // wards of the prepared hospital: the search list shows it
    kept.IdSectieExternare(2);
    kept.FOCG_Diagnostice()->Add(0, 0, 1, false, ":1");
    cleared.NFO(302);
    cleared.Nume("Golit");
    full.NFO(303);
    full.Nume("Plin");
    tarvelin::FSZ day;
    day.NFO(304);
    day.Nume("Zi");
    day.FSZ_Vizite()->Add(0, 0, automation::OleDate{45000}, "Control", ":1");
    day.FSZ_Vizite()->Item(automation::Variant(1))->FSZ_Proceduri()->Add(0, 0, 1, 3, ":1");

    connection->BeginTrans();
    ASSERT_TRUE(kept.Save(false));
    ASSERT_TRUE(cleared.Save(false));
    ASSERT_TRUE(day.Save(false));
    // Objects of the user's that hold those sheets as loaded in the transaction.
    tarvelin::FOCG heldSheet;
    ASSERT_TRUE(heldSheet.Load(kept.IdPacientFisa()));
    tarvelin::FSZ heldDay;
    ASSERT_TRUE(heldDay.Load(day.IdPacientFisa()));
    auto heldLine = tarvelin::FOCGSearch().LoadList("")->Item(automation::Variant(1));
    ASSERT_TRUE(heldLine);
    ASSERT_EQ(heldLine->IdPacientFisa(), kept.IdPacientFisa());
    cleared.Clear();         // the form moves on to the next patient
    kept.Prenume("Editat");  // or goes on editing
    EXPECT_THROW(full.Save(false), automation::AutomationError);
    EXPECT_TRUE(kept.IsNew());
    EXPECT_TRUE(day.IsNew());

    // Another user saves meanwhile, under the keys the end of the transaction freed.
    AsAnotherUser(ws, [&] {
        tarvelin::FOCG theirs;
        theirs.NFO(305);
        theirs.Nume("Al doilea");
        theirs.FOCG_Diagnostice()->Add(0, 0, 2, false, ":1");
        EXPECT_TRUE(theirs.Save());
        tarvelin::FSZ theirDay;
        theirDay.NFO(306);
        theirDay.Nume("Alta zi");
        EXPECT_TRUE(theirDay.Save());
    });
    EXPECT_THROW(kept.Save(false), automation::AutomationError);  // not outside the transaction
    connection->RollbackTrans();

    // The held objects name keys the other user's sheets took meanwhile: deleting them
    // deletes nothing of those sheets, and the export mark is refused.
    heldSheet.Delete();
    EXPECT_TRUE(heldSheet.Save());
    heldDay.Delete();
    EXPECT_TRUE(heldDay.Save());
    heldLine->SelectieExport(true);
    ExpectRefused([&] { heldLine->Save(); }, "the held sheet's export mark");

    ASSERT_TRUE(kept.Save());
    ASSERT_TRUE(cleared.Save());  // blank: nothing of the cleared sheet comes back
    ASSERT_TRUE(day.Save());
    const auto sheets = Rows(ws.Open(), "SELECT NFO, Nume, Prenume FROM Pacient_Fisa ORDER BY NFO");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0][0].ToLong(), 301);
    EXPECT_EQ(sheets[0][2].ToString(), "Editat");
    EXPECT_EQ(sheets[1][0].ToLong(), 305);
    EXPECT_EQ(sheets[1][1].ToString(), "Al doilea");
    EXPECT_EQ(Rows(ws.Open(), "SELECT Count(*) FROM Pacient_Fisa___SZ")[0][0].ToLong(), 2);
    for (const auto& [table, key, owners] :
         {std::tuple{"Pacient_DiagnosticeSecundare", "IdPacientFisa", "Pacient_Fisa"},
          std::tuple{"Pacient_Vizite___SZ", "IdPacientFisa", "Pacient_Fisa___SZ"},
          std::tuple{"Pacient_Proceduri___SZ", "IdPacientVizita", "Pacient_Vizite___SZ"}})
        EXPECT_EQ(Orphans(ws, table, owners, key), 0) << table;
    EXPECT_EQ(Rows(ws.Open(),
                   "SELECT Count(*) FROM Pacient_DiagnosticeSecundare WHERE "
                   "IdPacientFisa=?",
                   {automation::Variant(kept.IdPacientFisa())})[0][0]
                  .ToLong(),
              1);
    EXPECT_EQ(Rows(ws.Open(), "SELECT Count(*) FROM Pacient_Proceduri___SZ")[0][0].ToLong(), 1);
    EXPECT_EQ(Rows(ws.Open(), "SELECT Count(*) FROM Pacient_DiagnosticeSecundare")[0][0].ToLong(),
              2);
    EXPECT_EQ(Rows(ws.Open(), "SELECT Count(*) FROM Pacient_Fisa WHERE SelectieExport <> 0")[0][0]
                  .ToLong(),
              0);
    EXPECT_TRUE(DatabaseProblems(ws.Database()).empty());
}

}  // namespace
}  // namespace reliability
