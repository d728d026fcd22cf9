/*
 * Implements the jet_ SQLite functions that translated Jet SQL calls, and registers them and a
 * caller's own scalar functions on a connection. Each scalar takes SQLite's argument values
 * through ToVariant or TextOf into the automation library, then writes the outcome back with a
 * sqlite3_result_ call. Guard runs each body and turns an automation error or a failed allocation
 * into a statement error carrying Jet's text. jet_like compiles its pattern once per statement and
 * keeps it as SQLite auxiliary data, and jet_single is an aggregate whose state lives in SQLite's
 * aggregate context. RegisterSqlFunctions has to run on a connection before any translated
 * statement that calls these names is prepared there.
 */
#include "platform/ado/internal/sql_functions.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/format.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"
#include "platform/automation/variant.h"

namespace ado::jet_sql {
namespace {

using automation::Variant;

// Error number raised with the text "Division by zero" by jet_intdiv and jet_mod.
constexpr int32_t kDivisionByZero = 11;
// Guard shows this text in place of the library's own description for any type mismatch error.
constexpr const char* kTypeMismatchText = "Data type mismatch in criteria expression.";

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// sqlite3_value_text comes before sqlite3_value_bytes so that the byte count is the length of the
// UTF-8 form. The view keeps its exact length, embedded NUL bytes included.
std::string_view RawText(sqlite3_value* v) {
    const unsigned char* text = sqlite3_value_text(v);
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(v))};
}

// An integer within int32 range becomes a Long; a larger one becomes a Double, so 3000000000
// arrives as 3e9. Text and blobs both become strings.
Variant ToVariant(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Variant(automation::Null);
        case SQLITE_INTEGER: {
            const sqlite3_int64 i = sqlite3_value_int64(v);
            if (i >= std::numeric_limits<int32_t>::min() &&
                i <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(i));
            return Variant(static_cast<double>(i));
        }
        case SQLITE_FLOAT:
            return Variant(sqlite3_value_double(v));
        default:
            return Variant(std::string(RawText(v)));
    }
}

// A value as text, numbers printed as Basic prints them.
std::string TextOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            // Integers are printed from the int64 itself, so 3000000000 prints in full and does
            // not go through a double.
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return automation::NumberToText(sqlite3_value_double(v));
        default:
            return std::string(RawText(v));
    }
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `s` is often a temporary that dies
    // when this returns.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

[[noreturn]] void TypeMismatch() {
    automation::RaiseError(automation::errors::kTypeMismatch);
}

// Runs a function body; a failure ends the statement with Jet's text for it.
template <class F>
void Guard(sqlite3_context* ctx, F&& body) {
    try {
        body();
    } catch (const automation::AutomationError& e) {
        // Only the type mismatch number is given Jet's criteria text; every other error keeps the
        // description it was raised with.
        const std::string text =
            e.Number() == automation::errors::kTypeMismatch ? kTypeMismatchText : e.Description();
        sqlite3_result_error(ctx, text.c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// --- conversions -----------------------------------------------------------------------

void CStrFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null is handled before Guard, so Null in gives Null out with no conversion attempted.
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { ResultText(ctx, TextOf(argv[0])); });
}

void CLngFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    // ToLong applies the rounding and refuses text that is no number; its int32 result always fits
    // sqlite3_result_int.
    Guard(ctx, [&] { sqlite3_result_int(ctx, ToVariant(argv[0]).ToLong()); });
}

void CIntFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { sqlite3_result_int(ctx, ToVariant(argv[0]).ToInteger()); });
}

