/*
 * Converts automation dates to and from calendar parts, text and second counts, and adds and
 * compares them by interval. An automation date is a double counting days from 30/12/1899, with
 * the time of day as a fraction. ToParts, DateValue, Weekday, DateAdd and DateDiff first map a
 * date through LinearSeconds onto a real second timeline. LinearSeconds raises Overflow outside
 * 01/01/100..31/12/9999 and rounds to the second; these functions then split the result with floor
 * division. A negative serial keeps its time as a negative fraction, so SignedSerial rebuilds
 * every day-plus-time value. Text output goes through Format, and Now reads a clock that tests may
 * swap under a mutex.
 */
#include "platform/automation/ole_date.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/format.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/settings.h"

namespace automation {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting the year from March puts the leap day last, so January and February belong to the
    // previous year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: z days since 01/01/1970 become year, month and day. Months count from
// March until the final correction.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // 30/12/1899 is 25569 days before 01/01/1970

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 has a 29 February, 1900 does not.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

double SignedSerial(int64_t day, double timeFraction) {
    // A negative day carries its time as a negative fraction.
    return day < 0 ? static_cast<double>(day) - timeFraction
                   : static_cast<double>(day) + timeFraction;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Subtracts one when there is a remainder and the signs differ, turning C++ truncation into
    // floor: FloorDiv(-64800, 86400) is -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Seconds since 30/12/1899 00:00 on the real timeline, the time rounded to the second:
// -1.25 (29/12/1899 06:00) is -64800. Unchecked: for a value whose whole part is a day
// of years 99..10000.
int64_t RoundedSeconds(double value) {
    // The whole day and the fraction are split before rounding, so a negative day's fraction
    // counts forward from that day's midnight. 0.999999999 gives 86400, the start of day 1.
    const double whole = std::trunc(value);
    const int64_t secs = std::llround(std::fabs(value - whole) * 86400.0);
    return static_cast<int64_t>(whole) * 86400 + secs;
}

int64_t LinearSeconds(OleDate date) {
    CheckedDate(date);
    return RoundedSeconds(date.value);
}

OleDate FromLinearSeconds(int64_t t) {
    // Floor, not truncation, so a negative t lands on the earlier day with a fraction counted from
    // its midnight.
    const int64_t day = FloorDiv(t, 86400);
    return OleDate{SignedSerial(day, static_cast<double>(t - day * 86400) / 86400.0)};
}

// 01/01/100 00:00 to 31/12/9999 23:59:59, the range of automation dates.
constexpr int64_t kMinSeconds = -657434LL * 86400;
// The last second of 31/12/9999; day 2958466 is the day after it.
constexpr int64_t kMaxSeconds = 2958466LL * 86400 - 1;

}  // namespace

bool InDateRange(double value) {
    // A whole day beyond the range is out before any rounding (NaN fails both tests).
    if (!(value > -657436.0 && value < 2958467.0)) return false;
    // A value just below the upper bound can still round up to the day after 31/12/9999 and fail
    // here.
    const int64_t t = RoundedSeconds(value);
    return t >= kMinSeconds && t <= kMaxSeconds;
}

OleDate CheckedDate(OleDate date) {
    if (!InDateRange(date.value)) RaiseError(errors::kOverflow);
    return date;
}

bool IsDateOutOfRange(const Variant& value) {
    const OleDate* date = std::get_if<OleDate>(&value.Raw());
    return date && !InDateRange(date->value);
}

DateParts ToParts(OleDate date) {
    // Raises Overflow out of range. The time is rounded to the second, so 14:30:44.6 reports
    // second 45.
    const int64_t t = LinearSeconds(date);
    const int64_t day = FloorDiv(t, 86400), secs = t - day * 86400;
    DateParts p;
    CivilFromDays(day - kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

OleDate FromParts(const DateParts& p) {
    // Only the date parts are validated; hour, minute and second are used as given.
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month))
        RaiseError(errors::kInvalidProcedureCall);
    const int64_t day = DaysFromCivil(p.year, p.month, p.day) + kEpochOffset;
    const double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    return OleDate{SignedSerial(day, time)};
}

OleDate DateSerial(int year, int month, int day) {
    // Two-digit years: 0..29 mean 2000..2029 and 30..99 mean 1930..1999. Other years, negative
    // ones included, stay as given.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Carry months into years, then count days from the first of the month.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    // Floor division of the zero-based month by 12. Month 0 gives m0 = -1, which is one year back
    // and month 12; month 13 gives the next year's month 1.
    int64_t y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    // Days carry on from the first of the month: day 0 is the previous month's last day, and day
    // 32 of January is 1 February.
    const int64_t serial = DaysFromCivil(y, m, 1) + kEpochOffset + (day - 1);
    if (y < 100 || y > 9999) RaiseError(errors::kInvalidProcedureCall);
    int cy, cm, cd;
    CivilFromDays(serial - kEpochOffset, cy, cm, cd);
    // Checked again after the day carry, which can move the result past either end of the range.
    if (cy < 100 || cy > 9999) RaiseError(errors::kInvalidProcedureCall);
    return OleDate{static_cast<double>(serial)};
}

OleDate TimeSerial(int hour, int minute, int second) {
    // A plain fraction of a day, with no carry into parts and no range check: 36 hours gives 1.5.
    return OleDate{(hour * 3600.0 + minute * 60.0 + second) / 86400.0};
}

OleDate DateValue(OleDate date) {
    // The calendar day that ToParts reports, the time rounded to the second first.
    return OleDate{static_cast<double>(FloorDiv(LinearSeconds(date), 86400))};
}

namespace {

// Splits s into groups of one to four digits, each separated by one character from seps. An empty
// group, a trailing separator, any other character or an empty s fails. "05/03/2011" gives 5, 3,
// 2011.
bool ReadInts(std::string_view s, const char* seps, std::vector<int>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j == i || j - i > 4) return false;
        out.push_back(std::atoi(std::string(s.substr(i, j - i)).c_str()));
        if (j == s.size()) return true;
        if (!std::strchr(seps, s[j])) return false;
        i = j + 1;
        if (i == s.size()) return false;
    }
    return !out.empty();
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseTime(std::string_view s, double& out) {
    std::vector<int> t;
    if (!ReadInts(s, ":", t) || t.size() < 2 || t.size() > 3) return false;
    const int sec = t.size() == 3 ? t[2] : 0;
    if (t[0] > 23 || t[1] > 59 || sec > 59) return false;
    // "14:30" gives 52200/86400, about 0.6042.
    out = (t[0] * 3600.0 + t[1] * 60.0 + sec) / 86400.0;
    return true;
}

}  // namespace

