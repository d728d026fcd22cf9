/*
 * Reads a locale's number and date conventions and formats and parses numbers and dates with them.
 * The constructor takes the decimal and group separators and, from the short date form, the order
 * of day, month and year and the date separator. FormatNumber and FormatValue write numbers;
 * ParseNumber, ParseDate and ToDate read values back. Conversions that cannot succeed raise
 * automation errors. The locale comes from SetCurrent's injection when one is set, else from the
 * system.
 */
#include "controls/platform/locale_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

namespace {

// A function-local static: SetCurrent replaces it, and Current reads it on every call.
std::optional<QLocale>& Injected() {
    static std::optional<QLocale> locale;
    return locale;
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWith(std::string_view s, size_t at, std::string_view what) {
    // An empty separator never matches, so it cannot stop a scan.
    return !what.empty() && s.substr(at, what.size()) == what;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 give 29, 1900 gives 28. The month must be 1..12;
    // ParseDate checks this before calling.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// Splits "12", "5", "2024" off a date text; false unless it is three runs of digits
// separated by one of "/", "." or "-".
bool SplitDateFields(std::string_view text, std::vector<std::string>& fields) {
    // Separators may differ within one text ("12/5-2024" passes); empty fields and fields over
    // four digits fail.
    fields.assign(1, std::string());
    for (char c : text) {
        if (IsDigit(c)) {
            fields.back() += c;
        } else if (c == '/' || c == '.' || c == '-') {
            if (fields.back().empty()) return false;
            fields.emplace_back();
        } else {
            return false;
        }
    }
    if (fields.size() != 3 || fields.back().empty()) return false;
    for (const auto& f : fields)
        if (f.size() > 4) return false;
    return true;
}

// Accepts "h:m" or "h:m:s", one or two digits each: "9:05" gives 9, 5, 0, while "9:" and a fourth
// part fail.
bool ParseTime(std::string_view text, int& hour, int& minute, int& second) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::string cur;
    auto flush = [&]() {
        if (cur.empty() || cur.size() > 2 || count == 3) return false;
        parts[count++] = std::atoi(cur.c_str());
        cur.clear();
        return true;
    };
    for (char c : text) {
        if (IsDigit(c)) {
            cur += c;
        } else if (c == ':') {
            if (!flush()) return false;
        } else {
            return false;
        }
    }
    if (!flush() || count < 2) return false;
    hour = parts[0];
    minute = parts[1];
    second = parts[2];
    return hour < 24 && minute < 60 && second < 60;
}

}  // namespace

LocaleInfo::LocaleInfo(const QLocale& locale)
    : locale_(locale),
      decimal_(Utf8(locale.decimalPoint())),
      group_(Utf8(locale.groupSeparator())) {
    // The short date form names the separator and the order ("dd.MM.yyyy", "M/d/yy"). A
    // form whose dates ParseDate could not read back (the C locale's "d MMM yyyy", a form
    // whose separator is a right-to-left mark) gives way to the Romanian day.month.year,
    // so that every date the controls write can be typed again.
    if (!ReadShortDateForm(locale.dateFormat(QLocale::ShortFormat))) {
        order_ = DateOrder::DayMonthYear;
        dateSeparator_ = ".";
    }
}

bool LocaleInfo::ReadShortDateForm(const QString& format) {
    // Day and month in digits (no run of d or M longer than two: no names), a year, and
    // as separator the first sign that is no letter, blank or quote: "/", "." or "-".
    bool day = false, month = false, year = false, quoted = false;
    QChar separator;
    // Scans runs of equal characters; a quote toggles quoting, and quoted text is skipped.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c) ++run;
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted) {
            if ((c == u'd' || c == u'M') && run > 2) return false;
            day = day || c == u'd';
            month = month || c == u'M';
            year = year || c == u'y';
            if (separator.isNull() && !c.isLetter() && !c.isSpace()) separator = c;
        }
        i += run;
    }
    if (!day || !month || !year) return false;
    if (separator != u'/' && separator != u'.' && separator != u'-') return false;
    const qsizetype d = format.indexOf(u'd'), m = format.indexOf(u'M'), y = format.indexOf(u'y');
    // "dd.MM.yyyy" gives day first and '.'; "M/d/yy" gives month first; "yyyy-MM-dd" gives year
    // first.
    order_ = y < m && y < d ? DateOrder::YearMonthDay
             : m < d        ? DateOrder::MonthDayYear
                            : DateOrder::DayMonthYear;
    dateSeparator_ = Utf8(QString(separator));
    return true;
}