// Basic's Val: the number at the start of a text, blanks anywhere ignored; 0 when none.
double BasicVal(std::string_view text) {
    // Collects a cleaned-up numeric text in `digits` and parses only that. For example, " 1
    // 2.5e3x" gathers "12.5e3", which gives 12500.
    std::string digits;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    skipBlanks();
    // "&H" and "&O" begin a hex or an octal number. "&H1F" gathers "1F" and gives 31; "&O17" gives
    // 15.
    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base) {
            i += 2;
            // skipBlanks serves as the loop step, so blanks between digits are dropped: "&H 1 F"
            // also gives 31. In octal, 8, 9 and hex letters end the number.
            for (; i < text.size(); skipBlanks()) {
                const char c = text[i];
                if (!std::isxdigit(static_cast<unsigned char>(c)) ||
                    (base == 8 && (c < '0' || c > '7')))
                    break;
                digits += c;
                ++i;
            }
            return digits.empty()
                       ? 0
                       : static_cast<double>(std::strtoll(digits.c_str(), nullptr, base));
        }
    }
    // Decimal scan with a small state machine. Each state says which characters may come next, and
    // the first character that does not fit ends the number.
    enum { Sign, Whole, Fraction, ExponentSign, Exponent } state = Sign;
    for (; i < text.size(); skipBlanks()) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        // A sign is taken only at the very start: "-5" keeps its sign.
        if (state == Sign && (c == '+' || c == '-')) {
            digits += c;
            state = Whole;
        } else if (digit && state != ExponentSign) {
            digits += c;
            if (state == Sign) state = Whole;
        } else if (digit) {
            digits += c;
            state = Exponent;
        } else if (c == '.' && (state == Sign || state == Whole)) {
            digits += c;
            state = Fraction;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') &&
                   (state == Whole || state == Fraction)) {
            digits += 'e';
            state = ExponentSign;
        } else if (state == ExponentSign && (c == '+' || c == '-')) {
            digits += c;
            state = Exponent;
        } else {
            break;
        }
        // The character is consumed here; the loop step then skips any blanks after it.
        ++i;
    }
    return automation::ParseDouble(digits);
}

void ValFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers pass through unchanged, so an integer stays an integer. Text and blobs are read with
    // BasicVal and always come out as REAL.
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_result_value(ctx, argv[0]);
        default:
            sqlite3_result_double(ctx, BasicVal(RawText(argv[0])));
    }
}

// --- text --------------------------------------------------------------------------------

int32_t LongArgument(sqlite3_value* v) {
    return ToVariant(v).ToLong();  // Null raises "Invalid use of Null"
}

void LeftFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { ResultText(ctx, automation::Left(TextOf(argv[0]), LongArgument(argv[1]))); });
}

void RightFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { ResultText(ctx, automation::Right(TextOf(argv[0]), LongArgument(argv[1]))); });
}

void MidFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        const int32_t start = LongArgument(argv[1]);
        // -1 stands for "no length given". A length that is given and negative raises before Mid
        // is reached, so the two cases cannot mix.
        int32_t count = -1;
        if (argc == 3) {
            count = LongArgument(argv[2]);
            if (count < 0) automation::RaiseError(automation::errors::kInvalidProcedureCall);
        }
        ResultText(ctx, automation::Mid(TextOf(argv[0]), start, count));
    });
}

void LenFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { sqlite3_result_int(ctx, automation::Len(TextOf(argv[0]))); });
}

// One body serves every text function that maps a string_view to a string. kDefinitions
// instantiates it for UCase, LCase, Trim, LTrim and RTrim.
template <std::string (*F)(std::string_view)>
void TextFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { ResultText(ctx, F(TextOf(argv[0]))); });
}

void FormatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        // A missing or Null pattern becomes an empty pattern. Only a Null value makes the result
        // Null.
        const std::string pattern = argc == 2 && !IsNull(argv[1]) ? TextOf(argv[1]) : std::string();
        // The value goes in as a Variant, so Format sees whether it is a number or a text.
        ResultText(ctx, automation::Format(ToVariant(argv[0]), pattern));
    });
}

// --- dates -------------------------------------------------------------------------------

template <int (*F)(automation::OleDate)>
void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { sqlite3_result_int(ctx, F(ToVariant(argv[0]).ToDate())); });
}

void DateDiffFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only the two dates are tested for Null here. The interval is converted with ToString inside
    // Guard.
    if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        const std::string interval = ToVariant(argv[0]).ToString();
        sqlite3_result_int(ctx, automation::DateDiff(interval, ToVariant(argv[1]).ToDate(),
                                                     ToVariant(argv[2]).ToDate()));
    });
}

void DateAddFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        const std::string interval = ToVariant(argv[0]).ToString();
        const automation::OleDate date =
            automation::DateAdd(interval, LongArgument(argv[1]), ToVariant(argv[2]).ToDate());
        // The result is the automation date's REAL value, the same form that the other date
        // functions return.
        sqlite3_result_double(ctx, date.value);
    });
}

void DateSerialFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        sqlite3_result_double(ctx,
                              automation::DateSerial(LongArgument(argv[0]), LongArgument(argv[1]),
                                                     LongArgument(argv[2]))
                                  .value);
    });
}

void CDateFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { sqlite3_result_double(ctx, automation::CDate(ToVariant(argv[0])).value); });
}

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) {
    // Registered without the deterministic flag because it reads the clock, so SQLite calls it
    // again instead of reusing a value.
    sqlite3_result_double(ctx, automation::Now().value);
}

void DateFn(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, automation::Today().value);
}

// --- operators ---------------------------------------------------------------------------

void ConcatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A Null contributes nothing, so jet_concat(NULL, NULL) gives "" and not Null. jet_concat('a',
    // 2, NULL) gives "a2".
    Guard(ctx, [&] {
        std::string out;
        for (int i = 0; i < argc; ++i)
            if (!IsNull(argv[i])) out += TextOf(argv[i]);
        ResultText(ctx, out);
    });
}

// Text and blobs are not numbers here, even when their text reads as one.
bool IsNumber(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

double NumberOf(sqlite3_value* v) {
    if (IsNumber(v)) return sqlite3_value_double(v);
    double d = 0;
    // Text or blob bytes that do not parse as a number raise a type mismatch, which shows Jet's
    // criteria text.
    if (!automation::ParseNumber(RawText(v), d)) TypeMismatch();
    return d;
}

// Jet's +: two texts are joined; otherwise both sides must be numbers (a text that reads
// as a number counts as one), and are added.
void AddFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        // Two non-numbers are joined even when they read as numbers: '1' + '2' gives "12".
        if (!IsNumber(argv[0]) && !IsNumber(argv[1])) {
            ResultText(ctx, TextOf(argv[0]) + TextOf(argv[1]));
            return;
        }
        // Two integers are added exactly in int64. If the sum would overflow, for example 2^62 +
        // 2^62, it falls through to the REAL sum.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            sqlite3_int64 sum;
            if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]),
                                        &sum)) {
                sqlite3_result_int64(ctx, sum);
                return;
            }
        }
        // Mixed operands are added as doubles: 1 + '2.5' gives 3.5.
        sqlite3_result_double(ctx, NumberOf(argv[0]) + NumberOf(argv[1]));
    });
}

int64_t WholeNumber(sqlite3_value* v) {
    // Rounds half to even, so 2.5 becomes 2 and 3.5 becomes 4. The bounds keep operands within
    // half the int64 range, so a / b and a % b cannot hit the INT64_MIN / -1 overflow.
    return automation::RoundHalfEven(NumberOf(v), std::numeric_limits<int64_t>::min() / 2,
                                     std::numeric_limits<int64_t>::max() / 2);
}

void IntDivFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        const int64_t a = WholeNumber(argv[0]), b = WholeNumber(argv[1]);
        // The check raises before the division runs.
        if (b == 0) automation::RaiseError(kDivisionByZero, "Division by zero");
        sqlite3_result_int64(ctx, a / b);
    });
}

void ModFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        const int64_t a = WholeNumber(argv[0]), b = WholeNumber(argv[1]);
        if (b == 0) automation::RaiseError(kDivisionByZero, "Division by zero");
        // The remainder takes the sign of the dividend: -7 Mod 2 gives -1.
        sqlite3_result_int64(ctx, a % b);
    });
}

void PowFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] { sqlite3_result_double(ctx, std::pow(NumberOf(argv[0]), NumberOf(argv[1]))); });
}

// --- LIKE --------------------------------------------------------------------------------