bool ParseDateText(std::string_view text, OleDate& out) {
    text = TrimBlanks(text);
    if (text.empty()) return false;
    std::string_view datePart = text, timePart;
    // Only the first space divides date from time; everything after it, trimmed, must be a time.
    if (auto sp = text.find(' '); sp != std::string_view::npos) {
        datePart = text.substr(0, sp);
        timePart = TrimBlanks(text.substr(sp + 1));
    }
    double time = 0;
    if (datePart.find(':') != std::string_view::npos) {  // a time alone
        if (!timePart.empty() || !ParseTime(datePart, time)) return false;
        out = OleDate{time};
        return true;
    }
    if (!timePart.empty() && !ParseTime(timePart, time)) return false;
    std::vector<int> d;
    if (!ReadInts(datePart, "/.-", d) || d.size() != 3) return false;
    int y, m, day;
    if (datePart.find_first_of("/.-") == 4) {
        y = d[0], m = d[1], day = d[2];  // a four-digit year first: year, month, day
    } else {
        // Otherwise day, month, year: "05/03/2011" is 5 March 2011.
        day = d[0], m = d[1], y = d[2];
    }
    // Same two-digit window as DateSerial; three- and four-digit years stay as they are.
    if (y < 100) y += y < 30 ? 2000 : 1900;
    if (m < 1 || m > 12 || day < 1 || y > 9999 || day > DaysInMonth(y, m)) return false;
    const int64_t serial = DaysFromCivil(y, m, day) + kEpochOffset;
    // The time goes through SignedSerial, so a date before 30/12/1899 keeps it as a negative
    // fraction.
    out = OleDate{SignedSerial(serial, time)};
    return true;
}

std::string DateToText(OleDate date) {
    const int64_t t = LinearSeconds(date);
    const int64_t day = FloorDiv(t, 86400);
    // Uses the rounded seconds, so 0.999999999 counts as midnight of day 1 and prints as a date
    // alone.
    const bool hasTime = t != day * 86400;
    const Settings& settings = Settings::Get();
    // Day 0 with a time prints only the time; day 0 at midnight falls through and prints the date.
    if (day == 0 && hasTime) return Format(date, settings.TimeFormat());
    std::string text = Format(date, settings.ShortDateFormat());
    if (hasTime) {
        text += ' ';
        text += Format(date, settings.TimeFormat());
    }
    return text;
}

int Year(OleDate date) {
    return ToParts(date).year;
}
int Month(OleDate date) {
    return ToParts(date).month;
}
int Day(OleDate date) {
    return ToParts(date).day;
}
int Hour(OleDate date) {
    return ToParts(date).hour;
}
int Minute(OleDate date) {
    return ToParts(date).minute;
}
int Second(OleDate date) {
    return ToParts(date).second;
}

int Weekday(OleDate date) {
    // Day 0, 30/12/1899, was a Saturday.
    const int64_t day = FloorDiv(LinearSeconds(date), 86400);
    // For a negative day, day % 7 lies in -6..0, so adding 7 makes it non-negative before the
    // shift. Day 38426 gives 3, a Tuesday.
    return static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
}

namespace {

enum class Interval { Year, Quarter, Month, Day, Week, CalendarWeek, Hour, Minute, Second };

Interval ParseInterval(std::string_view text) {
    std::string s;
    for (char c : text) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "yyyy") return Interval::Year;
    if (s == "q") return Interval::Quarter;
    if (s == "m") return Interval::Month;
    // "y" (day of year) steps and counts like "d".
    if (s == "d" || s == "y") return Interval::Day;
    if (s == "w") return Interval::Week;
    if (s == "ww") return Interval::CalendarWeek;
    if (s == "h") return Interval::Hour;
    if (s == "n") return Interval::Minute;
    if (s == "s") return Interval::Second;
    RaiseError(errors::kInvalidProcedureCall);
}

