#include "controls/platform/locale_info.h"

#include <gtest/gtest.h>

#include "controls/global.h"
#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"
#include "controls/platform/twips.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using automation::AutomationError;
using automation::OleDate;
using automation::Variant;

const QLocale kRomanian(QLocale::Romanian, QLocale::Romania);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

TEST(LocaleInfoTest, SeparatorsAndDateOrderComeFromTheLocale) {
    const LocaleInfo ro(kRomanian), us(kUnitedStates);
    EXPECT_EQ(ro.DecimalSeparator(), ",");
    EXPECT_EQ(ro.GroupSeparator(), ".");
    EXPECT_EQ(ro.DateSeparator(), ".");
    EXPECT_EQ(ro.Order(), LocaleInfo::DateOrder::DayMonthYear);
    EXPECT_EQ(us.DecimalSeparator(), ".");
    EXPECT_EQ(us.DateSeparator(), "/");
    EXPECT_EQ(us.Order(), LocaleInfo::DateOrder::MonthDayYear);
}

TEST(LocaleInfoTest, ADateFormThatCannotBeTypedBackIsTheRomanianOne) {
    using Order = LocaleInfo::DateOrder;
    const struct {
        QLocale locale;
        const char* separator;
        Order order;
    } cases[] = {
        {QLocale::c(), ".", Order::DayMonthYear},  // "d MMM yyyy": a month name and blanks
        {QLocale(QLocale::Arabic, QLocale::Egypt), ".", Order::DayMonthYear},  // a RTL mark
        {QLocale(QLocale::Swedish, QLocale::Sweden), "-", Order::YearMonthDay},
        {QLocale(QLocale::German, QLocale::Germany), ".", Order::DayMonthYear},
        {kUnitedStates, "/", Order::MonthDayYear},
    };
    for (const auto& c : cases) {
        const LocaleInfo info(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(info.DateSeparator(), c.separator);
        EXPECT_EQ(info.Order(), c.order);
    }
    // What the controls write under the C locale reads back as the same date.
    LocaleInfo::SetCurrent(QLocale::c());
    EXPECT_EQ(GetDateSeparator(), ".");
    const std::string text = FormatDateText(Variant(automation::DateSerial(2024, 3, 5)));
    EXPECT_EQ(text, "05.03.2024");
    EXPECT_EQ(FormatDateText(Variant(text)), text);
    LocaleInfo::SetCurrent(std::nullopt);
}

TEST(LocaleInfoTest, FormatsNumbersWithDecimalsGroupingAndHalvesAwayFromZero) {
    const LocaleInfo ro(kRomanian), us(kUnitedStates);
    struct Case {
        double value;
        int decimals;
        bool grouping;
        const char* ro;
        const char* us;
    } cases[] = {
        {1234567.891, 2, true, "1.234.567,89", "1,234,567.89"},
        {1234567.891, 2, false, "1234567,89", "1234567.89"},
        {1.005, 2, false, "1,01", "1.01"},  // the typed decimal, not its binary neighbour
        {2.5, 0, false, "3", "3"},
        {-2.5, 0, false, "-3", "-3"},
        {-0.001, 2, false, "0,00", "0.00"},  // no minus before a zero
        {0.5, 3, true, "0,500", "0.500"},
        {999.996, 2, true, "1.000,00", "1,000.00"},
        {0, 0, true, "0", "0"},
        {123, 0, true, "123", "123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ro.FormatNumber(c.value, c.decimals, c.grouping), c.ro) << c.value;
        EXPECT_EQ(us.FormatNumber(c.value, c.decimals, c.grouping), c.us) << c.value;
    }
}

TEST(LocaleInfoTest, ReadsNumbersByTheLocaleRulesOnly) {
    const LocaleInfo ro(kRomanian), us(kUnitedStates);
    double d = 0;
    EXPECT_TRUE(ro.ParseNumber("1.234,5", d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_TRUE(ro.ParseNumber(" -12,", d));
    EXPECT_DOUBLE_EQ(d, -12);
    EXPECT_TRUE(us.ParseNumber("1,234.5", d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_TRUE(us.ParseNumber(".25", d));
    EXPECT_DOUBLE_EQ(d, 0.25);
    // A separator out of place makes the text no number rather than another number.
    for (const char* bad : {"", "-", "1.5", "12,34,5", "1.2345", "abc", "1,5x"})
        EXPECT_FALSE(ro.ParseNumber(bad, d)) << bad;
    EXPECT_FALSE(us.ParseNumber("1,2", d));
    EXPECT_FALSE(us.ParseNumber("1.2.3", d));
}

TEST(LocaleInfoTest, ReadsDatesInTheLocaleOrder) {
    const LocaleInfo ro(kRomanian), us(kUnitedStates);
    OleDate d;
    ASSERT_TRUE(ro.ParseDate("05.03.2024", d));
    EXPECT_EQ(automation::ToParts(d).month, 3);
    ASSERT_TRUE(us.ParseDate("03/05/2024", d));
    EXPECT_EQ(automation::ToParts(d).month, 3);
    EXPECT_EQ(automation::ToParts(d).day, 5);
    ASSERT_TRUE(ro.ParseDate("2024-03-05 14:30", d));
    EXPECT_EQ(automation::ToParts(d).minute, 30);
    ASSERT_TRUE(ro.ParseDate("1/2/29", d));
    EXPECT_EQ(automation::ToParts(d).year, 2029);
    for (const char* bad : {"", "31.02.2024", "5.3", "a.b.c", "05.03.2024 25:00", "13/13/2024"})
        EXPECT_FALSE(ro.ParseDate(bad, d)) << bad;
}

TEST(GlobalTest, FilterNumericKeyAnswersEachKey) {
    LocaleInfo::SetCurrent(kUnitedStates);
    struct Case {
        int caret;
        int key;
        const char* text;
        int decimals;
        int expected;
    } cases[] = {
        {0, '-', "", 2, '-'},   {0, '-', "-5", 2, 0},     {1, '-', "5", 2, 0},
        {0, '.', "12", 2, 0},   {2, '.', "12", 0, 0},     {1, '.', "-", 2, 0},
        {1, '.', "1234", 2, 0}, {2, '.', "1234", 2, '.'}, {2, '.', "1.5", 2, 0},
        {4, '7', "1.25", 2, 0}, {1, '7', "1.25", 2, '7'}, {3, '7', "1.2", 2, '7'},
        {0, '7', "", 0, '7'},   {0, 'a', "", 2, 0},       {0, ',', "", 2, 0},
        {2, ',', "12", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNumericKey(c.caret, c.key, c.text, c.decimals), c.expected)
            << c.text << " caret " << c.caret << " key " << char(c.key);
    // In Romanian the decimal point of the edited text is the comma, and "." types it as
    // the comma does, on the same conditions.
    LocaleInfo::SetCurrent(kRomanian);
    for (const int point : {'.', ','}) {
        EXPECT_EQ(FilterNumericKey(2, point, "12", 2), ',') << char(point);
        EXPECT_EQ(FilterNumericKey(2, point, "1,5", 2), 0) << char(point);
        EXPECT_EQ(FilterNumericKey(0, point, "12", 2), 0) << char(point);
        EXPECT_EQ(FilterNumericKey(2, point, "12", 0), 0) << char(point);
        EXPECT_EQ(FilterNumericKey(1, point, "-", 2), 0) << char(point);
        EXPECT_EQ(FilterNumericKey(1, point, "1234", 2), 0) << char(point);
    }
    EXPECT_EQ(FilterNumericKey(4, '7', "1,25", 2), 0);
    EXPECT_EQ(FilterNumericKey(4, '7', "1.25", 2), '7');
    LocaleInfo::SetCurrent(std::nullopt);
}

TEST(GlobalTest, IsSearchableCharKeepsItsSixtyNineCharacters) {
    int count = 0;
    for (int16_t k = 0; k < 256; ++k) {
        int16_t key = k;
        if (IsSearchableChar(key) && !(k >= 'a' && k <= 'z')) ++count;
        EXPECT_EQ(key, k);
    }
    EXPECT_EQ(count, 69);
    for (int16_t k : {int16_t('q'), int16_t(' '), int16_t('\''), int16_t('|')})
        EXPECT_TRUE(IsSearchableChar(k));
    for (int16_t k : {int16_t(9), int16_t(13), int16_t(0x103), int16_t(0xC2)})
        EXPECT_FALSE(IsSearchableChar(k));
}

TEST(GlobalTest, FormatDateTextWritesTwoDigitDayAndMonthInTheLocaleOrder) {
    LocaleInfo::SetCurrent(kRomanian);
    EXPECT_EQ(FormatDateText(Variant("7.11.2023")), "07.11.2023");
    EXPECT_EQ(FormatDateText(Variant(automation::DateSerial(2024, 3, 5))), "05.03.2024");
    EXPECT_EQ(FormatDateText(Variant("7.11.2023 10:15")), "07.11.2023");
    try {
        FormatDateText(Variant("not a date"));
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
    LocaleInfo::SetCurrent(kUnitedStates);
    EXPECT_EQ(FormatDateText(Variant("11/7/2023")), "11/07/2023");
    // What it writes reads back as the same date.
    EXPECT_EQ(FormatDateText(Variant(FormatDateText(Variant("3/5/2024")))), "03/05/2024");
    LocaleInfo::SetCurrent(std::nullopt);
}

TEST(PlatformUnitsTest, TwipsAndColoursConvertInOnePlace) {
    EXPECT_EQ(Twips::ToPixels(285), 19);
    EXPECT_EQ(Twips::ToPixels(-25), -2);
    EXPECT_EQ(Twips::ToPixels(7), 0);
    EXPECT_EQ(Twips::ToPixels(8), 1);
    EXPECT_EQ(OleColor::ToQColor(0x00332211u), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(OleColor::FromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::yellow);
    palette.setColor(QPalette::Text, Qt::blue);
    EXPECT_EQ(OleColor::ToQColor(OleColor::kWindowBackground, palette), QColor(Qt::yellow));
    EXPECT_EQ(OleColor::ToQColor(OleColor::kWindowText, palette), QColor(Qt::blue));
    EXPECT_EQ(OleColor::FromVariant(OleColor::ToVariant(0x80000005u)), 0x80000005u);
}

TEST(PropertyBagTest, KeepsOnlyValuesThatDifferFromTheirDefaults) {
    PropertyBag bag;
    bag.WriteProperty("TipData", Variant(int32_t{0}), Variant(int32_t{0}));
    bag.WriteProperty("NrZecimale", Variant(int16_t{2}), Variant(int32_t{0}));
    bag.WriteProperty("AfisezFormat", Variant(true), Variant(true));
    bag.WriteProperty("BackColor", OleColor::ToVariant(0x80000005u),
                      OleColor::ToVariant(0x80000005u));
    bag.WriteProperty("Valoare", Variant(automation::Null), Variant(automation::Null));
    EXPECT_EQ(bag.Names(), std::vector<std::string>{"NrZecimale"});
    EXPECT_EQ(bag.ReadProperty("AfisezFormat", Variant(true)), Variant(true));
    // Writing the default again takes an earlier value out.
    bag.WriteProperty("NrZecimale", Variant(int32_t{0}), Variant(int32_t{0}));
    EXPECT_TRUE(bag.IsEmpty());
}

TEST(PropertyBagTest, JsonFormKeepsOrderAndTypes) {
    PropertyBag bag;
    bag.WriteProperty("S", Variant("ș|x"));
    bag.WriteProperty("L", Variant(int32_t{-2147483643}));
    bag.WriteProperty("I", Variant(int16_t{3}));
    bag.WriteProperty("B", Variant(false), Variant(true));
    bag.WriteProperty("D", Variant(automation::DateSerial(2024, 3, 5)));
    bag.WriteProperty("R", Variant(0.1));
    bag.WriteProperty("C", Variant(automation::Currency{123456789012345}));
    bag.WriteProperty("N", Variant(automation::Null), Variant(""));
    const PropertyBag back = PropertyBag::FromJson(bag.ToJson());
    EXPECT_EQ(back.Names(), bag.Names());
    for (const auto& name : bag.Names())
        EXPECT_EQ(back.ReadProperty(name), bag.ReadProperty(name)) << name;
    for (const char* bad :
         {"", "[]", "{\"properties\":[{\"name\":\"x\",\"type\":\"Long\",\"value\":1.5}]}",
          "{\"properties\":[{\"name\":\"x\",\"type\":\"Object\"}]}"}) {
        try {
            PropertyBag::FromJson(bad);
            FAIL() << bad;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.Number(), PropertyBag::kInvalidFormat);
        }
    }
}

}  // namespace
}  // namespace quillet
