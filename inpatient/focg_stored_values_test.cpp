// What the system stored always loads: a row with an empty column or naming a list entry
// that is not there (an import, the take-over, a wrong identifier) comes back with its
// sheet, blank where its column or its entry is missing; a date out of range stored by
// hand loads, lists and is shown in the search list as an empty date, while the SQL date
// functions of the exports and summaries still refuse it.
#include <functional>
#include <string>

#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

class StoredValuesTest : public InpatientTest {
  protected:
    // A saved sheet numbered `nfo` with a secondary diagnosis, a procedure (3 times) and a
    // stay in ward A from 01/03/2011 to 05/03/2011; its identifier.
    int32_t SavedSheet(int32_t nfo) {
        auto s = CompleteSheet(nfo);
        s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false, ":1");
        s->FOCG_Proceduri()->Add(0, 0, kProcedura, 3, false, ":1");
        s->FOCG_Transferuri()->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 5),
                                   ":1");
        EXPECT_TRUE(s->Save());
        return s->IdPacientFisa();
    }
};

TEST_F(StoredValuesTest, RowsWithEmptyColumnsOrMissingListEntriesLoadWithBlanks) {
    struct Case {
        const char* name;
        const char* change;  // SQL on the sheet's rows, followed by its identifier
        std::function<void(FOCG&)> check;
    };
    const Case cases[] = {
        {"a stay without its entry date, as the internal import stores it",
         "UPDATE Pacient_Sectii SET DataInternare = NULL WHERE IdPacientFisa = ",
         [](FOCG& s) {
             auto stay = s.FOCG_Transferuri()->Item(1);
             EXPECT_EQ(stay->DataInternare(), OleDate{});
             EXPECT_EQ(stay->DataExternare(), DateSerial(2011, 3, 5));
             EXPECT_EQ(stay->DenSectie(), "Interne");
         }},
        {"a stay in a ward the installation's list lacks",
         "UPDATE Pacient_Sectii SET IdSectie = 999 WHERE IdPacientFisa = ",
         [](FOCG& s) {
             auto stay = s.FOCG_Transferuri()->Item(1);
             EXPECT_EQ(stay->IdSectie(), 999);
             EXPECT_EQ(stay->GetData(1), Variant("999|--0--"));
         }},
        {"a stay without a ward",
         "UPDATE Pacient_Sectii SET IdSectie = NULL WHERE IdPacientFisa = ",
         [](FOCG& s) {
             EXPECT_EQ(s.FOCG_Transferuri()->Item(1)->GetData(1), Variant("-1|--0--"));
         }},
        {"a diagnosis the list lacks",
         "UPDATE Pacient_DiagnosticeSecundare SET IdDiagnosticSecundar = 999 WHERE "
         "IdPacientFisa = ",
         [](FOCG& s) { EXPECT_EQ(s.FOCG_Diagnostice()->Item(1)->GetData(1), Variant("999|")); }},
        {"a diagnosis without its code",
         "UPDATE Pacient_DiagnosticeSecundare SET IdDiagnosticSecundar = NULL WHERE "
         "IdPacientFisa = ",
         [](FOCG& s) { EXPECT_EQ(s.FOCG_Diagnostice()->Item(1)->GetData(1), Variant("-1|")); }},
        {"a procedure the list lacks",
         "UPDATE Pacient_Proceduri SET IdProcedura = 999 WHERE IdPacientFisa = ",
         [](FOCG& s) {
             auto p = s.FOCG_Proceduri()->Item(1);
             EXPECT_EQ(p->GetData(1), Variant("999|"));
             EXPECT_EQ(p->Cantitate(), 3);
         }},
        {"a procedure without its code or its quantity",
         "UPDATE Pacient_Proceduri SET IdProcedura = NULL, Cantitate = NULL WHERE "
         "IdPacientFisa = ",
         [](FOCG& s) {
             auto p = s.FOCG_Proceduri()->Item(1);
             EXPECT_EQ(p->IdProcedura(), -1);
             EXPECT_EQ(p->Cantitate(), 0);
         }},
    };
    int32_t nfo = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = SavedSheet(++nfo);
        Exec(c.change + std::to_string(id));
        FOCG s;
        bool loaded = false;
        EXPECT_EQ(RaisedBy([&] { loaded = s.Load(id); }).description, "");
        const bool whole = loaded && s.FOCG_Diagnostice()->Count() == 1 &&
                           s.FOCG_Proceduri()->Count() == 1 && s.FOCG_Transferuri()->Count() == 1;
        EXPECT_TRUE(whole);
        if (!whole) continue;
        EXPECT_FALSE(s.FOCG_Transferuri()->Item(1)->IsNew());
        c.check(s);
    }
}

// A discharge date out of range (a file changed by hand) reads as an empty one, in the
// sheet and in its stay: the sheet loads and lists, the search list shows no date. A date
// at the end of the range is kept.
TEST_F(StoredValuesTest, ADateOutOfRangeLoadsAndListsAsAnEmptyOne) {
    const struct {
        double stored;
        double loaded;
        const char* listed;
    } cases[] = {
        {2958465.9999965, 0, ""},  // 31/12/9999 23:59:59.7: rounds into the year 10000
        {2958466, 0, ""},         {-657435, 0, ""},
        {1e300, 0, ""},           {2958465.99999, 2958465.99999, "31/12/9999 23:59"},
    };
    const int32_t id = SavedSheet(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string value = automation::NumberToText(c.stored);
        Exec("UPDATE Pacient_Fisa SET DataExternare = " + value);
        Exec("UPDATE Pacient_Sectii SET DataExternare = " + value);
        const auto loadsAndLists = [&] {
            FOCG s;
            ASSERT_TRUE(s.Load(id));
            EXPECT_EQ(s.DataExternare().value, c.loaded);
            EXPECT_EQ(s.FOCG_Transferuri()->Item(1)->DataExternare().value, c.loaded);
            EXPECT_EQ(s.NrZileSpitalizare(), c.loaded ? 32767 : 0);

            auto list = FOCG().LoadList();
            ASSERT_EQ(list->Count(), 1);
            EXPECT_EQ(list->Item(1)->DataExternare().value, c.loaded);

            auto lines = tarvelin::FOCGSearch().LoadList("");
            ASSERT_EQ(lines->Count(), 1);
            EXPECT_EQ(lines->Item(1)->DataExternare(), c.listed);
            EXPECT_EQ(lines->Item(1)->DataInternare(), "01/03/2011 08:00");
        };
        EXPECT_EQ(RaisedBy(loadsAndLists).description, "");
    }
    // The date functions of the exports and summaries still stop on such a value.
    Exec("UPDATE Pacient_Fisa SET DataExternare = 2958465.9999965");
    EXPECT_EQ(RaisedBy([] {
                  ado::Recordset rs;
                  rs.Open("SELECT Year(a.DataExternare) FROM Pacient_Fisa a",
                          tarvelin::SharedConnection());
              }).description,
              "Overflow");
}

}  // namespace
}  // namespace inpatient_test
