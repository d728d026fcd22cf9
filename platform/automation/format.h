// Format: Basic's Format(value, pattern) for dates and numbers, as the system and its SQL
// use it. The installation's locale is never consulted: "/" and ":" print as themselves,
// "." is the decimal point, "," the digit-group separator, names of months and days are
// English; "Short Date" and "Long Time" follow the short_date_format and time_format
// settings.
//
// Null and Empty format to "". An empty pattern gives CStr of the value. Named patterns
// (any case): "General Number", "General Date", "Short Date", "Long Time", "Short Time".
//
// A pattern holding a date or time code is a date pattern; the value is read as a date
// (a number as an automation date, a text as CDate reads it; a text that is neither a date
// nor a number comes back unchanged). Codes, any case: d dd (day), ddd dddd (day name),
// ddddd (short date), m mm (month, or minutes right after an hour code or right before a
// seconds code), mmm mmmm (month name), y (day of year), yy yyyy, h hh (hours 0-23, or 1-12
// with AM/PM, am/pm, A/P, a/p or AMPM in the pattern), n nn (minutes), s ss, w (weekday,
// 1 = Sunday), ww (week of the year), q (quarter), c (General Date). "\x" is a literal x,
// "text" a literal text; every other character prints as itself.
//
// Any other pattern is a number pattern, of up to three sections "positive;negative;zero"
// (an empty or missing section uses the first; only the first section adds a "-" of its
// own): "0" a digit always shown, "#" a digit shown when significant, "." the decimal
// point, "," among the integer digits groups them by thousands, "%" multiplies by 100.
// The value is rounded half away from zero to the digits the pattern shows, from its
// 15-digit decimal form (as Basic does: 2.5 with "0" is "3", 1.005 with "0.00" is "1.01").
// A text that is not a number comes back unchanged. A number that is infinite or not a
// number, or that "%" takes past the double range, raises Overflow (6) whatever the
// pattern, the empty and the named ones included. Not carried: scientific notation
// ("0.00E+00"), scaling by a trailing ",", and a fourth section for Null.
//
// Thread-safe: a pure function.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace automation {

std::string Format(const Variant& value, std::string_view pattern = {});

}  // namespace automation