// A new LocaleInfo is built on each call, so a change of the injected locale shows at once.
LocaleInfo LocaleInfo::Current() {
    return LocaleInfo(Injected().value_or(QLocale::system()));
}

void LocaleInfo::SetCurrent(const std::optional<QLocale>& locale) {
    Injected() = locale;
}

std::string LocaleInfo::FormatNumber(double value, int decimals, bool grouping) const {
    if (!std::isfinite(value)) automation::RaiseError(automation::errors::kOverflow);
    // Non-finite values raise Overflow; decimals are held to 0..15.
    decimals = std::clamp(decimals, 0, 15);
    // The 15 significant digits Basic works with, then decimal rounding on them, so that
    // 1.005 shows as 1.01 as the user typed it, not as its binary neighbour.
    std::string digits;
    int point = 0;  // number of digits before the decimal point
    if (value != 0) {
        // 1234.5 gives the digits "123450000000000" and point 4 (exponent 3 plus one).
        const std::string text = automation::FormatScientific(std::fabs(value), 14);
        const size_t e = text.find('e');
        digits = text.substr(0, 1) + text.substr(2, e - 2);
        point = std::atoi(text.c_str() + e + 1) + 1;
    } else {
        digits = "0";
        point = 1;
    }
    const int keep = point + decimals;
    std::string kept;
    // keep is negative when the value lies below the last kept decimal (0.0004 at 0 decimals: keep
    // -3), and the result is then zero.
    if (keep >= 0) {
        kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
        kept.resize(keep, '0');
        // Rounds half up on the decimal digits, carrying through nines: 9.995 at 2 decimals keeps
        // "999", the next '5' carries to "1000", which gives 10.00. At keep 0, 0.6 rounds to "1".
        if (keep < static_cast<int>(digits.size()) && digits[keep] >= '5') {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (kept[i] == '9') {
                    kept[i] = '0';
                } else {
                    ++kept[i];
                    break;
                }
            }
            if (i < 0) kept.insert(kept.begin(), '1');
        }
    }
    // Leading zeros leave at least one whole digit: 0.05 at 2 decimals keeps "5", padded to "005":
    // whole "0", fraction "05".
    if (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(0, decimals + 1 - kept.size(), '0');
    std::string whole = kept.substr(0, kept.size() - decimals);
    const std::string fraction = kept.substr(kept.size() - decimals);
    const size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    if (grouping) {
        std::string grouped;
        const int n = static_cast<int>(whole.size());
        for (int i = 0; i < n; ++i) {
            // A separator goes before each position whose remaining digit count is a multiple of
            // three: "1234" becomes "1.234".
            if (i > 0 && (n - i) % 3 == 0) grouped += group_;
            grouped += whole[i];
        }
        whole = grouped;
    }
    // A value that rounds to zero gets no minus: -0.004 at 2 decimals gives "0,00".
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole;
    if (decimals > 0) out += decimal_ + fraction;
    return out;
}

std::string LocaleInfo::FormatValue(const automation::Variant& value, int decimals,
                                    bool grouping) const {
    double number = 0;
    if (value.IsString()) {
        // Strings are read in the locale's own form; other values convert through CDbl.
        if (!ParseNumber(value.ToString(), number))
            automation::RaiseError(automation::errors::kTypeMismatch);
    } else {
        number = automation::CDbl(value);
    }
    return FormatNumber(number, decimals, grouping);
}

