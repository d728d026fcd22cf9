// What the system stored always loads: a day-case row with an empty column or naming a
// list entry that is not there (an import, the take-over, a wrong identifier) comes back
// with its sheet and visit, blank where its column or its entry is missing; a date out of
// range stored by hand loads, lists and is shown in the search list as an empty date.
#include <functional>
#include <memory>
#include <string>

#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_search.h"
#include "daycase/fsz_search_s.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
#include "daycase/fszs.h"

namespace daycase_test {
namespace {

using tarvelin::FSZ;
using test_support::RaisedBy;

class StoredValuesTest : public DaycaseTest {
  protected:
    // A saved sheet numbered `nfo`, open from 01/03/2011 08:30 to 10/03/2011, with a
    // secondary diagnosis and a visit on 03/03/2011 carrying a procedure (twice), an
    // analysis and a service; its identifier.
    int32_t SavedSheet(int32_t nfo) {
        auto s = std::make_shared<FSZ>();
        s->IdSpital(inpatient_test::kSpital);
        s->IdSectie(inpatient_test::kSectieA);
        s->NFO(nfo);
        s->DataDeschidereFisa(OleDate{DateSerial(2011, 3, 1).value + 8.5 / 24});
        s->DataInchidereFisa(DateSerial(2011, 3, 10));
        s->IdDP1(kDiagnostic);
        auto v = s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 3), "Control", ":1");
        v->FSZ_Proceduri()->Add(0, 0, kProcedura, 2, ":1");
        v->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":1");
        v->FSZ_Servicii()->Add(0, 0, kServiciu, ":1");
        s->FSZ_Diagnostice()->Add(0, 0, kDiagnostic2, ":1");
        EXPECT_TRUE(s->Save());
        return s->IdPacientFisa();
    }
};

TEST_F(StoredValuesTest, RowsWithEmptyColumnsOrMissingListEntriesLoadWithBlanks) {
    struct Case {
        const char* name;
        const char* change;  // SQL on every sheet's rows
        std::function<void(FSZ&)> check;
    };
    const auto visit = [](FSZ& s) { return s.FSZ_Vizite()->Item(1); };
    const Case cases[] = {
        {"a visit without its date", "UPDATE Pacient_Vizite___SZ SET DataVizita = NULL",
         [&](FSZ& s) {
             EXPECT_EQ(visit(s)->DataVizita(), OleDate{});
             tarvelin::FSZ_Vizita alone;  // loaded by itself too
             ASSERT_TRUE(alone.Load(visit(s)->IdPacientVizita()));
             EXPECT_EQ(alone.DataVizita(), OleDate{});
             EXPECT_EQ(alone.FSZ_Proceduri()->Count(), 1);
         }},
        {"a diagnosis the list lacks",
         "UPDATE Pacient_DiagnosticeSecundare___SZ SET IdDiagnosticSecundar = 999",
         [](FSZ& s) { EXPECT_EQ(s.FSZ_Diagnostice()->Item(1)->GetData(1), Variant("999|")); }},
        {"a diagnosis without its code",
         "UPDATE Pacient_DiagnosticeSecundare___SZ SET IdDiagnosticSecundar = NULL",
         [](FSZ& s) { EXPECT_EQ(s.FSZ_Diagnostice()->Item(1)->GetData(1), Variant("-1|")); }},
        {"a procedure the list lacks", "UPDATE Pacient_Proceduri___SZ SET IdProcedura = 999",
         [&](FSZ& s) {
             auto p = visit(s)->FSZ_Proceduri()->Item(1);
             EXPECT_EQ(p->GetData(1), Variant("999|"));
             EXPECT_EQ(p->Cantitate(), 2);
         }},
        {"a procedure without its quantity", "UPDATE Pacient_Proceduri___SZ SET Cantitate = NULL",
         [&](FSZ& s) { EXPECT_EQ(visit(s)->FSZ_Proceduri()->Item(1)->Cantitate(), 0); }},
        {"an analysis the list lacks", "UPDATE Pacient_AnalizeLaborator___SZ SET IdAnaliza = 999",
         [&](FSZ& s) {
             auto a = visit(s)->FSZ_Analize()->Item(1);
             EXPECT_EQ(a->IdAnaliza(), 999);
             EXPECT_EQ(a->DenAnaliza(), "");
         }},
        {"an analysis without its code",
         "UPDATE Pacient_AnalizeLaborator___SZ SET IdAnaliza = NULL",
         [&](FSZ& s) { EXPECT_EQ(visit(s)->FSZ_Analize()->Item(1)->IdAnaliza(), -1); }},
        {"a service the list lacks", "UPDATE Pacient_TipServicii___SZ SET IdTipServiciu = 999",
         [&](FSZ& s) {
             auto t = visit(s)->FSZ_Servicii()->Item(1);
             EXPECT_EQ(t->IdTipServiciu(), 999);
             EXPECT_EQ(t->DenTipServiciu(), "");
         }},
        {"a service without its code", "UPDATE Pacient_TipServicii___SZ SET IdTipServiciu = NULL",
         [&](FSZ& s) { EXPECT_EQ(visit(s)->FSZ_Servicii()->Item(1)->GetData(1), Variant("-1|")); }},
    };
    int32_t nfo = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = SavedSheet(++nfo);
        Exec(c.change);
        FSZ s;
        bool loaded = false;
        EXPECT_EQ(RaisedBy([&] { loaded = s.Load(id); }).description, "");
        const bool whole =
            loaded && s.FSZ_Diagnostice()->Count() == 1 && s.FSZ_Vizite()->Count() == 1 &&
            visit(s)->FSZ_Proceduri()->Count() == 1 && visit(s)->FSZ_Analize()->Count() == 1 &&
            visit(s)->FSZ_Servicii()->Count() == 1;
        EXPECT_TRUE(whole);
        if (!whole) continue;
        EXPECT_FALSE(visit(s)->FSZ_Servicii()->Item(1)->IsNew());
        c.check(s);
    }
}