struct PatternElement {
    // Any is '*', One is '?', Digit is '#', Set is a bracketed list, and Literal is any other
    // character, stored in `ch`.
    enum class Type { Any, One, Digit, Set, Literal };
    Type type = Type::Literal;
    char32_t ch = 0;
    bool negated = false;
    // Inclusive code point ranges of a Set. A single member is stored with lo equal to hi.
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

struct CompiledPattern {
    // The pattern text is kept so that a cached compile can be checked against the current
    // pattern.
    std::string source;
    std::vector<PatternElement> elements;
};

[[noreturn]] void InvalidPattern() {
    automation::RaiseError(automation::errors::kProviderError, "Invalid pattern string.");
}

CompiledPattern Compile(std::string_view pattern) {
    CompiledPattern out;
    out.source = pattern;
    std::vector<char32_t> p = automation::DecodeUtf8(pattern);
    // Pattern and text are both uppercased, which makes the match ignore case.
    for (char32_t& c : p) c = automation::ToUpper(c);
    for (size_t i = 0; i < p.size(); ++i) {
        PatternElement e;
        switch (p[i]) {
            case U'*':
                // Consecutive stars collapse into one: "A**B" compiles the same as "A*B".
                if (!out.elements.empty() && out.elements.back().type == PatternElement::Type::Any)
                    continue;
                e.type = PatternElement::Type::Any;
                break;
            case U'?':
                e.type = PatternElement::Type::One;
                break;
            case U'#':
                e.type = PatternElement::Type::Digit;
                break;
            case U'[': {
                size_t j = i + 1;
                e.type = PatternElement::Type::Set;
                // '!' negates only when something other than ']' follows it. "[!a]" excludes a,
                // while "[!]" is a set holding just '!'.
                if (j < p.size() && p[j] == U'!' && j + 1 < p.size() && p[j + 1] != U']') {
                    e.negated = true;
                    ++j;
                }
                while (j < p.size() && p[j] != U']') {
                    char32_t lo = p[j], hi = p[j];
                    // "a-z" forms a range only when the character after '-' is not ']'; in "[a-]"
                    // the '-' is a member. A reversed range such as "[z-a]" raises.
                    if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                        hi = p[j + 2];
                        if (hi < lo) InvalidPattern();
                        j += 2;
                    }
                    e.ranges.emplace_back(lo, hi);
                    ++j;
                }
                // An unclosed "[" or an empty "[]" raises. Setting i to j leaves i on ']', which
                // the loop's ++i then steps past.
                if (j >= p.size() || e.ranges.empty()) InvalidPattern();
                i = j;
                break;
            }
            default:
                e.ch = p[i];
                break;
        }
        out.elements.push_back(std::move(e));
    }
    return out;
}

bool MatchesOne(const PatternElement& e, char32_t c) {
    switch (e.type) {
        case PatternElement::Type::One:
            return true;
        case PatternElement::Type::Digit:
            return c >= U'0' && c <= U'9';
        case PatternElement::Type::Literal:
            return e.ch == c;
        // A character is in the set if any range holds it; comparing with `negated` inverts the
        // answer for [!list].
        case PatternElement::Type::Set: {
            bool in = false;
            for (const auto& [lo, hi] : e.ranges)
                if (c >= lo && c <= hi) in = true;
            return in != e.negated;
        }
        // Any never matches a single character here, because Matches handles stars itself.
        case PatternElement::Type::Any:
            break;
    }
    return false;
}

// Scans left to right and remembers only the last star. On a mismatch it retries just after that
// star, with the star taking one more character. "A*C" against "abc": A matches, then the star is
// noted, C fails on B, the star takes B, and C then matches C.
bool Matches(const CompiledPattern& pattern, std::string_view text) {
    std::vector<char32_t> s = automation::DecodeUtf8(text);
    for (char32_t& c : s) c = automation::ToUpper(c);
    const auto& p = pattern.elements;
    const size_t none = static_cast<size_t>(-1);
    size_t si = 0, pi = 0, starP = none, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].type == PatternElement::Type::Any) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && MatchesOne(p[pi], s[si])) {
            ++si;
            ++pi;
        } else if (starP != none) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].type == PatternElement::Type::Any) ++pi;
    // The whole pattern must be used up, so "A" does not match "ab"; LIKE matches the whole text,
    // not a prefix.
    return pi == p.size();
}

