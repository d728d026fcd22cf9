// Dates out of range that another user stores (a file changed by hand, an older program)
// under a user who lists, loads and saves sheets: every list and load goes on, the dates
// read empty, and the user's save of another field goes through.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_search.h"
#include "daycase/fsz_search_s.h"
#include "daycase/fsz_vizite.h"
#include "daycase/fszs.h"
#include "inpatient/focg.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "reliability/path.h"
#include "testing/test_database.h"

namespace reliability {
namespace {

using automation::OleDate;

// One workspace of the harness with the objects of a path, its user logged in on this
// thread and another user's connection.
struct TwoUsers {
    explicit TwoUsers(const std::string& pathName)
        : ws(Workspace::CreateIn(folder.Path())), path(*FindPath(pathName)) {
        path.prepare(ws);
        login = ws.LogIn();
        other = ws.Open();
    }
    test_support::TempFolder folder;
    Workspace ws;
    const Path& path;
    std::shared_ptr<tarvelin::Connection> login;
    std::shared_ptr<ado::Connection> other;
};

TEST(StoredDatesTest, ObservationSheetsListLoadAndSaveAroundAnotherUsersDatesOutOfRange) {
    TwoUsers users("sheets");
    users.path.step(users.ws, 0);  // sheets numbered 1 and 3, each with a stay
    users.path.step(users.ws, 2);
    const auto ids = Rows(users.other, "SELECT IdPacientFisa FROM Pacient_Fisa ORDER BY NFO");
    ASSERT_EQ(ids.size(), 2u);
    tarvelin::FOCG mine;
    ASSERT_TRUE(mine.Load(ids[0][0].ToLong()));

    // 31/12/9999 23:59:59.7 (the year 10000 once rounded), and values beyond the range.
    users.other->ExecuteNative(
        "UPDATE Pacient_Fisa SET DataExternare = 2958465.9999965 WHERE NFO=1");
    users.other->ExecuteNative("UPDATE Pacient_Fisa SET DataNastere = 1e300 WHERE NFO=3");
    users.other->ExecuteNative("UPDATE Pacient_Sectii SET DataInternare = -657435");

    auto lines = tarvelin::FOCGSearch().LoadList("");
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Item(1)->DataExternare(), "");
    EXPECT_EQ(tarvelin::FOCG().LoadList()->Count(), 2);
    for (const auto& id : ids) {
        tarvelin::FOCG s;
        ASSERT_TRUE(s.Load(id[0].ToLong()));
        EXPECT_EQ(s.FOCG_Transferuri()->Item(1)->DataInternare(), OleDate{});
    }
    // The save writes the name alone and loads the stays again.
    mine.Prenume("Ion");
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(mine.FOCG_Transferuri()->Count(), 1);
    EXPECT_EQ(Rows(users.other, "SELECT Prenume FROM Pacient_Fisa WHERE NFO=1")[0][0].ToString(),
              "Ion");
    EXPECT_TRUE(DatabaseProblems(users.ws.Database()).empty());
}

TEST(StoredDatesTest, DayCaseSheetsListAndLoadAroundAnotherUsersDatesOutOfRange) {
    TwoUsers users("daycase");
    // The installation's ward of the path's sheets, so that the search list shows them.
    users.other->ExecuteNative(
        "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, 'S1', "
        "'Spitalul')");
    users.other->ExecuteNative(
        "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie) VALUES "
        "(1, 1, '1', 1)");
    users.path.step(users.ws, 0);  // a sheet with two visits

    users.other->ExecuteNative("UPDATE Pacient_Fisa___SZ SET DataInchidereFisa = 2958466");
    users.other->ExecuteNative(
        "UPDATE Pacient_Vizite___SZ SET DataVizita = 1e300 WHERE IdPacientVizita = (SELECT "
        "Min(IdPacientVizita) FROM Pacient_Vizite___SZ)");

    auto lines = tarvelin::FSZSearch().LoadList(" ORDER BY a.NFO");
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Item(1)->DataInchidereFisa(), "");
    auto list = tarvelin::FSZ().LoadList();
    ASSERT_EQ(list->Count(), 1);
    tarvelin::FSZ s;
    ASSERT_TRUE(s.Load(list->Item(1)->IdPacientFisa()));
    EXPECT_EQ(s.FSZ_Vizite()->Count(), 2);
    EXPECT_EQ(s.DataInchidereFisa(), OleDate{});
    EXPECT_TRUE(DatabaseProblems(users.ws.Database()).empty());
}

}  // namespace
}  // namespace reliability
