#include "platform/automation/variant.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <utility>

#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"

namespace automation {
namespace {

using automation::EqualsAsciiNoCase;

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

[[noreturn]] void TypeMismatch() {
    RaiseError(errors::kTypeMismatch);
}
[[noreturn]] void NullUse() {
    RaiseError(errors::kInvalidUseOfNull);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

Currency Currency::FromDouble(double value) {
    if (!std::isfinite(value)) RaiseError(errors::kOverflow);
    const double r = std::nearbyint(value * kScale);  // default rounding mode: half to even
    // 2^63 is exact as a double; values that reach it do not fit the 64-bit count.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) RaiseError(errors::kOverflow);
    return Currency{static_cast<int64_t>(r)};
}

int64_t RoundHalfEven(double value, int64_t lo, int64_t hi) {
    if (!std::isfinite(value)) RaiseError(errors::kOverflow);
    const double r = std::nearbyint(value);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) RaiseError(errors::kOverflow);
    return static_cast<int64_t>(r);
}

std::string NumberToText(double value) {
    if (value == 0) return "0";
    std::string s = AsciiUpper(FormatGeneral(value, 15));
    // %G keeps a "+0" style exponent with two digits; Basic writes "1E+16" and "1E-05".
    auto e = s.find('E');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

std::string CurrencyToText(Currency value) {
    const bool neg = value.scaled < 0;
    const uint64_t mag =
        neg ? 0 - static_cast<uint64_t>(value.scaled) : static_cast<uint64_t>(value.scaled);
    std::string s = std::to_string(mag / Currency::kScale);
    uint64_t frac = mag % Currency::kScale;
    if (frac) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return neg ? "-" + s : s;
}

bool ParseNumber(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty()) return false;
    if (text.size() > 2 && text[0] == '&' &&
        (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
        const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
        std::string digits(text.substr(2));
        // Digits only: strtoll would also take blanks, a sign or a "0x".
        for (char c : digits)
            if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c)) : (c < '0' || c > '7'))
                return false;
        char* end = nullptr;
        const long long v = std::strtoll(digits.c_str(), &end, base);
        if (*end != '\0') return false;
        out = static_cast<double>(v);
        return true;
    }
    // Only plain decimal notation: no "inf", "nan" or hexadecimal floats of strtod.
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t ed = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++ed;
        if (ed == 0) return false;
    }
    if (i != text.size()) return false;
    out = ParseDouble(text);
    return std::isfinite(out);
}

bool Variant::IsNumeric() const {
    return std::visit(Overload{
                          [](const EmptyType&) { return true; },
                          [](const NullType&) { return false; },
                          [](const std::string& s) {
                              double d;
                              return ParseNumber(s, d);
                          },
                          [](const OleDate&) { return false; },
                          [](const std::shared_ptr<Object>&) { return false; },
                          [](const auto&) { return true; },
                      },
                      v_);
}

double Variant::ToDouble() const {
    return std::visit(Overload{
                          [](const EmptyType&) { return 0.0; },
                          [](const NullType&) -> double { NullUse(); },
                          [](bool b) { return b ? -1.0 : 0.0; },
                          [](int16_t i) { return static_cast<double>(i); },
                          [](int32_t l) { return static_cast<double>(l); },
                          [](double d) { return d; },
                          [](Currency c) { return c.ToDouble(); },
                          [](OleDate d) { return d.value; },
                          [](const std::string& s) {
                              double d;
                              if (ParseNumber(s, d)) return d;
                              if (EqualsAsciiNoCase(Trim(s), "True")) return -1.0;
                              if (EqualsAsciiNoCase(Trim(s), "False")) return 0.0;
                              TypeMismatch();
                          },
                          [](const std::shared_ptr<Object>&) -> double { TypeMismatch(); },
                      },
                      v_);
}