void DeletePattern(void* p) {
    std::default_delete<CompiledPattern>()(static_cast<CompiledPattern*>(p));
}

void LikeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Guard(ctx, [&] {
        // The pattern is read through TextOf, so a numeric pattern is matched as its printed text.
        const std::string pattern = TextOf(argv[1]);
        // A constant pattern is compiled once per statement.
        auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 1));
        // Comparing the source keeps a cached pattern from being used for a different pattern
        // text.
        if (cached && cached->source == pattern) {
            sqlite3_result_int(ctx, Matches(*cached, TextOf(argv[0])) ? 1 : 0);
            return;
        }
        // An invalid pattern raises inside Compile, under Guard, before anything is cached.
        auto compiled = std::make_unique<CompiledPattern>(Compile(pattern));
        sqlite3_result_int(ctx, Matches(*compiled, TextOf(argv[0])) ? 1 : 0);
        // release() hands the object to SQLite, which calls DeletePattern whenever it drops it;
        // the unique_ptr must not delete it as well.
        sqlite3_set_auxdata(ctx, 1, compiled.release(), &DeletePattern);
    });
}

// --- jet_single --------------------------------------------------------------------------

struct SingleState {
    int rows;
    sqlite3_value* value;
};

void SingleStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* state = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, sizeof(SingleState)));
    if (!state) return sqlite3_result_error_nomem(ctx);
    // A second row ends the statement with Jet's subquery error.
    if (++state->rows > 1) {
        sqlite3_result_error(ctx, "At most one record can be returned by this subquery.", -1);
        return;
    }
    // The argument is copied because argv values are not valid after this call returns.
    state->value = sqlite3_value_dup(argv[0]);
    if (!state->value) sqlite3_result_error_nomem(ctx);
}

void SingleFinal(sqlite3_context* ctx) {
    // A size of 0 allocates nothing, so a subquery with no rows gets null here and the result is
    // Null.
    auto* state = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value) return sqlite3_result_null(ctx);
    // sqlite3_result_value copies the value, so the duplicate can be freed right after.
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

// --- registration ------------------------------------------------------------------------

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);

// `deterministic` defaults to true; only jet_now and jet_date set it to false.
struct Definition {
    const char* name;
    int arguments;
    ScalarFn fn;
    bool deterministic = true;
};

// jet_mid and jet_format appear twice, once for each argument count they accept. The -1 for
// jet_concat accepts any number of arguments.
const Definition kDefinitions[] = {
    {"jet_cstr", 1, &CStrFn},
    {"jet_clng", 1, &CLngFn},
    {"jet_cint", 1, &CIntFn},
    {"jet_val", 1, &ValFn},
    {"jet_left", 2, &LeftFn},
    {"jet_right", 2, &RightFn},
    {"jet_mid", 2, &MidFn},
    {"jet_mid", 3, &MidFn},
    {"jet_len", 1, &LenFn},
    {"jet_ucase", 1, &TextFn<automation::UCase>},
    {"jet_lcase", 1, &TextFn<automation::LCase>},
    {"jet_trim", 1, &TextFn<automation::Trim>},
    {"jet_ltrim", 1, &TextFn<automation::LTrim>},
    {"jet_rtrim", 1, &TextFn<automation::RTrim>},
    {"jet_format", 1, &FormatFn},
    {"jet_format", 2, &FormatFn},
    {"jet_year", 1, &DatePartFn<automation::Year>},
    {"jet_month", 1, &DatePartFn<automation::Month>},
    {"jet_day", 1, &DatePartFn<automation::Day>},
    {"jet_datediff", 3, &DateDiffFn},
    {"jet_dateadd", 3, &DateAddFn},
    {"jet_dateserial", 3, &DateSerialFn},
    {"jet_cdate", 1, &CDateFn},
    {"jet_now", 0, &NowFn, false},
    {"jet_date", 0, &DateFn, false},
    {"jet_concat", -1, &ConcatFn},
    {"jet_add", 2, &AddFn},
    {"jet_intdiv", 2, &IntDivFn},
    {"jet_mod", 2, &ModFn},
    {"jet_pow", 2, &PowFn},
    {"jet_like", 2, &LikeFn},
};

