#include <gtest/gtest.h>

#include "controls/analytic_levels.h"
#include "controls/global.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

using automation::Variant;

// A list-bound combo as a plain text with a selection.
class FakeCombo : public DataComboEditor {
  public:
    bool locked = false;
    std::string text;
    int32_t start = 0, length = 0;
    bool Locked() override { return locked; }
    std::string Text() override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        start = std::min(start, automation::Len(text));
        length = 0;
    }
    int32_t SelStart() override { return start; }
    void SetSelStart(int32_t s) override {
        start = std::min(s, automation::Len(text));
        length = 0;
    }
    int32_t SelLength() override { return length; }
    void SetSelLength(int32_t l) override { length = std::min(l, automation::Len(text) - start); }
    void SetSelText(const std::string& t) override {
        text = automation::Left(text, start) + t + automation::Mid(text, start + length + 1);
        start += automation::Len(t);
        length = 0;
    }
    std::string ListField() override { return "Den"; }
};

class FakeRows : public DataComboRows {
  public:
    std::vector<Variant> values;
    int32_t RecordCount() override { return static_cast<int32_t>(values.size()); }
    Variant FieldValue(int32_t record, const std::string& field) override {
        if (field != "Den") automation::RaiseError(3265, "Item cannot be found");
        return values.at(record - 1);
    }
};

TEST(DataComboAutoCompleteTest, CompletesSelectsOrUndoesTheKey) {
    FakeCombo combo;
    FakeRows rows;
    rows.values = {Variant(automation::Null), Variant("Cardiologie  "), Variant("Chirurgie"),
                   Variant("C%x")};
    std::string previous;
    int16_t key = 'c';
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo.text, "Cardiologie");
    EXPECT_EQ(combo.start, 1);
    EXPECT_EQ(combo.length, 10);
    previous = combo.text;
    key = 'h';
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(combo.text, "Chirurgie");
    EXPECT_EQ(combo.start, 2);
    // A key that continues no row: the text before it, the completion still selected.
    previous = combo.text;
    key = 'z';
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(combo.text, "Chirurgie");
    EXPECT_EQ(combo.start, 2);
    EXPECT_EQ(combo.length, 7);
    // Typed text is matched literally: "%" is no wildcard.
    combo.text = "C";
    combo.start = 1;
    combo.length = 0;
    previous = "C";
    key = '%';
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(combo.text, "C%x");
}

TEST(DataComboAutoCompleteTest, SpecialKeysLockAndEmptyList) {
    FakeCombo combo;
    FakeRows rows;
    std::string previous = "AB";
    combo.text = "AB";
    int16_t key = 8;
    DataComboAutoComplete(key, combo, rows, previous);  // Backspace at the start
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo.text, "AB");
    EXPECT_EQ(combo.start, 0);
    key = 27;
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(key, 0);
    key = 13;
    DataComboAutoComplete(key, combo, rows, previous);
    EXPECT_EQ(key, 13);
    combo.start = 2;
    key = 'x';
    DataComboAutoComplete(key, combo, rows, previous);  // empty list
    EXPECT_EQ(combo.text, "AB");
    combo.locked = true;
    for (int16_t k : {int16_t('x'), int16_t(8), int16_t(27)}) {
        key = k;
        DataComboAutoComplete(key, combo, rows, previous);
        EXPECT_EQ(key, k);
    }
    EXPECT_EQ(combo.text, "AB");
    // An apostrophe is typed as "`"; a list field the rows lack reaches the caller.
    combo.locked = false;
    rows.values = {Variant("x")};
    combo.text.clear();
    combo.start = 0;
    key = '\'';
    struct Other : FakeCombo {
        std::string ListField() override { return "Nope"; }
    } other;
    EXPECT_THROW(DataComboAutoComplete(key, other, rows, previous), automation::AutomationError);
    EXPECT_EQ(other.text, "`");
}

TEST(AnalyticLevelsTest, ListsParseCodesAndNames) {
    const auto items = AnalyticLevels::ParseList("1&A&extra|2|1&Dublu|3&C|tail");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].code, "1");
    EXPECT_EQ(items[0].name, "A");
    EXPECT_EQ(items[1].code, "2");
    EXPECT_EQ(items[1].name, "");
    EXPECT_EQ(items[2].code, "3");
    AnalyticLevels levels;
    levels.Load("1&A|$10&X|$");
    EXPECT_EQ(levels.Count(), 3);
    levels.ChooseFromText("401.2.10.7.9");
    EXPECT_EQ(levels.Chosen(1), "2");
    EXPECT_EQ(levels.Chosen(3), "7");
    EXPECT_EQ(AnalyticLevels::Level("401.2.10"), 2);
}

}  // namespace
}  // namespace quillet
