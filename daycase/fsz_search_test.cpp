/*
 * Tests FSZSearch::LoadList and the FSZSearchS grid against the fixture's database. Sheet inserts
 * a day-case sheet and returns its id, and Row reads back the stored columns, so each test can
 * check what the list shows and what a Save wrote. The tests cover which rows are listed and in
 * what order, the display texts and their types, empty and failing queries, a Null CazID, edits
 * that must be ignored, and saves of the export mark, including inside a caller's transaction and
 * for a sheet that is gone.
 */
#include "daycase/fsz_search.h"

#include "core/global_bl.h"
#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz_search_s.h"

namespace daycase_test {
namespace {

using inpatient_test::kSectieA;
using inpatient_test::kSectieB;
using tarvelin::FSZSearch;
using tarvelin::FSZSearchS;

class FSZSearchTest : public DaycaseTest {
  protected:
    // A day-case sheet opened 01/03/2011 08:30 and closed 10/03/2011 00:00.
    int32_t Sheet(int32_t nfo, int32_t idSectie) {
        // The dates are day serials: 40603 is the opening day and 8.5 / 24 adds 08:30 as a
        // fraction of a day. CazID is "{Z<nfo>}", so the expected texts can be derived from nfo.
        Exec(
            "INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, IdSectie, NFO, DataDeschidereFisa, "
            "DataInchidereFisa, Finalizat, IdUtilizator) VALUES ('{Z" +
            std::to_string(nfo) + "}', 1, " + std::to_string(idSectie) + ", " +
            std::to_string(nfo) + ", 40603 + 8.5 / 24, 40612, -1, 3)");
        // The highest id is taken as the sheet just inserted.
        return automation::CLng(Scalar("SELECT Max(IdPacientFisa) FROM Pacient_Fisa___SZ"));
    }
    // Joining the mark with Finalizat and IdUtilizator lets one comparison show that a Save
    // changed the mark and left the other two alone. A marked sheet reads "-1|-1|3".
    std::string Row(int32_t id) {
        return Scalar(
                   "SELECT SelectieExport & '|' & Finalizat & '|' & IdUtilizator FROM "
                   "Pacient_Fisa___SZ WHERE IdPacientFisa = " +
                   std::to_string(id))
            .ToString();
    }
};

TEST_F(FSZSearchTest, LinesShowTheDisplayTextsInTheClausesOrder) {
    const int32_t later = Sheet(20, kSectieA);
    const int32_t first = Sheet(15, kSectieB);
    // Ward 99 has no row in the filtered ward list, so the inner join drops the sheet. That is why
    // only two lines are counted.
    Sheet(17, 99);  // a ward the installation lacks: never listed
    auto list = FSZSearch().LoadList(" ORDER BY a.NFO");
    ASSERT_EQ(list->GetRecordCount(), 2);
    auto line = list->Item(Variant(":1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->IdPacientFisa(), first);
    EXPECT_EQ(list->Item(Variant(":2"))->IdPacientFisa(), later);
    // A freshly loaded line must start clean, so a later Save has nothing to write.
    EXPECT_FALSE(line->IsNew() || line->IsDirty() || line->IsDeleted());
    const std::vector<Variant> expected = {Variant(false),
                                           Variant(std::string("{Z15}")),
                                           Variant(int32_t{15}),
                                           Variant(std::string("01/03/2011 08:30")),
                                           Variant(std::string("10/03/2011 00:00")),
                                           Variant(std::string("Chirurgie -- 2 -- 1020")),
                                           Variant(std::string())};
    // Field 7 lies past the six grid columns, so its expected value is an empty text.
    for (int32_t f = 1; f <= 7; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(list->GetData(f, 1).ToString(), expected[static_cast<size_t>(f - 1)].ToString());
        EXPECT_EQ(list->GetData(f, 1).Type(), expected[static_cast<size_t>(f - 1)].Type());
    }
    EXPECT_EQ(list->GetFieldCount(), 6);
    EXPECT_EQ(list->GetFieldName(4), "ctlDataDeschidereFisa");
    EXPECT_EQ(list->GetFieldName(6), "ctlSectie");
    EXPECT_EQ(list->GetFieldName(7), "");
    // Row 0 and row 3 fall outside the two listed lines and read as Null.
    EXPECT_TRUE(list->GetData(1, 0).IsNull());
    EXPECT_TRUE(list->GetData(1, 3).IsNull());
    // A numeric Variant selects by position rather than by key. Under DESC the first line is NFO
    // 20.
    EXPECT_EQ(FSZSearch().LoadList(" ORDER BY a.NFO DESC")->Item(Variant(1))->NFO(), 20);

    // "&" joins a missing part as an empty text.
    Exec("UPDATE Lista_Sectii SET DenSectie = NULL WHERE CodSectie = '1020'");
    EXPECT_EQ(FSZSearch().LoadList(" WHERE a.NFO = 15")->Item(Variant(1))->Sectie(),
              " -- 2 -- 1020");
}

TEST_F(FSZSearchTest, EmptyResultsAndRefusals) {
    Sheet(15, kSectieA);
    auto none = FSZSearch().LoadList(" WHERE a.NFO = 99");
    EXPECT_EQ(none->GetRecordCount(), 0);

    // The unbalanced parenthesis makes the query fail. The error must be raised and also kept as
    // LastErrorNumber.
    const int32_t bad = test_support::ErrorNumberOf([] { FSZSearch().LoadList(" WHERE ((a.NFO"); });
    EXPECT_NE(bad, 0);
    EXPECT_EQ(tarvelin::LastErrorNumber(), bad);
    // A Null CazID, stored by another user's connection, lists as "", as the sheet's load
    // reads it; the other sheets list as before.
    Sheet(16, kSectieA);
    // The Null is written through a separate connection, not through the shared one.
    db->Open()->ExecuteNative("UPDATE Pacient_Fisa___SZ SET CazID = NULL WHERE NFO = 15");
    auto listed = FSZSearch().LoadList(" ORDER BY a.NFO");
    ASSERT_EQ(listed->GetRecordCount(), 2);
    EXPECT_EQ(listed->Item(Variant(1))->CazID(), "");
    EXPECT_EQ(listed->Item(Variant(1))->NFO(), 15);
    EXPECT_EQ(listed->Item(Variant(2))->CazID(), "{Z16}");
}

TEST_F(FSZSearchTest, OnlyTheExportMarkIsWritten) {
    const int32_t id = Sheet(15, kSectieA);
    auto list = FSZSearch().LoadList("");
    auto line = list->Item(Variant(1));
    // Columns 2 to 7 are read-only, so these writes must not change the line or make it dirty.
    for (int32_t f = 2; f <= 7; ++f) list->SetData(f, 1, Variant(std::string("x")), false);
    // Setting the current value, or setting with a second argument of true, must leave the line
    // clean.
    line->SelectieExport(false);  // the current value
    line->SelectieExport(true, true);
    line->SelectieExport(false, true);
    EXPECT_FALSE(line->IsDirty());
    EXPECT_EQ(line->CazID(), "{Z15}");
    list->Delete(1);
    list->UnDelete(1);
    EXPECT_FALSE(list->IsDeleted(1));
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 1);

    // Only column 1 is editable. The edit makes the line dirty, and Save writes -1 to the mark.
    list->SetData(1, 1, Variant(true), false);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_TRUE(line->Save());
    EXPECT_FALSE(line->IsDirty());
    EXPECT_EQ(Row(id), "-1|-1|3");  // nothing but the mark changes

    // Inside the caller's transaction: rolled back with it.
    line->SelectieExport(false);
    // Save(false) runs inside the caller's transaction. The rollback must undo it, so the stored
    // mark stays -1.
    tarvelin::SharedConnection()->BeginTrans();
    EXPECT_TRUE(line->Save(false));
    tarvelin::SharedConnection()->RollbackTrans();
    EXPECT_EQ(Row(id), "-1|-1|3");
}

TEST_F(FSZSearchTest, TheMarkOfAVanishedSheetIsRefused) {
    const int32_t id = Sheet(15, kSectieA);
    auto list = FSZSearch().LoadList("");
    auto line = list->Item(Variant(1));
    line->SelectieExport(true);
    // With the sheet deleted, Save must refuse with kBusiness and keep the line dirty, so the
    // change is not lost.
    Exec("DELETE FROM Pacient_Fisa___SZ WHERE IdPacientFisa = " + std::to_string(id));
    const Raised e = test_support::RaisedBy([&] { line->Save(); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description, "Documentul nu mai exista in baza de date!");
    EXPECT_EQ(tarvelin::LastErrorDescription(), e.description);
    EXPECT_TRUE(line->IsDirty());

    // A line the grid appends names no sheet: refused the same way, nothing added.
    list->SetData(1, 2, Variant(true), false);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(test_support::ErrorNumberOf([&] { list->Item(Variant(":2"))->Save(); }),
              automation::errors::kBusiness);
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
}

}  // namespace
}  // namespace daycase_test
