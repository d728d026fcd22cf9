/*
 * Turns numbers and dates into the locale's text and back. FormatNumber and the near-half case of
 * Round both go through RoundDecimal, which rounds the shortest decimal text of a double digit by
 * digit. So 1.005 at two places gives 1.01, although its binary value lies below the half.
 * ParseNumber turns locale text into invariant text for std::from_chars, and ReadNumber and
 * ToNumber build on it. Dates are written from their parts with the date separator, and read after
 * an unusual separator is swapped for '/'.
 */
#include "controls/grid/internal/grid_locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "controls/platform/locale_info.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

using automation::errors::kTypeMismatch;

// Decimal digits and exponent of the shortest text that reads back as `value`, so that
// rounding works on the number the user sees (1.005 rounds to 1.01, not to 1.00).
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros, at least one digit
    int point = 0;       // digits before the decimal point (may be <= 0 or > size)
};

// std::to_chars without a precision gives the shortest scientific text that reads back to the same
// double. For example, 1234.5 gives '1.2345e+03', so the digits are '12345' and point is 4.
Decimal ToDecimal(double value) {
    Decimal d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const auto e = s.find('e');
    const std::string_view mant = s.substr(0, e);
    int exp = 0;
    // The exponent follows 'e', and its '+' is skipped because from_chars takes no plus sign.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    for (char c : mant)
        if (c != '.') d.digits.push_back(c);
    d.point = exp + 1;
    return d;
}

// Rounds to `decimals` places, halves away from zero; returns whole and fraction digits.
void RoundDecimal(double value, int decimals, bool& negative, std::string& whole,
                  std::string& fraction) {
    Decimal d = ToDecimal(value);
    negative = d.negative;
    // Digits kept: those before the point plus `decimals`.
    const int keep = d.point + decimals;
    std::string digits = d.digits;
    int point = d.point;
    // A keep below 0 means every digit lies beyond the place after the last kept one, so the value
    // is 0. For example, 0.0004 at two places has point -3 and keep -1.
    if (keep < 0) {
        digits.assign(1, '0');
        point = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        // Rounding up carries through trailing nines, and when all of them are nines a 1 is
        // prepended and the point moves. For example, 9.995 at two places becomes digits '1000'
        // with point 2, which lays out as 10.00.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        // A keep of 0 without rounding up leaves no digits, so 0.004 at two places is 0. By
        // contrast, 0.006 carries to digits '1' with point -1, which is 0.01.
        if (digits.empty()) {
            digits.assign(1, '0');
            point = 1;
        }
    }
    // Lay the digits out around the point.
    if (point <= 0) {
        whole.assign(1, '0');
        fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
        fraction.clear();
    } else {
        whole = digits.substr(0, static_cast<size_t>(point));
        fraction = digits.substr(static_cast<size_t>(point));
    }
    // Leading zeros go, and one zero always remains.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (static_cast<int>(fraction.size()) < decimals)
        fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    else
        fraction.resize(static_cast<size_t>(decimals));
    // A value that rounds to zero loses its sign, so -0.001 at two places is '0.00' and not
    // '-0.00'.
    if (whole == "0" && fraction.find_first_not_of('0') == std::string::npos) negative = false;
}

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, 15);
}

}  // namespace

GridLocale::GridLocale(std::string decimalSeparator, std::string groupSeparator,
                       std::string dateSeparator)
    : decimal_(std::move(decimalSeparator)),
      group_(std::move(groupSeparator)),
      date_(std::move(dateSeparator)) {}

GridLocale GridLocale::System() {
    // The controls' locale in force, so that cells and editors read numbers alike.
    const LocaleInfo info = LocaleInfo::Current();
    return GridLocale(info.DecimalSeparator(), info.GroupSeparator(), info.DateSeparator());
}

