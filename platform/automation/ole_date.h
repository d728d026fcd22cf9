// Automation dates: days since 30/12/1899 00:00 as a double, the time as the fraction.
// For a negative value the whole part truncated toward zero is the day and the
// fraction's absolute value the time: -36522.5 is 01/01/1800 12:00, not 31/12/1799.
// Basic's date functions over that representation. Calendar arithmetic runs on the real
// timeline (a date before 30/12/1899 plus one day is the next calendar day), to the second.
// Thread-safe: pure functions, except the clock of Now and Today, which tests may replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace automation {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// Whether a value is an automation date: one that the date functions, which round the
// time to the second, take for a moment from 01/01/100 00:00:00 to 31/12/9999 23:59:59
// (31/12/9999 23:59:59.7 rounds to the year 10000 and is none; NaN and the infinities
// are none).
bool InDateRange(double value);
// The date unchanged; 6 (overflow) when it is outside that range. Every conversion of a
// date below checks it first.
OleDate CheckedDate(OleDate date);
// Whether a Variant holds a Date outside that range (as a date column holding such a value
// reads).
bool IsDateOutOfRange(const Variant& value);

// Calendar date and time of an automation date (the time rounded to the second).
DateParts ToParts(OleDate date);
// The automation date of a valid calendar date and time; 5 outside years 100..9999.
OleDate FromParts(const DateParts& parts);

// Basic's DateSerial: months and days that overflow carry into the next unit (month 13
// is January of the next year, day 0 the last day of the previous month); years 0..29
// are 2000..2029 and 30..99 are 1930..1999.
OleDate DateSerial(int year, int month, int day);
OleDate TimeSerial(int hour, int minute, int second);

// The calendar date alone (the time dropped), by the rule on negative values; the day
// that ToParts reports (23:59:59.8 rounds into the next day there and here alike).
OleDate DateValue(OleDate date);

// Reads a date the way CDate reads text on a day-first installation: "d/m/yyyy",
// "d.m.yyyy", "d-m-yyyy" or, with a four-digit year first, "yyyy-m-d" (any of the three
// separators), each with an optional " h:n[:s]"; a time alone. A two-digit year is
// 2000..2029 or 1930..1999.
// False when the text is no date.
bool ParseDateText(std::string_view text, OleDate& out);

// The form in which a date prints as text (CStr): the short_date_format setting
// ("dd.MM.yyyy"), followed by a blank and the time_format setting ("HH:mm:ss") when the
// time is not midnight; the time alone when the day is 30/12/1899 and the time is not
// midnight.
std::string DateToText(OleDate date);

// Parts of a date (the time rounded to the second, as ToParts).
int Year(OleDate date);
int Month(OleDate date);
int Day(OleDate date);
int Hour(OleDate date);
int Minute(OleDate date);
int Second(OleDate date);
// 1 for Sunday to 7 for Saturday.
int Weekday(OleDate date);

// Basic's DateAdd. Intervals (any case): "yyyy" years, "q" quarters, "m" months, "d", "y"
// and "w" days, "ww" weeks, "h" hours, "n" minutes, "s" seconds. Adding months, quarters or
// years keeps the day, clamped to the last day of the month reached (31/01 + 1 month is
// 28/02 or 29/02). 5 for an unknown interval or a result outside years 100..9999.
OleDate DateAdd(std::string_view interval, int32_t number, OleDate date);

// Basic's DateDiff: how many boundaries of the interval lie between date1 and date2
// (negative when date2 is earlier). "yyyy" counts year changes (31/12/2000 to 01/01/2001
// is 1), "q" quarter changes, "m" month changes, "d" and "y" midnights, "w" whole weeks,
// "ww" Sundays, "h" hours begun, "n" minutes begun, "s" seconds. 5 for an unknown interval,
// 6 when the count leaves the Long range.
int32_t DateDiff(std::string_view interval, OleDate date1, OleDate date2);

// Basic's Now (the local wall clock, to the second) and Date (today, 00:00).
OleDate Now();
OleDate Today();

}  // namespace automation
