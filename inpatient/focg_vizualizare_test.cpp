/*
 * Tests the view list against sheets the fixture saves. SavedSheet saves a complete sheet with a
 * given NFO and returns its id. Text prints a date with seconds so that truncation is visible. The
 * cases check looked-up names and codes, filtering, ordering by NFO, dropping sheets of unknown
 * wards, minute truncation, and out-of-range or Null dates. They also check a Null CazID and the
 * exact text form that MinuteDateFromText accepts.
 */
#include "inpatient/focg_vizualizare.h"

#include "inpatient/focg_vizualizares.h"
#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/minute_date_text.h"
#include "platform/automation/ole_date.h"

#include <cstdio>

namespace inpatient_test {
namespace {

using tarvelin::FOCGVizualizare;
using tarvelin::FOCGVizualizares;

class FOCGVizualizareTest : public InpatientTest {
  protected:
    // EXPECT rather than ASSERT, so a failed save is reported but the id is still returned.
    int32_t SavedSheet(int32_t nfo) {
        auto s = CompleteSheet(nfo);
        EXPECT_TRUE(s->Save());
        return s->IdPacientFisa();
    }
    // The zero date prints here as 30/12/1899 00:00:00, which is the string the out-of-range test
    // compares with.
    std::string Text(automation::OleDate d) {
        const auto p = automation::ToParts(d);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year,
                      p.hour, p.minute, p.second);
        return buf;
    }
};

TEST_F(FOCGVizualizareTest, LineShowsNamesAndCodes) {
    const int32_t id = SavedSheet(15);
    // With a single saved sheet, this update touches only that sheet. A Null instruction level and
    // an occupation id of -1 both match no list row, so both read as "".
    Exec("UPDATE Pacient_Fisa SET IdDRG = 5, IdNivelInstruire = NULL, IdOcupatie = -1");
    auto list = FOCGVizualizare().LoadList("");
    ASSERT_EQ(list->Count(), 1);
    // Lines are looked up by key ":" and the sheet id, as LoadList adds them.
    auto v = list->Item(Variant(":" + std::to_string(id)));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->IdPacientFisa(), id);
    EXPECT_EQ(v->NFO(), 15);
    EXPECT_EQ(v->SectieInternare(), "Interne -- 1 -- 1010");
    EXPECT_EQ(v->SectieExternare(), "Chirurgie -- 2 -- 1020");
    EXPECT_EQ(Text(v->DataInternare()), "01/03/2011 08:00:00");
    EXPECT_EQ(Text(v->DataNastere()), "01/01/1985 00:00:00");
    EXPECT_EQ(v->Nume(), "Popescu");
    EXPECT_TRUE(v->Sex());
    EXPECT_EQ(v->DenMedicCurant(), "Pop");
    EXPECT_EQ(v->CodParafaCurant(), "A1");
    // Fields whose subquery finds no row, such as the operator doctor, DP2 and ICP here, read as
    // "".
    EXPECT_EQ(v->DenMedicOperator(), "");
    EXPECT_EQ(v->CodDI(), "A00");
    EXPECT_EQ(v->DenDP1(), "Holera");
    EXPECT_EQ(v->CodDP2(), "");
    EXPECT_EQ(v->CodICP(), "");
    EXPECT_EQ(v->CodDRG(), "D5");
    EXPECT_EQ(v->VR(), automation::CCur(Variant(12345.0)));
    EXPECT_EQ(v->DenNivelInstruire(), "");
    EXPECT_EQ(v->DenOcupatie(), "");
    EXPECT_FALSE(v->SelectieExport());
    // A key with no line gives an empty pointer rather than an error.
    EXPECT_FALSE(list->Item(Variant(":" + std::to_string(id + 1))));

    // "&" joins a missing name as an empty text.
    Exec("UPDATE Lista_Sectii SET DenSectie = NULL WHERE CodSectie = '1010'");
    // Variant(1) selects by position. "&" turns the Null name into an empty text, so the label
    // starts with " -- ".
    EXPECT_EQ(FOCGVizualizare().LoadList("")->Item(Variant(1))->SectieInternare(), " -- 1 -- 1010");

    // No DRG: empty texts and a zero value.
    Exec("UPDATE Pacient_Fisa SET IdDRG = -1");
    v = FOCGVizualizare().LoadList("")->Item(Variant(1));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->CodDRG(), "");
    EXPECT_EQ(v->DenDRG(), "");
    // A Null VR reads as a default Currency, which is Money's Null branch.
    EXPECT_EQ(v->VR(), automation::Currency{});
}

TEST_F(FOCGVizualizareTest, FilterOrderAndUnknownWards) {
    const int32_t later = SavedSheet(20);
    // The sheets are saved out of NFO order, so the 15-before-20 order checked below comes from
    // ORDER BY and not from insertion.
    SavedSheet(15);
    const int32_t lost = SavedSheet(17);
    // Ward 99 has no filtered-ward row, so the INNER JOIN drops this sheet.
    Exec("UPDATE Pacient_Fisa SET IdSectieExternare = 99 WHERE IdPacientFisa = " +
         std::to_string(lost));
    FOCGVizualizare view;
    // Paths that do not exist change nothing, since LoadList ignores them.
    auto all = view.LoadList("", false, "/nowhere/file.mdb", "/nowhere/file.mdw");
    ASSERT_EQ(all->Count(), 2);  // the sheet of an unknown ward is not listed
    EXPECT_EQ(all->Item(Variant(1))->NFO(), 15);
    EXPECT_EQ(all->Item(Variant(2))->NFO(), 20);
    // The filter begins with a blank because kFrom ends without one.
    auto one = view.LoadList(" WHERE a.NFO = 20");
    ASSERT_EQ(one->Count(), 1);
    EXPECT_EQ(one->Item(Variant(1))->IdPacientFisa(), later);
    EXPECT_EQ(view.IdPacientFisa(), 0);  // LoadList leaves its object alone

    // An unknown column in the filter makes the query itself fail. Only a non-zero error number is
    // required.
    EXPECT_NE(test_support::ErrorNumberOf([&] { view.LoadList(" WHERE a.NoSuchColumn = 1"); }), 0);
}

