// GridLocale: the regional choices with which the grid writes numbers and dates into
// its cells and reads them back: decimal separator, digit grouping and date separator.
// System() takes them from the user's locale; tests build one with fixed separators so
// that results do not depend on the machine. Halves round away from zero, in cells,
// totals and the values written back alike. A value type; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace quillet {

class GridLocale {
  public:
    GridLocale(std::string decimalSeparator = ".", std::string groupSeparator = ",",
               std::string dateSeparator = "/");

    // The controls' locale in force (LocaleInfo::Current: the user's, or the one a host
    // put in its place).
    static GridLocale System();

    const std::string& DecimalSeparator() const { return decimal_; }
    const std::string& GroupSeparator() const { return group_; }
    const std::string& DateSeparator() const { return date_; }

    // The number with `decimals` places (clamped to 0..15), the decimal separator, digit
    // grouping, a leading zero and a leading "-" for a negative value.
    std::string FormatNumber(double value, int decimals) const;
    // `value` rounded to `decimals` places the way FormatNumber rounds it.
    static double Round(double value, int decimals);
    // Reads number text written in this locale (grouping allowed in the whole part);
    // false for text that is no number, the empty text included.
    bool ParseNumber(std::string_view text, double& out) const;
    // ParseNumber or raise type mismatch (13).
    double ReadNumber(std::string_view text) const;
    // A cell value as a number: numbers as they are, text through ParseNumber (then the
    // invariant form); raises 13 for anything else and 94 for Null.
    double ToNumber(const automation::Variant& v) const;

    // "dd", separator, "MM", separator, "yyyy": the form of dates in cells.
    std::string FormatCellDate(automation::OleDate date) const;
    // Day and month in two digits and the year without leading zeros, joined by the
    // date separator; the text is read as a date first (13 when it is none).
    std::string FormatDateText(std::string_view text) const;
    // Reads a date written day first with this locale's separator (or "/", ".", "-").
    bool ParseDate(std::string_view text, automation::OleDate& out) const;

  private:
    // Round's case of a value within a hair of a half, or not finite.
    static double RoundNearHalf(double value, int decimals);

    std::string decimal_, group_, date_;
};

// Inline: a binding rounds every value of a summed column.
inline double GridLocale::Round(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    // Away from a half, scaling gives the digits' rounding at once; near one, the
    // shortest decimal form decides (1.005 is 1.00499... in binary, yet rounds up).
    static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scaled = value * kPow10[decimals];
    if (std::fabs(scaled) < 1e15) {  // false for infinities and NaN
        // std::round without a library call: below 1e15 the integer conversion truncates
        // exactly, and the signs keep -0.0 where std::round gives it.
        const double whole = static_cast<double>(static_cast<int64_t>(scaled));
        const double frac = std::fabs(scaled - whole);
        if (std::fabs(frac - 0.5) > 1e-6) {
            double rounded = std::copysign(whole, scaled);
            if (frac > 0.5) rounded += std::copysign(1.0, scaled);
            return rounded / kPow10[decimals];
        }
    }
    return RoundNearHalf(value, decimals);
}

}  // namespace quillet
