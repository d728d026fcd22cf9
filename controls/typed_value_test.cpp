#include "controls/typed_value.h"

#include <gtest/gtest.h>

#include "controls/date_typing.h"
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

TEST(DateTypingTest, FieldEndsMoveOnAndArrowsFollowTheBuffer) {
    DateTyping t;
    t.FocusIn();
    // Right after the focus arrives, Right arrows pass freely.
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::PassSilently);
    std::vector<int> moves;
    for (int i = 1; i <= 8; ++i)
        if (t.Typed(U'1', false).moveOn) moves.push_back(i);
    EXPECT_EQ(moves, (std::vector<int>{2, 4}));
    moves.clear();
    t.FocusIn();
    for (int i = 1; i <= 12; ++i)
        if (t.Typed(U'1', true).moveOn) moves.push_back(i);
    EXPECT_EQ(moves, (std::vector<int>{2, 4, 8, 10}));

    // A complete day: the queued Right clears the flag; a further Right is cancelled.
    t.FocusIn();
    t.Typed(U'0', false);
    t.Typed(U'5', false);
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::PassSilently);
    EXPECT_FALSE(t.Typing());
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::Cancel);
    // Skipping the rest of the month pads it with "X".
    t.Typed(U'3', false);
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.Buffer(), "053X");
    // Left goes back one part: "X" dropped, then cut to the previous part's start.
    EXPECT_EQ(t.LeftArrow(false), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.Buffer(), "");
    EXPECT_EQ(t.LeftArrow(false), DateTyping::Arrow::PassAndRaise);
}

TEST(DateTypingTest, LeftArrowCutsByTheMinutesSetting) {
    struct Case {
        const char* buffer;
        bool minutes;
        const char* after;
    } cases[] = {
        {"0503202410", true, "05032024"},
        {"05032024", true, "0503"},
        {"05032024", false, "05"},
        {"0503", false, "05"},
        {"053X", false, ""},
    };
    for (const auto& c : cases) {
        DateTyping t;
        t.FocusIn();
        // "X": a Right arrow that skips the rest of the part.
        for (char ch : std::string(c.buffer)) {
            if (ch == 'X')
                t.RightArrow();
            else
                t.Typed(static_cast<char32_t>(ch), c.minutes);
        }
        EXPECT_EQ(t.LeftArrow(c.minutes), DateTyping::Arrow::PassSilently) << c.buffer;
        EXPECT_EQ(t.Buffer(), c.after) << c.buffer;
    }
}

TEST(DateTypingTest, ASeparatorEndsThePartUnderWayAndNeverReachesTheField) {
    struct Case {
        const char* digits;  // typed before the separator
        char32_t separator;
        bool minutes;
        bool moveOn;
    } cases[] = {
        {"", U'/', false, false},         // nothing typed yet
        {"5", U'/', false, true},         // a day of one digit
        {"05", U'/', false, false},       // a complete day moved on by itself
        {"053", U'.', false, true},       // a month under way
        {"0503", U'-', false, false},     // a complete month
        {"050320", U' ', false, true},    // the space too
        {"05032024", U' ', true, false},  // a complete year, hours shown
        {"050320249", U':', true, true},  // an hour under way
        {"0503202409", U':', true, false}, {"05032024093", U'x', true, true},  // a minute under way
    };
    for (const auto& c : cases) {
        DateTyping t;
        t.FocusIn();
        for (char ch : std::string(c.digits)) t.Typed(static_cast<char32_t>(ch), c.minutes);
        const DateTyping::Effect typing = t.Typed(c.separator, c.minutes);
        EXPECT_FALSE(typing.toField) << c.digits;
        EXPECT_EQ(typing.moveOn, c.moveOn) << c.digits;
        EXPECT_EQ(t.Buffer(), c.digits);
    }
    // The Right arrow a separator queued fills the part up, as for a skipped part, even after
    // a Left arrow cleared the typing flag.
    DateTyping t;
    t.FocusIn();
    t.Typed(U'5', false);
    ASSERT_TRUE(t.Typed(U'/', false).moveOn);
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.Buffer(), "5X");
    EXPECT_EQ(t.LeftArrow(false), DateTyping::Arrow::PassAndRaise);  // back to "5"
    EXPECT_FALSE(t.Typing());
    ASSERT_TRUE(t.Typed(U'/', false).moveOn);
    EXPECT_EQ(t.RightArrow(), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.Buffer(), "5X");
    // Esc goes neither into the buffer nor to the field; Backspace takes the last digit back,
    // with the "X" after it, and then nothing once the buffer is empty.
    const DateTyping::Effect esc = t.Typed(U'\x1b', false);
    EXPECT_FALSE(esc.toField || esc.moveOn || esc.takeBack);
    const DateTyping::Effect backspace = t.Typed(U'\b', false);
    EXPECT_TRUE(backspace.takeBack);
    EXPECT_FALSE(backspace.toField);
    EXPECT_EQ(t.Buffer(), "5X");
    EXPECT_TRUE(t.TakeBack());
    EXPECT_EQ(t.Buffer(), "");
    EXPECT_TRUE(t.Typing());
    EXPECT_FALSE(t.TakeBack());
}

}  // namespace
}  // namespace quillet
