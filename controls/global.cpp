#include "controls/global.h"

#include <string_view>

#include <QString>

#include "controls/platform/locale_info.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::InStr;
using automation::Len;

std::string GetDecimalSeparator() {
    return LocaleInfo::Current().DecimalSeparator();
}

std::string GetDateSeparator() {
    return LocaleInfo::Current().DateSeparator();
}

std::string FormatDateText(const automation::Variant& date) {
    const LocaleInfo locale = LocaleInfo::Current();
    const automation::DateParts p = automation::ToParts(locale.ToDate(date));
    auto two = [](int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); };
    const std::string sep = locale.DateSeparator();
    const std::string day = two(p.day), month = two(p.month), year = std::to_string(p.year);
    switch (locale.Order()) {
        case LocaleInfo::DateOrder::MonthDayYear:
            return month + sep + day + sep + year;
        case LocaleInfo::DateOrder::YearMonthDay:
            return year + sep + month + sep + day;
        case LocaleInfo::DateOrder::DayMonthYear:
            break;
    }
    return day + sep + month + sep + year;
}

namespace {

// The key that types the locale's decimal separator, 0 when it has none.
int16_t DecimalSeparatorKey(const std::string& point) {
    return point.empty() ? 0 : static_cast<int16_t>(QString::fromStdString(point).at(0).unicode());
}

}  // namespace

bool IsDecimalPointKey(int16_t keyCode) {
    return keyCode == '.' ||
           (keyCode != 0 && keyCode == DecimalSeparatorKey(GetDecimalSeparator()));
}

int16_t FilterNumericKey(int16_t caret, int16_t keyCode, const std::string& text,
                         uint8_t decimals) {
    const std::string point = GetDecimalSeparator();
    const int32_t length = Len(text);
    if (keyCode == '-') return (InStr(text, "-") == 0 && caret == 0) ? keyCode : 0;
    if (IsDecimalPointKey(keyCode)) {
        if (caret == 0 || decimals == 0 || point.empty() || InStr(text, point) != 0) return 0;
        if (automation::Mid(text, caret, 1) == "-") return 0;
        if (length - caret > decimals) return 0;
        return DecimalSeparatorKey(point);
    }
    if (keyCode >= '0' && keyCode <= '9') {
        const int32_t p = point.empty() ? 0 : InStr(text, point);
        if (p == 0 || caret < p) return keyCode;
        return length - p >= decimals ? 0 : keyCode;
    }
    return 0;
}

bool IsSearchableChar(int16_t& keyAscii) {
    static constexpr std::u32string_view kSigns = U"`~!@#$%^&*()_+-={}[]:;\"',./\\<>?|";
    const char32_t c = automation::ToUpper(static_cast<char16_t>(keyAscii));
    return c == U' ' || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           kSigns.find(c) != std::u32string_view::npos;
}

void DataComboAutoComplete(int16_t& keyAscii, DataComboEditor& combo, DataComboRows& rows,
                           std::string& previousText) {
    if (combo.Locked()) return;
    if (keyAscii == 8) {
        // Backspace deletes nothing: it moves the start of the selected completion left.
        const std::string text = combo.Text();
        const int32_t s = combo.SelStart(), l = combo.SelLength();
        combo.SetText(text);
        if (s > 0) {
            combo.SetSelStart(s - 1);
            combo.SetSelLength(l + 1);
        } else {
            combo.SetSelStart(s);
            combo.SetSelLength(l);
        }
        keyAscii = 0;
        return;
    }
    if (keyAscii == 27) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == '\'') keyAscii = '`';
    if (!IsSearchableChar(keyAscii)) return;
    const int32_t s = combo.SelStart() + 1;
    std::string typed;
    automation::AppendUtf8(typed, static_cast<char16_t>(keyAscii));
    combo.SetSelText(typed);
    keyAscii = 0;
    if (rows.RecordCount() == 0) {
        combo.SetText(previousText);
        return;
    }
    // The typed text is matched literally: no character of it is a wildcard.
    const std::string field = combo.ListField();
    const std::string wanted = automation::UCase(combo.Text());
    const int32_t wantedLength = Len(wanted);
    const int32_t count = rows.RecordCount();
    for (int32_t r = 1; r <= count; ++r) {
        const automation::Variant v = rows.FieldValue(r, field);
        if (v.IsNull()) continue;
        const std::string value = automation::CStr(v);
        if (automation::UCase(automation::Left(value, wantedLength)) != wanted) continue;
        const std::string found = automation::Trim(value);
        combo.SetText(found);
        combo.SetSelStart(s);
        if (found.empty()) return;
        combo.SetSelLength(Len(found) - s + 1);
        return;
    }
    combo.SetText(previousText);
    combo.SetSelStart(s - 1);
    combo.SetSelLength(Len(previousText) - s + 1);
}

}  // namespace quillet
