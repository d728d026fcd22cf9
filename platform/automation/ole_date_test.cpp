/*
 * Tests the automation date functions by turning results back into calendar text. D builds a date
 * from calendar parts through FromParts, and Text renders any date through ToParts as "dd/mm/yyyy
 * hh:nn:ss", so most expectations compare readable text rather than raw doubles. The cases cover
 * rounding to the second across midnight on both sides of day 0, DateAdd and DateDiff for each
 * interval, an age expression built from both, the replaceable clock, parsing of text dates, and
 * the overflow raised for values outside the date range. Raised errors are compared by number
 * through ErrorNumberOf.
 */
#include "platform/automation/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/automation/automation_error.h"
#include "platform/automation/internal/testing_hooks.h"
#include "testing/automation_error_test_util.h"

using namespace automation;

namespace {

using test_support::ErrorNumberOf;

// Goes through FromParts, so parts outside years 100..9999 raise instead of giving a value; time
// parts left out are midnight.
OleDate D(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return FromParts(DateParts{y, m, d, h, n, s});
}

// Formats through ToParts, so it shares ToParts' rounding to the second and its overflow on
// out-of-range values; one string checks the date and the rounded time together.
std::string Text(OleDate d) {
    const DateParts p = ToParts(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour,
                  p.minute, p.second);
    return buf;
}

TEST(OleDate, PartsRoundToTheSecondAcrossMidnight) {
    // Rounding the time up reaches the next calendar day, before 1899 as after.
    EXPECT_EQ("30/12/1899 00:00:00", Text(OleDate{-1.999999999}));
    EXPECT_EQ("31/12/1899 00:00:00", Text(OleDate{0.999999999}));
    // Day -1 is 29/12/1899 and the fraction 0.25 is 06:00, taken as the absolute value of the
    // fraction.
    EXPECT_EQ("29/12/1899 06:00:00", Text(OleDate{-1.25}));
    const OleDate d = D(2005, 3, 15, 14, 30, 45);
    EXPECT_EQ(2005, Year(d));
    EXPECT_EQ(3, Month(d));
    EXPECT_EQ(15, Day(d));
    EXPECT_EQ(14, Hour(d));
    EXPECT_EQ(30, Minute(d));
    EXPECT_EQ(45, Second(d));
    // Sunday counts as 1, so Tuesday is 3.
    EXPECT_EQ(3, Weekday(d));                  // Tuesday
    EXPECT_EQ(4, Weekday(OleDate{-36522.5}));  // 01/01/1800, a Wednesday
    // Day 0, 30/12/1899, is a Saturday.
    EXPECT_EQ(7, Weekday(OleDate{0}));
}

TEST(OleDate, DateAdd) {
    struct Case {
        const char* interval;
        int32_t number;
        OleDate from;
        std::string expected;
    };
    // The month cases clamp day 31 to the end of February (29 in leap 2020), and "q" adds three
    // months: 30/11/2020 reaches 28/02/2021.
    const Case cases[] = {
        {"m", 1, D(2021, 1, 31), "28/02/2021 00:00:00"},
        {"M", 1, D(2020, 1, 31, 14, 30), "29/02/2020 14:30:00"},
        {"m", -1, D(2021, 3, 31), "28/02/2021 00:00:00"},
        {"m", -14, D(2021, 1, 15), "15/11/2019 00:00:00"},
        {"yyyy", 1, D(2020, 2, 29), "28/02/2021 00:00:00"},
        {"yyyy", -1, D(2001, 2, 28, 23, 59, 59), "28/02/2000 23:59:59"},
        {"q", 1, D(2020, 11, 30), "28/02/2021 00:00:00"},
        {"d", 1, OleDate{-1.25}, "30/12/1899 06:00:00"},  // crossing day 0 keeps the time
        {"d", 2, OleDate{-1.25}, "31/12/1899 06:00:00"},
        {"d", -1, OleDate{0.25}, "29/12/1899 06:00:00"},
        {"h", -18, OleDate{0.25}, "29/12/1899 12:00:00"},
        {"h", 1, D(2005, 3, 15, 23, 30), "16/03/2005 00:30:00"},
        {"n", 90, D(2005, 3, 15), "15/03/2005 01:30:00"},
        {"s", -1, D(2005, 1, 1), "31/12/2004 23:59:59"},
        {"ww", 2, D(2005, 3, 15), "29/03/2005 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Text(DateAdd(c.interval, c.number, c.from)))
            << c.interval << " " << c.number << " " << c.from.value;
    // Two days after 29/12/1899 06:00 is 31/12/1899 06:00, stored as 1.25; plain addition would
    // give 0.75, which reads as 30/12/1899 18:00.
    EXPECT_DOUBLE_EQ(1.25, DateAdd("d", 2, OleDate{-1.25}).value);
    // 0.25 is 30/12/1899 06:00; 18 hours earlier is 29/12/1899 12:00, stored as -1.5, while 0.25 -
    // 0.75 = -0.5 would read as 30/12/1899 12:00.
    EXPECT_DOUBLE_EQ(-1.5, DateAdd("h", -18, OleDate{0.25}).value);
    EXPECT_EQ(errors::kInvalidProcedureCall, ErrorNumberOf([] { DateAdd("x", 1, OleDate{0}); }));
    // Results past 31/12/9999 or before 01/01/100 raise the same error as an unknown interval, not
    // overflow.
    EXPECT_EQ(errors::kInvalidProcedureCall,
              ErrorNumberOf([] { DateAdd("yyyy", 1, D(9999, 6, 1)); }));
    EXPECT_EQ(errors::kInvalidProcedureCall,
              ErrorNumberOf([] { DateAdd("d", 1, D(9999, 12, 31)); }));
    EXPECT_EQ(errors::kInvalidProcedureCall, ErrorNumberOf([] { DateAdd("s", -1, D(100, 1, 1)); }));
}

TEST(OleDate, DateDiffCountsBoundaries) {
    struct Case {
        const char* interval;
        OleDate a, b;
        int32_t expected;
    };
    // The two moments are two minutes apart across a new year: every interval from hours to years
    // crosses one boundary, minutes cross 00:00 and 00:01, seconds count 120.
    const OleDate newYearsEve = D(2000, 12, 31, 23, 59), newYear = D(2001, 1, 1, 0, 1);
    const Case cases[] = {
        {"d", newYearsEve, newYear, 1},
        {"m", newYearsEve, newYear, 1},
        {"yyyy", newYearsEve, newYear, 1},
        {"q", newYearsEve, newYear, 1},
        {"h", newYearsEve, newYear, 1},
        {"n", newYearsEve, newYear, 2},
        {"s", newYearsEve, newYear, 120},
        {"yyyy", D(2000, 1, 1), D(2000, 12, 31), 0},
        {"yyyy", D(2001, 1, 1), D(2000, 12, 31), -1},
        {"m", D(2005, 3, 31), D(2005, 1, 1), -2},
        {"d", D(2005, 3, 15, 23), D(2005, 3, 10, 1), -5},
        {"D", OleDate{-1.25}, OleDate{0.75}, 1},  // 29/12/1899 06:00 to 30/12/1899 18:00
        {"d", OleDate{-36522.5}, D(1900, 1, 1), 36524},
        {"w", D(2005, 3, 1), D(2005, 3, 14), 1},
        {"ww", D(2005, 3, 12), D(2005, 3, 13), 1},  // Saturday to Sunday
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DateDiff(c.interval, c.a, c.b))
            << c.interval << " " << c.a.value << " " << c.b.value;
    // Seconds over the whole date range are far beyond a 32-bit count, so the count raises
    // overflow instead of wrapping.
    EXPECT_EQ(errors::kOverflow,
              ErrorNumberOf([] { DateDiff("s", D(100, 1, 1), D(9999, 12, 31)); }));
    EXPECT_EQ(errors::kInvalidProcedureCall,
              ErrorNumberOf([] { DateDiff("", D(2000, 1, 1), D(2000, 1, 1)); }));
}

TEST(OleDate, CompletedYearsAsTheAgeExpressionComputesThem) {
    // IIf(DateAdd('yyyy', Year(birth) - Year(at), at) < birth, DateDiff('yyyy', birth, at) - 1,
    //     DateDiff('yyyy', birth, at))
    auto age = [](OleDate birth, OleDate at) {
        // DateDiff counts year changes, so it is one too high until the birthday has been reached
        // in the year of `at`.
        const int32_t years = DateDiff("yyyy", birth, at);
        // Shifting `at` back into the birth year and finding it earlier than birth means the
        // birthday has not come yet: birth 31/12/2000, at 01/01/2001 gives years 1, shifted
        // 01/01/2000 < birth, so 0.
        return DateAdd("yyyy", Year(birth) - Year(at), at) < birth ? years - 1 : years;
    };
    EXPECT_EQ(0, age(D(2000, 12, 31), D(2001, 1, 1)));
    EXPECT_EQ(1, age(D(2000, 3, 15, 10), D(2001, 3, 15, 10)));  // the birthday counts
    EXPECT_EQ(0, age(D(2000, 3, 15, 10), D(2001, 3, 15, 9)));
    // Born on 29/02/2000: 28/02/2001 shifts to 28/02/2000, still before the birth, so 0;
    // 01/03/2001 shifts to 01/03/2000, not before it, so 1.
    EXPECT_EQ(0, age(D(2000, 2, 29), D(2001, 2, 28)));
    EXPECT_EQ(1, age(D(2000, 2, 29), D(2001, 3, 1)));
}

TEST(OleDate, ClockCanBeReplaced) {
    // Now passes the replacement clock's value through unchanged, and Today keeps only its whole
    // day, 38426.
    SetClockForTesting([] { return OleDate{38426.75}; });
    EXPECT_EQ(38426.75, Now().value);
    EXPECT_EQ(38426, Today().value);
    // nullptr puts the real local clock back.
    SetClockForTesting(nullptr);
    const OleDate now = Now();
    EXPECT_GE(Year(now), 2024);
    // Multiplying by 86400 seconds a day and rounding must give back exactly the same value, so no
    // fraction of a second remains.
    EXPECT_EQ(now.value, std::round(now.value * 86400) / 86400);  // whole seconds
}

TEST(OleDate, ParsesYearFirstWithAnySeparator) {
    OleDate d;
    // Each text is 15/03/2005: year-first with all three separators, day-first, and the two-digit
    // year 05 read as 2005.
    for (const char* text : {"2005-03-15", "2005/03/15", "2005.3.15", "15-03-2005", "15/3/05"}) {
        ASSERT_TRUE(ParseDateText(text, d)) << text;
        EXPECT_EQ(38426, d.value) << text;
    }
    ASSERT_TRUE(ParseDateText("05/03/2011 14:30", d));
    EXPECT_EQ("05/03/2011 14:30:00", Text(d));
    // With the year first the order is year-month-day, so month 15 makes the text no date.
    EXPECT_FALSE(ParseDateText("2005/15/03", d));
}

}  // namespace

// Only automation dates convert: NaN, the infinities and values that round (the time to
// the second) beyond 31/12/9999 23:59:59 or before 01/01/100 raise overflow (6) before
// any arithmetic on them.
TEST(OleDate, ConversionsRefuseValuesOutsideTheDateRange) {
    // 2958466 is the day after 31/12/9999; -657435 is 31/12/99 (the day before -657434,
    // 01/01/0100) at 00:00 and at 12:00; 2958465.9999965 has a time of 86399.7 seconds, which
    // rounds into the year 10000.
    const double outside[] = {std::nan(""), HUGE_VAL,  -HUGE_VAL, 1e300,          -1e300,
                              2958466.0,    -657435.0, -657435.5, 2958465.9999965};
    // Every entry point, including a Variant holding the double or the date, must raise overflow
    // for each of these values.
    for (double v : outside) {
        const OleDate d{v};
        EXPECT_FALSE(InDateRange(v)) << v;
        EXPECT_EQ(ErrorNumberOf([&] { DateValue(d); }), errors::kOverflow) << v;
        EXPECT_EQ(ErrorNumberOf([&] { ToParts(d); }), errors::kOverflow) << v;
        EXPECT_EQ(ErrorNumberOf([&] { DateAdd("d", 1, d); }), errors::kOverflow) << v;
        EXPECT_EQ(ErrorNumberOf([&] { DateDiff("d", d, D(2000, 1, 1)); }), errors::kOverflow) << v;
        EXPECT_EQ(ErrorNumberOf([&] { Variant(v).ToDate(); }), errors::kOverflow) << v;
        EXPECT_EQ(ErrorNumberOf([&] { Variant(d).ToDate(); }), errors::kOverflow) << v;
    }
    // The ends of the range still convert, as the rounded moment they are.
    const struct {
        double value;
        const char* text;
    } inside[] = {
        {2958465.99999, "31/12/9999 23:59:59"},
        {-657434.0, "01/01/0100 00:00:00"},
        {-657434.5, "01/01/0100 12:00:00"},
        {-657435.9999999, "01/01/0100 00:00:00"},  // 31/12/99 23:59:59.99 rounds into 100
    };
    for (const auto& c : inside) {
        EXPECT_TRUE(InDateRange(c.value)) << c.value;
        EXPECT_EQ(Text(OleDate{c.value}), c.text) << c.value;
        // Converting an in-range value through a Variant keeps the exact double, not the rounded
        // moment.
        EXPECT_EQ(Variant(c.value).ToDate().value, c.value);
    }
    // 2958465.99 is 31/12/9999 23:45:36 (0.99 × 86400 = 85536 seconds); DateValue keeps only day
    // 2958465.
    EXPECT_EQ(Text(DateValue(OleDate{2958465.99})), "31/12/9999 00:00:00");
}
