#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "testing/automation_error_test_util.h"

using namespace automation;

namespace {

using test_support::ErrorNumberOf;

TEST(Variant, CLngAndCIntRoundHalfToEven) {
    struct Case {
        Variant in;
        int32_t lng;
    };
    const Case cases[] = {{2.5, 2},
                          {3.5, 4},
                          {-2.5, -2},
                          {0.5, 0},
                          {1.5, 2},
                          {"2.5", 2},
                          {" 7 ", 7},
                          {true, -1},
                          {Variant(), 0},
                          {Currency{25000}, 2},
                          {Currency{35000}, 4},
                          {Currency{-25000}, -2},
                          {"1e3", 1000},
                          {"&H10", 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.lng, CLng(c.in)) << c.in;
        EXPECT_EQ(c.lng, CInt(c.in)) << c.in;
    }
}

TEST(Variant, ConversionErrors) {
    EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([] { CLng("abc"); }));
    EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([] { CLng(""); }));
    EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([] { CDbl("1,5x"); }));
    EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([] { CLng("inf"); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CInt(32767.5); }));
    EXPECT_EQ(0, ErrorNumberOf([] { CInt(32766.5); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CInt(int32_t{40000}); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CLng(2147483647.5); }));
    EXPECT_EQ(errors::kInvalidUseOfNull, ErrorNumberOf([] { CLng(Null); }));
    EXPECT_EQ(errors::kInvalidUseOfNull, ErrorNumberOf([] { CStr(Null); }));
    EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([] { CDate("31/02/2020"); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CDate("1e10"); }));
    for (const char* text : {"&H 1", "&H-1", "&H0x1", "&O8"})
        EXPECT_EQ(errors::kTypeMismatch, ErrorNumberOf([&] { CLng(text); })) << text;
    // The largest double below the Currency limit still fits; the next ones overflow.
    EXPECT_EQ(0, ErrorNumberOf([] { CCur(922337203685477.5); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CCur(922337203685477.625); }));
    EXPECT_EQ(errors::kOverflow, ErrorNumberOf([] { CCur(-922337203685478.0); }));
}

TEST(Variant, TextForms) {
    EXPECT_EQ("1.5", CStr(1.5));
    EXPECT_EQ("-0.25", CStr(-0.25));
    EXPECT_EQ("1E+16", CStr(1e16));
    EXPECT_EQ("0.1", CStr(0.1));
    EXPECT_EQ("123456789012345", CStr(123456789012345.0));
    EXPECT_EQ("True", CStr(true));
    EXPECT_EQ("", CStr(Variant()));
    EXPECT_EQ("1234567890123", CStr(Currency::FromUnits(1234567890123)));
    EXPECT_EQ("-1.25", CStr(Currency{-12500}));
    EXPECT_EQ("01.01.1800", CStr(OleDate{-36522}));
    EXPECT_EQ("31.12.2050 12:00:00", CStr(OleDate{55153.5}));
}

TEST(Variant, BooleansAndNumericTests) {
    EXPECT_TRUE(CBool("true"));
    EXPECT_FALSE(CBool(" False "));
    EXPECT_TRUE(CBool(int32_t{3}));
    EXPECT_TRUE(IsNumeric(Variant(" 12.5 ")));
    EXPECT_FALSE(IsNumeric(Variant("12a")));
    EXPECT_FALSE(IsNumeric(Variant(Null)));
    EXPECT_EQ(Variant(int32_t{5}), Variant(int32_t{5}));
    EXPECT_NE(Variant(int32_t{5}), Variant(int16_t{5}));
}

TEST(OleDate, ConstantsAndNegativeValues) {
    struct Case {
        double serial;
        DateParts parts;
    };
    const Case cases[] = {
        {-36522, {1800, 1, 1}},           {2, {1900, 1, 1}},
        {55153, {2050, 12, 31}},          {31048, {1985, 1, 1}},
        {38426, {2005, 3, 15}},           {36526, {2000, 1, 1}},
        {40612, {2011, 3, 10}},           {-36522.5, {1800, 1, 1, 12, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}}, {0, {1899, 12, 30}},
    };
    for (const auto& c : cases) {
        const DateParts p = ToParts(OleDate{c.serial});
        EXPECT_EQ(c.parts.year, p.year) << c.serial;
        EXPECT_EQ(c.parts.month, p.month) << c.serial;
        EXPECT_EQ(c.parts.day, p.day) << c.serial;
        EXPECT_EQ(c.parts.hour, p.hour) << c.serial;
        EXPECT_DOUBLE_EQ(c.serial, FromParts(c.parts).value) << c.serial;
    }
}

TEST(OleDate, DateSerialCarries) {
    EXPECT_EQ(DateSerial(2021, 1, 1).value, DateSerial(2020, 13, 1).value);
    EXPECT_EQ(DateSerial(2020, 2, 29).value, DateSerial(2020, 3, 0).value);
    EXPECT_EQ(DateSerial(2020, 5, 1).value, DateSerial(2020, 4, 31).value);
    EXPECT_EQ(DateSerial(2019, 12, 1).value, DateSerial(2020, 0, 1).value);
    EXPECT_EQ(DateSerial(2000, 1, 1).value, DateSerial(0, 1, 1).value);
    EXPECT_EQ(36526, DateSerial(2000, 1, 1).value);
}

TEST(OleDate, ParsesDayFirstText) {
    OleDate d;
    ASSERT_TRUE(ParseDateText("15/03/2005", d));
    EXPECT_EQ(38426, d.value);
    EXPECT_EQ(0, DateValue(OleDate{-1.999999999}).value);  // the day ToParts reports
    EXPECT_EQ(-1, DateValue(OleDate{-1.75}).value);
    ASSERT_TRUE(ParseDateText("15.03.2005 12:00", d));
    EXPECT_EQ(38426.5, d.value);
    ASSERT_TRUE(ParseDateText("2005-03-15", d));
    EXPECT_EQ(38426, d.value);
    ASSERT_TRUE(ParseDateText("01/01/1800 12:00", d));
    EXPECT_EQ(-36522.5, d.value);
    EXPECT_FALSE(ParseDateText("32/01/2005", d));
    EXPECT_FALSE(ParseDateText("abc", d));
}

}  // namespace