OleDate AddMonths(OleDate date, int64_t months) {
    DateParts p = ToParts(date);
    // Months counted as one number from year 0. March 2005 minus 3 months is 24059, which floor
    // division splits into 2004 and month 12.
    const int64_t total = p.year * 12LL + (p.month - 1) + months;
    const int64_t y = FloorDiv(total, 12);
    if (y < 100 || y > 9999) RaiseError(errors::kInvalidProcedureCall);
    p.year = static_cast<int>(y);
    p.month = static_cast<int>(total - y * 12) + 1;
    // The day is clamped to the new month's length: 31 January plus one month is the last day of
    // February. The time of day carries over.
    p.day = std::min(p.day, DaysInMonth(p.year, p.month));
    return FromParts(p);
}

}  // namespace

OleDate DateAdd(std::string_view interval, int32_t number, OleDate date) {
    // Widened to 64 bits so that number times 604800 cannot overflow.
    const int64_t n = number;
    int64_t step = 0;
    switch (ParseInterval(interval)) {
        case Interval::Year:
            return AddMonths(date, n * 12);
        case Interval::Quarter:
            return AddMonths(date, n * 3);
        case Interval::Month:
            return AddMonths(date, n);
        case Interval::Day:
            step = 86400;
            break;
        case Interval::Week:
        case Interval::CalendarWeek:
            step = 7 * 86400;
            break;
        case Interval::Hour:
            step = 3600;
            break;
        case Interval::Minute:
            step = 60;
            break;
        case Interval::Second:
            step = 1;
            break;
    }
    // LinearSeconds raises Overflow for an input already out of range; a result pushed out of
    // range raises Invalid procedure call instead.
    const int64_t t = LinearSeconds(date) + n * step;
    if (t < kMinSeconds || t > kMaxSeconds) RaiseError(errors::kInvalidProcedureCall);
    return FromLinearSeconds(t);
}

int32_t DateDiff(std::string_view interval, OleDate date1, OleDate date2) {
    const int64_t t1 = LinearSeconds(date1), t2 = LinearSeconds(date2);
    int64_t diff = 0;
    switch (ParseInterval(interval)) {
        case Interval::Year:
            // Counts year boundaries crossed, not whole years: 31/12/2004 to 01/01/2005 is 1.
            diff = Year(date2) - Year(date1);
            break;
        case Interval::Quarter: {
            const DateParts a = ToParts(date1), b = ToParts(date2);
            diff = (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
            break;
        }
        case Interval::Month: {
            const DateParts a = ToParts(date1), b = ToParts(date2);
            diff = (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
            break;
        }
        case Interval::Day:
            // Days, hours and minutes count boundaries crossed with floor division, which also
            // holds for dates before 30/12/1899.
            diff = FloorDiv(t2, 86400) - FloorDiv(t1, 86400);
            break;
        case Interval::Week:
            // Whole seven-day spans. The division truncates toward zero, so a span of -13 days
            // gives -1.
            diff = (FloorDiv(t2, 86400) - FloorDiv(t1, 86400)) / 7;
            break;
        // FloorDiv(day - 1, 7) puts days 1..7 in week 0 and day 8 in week 1, so the difference
        // counts week starts crossed.
        case Interval::CalendarWeek:
            // Weeks begin on Sunday; day 1, 31/12/1899, was one.
            diff = FloorDiv(FloorDiv(t2, 86400) - 1, 7) - FloorDiv(FloorDiv(t1, 86400) - 1, 7);
            break;
        case Interval::Hour:
            diff = FloorDiv(t2, 3600) - FloorDiv(t1, 3600);
            break;
        case Interval::Minute:
            diff = FloorDiv(t2, 60) - FloorDiv(t1, 60);
            break;
        case Interval::Second:
            diff = t2 - t1;
            break;
    }
    // The seconds across the full date range exceed int32, so a long span in seconds raises
    // Overflow.
    if (diff < INT32_MIN || diff > INT32_MAX) RaiseError(errors::kOverflow);
    return static_cast<int32_t>(diff);
}

namespace {

// Guards g_clock only. Now copies the function under the lock and calls it after release, so a
// slow or reentrant clock holds no lock.
std::mutex g_clockMutex;
std::function<OleDate()> g_clock;

OleDate WallClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time of the process's time zone, through POSIX localtime_r.
    localtime_r(&now, &local);
    // A leap second reported as 60 is clamped to 59, so the time stays within its minute.
    return FromParts(DateParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, std::min(local.tm_sec, 59)});
}

}  // namespace

OleDate Now() {
    std::function<OleDate()> clock;
    {
        std::lock_guard lock(g_clockMutex);
        clock = g_clock;
    }
    return clock ? clock() : WallClock();
}

OleDate Today() {
    return DateValue(Now());
}

void SetClockForTesting(std::function<OleDate()> clock) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

}  // namespace automation
