// Variant: the automation value that crosses every interface of the system, with the
// conversions of Basic that the business rules rely on. It holds Empty, Null, Boolean,
// Integer (16-bit), Long (32-bit), Double, Currency, Date, String (UTF-8) or an object.
// Conversions raise AutomationError: 13 for a value that is no number or date, 6 for
// overflow, 94 for Null where a value is needed. CLng and CInt round half to even.
// A value type; an object inside is shared, not copied.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace automation {

// Base of every class that can travel inside a Variant (the business objects, row sets).
class Object {
  public:
    virtual ~Object() = default;
};

struct NullType {
    bool operator==(const NullType&) const = default;
};
inline constexpr NullType Null{};

struct EmptyType {
    bool operator==(const EmptyType&) const = default;
};

// A scaled 64-bit count of ten-thousandths, exact to four decimals.
struct Currency {
    int64_t scaled = 0;

    static constexpr int64_t kScale = 10000;
    static Currency FromDouble(double value);  // rounds half to even; 6 on overflow
    static constexpr Currency FromUnits(int64_t units) { return Currency{units * kScale}; }
    double ToDouble() const { return static_cast<double>(scaled) / kScale; }
    auto operator<=>(const Currency&) const = default;
};

// An automation date: days since 30/12/1899 00:00, the time as the fraction (see
// ole_date.h for the rule on negative values).
struct OleDate {
    double value = 0;
    auto operator<=>(const OleDate&) const = default;
};

enum class VarType { Empty, Null, Boolean, Integer, Long, Double, Currency, Date, String, Object };

class Variant {
  public:
    using Storage = std::variant<EmptyType, NullType, bool, int16_t, int32_t, double, Currency,
                                 OleDate, std::string, std::shared_ptr<Object>>;

    Variant() = default;
    Variant(NullType) : v_(NullType{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(OleDate d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::shared_ptr<Object> o) : v_(std::move(o)) {}
    template <class T>
    requires std::derived_from<T, Object> Variant(std::shared_ptr<T> o)
        : v_(std::shared_ptr<Object>(std::move(o))) {}
    // A 64-bit or unsigned value has no Variant form of its own; say which is meant.
    Variant(int64_t) = delete;
    Variant(uint32_t) = delete;

    VarType Type() const { return static_cast<VarType>(v_.index()); }
    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsObject() const { return Type() == VarType::Object; }
    bool IsString() const { return Type() == VarType::String; }
    // True for a number type (Boolean included) or Empty; for text, whether CDbl accepts it;
    // for a date, False (as Basic's IsNumeric answers).
    bool IsNumeric() const;

    // Basic's conversions.
    bool ToBoolean() const;        // CBool
    int16_t ToInteger() const;     // CInt
    int32_t ToLong() const;        // CLng
    double ToDouble() const;       // CDbl
    Currency ToCurrency() const;   // CCur
    OleDate ToDate() const;        // CDate
    std::string ToString() const&;  // CStr: Empty is "", Null raises 94
    std::string ToString() &&;      // the same; a temporary's text is moved out, not copied
    // The object inside; an empty pointer for Empty or Nothing; 13 for any other value.
    std::shared_ptr<Object> ToObject() const;
    template <class T>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(ToObject());
    }

    const Storage& Raw() const { return v_; }

    // Same type and same value; a test's notion of equality, not Basic's "=".
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

  private:
    Storage v_;
};

// The Basic names, for code that reads like the rules it implements.
inline bool CBool(const Variant& v) {
    return v.ToBoolean();
}
inline int16_t CInt(const Variant& v) {
    return v.ToInteger();
}
inline int32_t CLng(const Variant& v) {
    return v.ToLong();
}
inline double CDbl(const Variant& v) {
    return v.ToDouble();
}
inline Currency CCur(const Variant& v) {
    return v.ToCurrency();
}
inline OleDate CDate(const Variant& v) {
    return v.ToDate();
}
inline std::string CStr(const Variant& v) {
    return v.ToString();
}
inline std::string CStr(Variant&& v) {
    return std::move(v).ToString();
}
inline bool IsNull(const Variant& v) {
    return v.IsNull();
}
inline bool IsEmpty(const Variant& v) {
    return v.IsEmpty();
}
inline bool IsNumeric(const Variant& v) {
    return v.IsNumeric();
}

// Basic's rounding to a whole number: half to even; raises 6 outside [lo, hi].
int64_t RoundHalfEven(double value, int64_t lo, int64_t hi);

// How Basic prints a number: up to 15 significant digits, "." as the decimal separator,
// no trailing zeros ("1.5", "-0.25", "1E+16").
std::string NumberToText(double value);
std::string CurrencyToText(Currency value);

// Parses a number the way CDbl reads text: optional blanks and sign, digits with an
// optional "." fraction and exponent, or &H / &O forms; false when the text is no number.
bool ParseNumber(std::string_view text, double& out);

std::string TypeName(const Variant& v);  // "Empty", "Null", "Long", ...
std::ostream& operator<<(std::ostream& os, const Variant& v);

}  // namespace automation
