#include "inpatient/minute_date_text.h"

#include <string>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

namespace {

// The number of `count` digits at `at`, or -1 when one of them is no digit.
int DigitsAt(std::string_view text, size_t at, size_t count) {
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

}  // namespace

automation::OleDate MinuteDateFromText(const automation::Variant& value) {
    if (value.IsNull()) automation::RaiseError(automation::errors::kInvalidUseOfNull);
    if (value.Type() != automation::VarType::String)
        automation::RaiseError(automation::errors::kTypeMismatch);
    const std::string text = value.ToString();
    const std::string_view t = text;
    if (t.size() != 16 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':')
        automation::RaiseError(automation::errors::kTypeMismatch);
    automation::DateParts p;
    p.day = DigitsAt(t, 0, 2);
    p.month = DigitsAt(t, 3, 2);
    p.year = DigitsAt(t, 6, 4);
    p.hour = DigitsAt(t, 11, 2);
    p.minute = DigitsAt(t, 14, 2);
    p.second = 0;
    if (p.day < 1 || p.month < 1 || p.month > 12 || p.year < 100 || p.hour < 0 || p.hour > 23 ||
        p.minute < 0 || p.minute > 59)
        automation::RaiseError(automation::errors::kTypeMismatch);
    // A day the month has not (31/02) is no date of that form either.
    try {
        return automation::FromParts(p);
    } catch (const automation::AutomationError&) {
        automation::RaiseError(automation::errors::kTypeMismatch);
    }
}

}  // namespace tarvelin