TEST_F(FOCGVizualizareTest, MinuteFormDropsTheSeconds) {
    SavedSheet(15);
    // The added fraction of a day is 8115 / 86400, which turns 08:00:00 into 10:15:59.
    Exec(
        "UPDATE Pacient_Fisa SET DataInternare = DataInternare + (2 * 3600 + 15 * 60 + 59) "
        "/ 86400.0");
    EXPECT_EQ(Text(FOCGVizualizare().LoadList("", true)->Item(Variant(1))->DataInternare()),
              "01/03/2011 10:15:00");
    EXPECT_EQ(Text(FOCGVizualizare().LoadList("", false)->Item(Variant(1))->DataInternare()),
              "01/03/2011 10:15:59");
    // A midnight discharge has no seconds to drop, so both forms give the same value.
    EXPECT_EQ(Text(FOCGVizualizare().LoadList("", true)->Item(Variant(1))->DataExternare()),
              "10/03/2011 00:00:00");
}

// A date no date holds (stored by hand) lists as the zero date, in both forms, and the
// rest of its line and the other sheets list as before.
TEST_F(FOCGVizualizareTest, ADateOutOfRangeOrNullListsAsTheZeroDate) {
    SavedSheet(15);
    SavedSheet(20);
    const char* const columns[] = {"DataInternare", "DataExternare", "DataNastere"};
    const std::string stored[] = {"01/03/2011 08:00:00", "10/03/2011 00:00:00",
                                  "01/01/1985 00:00:00"};
    // Each value is written into each date column of sheet 15 in turn. Both forms must then list
    // both sheets without raising.
    for (const char* value : {"2958465.9999965", "2958466", "-657435", "1e300", "NULL"}) {
        for (int c = 0; c < 3; ++c) {
            const std::string column = columns[c];
            Exec("UPDATE Pacient_Fisa SET " + column + " = " + value + " WHERE NFO = 15");
            for (bool minute : {false, true}) {
                SCOPED_TRACE(column + " = " + value + (minute ? ", minutes" : ""));
                std::shared_ptr<FOCGVizualizares> list;
                ASSERT_EQ(
                    RaisedBy([&] { list = FOCGVizualizare().LoadList("", minute); }).description,
                    "");
                ASSERT_EQ(list->Count(), 2);
                for (int32_t i = 1; i <= 2; ++i) {
                    auto v = list->Item(Variant(i));
                    EXPECT_EQ(v->NFO(), i == 1 ? 15 : 20);
                    EXPECT_EQ(v->SectieExternare(), "Chirurgie -- 2 -- 1020");
                    std::string expected[] = {stored[0], stored[1], stored[2]};
                    // Only the changed column of the first line becomes the zero date. Sheet 20
                    // keeps all its stored dates.
                    if (i == 1) expected[c] = "30/12/1899 00:00:00";
                    EXPECT_EQ(Text(v->DataInternare()), expected[0]);
                    EXPECT_EQ(Text(v->DataExternare()), expected[1]);
                    EXPECT_EQ(Text(v->DataNastere()), expected[2]);
                }
            }
            // Copies sheet 20's value back, which equals sheet 15's stored value, so the next pass
            // starts from stored dates again.
            Exec("UPDATE Pacient_Fisa SET " + column + " = (SELECT " + column +
                 " FROM Pacient_Fisa WHERE NFO = 20) WHERE NFO = 15");
        }
    }
}

// A Null CazID, stored by another user's connection, reads as "", as the sheet's load
// reads it; the other sheets list as before.
TEST_F(FOCGVizualizareTest, ANullCaseIdReadsAsEmpty) {
    SavedSheet(15);
    SavedSheet(20);
    db->Open()->ExecuteNative("UPDATE Pacient_Fisa SET CazID = NULL WHERE NFO = 15");
    for (bool minute : {false, true}) {
        SCOPED_TRACE(minute);
        auto list = FOCGVizualizare().LoadList("", minute);
        // Both forms must list both sheets, so a Null CazID fails neither the line nor the list.
        ASSERT_EQ(list->Count(), 2);
        EXPECT_EQ(list->Item(Variant(1))->CazID(), "");
        EXPECT_EQ(list->Item(Variant(2))->CazID(), "{CASE-2}");
    }
}

TEST(MinuteDateText, OnlyTheExactFormReads) {
    // 29 February 2012 is a valid leap day, so the exact form parses to that minute with zero
    // seconds.
    EXPECT_EQ(tarvelin::MinuteDateFromText(Variant(std::string("29/02/2012 23:59"))).value,
              automation::FromParts({2012, 2, 29, 23, 59, 0}).value);
    // These cases cover single-digit parts, added seconds, impossible days, months or hours, other
    // separators and empty text. Each raises 13, while a Null raises 94.
    for (const char* bad :
         {"1/3/2011 08:05", "01/03/2011 08:05:00", "31/02/2011 10:00", "2011-03-01 08:05",
          "01.03.2011 08:05", "01/13/2011 08:05", "01/03/2011 24:00", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(test_support::ErrorNumberOf(
                      [&] { tarvelin::MinuteDateFromText(Variant(std::string(bad))); }),
                  13);
    }
    EXPECT_EQ(test_support::ErrorNumberOf(
                  [] { tarvelin::MinuteDateFromText(Variant(automation::Null)); }),
              94);
}

}  // namespace
}  // namespace inpatient_test