int32_t Variant::ToLong() const {
    if (auto l = std::get_if<int32_t>(&v_)) return *l;
    if (auto i = std::get_if<int16_t>(&v_)) return *i;
    if (auto c = std::get_if<Currency>(&v_)) {
        // Exact: round the scaled count half to even without going through a double.
        int64_t q = c->scaled / Currency::kScale, r = c->scaled % Currency::kScale;
        if (r * 2 > Currency::kScale || (r * 2 == Currency::kScale && (q & 1))) ++q;
        if (r * 2 < -Currency::kScale || (r * 2 == -Currency::kScale && (q & 1))) --q;
        if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
            RaiseError(errors::kOverflow);
        return static_cast<int32_t>(q);
    }
    return static_cast<int32_t>(RoundHalfEven(ToDouble(), std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

int16_t Variant::ToInteger() const {
    if (auto i = std::get_if<int16_t>(&v_)) return *i;
    const int32_t l = [&] {
        if (std::holds_alternative<int32_t>(v_) || std::holds_alternative<Currency>(v_)) {
            try {
                return ToLong();
            } catch (const AutomationError&) {
                RaiseError(errors::kOverflow);
            }
        }
        return static_cast<int32_t>(RoundHalfEven(ToDouble(), -32768, 32767));
    }();
    if (l < -32768 || l > 32767) RaiseError(errors::kOverflow);
    return static_cast<int16_t>(l);
}

bool Variant::ToBoolean() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    if (auto s = std::get_if<std::string>(&v_)) {
        if (EqualsAsciiNoCase(Trim(*s), "True")) return true;
        if (EqualsAsciiNoCase(Trim(*s), "False")) return false;
    }
    if (auto c = std::get_if<Currency>(&v_)) return c->scaled != 0;
    return ToDouble() != 0;
}

Currency Variant::ToCurrency() const {
    if (auto c = std::get_if<Currency>(&v_)) return *c;
    if (auto l = std::get_if<int32_t>(&v_)) return Currency::FromUnits(*l);
    if (auto i = std::get_if<int16_t>(&v_)) return Currency::FromUnits(*i);
    return Currency::FromDouble(ToDouble());
}

OleDate Variant::ToDate() const {
    if (auto d = std::get_if<OleDate>(&v_)) return CheckedDate(*d);
    if (IsNull()) NullUse();
    if (auto s = std::get_if<std::string>(&v_)) {
        OleDate d;
        if (ParseDateText(*s, d)) return d;
        double n;
        if (!ParseNumber(*s, n)) TypeMismatch();
        return Variant(n).ToDate();
    }
    if (IsObject()) TypeMismatch();
    const double v = ToDouble();
    return CheckedDate(OleDate{v});
}

std::string Variant::ToString() && {
    if (auto* text = std::get_if<std::string>(&v_)) return std::move(*text);
    return std::as_const(*this).ToString();
}

std::string Variant::ToString() const& {
    return std::visit(Overload{
                          [](const EmptyType&) { return std::string(); },
                          [](const NullType&) -> std::string { NullUse(); },
                          [](bool b) { return std::string(b ? "True" : "False"); },
                          [](int16_t i) { return std::to_string(i); },
                          [](int32_t l) { return std::to_string(l); },
                          [](double d) { return NumberToText(d); },
                          [](Currency c) { return CurrencyToText(c); },
                          [](OleDate d) { return DateToText(d); },
                          [](const std::string& s) { return s; },
                          [](const std::shared_ptr<Object>&) -> std::string { TypeMismatch(); },
                      },
                      v_);
}

std::shared_ptr<Object> Variant::ToObject() const {
    if (IsEmpty()) return nullptr;
    if (auto o = std::get_if<std::shared_ptr<Object>>(&v_)) return *o;
    TypeMismatch();
}

std::string TypeName(const Variant& v) {
    static const char* names[] = {"Empty",  "Null",     "Boolean", "Integer", "Long",
                                  "Double", "Currency", "Date",    "String",  "Object"};
    if (v.IsObject() && !v.ToObject()) return "Nothing";
    return names[static_cast<int>(v.Type())];
}

std::ostream& operator<<(std::ostream& os, const Variant& v) {
    os << TypeName(v);
    if (!v.IsEmpty() && !v.IsNull() && !v.IsObject()) os << "(" << v.ToString() << ")";
    return os;
}

}  // namespace automation
