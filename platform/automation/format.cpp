#include "platform/automation/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

namespace automation {
namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Length of the UTF-8 sequence that starts at s[i] (1 for a stray byte).
size_t CharLength(std::string_view s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) >> 6) == 2) ++n;
    return n;
}

// Reads a quoted text or an escaped character at s[i]; false when s[i] is neither.
bool ReadLiteral(std::string_view s, size_t& i, std::string& out) {
    if (s[i] == '"') {
        const size_t end = s.find('"', i + 1);
        out.append(
            s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
        i = end == std::string_view::npos ? s.size() : end + 1;
        return true;
    }
    if (s[i] == '\\') {
        ++i;
        if (i < s.size()) {
            const size_t n = CharLength(s, i);
            out.append(s.substr(i, n));
            i += n;
        }
        return true;
    }
    return false;
}

// ---- Dates

enum class DateCode {
    Literal,
    Day,
    Month,
    Year,
    Hour,
    Minute,
    Second,
    WeekDay,
    Week,
    Quarter,
    AmPm,
    General
};

struct DateToken {
    DateCode code = DateCode::Literal;
    int count = 0;
    std::string text;  // a literal; for AmPm the morning text
    std::string pm;
};

struct DatePattern {
    std::vector<DateToken> tokens;
    bool hasCodes = false;
    bool twelveHour = false;
};

DatePattern ParseDatePattern(std::string_view s) {
    DatePattern p;
    auto literal = [&](std::string_view text) {
        if (p.tokens.empty() || p.tokens.back().code != DateCode::Literal)
            p.tokens.push_back(DateToken{});
        p.tokens.back().text.append(text);
    };
    auto code = [&](DateCode c, int count) {
        p.tokens.push_back(DateToken{c, count, {}, {}});
        p.hasCodes = true;
    };
    auto at = [&](size_t i, std::string_view word) {
        return i + word.size() <= s.size() && EqualsAscii(s.substr(i, word.size()), word);
    };
    size_t i = 0;
    while (i < s.size()) {
        std::string lit;
        if (ReadLiteral(s, i, lit)) {
            literal(lit);
            continue;
        }
        if (at(i, "am/pm") || at(i, "a/p") || at(i, "ampm")) {
            DateToken t{DateCode::AmPm, 0, {}, {}};
            if (at(i, "am/pm")) {
                t.text = std::string(s.substr(i, 2)), t.pm = std::string(s.substr(i + 3, 2)),
                i += 5;
            } else if (at(i, "a/p")) {
                t.text = std::string(s.substr(i, 1)), t.pm = std::string(s.substr(i + 2, 1)),
                i += 3;
            } else {
                t.text = "AM", t.pm = "PM", i += 4;
            }
            p.tokens.push_back(t);
            p.hasCodes = p.twelveHour = true;
            continue;
        }
        const char c = Lower(s[i]);
        if (std::string_view("dmyhnswqc").find(c) == std::string_view::npos) {
            const size_t n = CharLength(s, i);
            literal(s.substr(i, n));
            i += n;
            continue;
        }
        int run = 0;
        while (i < s.size() && Lower(s[i]) == c) ++i, ++run;
        while (run > 0) {
            int take = 1;
            DateCode dc = DateCode::Literal;
            switch (c) {
                case 'd':
                    dc = DateCode::Day, take = std::min(run, 5);
                    break;
                case 'm':
                    dc = DateCode::Month, take = std::min(run, 4);
                    break;
                case 'y':
                    dc = DateCode::Year, take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
                    break;
                case 'h':
                    dc = DateCode::Hour, take = std::min(run, 2);
                    break;
                case 'n':
                    dc = DateCode::Minute, take = std::min(run, 2);
                    break;
                case 's':
                    dc = DateCode::Second, take = std::min(run, 2);
                    break;
                case 'w':
                    dc = run >= 2 ? DateCode::Week : DateCode::WeekDay, take = std::min(run, 2);
                    break;
                case 'q':
                    dc = DateCode::Quarter;
                    break;
                case 'c':
                    dc = DateCode::General;
                    break;
            }
            code(dc, take);
            run -= take;
        }
    }
    // "m" or "mm" right after an hour code, or right before a seconds code, is minutes.
    for (size_t k = 0; k < p.tokens.size(); ++k) {
        DateToken& t = p.tokens[k];
        if (t.code != DateCode::Month || t.count > 2) continue;
        size_t prev = k, next = k + 1;
        while (prev > 0 && p.tokens[prev - 1].code == DateCode::Literal) --prev;
        while (next < p.tokens.size() && p.tokens[next].code == DateCode::Literal) ++next;
        if ((prev > 0 && p.tokens[prev - 1].code == DateCode::Hour) ||
            (next < p.tokens.size() && p.tokens[next].code == DateCode::Second))
            t.code = DateCode::Minute;
    }
    return p;
}

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string Number(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Depth of nested date formatting: a setting whose pattern holds "ddddd" or "c" prints
// them in a fixed form instead of recursing.
thread_local int t_dateDepth = 0;

// The patterns a thread has parsed: a query formats every row's date with one pattern.
// Entries stay put while a date is being formatted (a setting's pattern may be parsed
// inside), so a reference handed out lives through the formatting that uses it.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
const DatePattern& ParsedDatePattern(std::string_view s) {
    thread_local std::unordered_map<std::string, DatePattern, TextHash, std::equal_to<>> parsed;
    if (auto it = parsed.find(s); it != parsed.end()) return it->second;
    if (parsed.size() >= 64 && t_dateDepth == 0) parsed.clear();
    return parsed.emplace(std::string(s), ParseDatePattern(s)).first->second;
}

std::string FormatDate(OleDate date, const DatePattern& pattern) {
    struct Depth {
        Depth() { ++t_dateDepth; }
        ~Depth() { --t_dateDepth; }
    } depth;
    const DateParts p = ToParts(date);
    const OleDate day = FromParts(DateParts{p.year, p.month, p.day});
    const int dayOfYear =
        static_cast<int>(day.value - FromParts(DateParts{p.year, 1, 1}).value) + 1;
    const int weekday = Weekday(date);
    std::string out;
    for (const DateToken& t : pattern.tokens) {
        switch (t.code) {
            case DateCode::Literal:
                out += t.text;
                break;
            case DateCode::Day:
                if (t.count <= 2)
                    out += Number(p.day, t.count);
                else if (t.count == 3)
                    out += std::string(kDayNames[weekday - 1], 3);
                else if (t.count == 4)
                    out += kDayNames[weekday - 1];
                else if (t_dateDepth == 1)
                    out += Format(date, Settings::Get().ShortDateFormat());
                else
                    out += Number(p.day, 2) + "." + Number(p.month, 2) + "." + Number(p.year, 4);
                break;
            case DateCode::Month:
                if (t.count <= 2)
                    out += Number(p.month, t.count);
                else if (t.count == 3)
                    out += std::string(kMonthNames[p.month - 1], 3);
                else
                    out += kMonthNames[p.month - 1];
                break;
            case DateCode::Year:
                if (t.count == 1)
                    out += Number(dayOfYear, 1);
                else if (t.count == 2)
                    out += Number(p.year % 100, 2);
                else
                    out += Number(p.year, 4);
                break;
            case DateCode::Hour: {
                int h = p.hour;
                if (pattern.twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                out += Number(h, t.count);
                break;
            }
            case DateCode::Minute:
                out += Number(p.minute, t.count);
                break;
            case DateCode::Second:
                out += Number(p.second, t.count);
                break;
            case DateCode::WeekDay:
                out += Number(weekday, 1);
                break;
            case DateCode::Week: {
                const int jan1 = Weekday(FromParts(DateParts{p.year, 1, 1}));
                out += Number((dayOfYear - 1 + jan1 - 1) / 7 + 1, 1);
                break;
            }
            case DateCode::Quarter:
                out += Number((p.month - 1) / 3 + 1, 1);
                break;
            case DateCode::AmPm:
                out += p.hour < 12 ? t.text : t.pm;
                break;
            case DateCode::General:
                if (t_dateDepth == 1) {
                    out += DateToText(date);
                } else {
                    out += Number(p.day, 2) + "." + Number(p.month, 2) + "." + Number(p.year, 4) +
                           " " + Number(p.hour, 2) + ":" + Number(p.minute, 2) + ":" +
                           Number(p.second, 2);
                }
                break;
        }
    }
    return out;
}

// The value as a date; nullopt for a text that is neither a date nor a number.
std::optional<OleDate> AsDate(const Variant& value) {
    if (value.IsString()) {
        const std::string& text = std::get<std::string>(value.Raw());
        OleDate d;
        if (ParseDateText(text, d)) return d;
        double n;
        if (!ParseNumber(text, n)) return std::nullopt;
        return Variant(n).ToDate();
    }
    return value.ToDate();
}

// ---- Numbers

enum class NumberCode { Literal, Integer, Point, Fraction };

struct NumberToken {
    NumberCode code;
    std::string text;  // a literal
};

struct NumberSection {
    std::vector<NumberToken> tokens;
    int integerDigits = 0, fractionDigits = 0;
    int minInteger = 0, minFraction = 0;
    bool grouping = false, percent = false;
};

std::vector<std::string_view> SplitSections(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0, i = 0;
    std::string ignored;
    while (i < s.size()) {
        if (ReadLiteral(s, i, ignored)) continue;
        if (s[i] == ';') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    out.push_back(s.substr(start));
    return out;
}

NumberSection ParseNumberSection(std::string_view s) {
    NumberSection sec;
    auto literal = [&](std::string_view text) {
        if (sec.tokens.empty() || sec.tokens.back().code != NumberCode::Literal)
            sec.tokens.push_back(NumberToken{NumberCode::Literal, {}});
        sec.tokens.back().text.append(text);
    };
    bool point = false;
    int firstZero = -1, lastFractionZero = -1;
    size_t i = 0;
    while (i < s.size()) {
        std::string lit;
        if (ReadLiteral(s, i, lit)) {
            literal(lit);
            continue;
        }
        const char c = s[i];
        if (c == '0' || c == '#') {
            if (!point) {
                if (c == '0' && firstZero < 0) firstZero = sec.integerDigits;
                ++sec.integerDigits;
                sec.tokens.push_back(NumberToken{NumberCode::Integer, {}});
            } else {
                if (c == '0') lastFractionZero = sec.fractionDigits;
                ++sec.fractionDigits;
                sec.tokens.push_back(NumberToken{NumberCode::Fraction, {}});
            }
        } else if (c == '.' && !point) {
            point = true;
            sec.tokens.push_back(NumberToken{NumberCode::Point, {}});
        } else if (c == ',' && !point) {
            sec.grouping = true;
        } else {
            if (c == '%') sec.percent = true;
            const size_t n = CharLength(s, i);
            literal(s.substr(i, n));
            i += n;
            continue;
        }
        ++i;
    }
    sec.minInteger = firstZero < 0 ? 0 : sec.integerDigits - firstZero;
    sec.minFraction = lastFractionZero + 1;
    return sec;
}

// The decimal digits of a non-negative value rounded half away from zero to `decimals`
// places, from its 15-significant-digit form: the integer part without leading zeros
// ("" for zero) and exactly `decimals` fraction digits.
void DecimalDigits(double value, int decimals, std::string& integer, std::string& fraction) {
    // A value past the double range has no digits to show (its form is "inf").
    if (!std::isfinite(value)) RaiseError(errors::kOverflow);
    std::string digits;
    int pointAt = 1;  // digits before the decimal point
    if (value != 0) {
        const std::string text = FormatScientific(value, 14);
        digits = text.substr(0, 1) + text.substr(2, 14);
        pointAt = std::atoi(text.c_str() + text.find('e') + 1) + 1;
    } else {
        digits = "0";
    }
    if (pointAt <= 0) {
        digits = std::string(static_cast<size_t>(-pointAt), '0') + digits;
        pointAt = 0;
    } else if (static_cast<size_t>(pointAt) > digits.size()) {
        digits.append(static_cast<size_t>(pointAt) - digits.size(), '0');
    }
    std::string all = digits.substr(0, pointAt);
    std::string frac = digits.substr(pointAt);
    bool roundUp = false;
    if (frac.size() > static_cast<size_t>(decimals)) {
        roundUp = frac[decimals] >= '5';
        frac.resize(decimals);
    }
    frac.append(static_cast<size_t>(decimals) - frac.size(), '0');
    all += frac;
    if (roundUp) {
        size_t k = all.size();
        while (k > 0 && all[k - 1] == '9') all[--k] = '0';
        if (k == 0) {
            all.insert(all.begin(), '1');
            ++pointAt;
        } else {
            ++all[k - 1];
        }
    }
    integer = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
    const size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? std::string() : integer.substr(nz);
}

struct RenderedNumber {
    std::string text;
    bool zero;  // every digit shown is 0
};

RenderedNumber RenderNumber(const NumberSection& sec, double value) {
    if (sec.percent) value *= 100;
    std::string integer, fraction;
    DecimalDigits(value, sec.fractionDigits, integer, fraction);
    const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (integer.size() < static_cast<size_t>(sec.minInteger))
        integer.insert(0, sec.minInteger - integer.size(), '0');
    size_t keep = fraction.size();
    while (keep > static_cast<size_t>(sec.minFraction) && fraction[keep - 1] == '0') --keep;
    fraction.resize(keep);
    if (sec.grouping) {
        for (int k = static_cast<int>(integer.size()) - 3; k > 0; k -= 3)
            integer.insert(static_cast<size_t>(k), 1, ',');
    }
    std::string out;
    int intIndex = 0, fracIndex = 0;
    bool integerShown = sec.integerDigits > 0;
    for (const NumberToken& t : sec.tokens) {
        switch (t.code) {
            case NumberCode::Literal:
                out += t.text;
                break;
            case NumberCode::Integer: {
                const int later = sec.integerDigits - 1 - intIndex;  // placeholders after this one
                if (sec.grouping) {
                    if (intIndex == 0) out += integer;
                } else if (intIndex == 0) {
                    const size_t reserved = std::min<size_t>(integer.size(), later);
                    out += integer.substr(0, integer.size() - reserved);
                } else if (integer.size() > static_cast<size_t>(later)) {
                    out += integer[integer.size() - 1 - later];
                }
                ++intIndex;
                break;
            }
            case NumberCode::Point:
                if (!integerShown) out += integer, integerShown = true;
                out += '.';
                break;
            case NumberCode::Fraction:
                if (!integerShown) out += integer, integerShown = true;
                if (static_cast<size_t>(fracIndex) < fraction.size()) out += fraction[fracIndex];
                ++fracIndex;
                break;
        }
    }
    return RenderedNumber{out, zero};
}

std::optional<double> AsNumber(const Variant& value) {
    if (value.IsString()) {
        double n;
        if (!ParseNumber(std::get<std::string>(value.Raw()), n)) return std::nullopt;
        return n;
    }
    return value.ToDouble();
}

std::string FormatNumber(double value, std::string_view pattern) {
    const auto sections = SplitSections(pattern);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return RenderNumber(ParseNumberSection(sections[1]), -value).text;
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return RenderNumber(ParseNumberSection(sections[2]), 0).text;
    const RenderedNumber r = RenderNumber(ParseNumberSection(sections[0]), std::fabs(value));
    return value < 0 && !r.zero ? "-" + r.text : r.text;
}

std::string TextOf(const Variant& value) {
    return std::get<std::string>(value.Raw());
}

// A number or date past the double range: no pattern, named or not, can show it.
bool NotFinite(const Variant& value) {
    if (const double* d = std::get_if<double>(&value.Raw())) return !std::isfinite(*d);
    if (const OleDate* d = std::get_if<OleDate>(&value.Raw())) return !std::isfinite(d->value);
    return false;
}

}  // namespace

std::string Format(const Variant& value, std::string_view pattern) {
    if (value.IsNull() || value.IsEmpty()) return "";
    if (value.IsObject()) RaiseError(errors::kTypeMismatch);
    if (NotFinite(value)) RaiseError(errors::kOverflow);
    if (pattern.empty()) return value.ToString();

    std::string_view datePattern = pattern;
    if (EqualsAscii(pattern, "General Number")) {
        const auto n = AsNumber(value);
        return n ? NumberToText(*n) : TextOf(value);
    }
    if (EqualsAscii(pattern, "General Date")) {
        const auto d = AsDate(value);
        return d ? DateToText(*d) : TextOf(value);
    }
    if (EqualsAscii(pattern, "Short Date"))
        datePattern = Settings::Get().ShortDateFormat();
    else if (EqualsAscii(pattern, "Long Time"))
        datePattern = Settings::Get().TimeFormat();
    else if (EqualsAscii(pattern, "Short Time"))
        datePattern = "HH:nn";

    const DatePattern& parsed = ParsedDatePattern(datePattern);
    if (parsed.hasCodes) {
        const auto d = AsDate(value);
        return d ? FormatDate(*d, parsed) : TextOf(value);
    }
    const auto n = AsNumber(value);
    return n ? FormatNumber(*n, pattern) : TextOf(value);
}

}  // namespace automation
