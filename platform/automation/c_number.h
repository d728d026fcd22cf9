// Numbers written and read as text in the C locale's form (a decimal point, no grouping),
// whatever locale the process has set. A Qt front end sets the C library's locale from the
// user's environment, and a Romanian one writes "1,5": SQL, exchange files, Basic's
// conversions and stored texts must never follow it. The library never calls setlocale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace automation {

// As printf's "%.<precision>g" under the C locale ("inf", "nan" for those values).
std::string FormatGeneral(double value, int precision);

// As printf's "%.<precision>e" under the C locale: "d.ddde+XX", at least two exponent digits.
std::string FormatScientific(double value, int precision);

// As strtod under the C locale: the longest prefix of `text` that is a number (leading
// blanks and a sign taken), 0 when there is none; `used`, when given, receives the count of
// characters read. Out of range gives +-HUGE_VAL or a value rounded towards zero, as strtod.
double ParseDouble(std::string_view text, size_t* used = nullptr);

}  // namespace automation
