#include "controls/grid/internal/grid_locale.h"

#include <gtest/gtest.h>

#include "controls/grid/internal/grid_totals.h"
#include "controls/grid/internal/id_stores.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using automation::AutomationError;
using automation::Variant;

const GridLocale kRo(",", ".", ".");
const GridLocale kEn(".", ",", "/");

TEST(GridLocale, FormatsWithSeparatorsGroupingAndHalvesAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* ro;
        const char* en;
    } cases[] = {
        {0, 2, "0,00", "0.00"},
        {1234567.891, 2, "1.234.567,89", "1,234,567.89"},
        {1.005, 2, "1,01", "1.01"},
        {2.5, 0, "3", "3"},
        {-2.5, 0, "-3", "-3"},
        {-0.004, 2, "0,00", "0.00"},
        {0.125, 2, "0,13", "0.13"},
        {999.995, 2, "1.000,00", "1,000.00"},
        {0.5, 3, "0,500", "0.500"},
        {1e-7, 2, "0,00", "0.00"},
        {12, 20, "12,000000000000000", "12.000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kRo.FormatNumber(c.value, c.decimals), c.ro) << c.value;
        EXPECT_EQ(kEn.FormatNumber(c.value, c.decimals), c.en) << c.value;
    }
}

TEST(GridLocale, ReadsNumbersBack) {
    double d = 0;
    EXPECT_TRUE(kRo.ParseNumber("1.234.567,89", d));
    EXPECT_DOUBLE_EQ(d, 1234567.89);
    EXPECT_TRUE(kRo.ParseNumber(" -0,5 ", d));
    EXPECT_DOUBLE_EQ(d, -0.5);
    for (const char* bad : {"", "-", "1,2,3", "abc", "1,2x", ","})
        EXPECT_FALSE(kRo.ParseNumber(bad, d)) << bad;
    EXPECT_THROW(kRo.ReadNumber(""), AutomationError);
    EXPECT_DOUBLE_EQ(kRo.ToNumber(Variant("2,5")), 2.5);
    EXPECT_DOUBLE_EQ(kRo.ToNumber(Variant(int32_t{7})), 7);
}

TEST(GridLocale, WritesDates) {
    const auto d = automation::DateSerial(2024, 3, 5);
    EXPECT_EQ(kRo.FormatCellDate(d), "05.03.2024");
    EXPECT_EQ(kEn.FormatCellDate(d), "05/03/2024");
    EXPECT_EQ(kRo.FormatDateText("7.11.2023"), "07.11.2023");
    EXPECT_THROW(kRo.FormatDateText("no date"), AutomationError);
}

TEST(GridTotals, AdjustTotalRoundsBothSides) {
    EXPECT_EQ(GridTotals::AdjustTotal(Plus, Variant("10,00"), Variant(0.004), 2, kRo), "10,00");
    EXPECT_EQ(GridTotals::AdjustTotal(Plus, Variant("10,00"), Variant(0.005), 2, kRo), "10,01");
    EXPECT_EQ(GridTotals::AdjustTotal(Minus, Variant("1.000,50"), Variant(0.5), 1, kRo), "1.000,0");
    EXPECT_EQ(GridTotals::AdjustTotal(Plus, Variant("3,456"), Variant(automation::Null), 2, kRo),
              "3,46");
    EXPECT_THROW(GridTotals::AdjustTotal(Plus, Variant("x"), Variant(1.0), 2, kRo),
                 AutomationError);
    EXPECT_TRUE(GridTotals::ContainsText("#12#*#3#", "#3#"));
    EXPECT_FALSE(GridTotals::ContainsText("#12#*#3#", "#1#"));
    EXPECT_FALSE(GridTotals::ContainsText("#12#*#3#", "#2#"));
}

TEST(IdStores, GrowKeepEntriesAndRefuseOutside) {
    IdStores s;
    EXPECT_THROW(s.GetComboRowId(0, 0), AutomationError);
    EXPECT_THROW(s.GetDbComboRowId(0), AutomationError);
    s.ResizeComboIds(2, 0);
    s.SetComboRowId(1, 0, 7);
    s.ResizeComboIds(2, 1);  // a second combo column
    EXPECT_EQ(s.GetComboRowId(1, 0), 7);
    EXPECT_EQ(s.GetComboRowId(1, 1), -1);
    s.SetComboRowId(1, 1, 9);
    EXPECT_EQ(s.GetComboRowId(1, 0), 7);

    s.AddComboIdRow(4, 2);
    const IdStores once = s;
    s.AddComboIdRow(4, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(s.GetComboRowId(r, c), once.GetComboRowId(r, c));
    EXPECT_EQ(s.GetComboRowId(3, 0), -1);
    EXPECT_EQ(s.GetComboRowId(3, 1), -1);
    EXPECT_EQ(s.GetComboRowId(1, 1), 9);
    try {
        s.SetComboRowId(4, 0, 1);
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), automation::errors::kSubscriptOutOfRange);
    }

    s.ResizeDbComboIds(2);
    s.SetDbComboRowId(0, 5);
    s.AddDbComboIdRow(3);
    EXPECT_EQ(s.GetDbComboRowId(0), 5);
    EXPECT_EQ(s.GetDbComboRowId(2), -1);
    s.ResizeSelectieIds(2);
    EXPECT_EQ(s.GetSelectieId(1), 0);
    EXPECT_THROW(s.SetSelectieId(2, 1), AutomationError);
}

}  // namespace
}  // namespace quillet