std::string GridLocale::FormatNumber(double value, int decimals) const {
    decimals = ClampDecimals(decimals);
    if (!std::isfinite(value)) automation::RaiseError(automation::errors::kOverflow);
    bool negative;
    std::string whole, fraction;
    RoundDecimal(value, decimals, negative, whole, fraction);
    std::string out;
    if (negative) out.push_back('-');
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // A group separator goes before each digit that has a multiple of three digits after it,
        // so '1234567' becomes '1,234,567'.
        if (i > 0 && (n - i) % 3 == 0) out += group_;
        out.push_back(whole[i]);
    }
    if (decimals > 0) {
        out += decimal_;
        out += fraction;
    }
    return out;
}

double GridLocale::RoundNearHalf(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    bool negative;
    std::string whole, fraction;
    RoundDecimal(value, decimals, negative, whole, fraction);
    // The rounded digits are read back through invariant text with '.', whatever the locale's
    // decimal separator is.
    std::string text = (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

bool GridLocale::ParseNumber(std::string_view text, double& out) const {
    std::string t = automation::Trim(text);
    if (t.empty()) return false;
    std::string plain;
    size_t i = 0;
    // One leading sign is allowed, and '+' is dropped because from_chars does not take it.
    if (t[0] == '-' || t[0] == '+') {
        if (t[0] == '-') plain.push_back('-');
        i = 1;
    }
    bool digits = false, point = false;
    while (i < t.size()) {
        if (t[i] >= '0' && t[i] <= '9') {
            plain.push_back(t[i]);
            digits = true;
            ++i;
        } else if (!point && !decimal_.empty() && t.compare(i, decimal_.size(), decimal_) == 0) {
            plain.push_back('.');
            point = true;
            i += decimal_.size();
        } else if (!point && !group_.empty() && digits &&
                   t.compare(i, group_.size(), group_) == 0) {
            // Group separators are skipped only after a digit and before the decimal separator.
            // With '.' and ',' this means '1,234.5' reads as 1234.5, while ',5' and '1.2,3' fail.
            i += group_.size();
        } else if (!point && group_ == "\xC2\xA0" && t[i] == ' ' && digits) {
            ++i;  // a plain space stands for a no-break space grouping
        } else {
            return false;
        }
    }
    // A sign or separators without any digit are no number.
    if (!digits) return false;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), out);
    // The whole text must be consumed, and a value out of the range of double fails.
    return res.ec == std::errc() && res.ptr == plain.data() + plain.size();
}

double GridLocale::ReadNumber(std::string_view text) const {
    double d;
    if (!ParseNumber(text, d)) automation::RaiseError(kTypeMismatch);
    return d;
}

double GridLocale::ToNumber(const automation::Variant& v) const {
    if (v.IsString()) {
        double d;
        // Text that does not read in this locale falls to the Variant's own conversion, as do all
        // other types.
        if (ParseNumber(std::get<std::string>(v.Raw()), d)) return d;
    }
    return v.ToDouble();
}

std::string GridLocale::FormatCellDate(automation::OleDate date) const {
    const auto p = automation::ToParts(date);
    char buf[48];
    // The year is padded to four digits here, while FormatDateText writes it without padding.
    std::snprintf(buf, sizeof buf, "%02d%s%02d%s%04d", p.day, date_.c_str(), p.month, date_.c_str(),
                  p.year);
    return buf;
}

std::string GridLocale::FormatDateText(std::string_view text) const {
    automation::OleDate d;
    if (!ParseDate(text, d)) automation::RaiseError(kTypeMismatch);
    const auto p = automation::ToParts(d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d%s%02d%s%d", p.day, date_.c_str(), p.month, date_.c_str(),
                  p.year);
    return buf;
}

bool GridLocale::ParseDate(std::string_view text, automation::OleDate& out) const {
    std::string t(text);
    // The separators '/', '.' and '-' pass as written, and any other separator is replaced by '/'
    // before automation::ParseDateText reads the text.
    if (!date_.empty() && date_ != "/" && date_ != "." && date_ != "-")
        t = automation::Replace(t, date_, "/");
    return automation::ParseDateText(t, out);
}

}  // namespace quillet
