// Automation dates: days since 30/12/1899 00:00 as a double, the time as the fraction.
// For a negative value the whole part truncated toward zero is the day and the
// fraction's absolute value the time: -36522.5 is 01/01/1800 12:00, not 31/12/1799.
// Basic's date functions over that representation. Thread-safe: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace automation {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// Calendar date and time of an automation date (the time rounded to the second).
DateParts ToParts(OleDate date);
// The automation date of a valid calendar date and time; 5 outside years 100..9999.
OleDate FromParts(const DateParts& parts);

// Basic's DateSerial: months and days that overflow carry into the next unit (month 13
// is January of the next year, day 0 the last day of the previous month); years 0..29
// are 2000..2029 and 30..99 are 1930..1999.
OleDate DateSerial(int year, int month, int day);
OleDate TimeSerial(int hour, int minute, int second);

// The calendar date alone (the time dropped), by the rule on negative values.
OleDate DateValue(OleDate date);

// Reads a date the way CDate reads text on a day-first installation: "d/m/yyyy",
// "d.m.yyyy", "d-m-yyyy" or "yyyy-m-d", each with an optional " h:n[:s]"; a time alone.
// False when the text is no date.
bool ParseDateText(std::string_view text, OleDate& out);

// The one fixed form in which a date prints as text (CStr): "dd.MM.yyyy", followed by
// " HH:mm:ss" when the time is not midnight; a time alone when the day is 30/12/1899.
std::string DateToText(OleDate date);

}  // namespace automation
