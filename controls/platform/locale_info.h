// LocaleInfo: the user's regional settings as the controls use them: the decimal, group
// and date separators, how numbers are written and read back, and in which order a date's
// day, month and year are read from text. It stands in for the system's locale calls; the
// settings come from a QLocale, by default the system's (LANG / LC_*), and a host or a test
// may put another in its place with SetCurrent.
// A value type; Current/SetCurrent belong to the GUI thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QLocale>

#include "platform/automation/variant.h"

namespace quillet {

class LocaleInfo {
  public:
    // The order in which a date's parts are written in the locale's short date form.
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    explicit LocaleInfo(const QLocale& locale);

    // The settings in force: the one given to SetCurrent, else the system's.
    static LocaleInfo Current();
    // Puts a locale in place of the system's for every control; nullopt goes back to it.
    static void SetCurrent(const std::optional<QLocale>& locale);

    const QLocale& Locale() const { return locale_; }

    std::string DecimalSeparator() const { return decimal_; }
    std::string GroupSeparator() const { return group_; }
    // The separator of the short date form ("." in Romanian, "/" in US English). A short
    // date form that is not day, month and year in digits separated by "/", "." or "-"
    // (the C locale's "d MMM yyyy", a form whose separator is a right-to-left mark) counts
    // as the Romanian one: day first, separator ".".
    std::string DateSeparator() const { return dateSeparator_; }
    DateOrder Order() const { return order_; }

    // `value` with `decimals` digits after the separator (clamped to 0..15), rounded half
    // away from zero on its 15-digit decimal form, a leading "-" when negative (never for a
    // value that rounds to zero), a leading zero before the separator, and the locale's
    // digit grouping by threes when `grouping`.
    std::string FormatNumber(double value, int decimals, bool grouping) const;
    // Formats a Variant as FormatNumber does: a number as it is, a text read by
    // ParseNumber; 13 (type mismatch) for a text that is no number, 94 for Null.
    std::string FormatValue(const automation::Variant& value, int decimals, bool grouping) const;
    // Reads a number written by the locale's rules: optional blanks, an optional sign,
    // digits (group separators allowed among the whole digits) and an optional fraction
    // after the decimal separator. False when the text is no number ("", "-", "1,2,3" in a
    // comma-decimal locale...).
    bool ParseNumber(std::string_view text, double& out) const;

    // Reads a date written by the locale's rules: day, month and year in the locale's order,
    // separated by "/", "." or "-" (the year of two digits 00..29 is 20xx, 30..99 is 19xx),
    // or "yyyy-mm-dd"; each optionally followed by " h:mm[:ss]". False when it is no date.
    bool ParseDate(std::string_view text, automation::OleDate& out) const;
    // A Variant as a date: a date as it is, a text by ParseDate, a number as an automation
    // date; 13 for a text that is no date or another value, 94 for Null.
    automation::OleDate ToDate(const automation::Variant& value) const;

  private:
    // Takes the order and the separator from a short date form; false when its dates are
    // not digits separated by a sign that ParseDate reads.
    bool ReadShortDateForm(const QString& format);

    QLocale locale_;
    std::string decimal_;
    std::string group_;
    std::string dateSeparator_;
    DateOrder order_ = DateOrder::DayMonthYear;
};

}  // namespace quillet
