// Report definitions: reading one and a list, the Null rules of each, the list's keys,
// the flags and the partial copy.
#include "reports/raport.h"

#include <gmock/gmock.h>

#include "reports/rapoarte.h"
#include "reports/reports_test_fixture.h"

namespace reports_test {
namespace {

using tarvelin::Rapoarte;
using tarvelin::Raport;

class RaportTest : public ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Row 3 has a Null parent, row 7 is full, and row 9 has Null type, parameters and
        // location, which exercises each Null rule.
        Exec(
            "INSERT INTO Rapoarte (IdRaport, DenRaport, IdParinte, TipRaport, Parametrii, "
            "Locatie) VALUES (3, 'Radacina', NULL, 'grup', '', 'rapoarte'), "
            "(7, 'Boli', 3, 'centralizator', 'BOLI;TOTAL', 'boli.rpt'), "
            "(9, 'Fara tip', 3, NULL, NULL, NULL);");
    }
};

TEST_F(RaportTest, LoadReadsOneDefinitionOrLeavesTheObjectBlank) {
    Raport r;
    ASSERT_TRUE(r.Load(7));
    EXPECT_EQ(r.IdRaport(), 7);
    EXPECT_EQ(r.DenRaport(), "Boli");
    EXPECT_EQ(r.IdParinte(), 3);
    EXPECT_EQ(r.TipRaport(), "centralizator");
    EXPECT_EQ(r.Parametrii(), "BOLI;TOTAL");
    EXPECT_EQ(r.Locatie(), "boli.rpt");
    EXPECT_FALSE(r.IsNew());
    EXPECT_FALSE(r.IsDirty());

    ASSERT_TRUE(r.Load(3));
    EXPECT_EQ(r.IdParinte(), 0);  // a Null parent

    // Id 42 has no row: after the earlier successful load, Load still answers false and leaves the
    // object blank and new.
    EXPECT_FALSE(r.Load(42));
    EXPECT_TRUE(r.IsNew());
    EXPECT_EQ(r.IdRaport(), 0);
    EXPECT_EQ(r.DenRaport(), "");

    // Null texts cannot be read by Load: the conversion's error, the object blank.
    const Raised raised = RaisedBy([&] { r.Load(9); });
    // Row 9's Null TipRaport fails the conversion inside Load; the same error number is also the
    // last one the library recorded.
    EXPECT_EQ(raised.number, automation::errors::kInvalidUseOfNull);
    EXPECT_EQ(tarvelin::LastErrorNumber(), raised.number);
    EXPECT_TRUE(r.IsNew());
    EXPECT_EQ(r.IdRaport(), 0);
}

TEST_F(RaportTest, LoadListReadsInOrderWithKeysAndEmptyTexts) {
    auto list = Raport().LoadList();
    ASSERT_EQ(list->Count(), 3);
    // Item(1) is the first by position, which is 3 because of the Order By; an absent key such as
    // ":8" gives nullptr.
    EXPECT_EQ(list->Item(1)->IdRaport(), 3);
    EXPECT_EQ(list->Item(":7")->DenRaport(), "Boli");
    EXPECT_EQ(list->Item(":8"), nullptr);
    EXPECT_EQ(list->Key(list->Item(2)), ":7");
    const auto& noType = list->Item(":9");
    EXPECT_EQ(noType->TipRaport(), "");
    EXPECT_EQ(noType->Locatie(), "");
    EXPECT_FALSE(noType->IsNew());
    EXPECT_FALSE(noType->IsDirty());

    // Rows 7 and 9 match; the root's Null parent does not equal 3.
    EXPECT_EQ(Raport().LoadList("WHERE a.IdParinte=3")->Count(), 2);
    EXPECT_EQ(Raport().LoadList("WHERE a.IdRaport>100")->Count(), 0);

    // A Null name fails the whole list.
    Exec("UPDATE Rapoarte SET DenRaport = NULL WHERE IdRaport = 9");
    EXPECT_EQ(RaisedBy([] { Raport().LoadList(); }).number, automation::errors::kInvalidUseOfNull);
}

TEST_F(RaportTest, TheCallersClauseRunsAsOneReadOnlyStatement) {
    // Each clause tries to append a second statement: the call must raise, and the table must keep
    // its three rows.
    for (const char* clause : {"; DELETE FROM Rapoarte", "WHERE 1=1; DELETE FROM Rapoarte --"}) {
        EXPECT_NE(RaisedBy([&] { Raport().LoadList(clause); }).number, 0) << clause;
        EXPECT_EQ(Rows("SELECT count(*) FROM Rapoarte"), std::vector<std::string>{"3"});
    }
}

TEST_F(RaportTest, FlagsCopyAndCollectionKeys) {
    Raport r;
    ASSERT_TRUE(r.Load(7));
    r.Delete();
    // UnDelete clears the deleted flag but still leaves the definition dirty, since SetIsDeleted
    // marks it dirty either way.
    r.UnDelete();
    EXPECT_FALSE(r.IsDeleted());
    EXPECT_TRUE(r.IsDirty());
    // Cleaning the flags here means the copy's flags show stored, clean and not deleted.
    r.IsDirty(false);

    auto copy = r.CopyMe();
    EXPECT_EQ(copy->IdRaport(), 7);
    EXPECT_EQ(copy->DenRaport(), "Boli");
    EXPECT_FALSE(copy->IsNew());
    EXPECT_FALSE(copy->IsDirty());
    EXPECT_FALSE(copy->IsDeleted());
    EXPECT_EQ(copy->IdParinte(), 0);
    EXPECT_EQ(copy->TipRaport(), "");
    EXPECT_EQ(copy->Parametrii(), "");
    EXPECT_EQ(copy->Locatie(), "");

    Rapoarte list;
    // A second item under ":7" is refused, while one added without a key is accepted, giving a
    // count of 2.
    EXPECT_TRUE(list.AddExisting(copy, ":7"));
    EXPECT_FALSE(list.AddExisting(std::make_shared<Raport>(), ":7"));
    EXPECT_TRUE(list.AddExisting(std::make_shared<Raport>()));
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace reports_test
