// Auto_Search: type-ahead completion over a recordset.
#include "core/core_test_fixture.h"
#include "platform/automation/strings.h"

namespace {

// A combo box as the front end would wrap it: text and selection in characters.
class FakeCombo : public tarvelin::AutoSearchControl {
  public:
    bool locked = false;
    std::string text;
    int32_t selStart = 0, selLength = 0;

    bool Locked() const override { return locked; }
    std::string Text() const override { return text; }
    void Text(const std::string& value) override {
        text = value;
        selStart = 0;  // setting the text puts the caret at the start, as a combo box does
        selLength = 0;
    }
    int32_t SelStart() const override { return selStart; }
    void SelStart(int32_t value) override { selStart = value; }
    int32_t SelLength() const override { return selLength; }
    void SelLength(int32_t value) override { selLength = value; }
    void SelText(const std::string& value) override {
        text = automation::Left(text, selStart) + value +
               automation::Mid(text, selStart + selLength + 1);
        selStart += automation::Len(value);
        selLength = 0;
    }
    std::string ListField() const override { return "DenJudet"; }
};

class AutoSearch : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Native("CREATE TABLE Judete (Id LONG, DenJudet TEXT(50) COLLATE NOCASE)");
        Native(
            "INSERT INTO Judete VALUES (1, 'Alba'), (2, 'Arad'), (3, 'Bacau'), "
            "(4, '100%'), (5, 'Ob`iect')");
        rs = std::make_shared<ado::Recordset>();
        rs->CursorLocation(ado::adUseClient);
        rs->Open("SELECT DenJudet FROM Judete ORDER BY Id", db->Open(), ado::adOpenStatic);
    }
    // Presses a key; answers KeyAscii as the call leaves it.
    int16_t Press(int16_t key) {
        connection->Auto_Search(key, combo, *rs, previous);
        return key;
    }

    FakeCombo combo;
    std::shared_ptr<ado::Recordset> rs;
    std::string previous = "Ar";
};

TEST_F(AutoSearch, CompletesTypedTextAndRevertsWhenNothingMatches) {
    EXPECT_EQ(0, Press('A'));
    EXPECT_EQ("Alba", combo.text);
    EXPECT_EQ(1, combo.selStart);
    EXPECT_EQ(3, combo.selLength);  // "lba" selected

    EXPECT_EQ(0, Press('r'));  // replaces the selection; matched without regard to case
    EXPECT_EQ("Arad", combo.text);
    EXPECT_EQ(2, combo.selStart);
    EXPECT_EQ(2, combo.selLength);
    EXPECT_EQ("Arad", rs->Fields("DenJudet").Value().ToString());  // left on the row found

    EXPECT_EQ(0, Press('x'));  // "Arx" matches nothing: back to sStr
    EXPECT_EQ("Ar", combo.text);
    EXPECT_EQ(2, combo.selStart);
    EXPECT_EQ(0, combo.selLength);
    EXPECT_TRUE(rs->Eof());
}

TEST_F(AutoSearch, TypedTextIsMatchedLiterally) {
    EXPECT_EQ(0, Press('1'));
    EXPECT_EQ("100%", combo.text);
    combo.Text("");
    EXPECT_EQ(0, Press('%'));  // no wildcard: nothing begins with "%"
    EXPECT_EQ("Ar", combo.text);
    combo.Text("Ob");
    combo.selStart = 2;
    EXPECT_EQ(0, Press('\''));  // the apostrophe is typed and searched as the grave accent
    EXPECT_EQ("Ob`iect", combo.text);
}

TEST_F(AutoSearch, BackspaceWidensTheSelectionToTheLeft) {
    combo.text = "Arad";
    combo.selStart = 3;
    combo.selLength = 2;
    EXPECT_EQ(0, Press(8));
    EXPECT_EQ("Arad", combo.text);
    EXPECT_EQ(2, combo.selStart);
    EXPECT_EQ(3, combo.selLength);
    combo.selStart = 0;
    combo.selLength = 0;
    EXPECT_EQ(0, Press(8));
    EXPECT_EQ(0, combo.selStart);
    EXPECT_EQ(0, combo.selLength);
    EXPECT_EQ(0, Press(27));  // Escape is consumed too
}

TEST_F(AutoSearch, KeysTheControlKeepsForItself) {
    combo.text = "A";
    combo.locked = true;
    EXPECT_EQ('B', Press('B'));
    EXPECT_EQ("A", combo.text);
    combo.locked = false;
    EXPECT_EQ(13, Press(13));    // Enter
    EXPECT_EQ(200, Press(200));  // a letter with a diacritic
    EXPECT_EQ("A", combo.text);
}

TEST_F(AutoSearch, EmptyRecordsetRefusesEveryKey) {
    rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT DenJudet FROM Judete WHERE Id=0", db->Open(), ado::adOpenStatic);
    EXPECT_EQ(0, Press('A'));
    EXPECT_EQ("Ar", combo.text);
}

}  // namespace