// A closing or visit date out of range (a file changed by hand) reads as an empty one:
// the sheet and its visit load, the sheet lists, the search list shows no date.
TEST_F(StoredValuesTest, ADateOutOfRangeLoadsAndListsAsAnEmptyOne) {
    const int32_t id = SavedSheet(15);
    for (const char* stored : {"2958465.9999965", "2958466", "-657435", "1e300"}) {
        SCOPED_TRACE(stored);
        Exec(std::string("UPDATE Pacient_Fisa___SZ SET DataInchidereFisa = ") + stored);
        Exec(std::string("UPDATE Pacient_Vizite___SZ SET DataVizita = ") + stored);
        const auto loadsAndLists = [&] {
            FSZ s;
            ASSERT_TRUE(s.Load(id));
            EXPECT_EQ(s.DataInchidereFisa(), OleDate{});
            ASSERT_EQ(s.FSZ_Vizite()->Count(), 1);
            EXPECT_EQ(s.FSZ_Vizite()->Item(1)->DataVizita(), OleDate{});
            tarvelin::FSZ_Vizita visit;
            ASSERT_TRUE(visit.Load(s.FSZ_Vizite()->Item(1)->IdPacientVizita()));
            EXPECT_EQ(visit.DataVizita(), OleDate{});

            auto list = FSZ().LoadList();
            ASSERT_EQ(list->Count(), 1);
            EXPECT_EQ(list->Item(1)->DataInchidereFisa(), OleDate{});

            auto lines = tarvelin::FSZSearch().LoadList("");
            ASSERT_EQ(lines->Count(), 1);
            EXPECT_EQ(lines->Item(1)->DataInchidereFisa(), "");
            EXPECT_EQ(lines->Item(1)->DataDeschidereFisa(), "01/03/2011 08:30");
        };
        EXPECT_EQ(RaisedBy(loadsAndLists).description, "");
    }
}

}  // namespace
}  // namespace daycase_test
