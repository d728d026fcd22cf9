/*
 * Adds a value to a totals-row number or subtracts it, after rounding both, then formats the
 * result in the locale.
 */
#include "controls/grid/internal/grid_totals.h"

namespace quillet {
namespace {

double Rounded(const automation::Variant& v, int decimals, const GridLocale& locale) {
    // Null counts as 0. For example, a total of '10.00' plus 2.345 at two places gives '12.35'.
    if (v.IsNull()) return 0;
    return GridLocale::Round(locale.ToNumber(v), decimals);
}

}  // namespace

std::string GridTotals::AdjustTotal(TipSemn op, const automation::Variant& total,
                                    const automation::Variant& value, int decimals,
                                    const GridLocale& locale) {
    const double t = Rounded(total, decimals, locale);
    const double v = Rounded(value, decimals, locale);
    return locale.FormatNumber(op == Minus ? t - v : t + v, decimals);
}

bool GridTotals::ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace quillet
