#include "controls/typed_value.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/platform/locale_info.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "testing/automation_error_test_util.h"

namespace quillet {
namespace {

using automation::Null;
using automation::Variant;

const QLocale kRomanian(QLocale::Romanian, QLocale::Romania);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

class TypedValueTest : public ::testing::Test {
  protected:
    void TearDown() override { LocaleInfo::SetCurrent(std::nullopt); }
};

TEST_F(TypedValueTest, ClearedValueOfEachType) {
    TypedValue v;
    struct Case {
        TipData type;
        Variant read;
        std::string display;
    } cases[] = {
        {TipData::Text, Variant(""), ""},         {TipData::Data, Variant(Null), ""},
        {TipData::Selectie, Variant("0|"), ""},   {TipData::Numar, Variant(int16_t{0}), "0"},
        {static_cast<TipData>(7), Variant(), ""},
    };
    for (const auto& c : cases) {
        v.SetType(c.type);
        EXPECT_EQ(v.Read(), c.read) << static_cast<int>(c.type);
        EXPECT_EQ(v.DisplayText(), c.display) << static_cast<int>(c.type);
    }
}

TEST_F(TypedValueTest, SelectionSplitsIdAndText) {
    TypedValue v;
    v.SetType(TipData::Selectie);
    v.Store(Variant("12|Spitalul|al treilea"));
    EXPECT_EQ(v.SelectionId(), 12);
    EXPECT_EQ(v.Read(), Variant("12|Spitalul"));
    EXPECT_EQ(v.DisplayText(), "Spitalul");
    v.Store(Variant(""));
    EXPECT_EQ(v.Read(), Variant("0|"));
    // No "|": nothing stored. An id that is no number: the text is kept, the id is not.
    EXPECT_EQ(test_support::ErrorNumberOf([&] { v.Store(Variant("no bar")); }), 9);
    EXPECT_EQ(v.Read(), Variant("0|"));
    v.Store(Variant("5|Cinci"));
    EXPECT_EQ(test_support::ErrorNumberOf([&] { v.Store(Variant("x|Alt")); }), 13);
    EXPECT_EQ(v.Read(), Variant("5|Alt"));
    // A typed text is always a selection without identifier, cut at its first "|".
    v.Store(*v.ValueOfTypedText("ab|c"));
    EXPECT_EQ(v.Read(), Variant("0|ab"));
}

TEST_F(TypedValueTest, DatesKeepNullForNullAndTheZeroDateAndReadTextByTheLocale) {
    TypedValue v;
    v.SetType(TipData::Data);
    v.Store(Variant(automation::OleDate{0}));
    EXPECT_TRUE(v.Read().IsNull());
    v.Store(Variant(automation::DateSerial(2024, 3, 5)));
    ASSERT_TRUE(v.Date());
    EXPECT_EQ(automation::ToParts(*v.Date()).day, 5);
    v.Store(Variant(Null));
    EXPECT_FALSE(v.Date());
    LocaleInfo::SetCurrent(kUnitedStates);
    v.Store(Variant("03/05/2024"));
    EXPECT_EQ(v.Read(), Variant(automation::DateSerial(2024, 3, 5)));
    LocaleInfo::SetCurrent(kRomanian);
    v.Store(Variant("03.05.2024"));
    EXPECT_EQ(v.Read(), Variant(automation::DateSerial(2024, 5, 3)));
    EXPECT_EQ(test_support::ErrorNumberOf([&] { v.Store(Variant("31.02.2024")); }), 13);
}

TEST_F(TypedValueTest, NumbersUnderRomanianAndUsLocales) {
    TypedValue v;
    v.SetType(TipData::Numar);
    v.SetDecimals(2);
    v.SetGrouping(true);
    v.Store(Variant(1234.5));
    struct Case {
        const QLocale* locale;
        const char* display;
        const char* ungrouped;
        const char* focus;
        const char* typed;
        double typedValue;
    } cases[] = {
        {&kRomanian, "1.234,50", "1234,50", "1234,50", "-12,5", -12.5},
        {&kUnitedStates, "1,234.50", "1234.50", "1234.50", "-12.5", -12.5},
    };
    for (const auto& c : cases) {
        LocaleInfo::SetCurrent(*c.locale);
        EXPECT_EQ(v.DisplayText(), c.display);
        EXPECT_EQ(v.NumberText(false), c.ungrouped);
        EXPECT_EQ(v.FocusText(), c.focus);
        EXPECT_EQ(v.ValueOfTypedText(c.typed), Variant(c.typedValue));
    }
    // "" and "-" alone store the Integer 0; a pasted text that is no number stores nothing.
    EXPECT_EQ(v.ValueOfTypedText("-"), Variant(int16_t{0}));
    EXPECT_EQ(v.ValueOfTypedText(""), Variant(int16_t{0}));
    EXPECT_FALSE(v.ValueOfTypedText("12abc"));
    // Null reads and shows as 0, and edits from an empty box.
    v.Store(Variant(Null));
    EXPECT_EQ(v.Read(), Variant(int16_t{0}));
    EXPECT_EQ(v.DisplayText(), "0.00");
    EXPECT_EQ(v.FocusText(), "");
    // A value that is no number is kept, and showing it fails.
    v.Store(Variant("abc"));
    EXPECT_EQ(test_support::ErrorNumberOf([&] { (void)v.DisplayText(); }), 13);
    EXPECT_EQ(v.Read(), Variant("abc"));
}

TEST_F(TypedValueTest, TextKeepsNullForAnEmptyTypedText) {
    TypedValue v;
    v.Store(*v.ValueOfTypedText(""));
    EXPECT_TRUE(v.Stored().IsNull());
    EXPECT_EQ(v.Read(), Variant(""));
    v.Store(*v.ValueOfTypedText("ABC"));
    EXPECT_EQ(v.Read(), Variant("ABC"));
}

}  // namespace
}  // namespace quillet
