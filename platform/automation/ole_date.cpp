#include "platform/automation/ole_date.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/automation/automation_error.h"

namespace automation {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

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
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

double SignedSerial(int64_t day, double timeFraction) {
    // A negative day carries its time as a negative fraction.
    return day < 0 ? static_cast<double>(day) - timeFraction : static_cast<double>(day) + timeFraction;
}

}  // namespace

DateParts ToParts(OleDate date) {
    const double v = date.value;
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    int64_t secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {  // rounding reached the next day
        secs -= 86400;
        whole += v < 0 ? -1 : 1;
    }
    DateParts p;
    CivilFromDays(static_cast<int64_t>(whole) - kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

OleDate FromParts(const DateParts& p) {
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month))
        RaiseError(errors::kInvalidProcedureCall);
    const int64_t day = DaysFromCivil(p.year, p.month, p.day) + kEpochOffset;
    const double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    return OleDate{SignedSerial(day, time)};
}

OleDate DateSerial(int year, int month, int day) {
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    // Carry months into years, then count days from the first of the month.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    const int64_t serial = DaysFromCivil(y, m, 1) + kEpochOffset + (day - 1);
    if (y < 100 || y > 9999) RaiseError(errors::kInvalidProcedureCall);
    int cy, cm, cd;
    CivilFromDays(serial - kEpochOffset, cy, cm, cd);
    if (cy < 100 || cy > 9999) RaiseError(errors::kInvalidProcedureCall);
    return OleDate{static_cast<double>(serial)};
}

OleDate TimeSerial(int hour, int minute, int second) {
    return OleDate{(hour * 3600.0 + minute * 60.0 + second) / 86400.0};
}

OleDate DateValue(OleDate date) { return OleDate{std::trunc(date.value)}; }

namespace {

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
    out = (t[0] * 3600.0 + t[1] * 60.0 + sec) / 86400.0;
    return true;
}

}  // namespace

bool ParseDateText(std::string_view text, OleDate& out) {
    text = TrimBlanks(text);
    if (text.empty()) return false;
    std::string_view datePart = text, timePart;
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
    if (datePart.find('-') != std::string_view::npos && datePart.substr(0, 4).find('-') == std::string_view::npos) {
        y = d[0], m = d[1], day = d[2];  // ISO order
    } else {
        day = d[0], m = d[1], y = d[2];
    }
    if (y < 100) y += y < 30 ? 2000 : 1900;
    if (m < 1 || m > 12 || day < 1 || y > 9999 || day > DaysInMonth(y, m)) return false;
    const int64_t serial = DaysFromCivil(y, m, day) + kEpochOffset;
    out = OleDate{SignedSerial(serial, time)};
    return true;
}

std::string DateToText(OleDate date) {
    const DateParts p = ToParts(date);
    char buf[40];
    const bool hasTime = p.hour || p.minute || p.second;
    if (std::trunc(date.value) == 0 && hasTime) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    } else if (hasTime) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", p.day, p.month, p.year,
                      p.hour, p.minute, p.second);
    } else {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", p.day, p.month, p.year);
    }
    return buf;
}

}  // namespace automation
