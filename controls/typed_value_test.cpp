#include "controls/typed_value.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>

#include "controls/date_field.h"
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

// A DateTyping and the field it drives, keyed as the value editor keys them, from the
// moment the field got the focus.
struct TypedField {
    explicit TypedField(bool withMinutes) : minutes(withMinutes) {
        field.SetWithMinutes(withMinutes);
        typing.FocusIn();
    }
    DateTyping::Effect Type(char32_t character) {
        const DateTyping::Effect effect = typing.Typed(character, field, minutes);
        typing.Apply(effect, field, true);
        return effect;
    }
    // "X" stands for a Right arrow that skips the rest of the part.
    void Type(const std::string& keys) {
        for (const char k : keys) {
            if (k == 'X')
                Right();
            else
                Type(static_cast<char32_t>(k));
        }
    }
    DateTyping::Arrow Right() {
        const DateTyping::Arrow arrow = typing.RightArrow();
        if (arrow != DateTyping::Arrow::Cancel) field.NextPart();
        return arrow;
    }
    DateTyping::Arrow Left() {
        const DateTyping::Arrow arrow = typing.LeftArrow(minutes);
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&field, &left);
        return arrow;
    }

    bool minutes;
    DateField field;
    DateTyping typing;
};

TEST(DateTypingTest, FieldEndsMoveOnAndArrowsFollowTheBuffer) {
    {
        TypedField t(false);
        // Right after the focus arrives, Right arrows pass freely.
        EXPECT_EQ(t.Right(), DateTyping::Arrow::PassSilently);
        std::vector<int> moves;
        for (int i = 1; i <= 8; ++i)
            if (t.Type(U'1').moveOn) moves.push_back(i);
        EXPECT_EQ(moves, (std::vector<int>{2, 4}));
    }
    {
        TypedField t(true);
        std::vector<int> moves;
        for (int i = 1; i <= 12; ++i)
            if (t.Type(U'1').moveOn) moves.push_back(i);
        EXPECT_EQ(moves, (std::vector<int>{2, 4, 8, 10}));
    }
    // A complete day moves on as a Right arrow does, which clears the flag; a further Right
    // is cancelled.
    TypedField t(false);
    t.Type("05");
    EXPECT_FALSE(t.typing.Typing());
    EXPECT_EQ(t.Right(), DateTyping::Arrow::Cancel);
    EXPECT_EQ(t.field.ActivePart(), DateField::kMonth);
    // Skipping the rest of the month pads it with "X".
    t.Type(U'3');
    EXPECT_EQ(t.Right(), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.typing.Buffer(), "053X");
    // Left goes back one part: "X" dropped, then cut to the previous part's start.
    EXPECT_EQ(t.Left(), DateTyping::Arrow::PassSilently);
    EXPECT_EQ(t.typing.Buffer(), "");
    EXPECT_EQ(t.Left(), DateTyping::Arrow::PassAndRaise);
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
        TypedField t(c.minutes);
        t.Type(c.buffer);
        EXPECT_EQ(t.Left(), DateTyping::Arrow::PassSilently) << c.buffer;
        EXPECT_EQ(t.typing.Buffer(), c.after) << c.buffer;
    }
}

// The part the field shows active is the part typed, however the field got there: the
// buffer is padded up to its start, or cut back to it.
TEST(DateTypingTest, TheBufferCountsFromThePartTheFieldShows) {
    struct Case {
        DateField::Part reached;  // by a click, before any digit
        bool minutes;
        const char* digits;
        const char* buffer;
        std::vector<int> moves;  // the digits after which the field moves on
    } cases[] = {
        {DateField::kYear, false, "2031", "XXXX2031", {}},
        {DateField::kYear, true, "203110", "XXXX203110", {4, 6}},
        {DateField::kMonth, false, "04", "XX04", {2}},
        {DateField::kMinute, true, "45", "XXXXXXXXXX45", {}},
    };
    for (const auto& c : cases) {
        TypedField t(c.minutes);
        t.field.SetActivePart(c.reached);
        std::vector<int> moves;
        for (int i = 1; c.digits[i - 1] != 0; ++i)
            if (t.Type(static_cast<char32_t>(c.digits[i - 1])).moveOn) moves.push_back(i);
        EXPECT_EQ(t.typing.Buffer(), c.buffer) << c.digits;
        EXPECT_EQ(moves, c.moves) << c.digits;
    }
    // After a full date, a part the field went back to is typed again from its start; End
    // starts at the last part, which the field types again.
    TypedField t(false);
    t.Type("05042024");
    t.field.SetActivePart(DateField::kMonth);
    t.Type(U'1');
    EXPECT_EQ(t.typing.Buffer(), "051");
    t.typing.End(false);
    t.field.SetActivePart(DateField::kYear);
    t.Type("19");
    EXPECT_EQ(t.typing.Buffer(), "051X19");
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
        TypedField t(c.minutes);
        t.Type(c.digits);
        const DateTyping::Effect typing = t.typing.Typed(c.separator, t.field, c.minutes);
        EXPECT_FALSE(typing.toField) << c.digits;
        EXPECT_EQ(typing.moveOn, c.moveOn) << c.digits;
        EXPECT_EQ(t.typing.Buffer(), c.digits);
    }
    // The move a separator makes fills the part up, as for a skipped part, even after a Left
    // arrow cleared the typing flag.
    TypedField t(false);
    t.Type(U'5');
    ASSERT_TRUE(t.Type(U'/').moveOn);
    EXPECT_EQ(t.typing.Buffer(), "5X");
    EXPECT_EQ(t.Left(), DateTyping::Arrow::PassAndRaise);  // back to "5"
    EXPECT_FALSE(t.typing.Typing());
    ASSERT_TRUE(t.Type(U'/').moveOn);
    EXPECT_EQ(t.typing.Buffer(), "5X");
    // Esc goes neither into the buffer nor to the field; Backspace takes the last digit back,
    // with the "X" after it, and then nothing once the buffer is empty.
    const DateTyping::Effect esc = t.typing.Typed(U'\x1b', t.field, false);
    EXPECT_FALSE(esc.toField || esc.moveOn || esc.takeBack);
    const DateTyping::Effect backspace = t.typing.Typed(U'\b', t.field, false);
    EXPECT_TRUE(backspace.takeBack);
    EXPECT_FALSE(backspace.toField);
    EXPECT_EQ(t.typing.Buffer(), "5X");
    EXPECT_TRUE(t.typing.TakeBack());
    EXPECT_EQ(t.typing.Buffer(), "");
    EXPECT_TRUE(t.typing.Typing());
    EXPECT_FALSE(t.typing.TakeBack());
}

}  // namespace
}  // namespace quillet
