#include "inpatient/focg_search.h"

#include "inpatient/focg_search_s.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCGSearch;
using tarvelin::FOCGSearchS;

class FOCGSearchTest : public InpatientTest {
  protected:
    int32_t SavedSheet(int32_t nfo) {
        auto s = CompleteSheet(nfo);
        EXPECT_TRUE(s->Save());
        return s->IdPacientFisa();
    }
    bool Mark(int32_t id) {
        return automation::CBool(Scalar(
            "SELECT SelectieExport FROM Pacient_Fisa WHERE IdPacientFisa = " + std::to_string(id)));
    }
};

TEST_F(FOCGSearchTest, LinesShowTheDisplayTexts) {
    SavedSheet(20);
    const int32_t first = SavedSheet(15);
    const int32_t lost = SavedSheet(17);
    Exec("UPDATE Pacient_Fisa SET DataInternare = DataInternare + (30 * 60 + 59) / 86400.0");
    Exec("UPDATE Pacient_Fisa SET IdSectieExternare = NULL WHERE IdPacientFisa = " +
         std::to_string(lost));
    auto list = FOCGSearch().LoadList("");
    ASSERT_EQ(list->Count(), 2);  // a sheet without a discharge ward is not listed
    auto line = list->Item(Variant(":1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->IdPacientFisa(), first);
    EXPECT_EQ(line->NFO(), 15);
    EXPECT_FALSE(line->IsNew());
    EXPECT_FALSE(line->IsDirty());
    const std::vector<Variant> expected = {Variant(false),
                                           Variant(line->CazID()),
                                           Variant(int32_t{15}),
                                           Variant(std::string("01/03/2011 08:30")),
                                           Variant(std::string("Interne -- 1 -- 1010")),
                                           Variant(std::string("10/03/2011 00:00")),
                                           Variant(std::string("Chirurgie -- 2 -- 1020"))};
    for (int32_t f = 1; f <= 7; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(list->GetData(f, 1).ToString(), expected[static_cast<size_t>(f - 1)].ToString());
        EXPECT_EQ(list->GetData(f, 1).Type(), expected[static_cast<size_t>(f - 1)].Type());
    }
    EXPECT_EQ(list->GetFieldName(1), "chkSelectieExport");
    EXPECT_EQ(list->GetFieldName(7), "ctlSectieExternare");
    EXPECT_EQ(list->GetFieldName(8), "");
    EXPECT_TRUE(list->GetData(1, 3).IsNull());
    EXPECT_EQ(list->Item(Variant(":2"))->NFO(), 20);

    // The caller's clause stands as given: a filter restricts, a second ordering fails.
    EXPECT_EQ(FOCGSearch().LoadList(" WHERE a.NFO = 20")->Count(), 1);
    const int32_t refused =
        test_support::ErrorNumberOf([] { FOCGSearch().LoadList(" ORDER BY a.CazID"); });
    EXPECT_NE(refused, 0);
    EXPECT_EQ(tarvelin::LastErrorNumber(), refused);

    // "&" joins a missing part as an empty text.
    Exec("UPDATE Lista_Sectii SET DenSectie = NULL WHERE CodSectie = '1020'");
    EXPECT_EQ(FOCGSearch().LoadList("")->Item(Variant(1))->SectieExternare(), " -- 2 -- 1020");
}

// A Null CazID, stored by another user's connection, lists as "", as the sheet's load
// reads it; the other sheets list as before.
TEST_F(FOCGSearchTest, ANullCaseIdListsAsEmpty) {
    SavedSheet(15);
    SavedSheet(20);
    db->Open()->ExecuteNative("UPDATE Pacient_Fisa SET CazID = NULL WHERE NFO = 15");
    auto list = FOCGSearch().LoadList("");
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(Variant(1))->CazID(), "");
    EXPECT_EQ(list->Item(Variant(1))->NFO(), 15);
    EXPECT_EQ(list->Item(Variant(2))->CazID(), "{CASE-2}");
}

TEST_F(FOCGSearchTest, TheExportMarkIsWrittenFromTheGrid) {
    const int32_t id = SavedSheet(15);
    auto list = FOCGSearch().LoadList("");
    auto line = list->Item(Variant(1));
    for (int32_t f = 2; f <= 7; ++f) list->SetData(f, 1, Variant(std::string("x")), false);
    EXPECT_FALSE(line->IsDirty());
    EXPECT_EQ(line->CazID(), "{CASE-1}");
    list->Delete(1);
    EXPECT_FALSE(list->IsDeleted(1));
    EXPECT_EQ(list->Count(), 1);

    list->SetData(1, 1, Variant(true), false);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_TRUE(line->Save());
    EXPECT_FALSE(line->IsDirty());
    EXPECT_TRUE(Mark(id));

    // Set and set back before saving: still dirty, and Save writes the last value.
    line->SelectieExport(false);
    line->SelectieExport(true);
    line->SelectieExport(false);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_TRUE(line->Save());
    EXPECT_FALSE(Mark(id));

    // Saved in a caller's transaction that the caller rolls back: still to be written.
    line->SelectieExport(true);
    tarvelin::SharedConnection()->BeginTrans();
    EXPECT_TRUE(line->Save(false));
    tarvelin::SharedConnection()->RollbackTrans();
    EXPECT_TRUE(line->IsDirty());
    EXPECT_TRUE(line->Save());
    EXPECT_TRUE(Mark(id));

    // A clean line touches nothing, even when its sheet is gone.
    Exec("DELETE FROM Pacient_Fisa");
    EXPECT_TRUE(line->Save());
}

TEST_F(FOCGSearchTest, TheMarkOfAVanishedSheetIsRefused) {
    const int32_t id = SavedSheet(15);
    auto list = FOCGSearch().LoadList("");
    auto line = list->Item(Variant(1));
    line->SelectieExport(true);
    Exec("DELETE FROM Pacient_Fisa WHERE IdPacientFisa = " + std::to_string(id));
    const test_support::Raised e = test_support::RaisedBy([&] { line->Save(); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description, "Documentul nu mai exista in baza de date!");
    EXPECT_TRUE(line->IsDirty());
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);

    // A line the grid appends names no sheet: refused the same way, nothing added.
    list->SetData(1, 2, Variant(true), false);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(test_support::ErrorNumberOf([&] { list->Item(Variant(":2"))->Save(); }),
              automation::errors::kBusiness);
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
}

}  // namespace
}  // namespace inpatient_test
