/*
 * Checks Format against tables of value, pattern and expected text. The tables cover date codes,
 * number sections and rounding, the Overflow raised past the double range, and the named date
 * patterns taken from the settings. The settings test loads a file and resets the settings
 * afterwards, so later tests see the process's own settings.
 */
#include "platform/automation/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/automation/automation_error.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "testing/automation_error_test_util.h"

using namespace automation;

namespace {

// One table row: the Variant to format, the pattern, and the text Format must return.
struct Case {
    Variant value;
    const char* pattern;
    const char* expected;
};

// Runs every row in [begin, end). EXPECT_EQ does not stop the test, so every mismatch is reported,
// each with its value and pattern.
void Check(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(c->expected, Format(c->value, c->pattern))
            << c->value << " '" << c->pattern << "'";
}

TEST(Format, DatePatterns) {
    // Serial 38426 plus 52245/86400 of a day: the day number of 15/03/2005 and the fraction for
    // 14:30:45.
    const OleDate d = FromParts(DateParts{2005, 3, 15, 14, 30, 45});
    // OleDate{-36522.5} is day -36522 with its half day stored as a negative fraction, so it reads
    // as noon. OleDate{0.999999999} rounds to the next whole second, midnight of day 1, hence
    // 31/12/1899 00:00:00.
    const Case cases[] = {
        {d, "dd/mm/yyyy", "15/03/2005"},
        {d, "dd/mm/yyyy hh:nn", "15/03/2005 14:30"},
        {d, "dd.MM.yyyy HH:mm:ss", "15.03.2005 14:30:45"},
        {d, "yyyy", "2005"},
        {d, "mm", "03"},
        {d, "yyyymmdd", "20050315"},
        {d, "hh:nn", "14:30"},
        {d, "hh:mm", "14:30"},  // minutes after an hour code
        {d, "mm:ss", "30:45"},  // minutes before a seconds code
        {d, "m/d/yy", "3/15/05"},
        {d, "h:nn AM/PM", "2:30 PM"},
        {d, "hh a/p", "02 p"},
        {OleDate{38426.25}, "h am/pm", "6 am"},
        {OleDate{38426}, "h AMPM", "12 AM"},
        {d, "dddd d mmmm yyyy, ddd mmm", "Tuesday 15 March 2005, Tue Mar"},
        {d, "y q w ww", "74 1 3 12"},
        {d, "\\d\\a\\y d \"at hh\" hh", "day 15 at hh 14"},
        {d, "Short Date", "15.03.2005"},
        {d, "long time", "14:30:45"},
        {d, "Short Time", "14:30"},
        {d, "General Date", "15.03.2005 14:30:45"},
        {d, "c", "15.03.2005 14:30:45"},
        {d, "ddddd", "15.03.2005"},
        {OleDate{-36522.5}, "dd/mm/yyyy hh:nn", "01/01/1800 12:00"},
        {OleDate{0.999999999}, "dd/mm/yyyy hh:nn:ss", "31/12/1899 00:00:00"},
        {"05/03/2011 14:30", "yyyy-mm-dd hh:nn", "2011-03-05 14:30"},
        {int32_t{38426}, "dd/mm/yyyy", "15/03/2005"},
        {"38426.5", "dd/mm/yyyy hh:nn", "15/03/2005 12:00"},
        {"abc", "dd/mm/yyyy", "abc"},
        {"ș", "Short Date", "ș"},
        {Null, "dd/mm/yyyy", ""},
        {Variant(), "dd/mm/yyyy", ""},
    };
    Check(std::begin(cases), std::end(cases));
    // As a day number, 1e10 lies far beyond 31/12/9999, so reading it as a date raises.
    EXPECT_THROW(Format(1e10, "dd/mm/yyyy"), AutomationError);
}

TEST(Format, NumberPatterns) {
    // 999.995 rounds from its 15-digit form and carries into a fourth integer digit. -0.001 rounds
    // to zero and loses its minus. In "0;;" the empty sections fall back to the first, which adds
    // the minus itself.
    const Case cases[] = {
        {int32_t{5}, "0", "5"},
        {2.5, "0", "3"},  // half away from zero, unlike CLng
        {-2.5, "0", "-3"},
        {int16_t{7}, "00", "07"},
        {int32_t{123}, "00", "123"},
        {int32_t{42}, "000000", "000042"},
        {3.14159, "0.00", "3.14"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {999.995, "0.00", "1000.00"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.0, "#,##0.00", "0.00"},
        {int32_t{999}, "#,##0", "999"},
        {0.5, "#.##", ".5"},
        {int32_t{5}, "0.##", "5."},
        {1.5, "0.0#", "1.5"},
        {1.255, "0.0#", "1.26"},
        {0.256, "0%", "26%"},
        {int32_t{-5}, "0;(0)", "(5)"},
        {int32_t{-5}, "0;;", "-5"},
        {0.0, "0;(0);\"zero\"", "zero"},
        {int32_t{1234}, "000-0", "123-4"},
        {int32_t{7}, "\\#0", "#7"},
        {1e20, "0", "100000000000000000000"},
        {123456789012345678.0, "0", "123456789012346000"},
        {"12.5", "0.00", "12.50"},
        {"abc", "0", "abc"},
        {true, "0", "-1"},
        {Currency{15000}, "0.00", "1.50"},
        {OleDate{38426.5}, "0.00", "38426.50"},
        {1.5, "General Number", "1.5"},
        {int32_t{1234567}, "general number", "1234567"},
        {1.5, "", "1.5"},
        {Null, "0.00", ""},
    };
    Check(std::begin(cases), std::end(cases));
}

// A number that is, or that its pattern makes, past the double range has no digits to show:
// Overflow, never letters out of "inf".
TEST(Format, PastTheDoubleRangeIsAnOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Variant value;
        const char* pattern;
    } cases[] = {
        {1e307, "0%"},       {1e307, "0.00%"},        {1.7e308, "0%"},
        {-1.7e308, "0%"},    {-1.7e308, "0%;(0%)"},   {"1e307", "#,##0%"},
        {inf, "0"},          {-inf, "0.00"},          {std::nan(""), "0"},
        {inf, ""},           {inf, "General Number"}, {inf, "Short Date"},
        {inf, "dd/mm/yyyy"}, {OleDate{inf}, ""},      {OleDate{inf}, "0"},
    };
    // Each row must raise kOverflow; the row index in the message shows which one did not.
    for (const auto& c : cases)
        EXPECT_EQ(errors::kOverflow,
                  test_support::ErrorNumberOf([&] { Format(c.value, c.pattern); }))
            << &c - cases << " '" << c.pattern << "'";
    // Still in range, and text that is no number: as before.
    EXPECT_EQ("1" + std::string(308, '0') + "%", Format(1e306, "0%"));
    // Without "%", 1.7e308 stays in range and prints its significant digits padded with zeros to
    // 309 digits.
    EXPECT_EQ("17" + std::string(307, '0'), Format(1.7e308, "0"));
    // Text such as "1e400" or "inf" is not taken as a number, so it comes back unchanged instead
    // of raising.
    EXPECT_EQ("1e400", Format("1e400", "0%"));
    EXPECT_EQ("inf", Format("inf", "0"));
}

TEST(Format, NamedDateFormatsFollowTheSettings) {
    const auto path = std::filesystem::temp_directory_path() / "tarvelin-format-settings.conf";
    std::ofstream(path) << "short_date_format = yyyy-mm-dd\ntime_format = hh:nn\n";
    // From here on, Format's named patterns and CStr both read the loaded file.
    LoadSettingsForTesting(path.string());
    const OleDate d = FromParts(DateParts{2005, 3, 15, 14, 30, 45});
    EXPECT_EQ("2005-03-15", Format(d, "Short Date"));
    EXPECT_EQ("14:30", Format(d, "Long Time"));
    // A date with a time joins the short date and the time with a space. A whole day prints the
    // date alone, and a fraction of day 0 prints the time alone.
    EXPECT_EQ("2005-03-15 14:30", CStr(d));
    EXPECT_EQ("2005-03-15", CStr(OleDate{38426}));
    EXPECT_EQ("06:00", CStr(OleDate{0.25}));
    // The next settings read goes back to the process's own source, so the last check and later
    // tests no longer see this file.
    ResetSettingsForTesting();
    std::filesystem::remove(path);
    EXPECT_EQ("15.03.2005 14:30:45", CStr(d));
}

}  // namespace