// A caller's function: arguments as Variants in, its Variant out as a bound value is stored.
void CallScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The user data is the heap copy of the function made in RegisterScalarFunction.
    const auto& function = *static_cast<const ScalarFunction*>(sqlite3_user_data(ctx));
    try {
        std::vector<Variant> arguments;
        arguments.reserve(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i) arguments.push_back(ToVariant(argv[i]));
        const Variant result = function(arguments);
        switch (result.Type()) {
            case automation::VarType::Empty:
            case automation::VarType::Null:
                return sqlite3_result_null(ctx);
            case automation::VarType::Boolean:
                // Boolean True is stored as -1, Basic's value for True.
                return sqlite3_result_int(ctx, std::get<bool>(result.Raw()) ? -1 : 0);
            case automation::VarType::Integer:
                return sqlite3_result_int(ctx, std::get<int16_t>(result.Raw()));
            case automation::VarType::Long:
                return sqlite3_result_int(ctx, std::get<int32_t>(result.Raw()));
            case automation::VarType::Double:
                return sqlite3_result_double(ctx, std::get<double>(result.Raw()));
            case automation::VarType::Currency:
                // Currency is stored as its scaled integer, unconverted.
                return sqlite3_result_int64(ctx,
                                            std::get<automation::Currency>(result.Raw()).scaled);
            case automation::VarType::Date:
                return sqlite3_result_double(ctx,
                                             std::get<automation::OleDate>(result.Raw()).value);
            case automation::VarType::String:
                return ResultText(ctx, std::get<std::string>(result.Raw()));
            case automation::VarType::Object:
                // An Object cannot be stored, so it raises a type mismatch, which is caught below.
                TypeMismatch();
        }
    } catch (const automation::AutomationError& e) {
        // Unlike Guard, this keeps the library's description for every error, type mismatch
        // included.
        sqlite3_result_error(ctx, e.Description().c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        // Any other standard exception ends the statement with its what() text.
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void DestroyScalar(void* function) {
    // The unique_ptr deletes the function when this scope ends.
    const std::unique_ptr<ScalarFunction> owned(static_cast<ScalarFunction*>(function));
}

}  // namespace

void RegisterScalarFunction(sqlite3* db, const std::string& name, int arguments,
                            ScalarFunction function) {
    // SQLite owns the copy from here: it destroys it when the function is replaced or the
    // connection goes, also when the registration fails.
    auto owned = std::make_unique<ScalarFunction>(std::move(function));
    // SQLITE_DIRECTONLY limits a caller's function to direct calls in SQL statements, so views,
    // triggers and indexes of the schema cannot call it.
    const int rc =
        sqlite3_create_function_v2(db, name.c_str(), arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   owned.release(), &CallScalar, nullptr, nullptr, &DestroyScalar);
    if (rc != SQLITE_OK)
        automation::RaiseError(automation::errors::kProviderError, sqlite3_errmsg(db));
}

void RegisterSqlFunctions(sqlite3* db) {
    for (const Definition& d : kDefinitions) {
        // Pure functions may also serve in the schema (views, triggers, indexes).
        const int flags =
            SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        const int rc = sqlite3_create_function_v2(db, d.name, d.arguments, flags, nullptr, d.fn,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            automation::RaiseError(automation::errors::kProviderError, sqlite3_errmsg(db));
    }
    // jet_single is an aggregate, with step and final functions and no scalar function, and is
    // registered with no flags beyond UTF-8.
    const int rc = sqlite3_create_function_v2(db, "jet_single", 1, SQLITE_UTF8, nullptr, nullptr,
                                              &SingleStep, &SingleFinal, nullptr);
    if (rc != SQLITE_OK)
        automation::RaiseError(automation::errors::kProviderError, sqlite3_errmsg(db));
}

}  // namespace ado::jet_sql