bool LocaleInfo::ParseNumber(std::string_view text, double& out) const {
    // Builds the C-locale text that ParseDouble reads: in Romanian "1.234,5" becomes "1234.5".
    std::string t = automation::Trim(text);
    // A non-breaking group separator is typed as a plain space.
    const bool spaceGroups = group_ == "\u00a0" || group_ == "\u202f";
    std::string c;  // the number in the C locale's form
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) c += t[i++];
    int wholeDigits = 0, runSinceGroup = 0;
    bool grouped = false;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            c += t[i++];
            ++wholeDigits;
            ++runSinceGroup;
        } else if (StartsWith(t, i, group_) || (spaceGroups && t[i] == ' ')) {
            // Groups hold three digits each; a stray separator makes the text no number.
            if (wholeDigits == 0 || (grouped && runSinceGroup != 3) || runSinceGroup > 3)
                return false;
            grouped = true;
            runSinceGroup = 0;
            // A space typed for a non-breaking separator advances one byte; the separator itself
            // advances its UTF-8 length.
            i += t[i] == ' ' ? 1 : group_.size();
        } else {
            break;
        }
    }
    if (grouped && runSinceGroup != 3) return false;
    int fractionDigits = 0;
    if (StartsWith(t, i, decimal_)) {
        i += decimal_.size();
        c += '.';
        while (i < t.size() && IsDigit(t[i])) {
            c += t[i++];
            ++fractionDigits;
        }
    }
    // The whole text must be used and hold a digit: "-" and "," fail, while "5," reads as 5.
    if (i != t.size() || wholeDigits + fractionDigits == 0) return false;
    out = automation::ParseDouble(c);
    return true;
}

bool LocaleInfo::ParseDate(std::string_view text, automation::OleDate& out) const {
    const std::string t = automation::Trim(text);
    const size_t space = t.find(' ');
    const std::string datePart = t.substr(0, space);
    const std::string timePart =
        space == std::string::npos ? std::string() : automation::Trim(t.substr(space + 1));
    std::vector<std::string> f;
    if (!SplitDateFields(datePart, f)) return false;
    int day = 0, month = 0, year = 0;
    std::string yearText;
    // A four-digit first field is taken as year first whatever the locale's order.
    if (f[0].size() == 4 || order_ == DateOrder::YearMonthDay) {
        yearText = f[0];
        month = std::atoi(f[1].c_str());
        day = std::atoi(f[2].c_str());
    } else if (order_ == DateOrder::MonthDayYear) {
        month = std::atoi(f[0].c_str());
        day = std::atoi(f[1].c_str());
        yearText = f[2];
    } else {
        day = std::atoi(f[0].c_str());
        month = std::atoi(f[1].c_str());
        yearText = f[2];
    }
    year = std::atoi(yearText.c_str());
    // One- or two-digit years below 30 become 20xx, others 19xx: "5.6.29" gives 2029, "5.6.30"
    // gives 1930; a three-digit year such as "099" stays 99 and fails.
    if (yearText.size() <= 2) year += year < 30 ? 2000 : 1900;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    automation::DateParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    // The time after the first space is optional; a time that does not parse fails the whole date.
    if (!timePart.empty() && !ParseTime(timePart, parts.hour, parts.minute, parts.second))
        return false;
    out = automation::FromParts(parts);
    return true;
}

// Strings are parsed as dates, Date values pass unchanged, Null and objects raise errors, and any
// other value converts through CDbl to a date number.
automation::OleDate LocaleInfo::ToDate(const automation::Variant& value) const {
    if (value.IsString()) {
        automation::OleDate d;
        if (!ParseDate(value.ToString(), d))
            automation::RaiseError(automation::errors::kTypeMismatch);
        return d;
    }
    if (value.Type() == automation::VarType::Date)
        return std::get<automation::OleDate>(value.Raw());
    if (value.IsNull()) automation::RaiseError(automation::errors::kInvalidUseOfNull);
    if (value.IsObject()) automation::RaiseError(automation::errors::kTypeMismatch);
    return automation::OleDate{automation::CDbl(value)};
}

}  // namespace quillet
