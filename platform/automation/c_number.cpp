#include "platform/automation/c_number.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <system_error>

namespace automation {
namespace {

std::string Format(double value, std::chars_format format, int precision) {
    char buf[400];  // the longest %.17g or %.17e of a double, with room to spare
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    if (error != std::errc{}) return std::string();
    return std::string(buf, end);
}

// One "C" locale object for the process, made on first use and kept: strtod_l reads with
// it however the process's locale changes meanwhile.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::string FormatGeneral(double value, int precision) {
    return Format(value, std::chars_format::general, precision);
}

std::string FormatScientific(double value, int precision) {
    return Format(value, std::chars_format::scientific, precision);
}

double ParseDouble(std::string_view text, size_t* used) {
    // strtod_l needs a terminated text; the numbers read here are short.
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, CLocale());
    if (used) *used = static_cast<size_t>(end - copy.c_str());
    return value;
}

}  // namespace automation
