/*
 * Evaluates a one-line Basic-style arithmetic formula to a double, raising automation errors for
 * bad syntax, division by zero, overflow or invalid arguments. Evaluate first turns each #n#
 * reference into a number token read through the FieldReader and NumberReader. It lexes the text
 * between references with commas turned into decimal points. Parser then walks the tokens by
 * recursive descent, lowest precedence first: + and -, then Mod, then \, then * and /, then unary
 * signs, then ^, and finally numbers, parentheses and one-argument functions.
 */
#include "controls/grid/internal/formula_evaluator.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

using automation::RaiseError;
namespace err = automation::errors;

constexpr int32_t kDivisionByZero = 11;
constexpr int32_t kSyntaxError = 1002;

enum class Tok { Number, Op, LParen, RParen, Name, End };

struct Token {
    Tok kind;
    double number = 0;
    char op = 0;  // + - * / \ ^ and 'm' for Mod
    std::string name;
    size_t pos = 0;
};

// Every syntax error quotes the whole definition, references included, not just the segment in
// which it was found.
[[noreturn]] void Syntax(std::string_view text) {
    RaiseError(kSyntaxError, "Syntax error in formula \"" + std::string(text) + "\"");
}

// A result of infinity or NaN raises overflow instead of being carried on, so 1e308 * 10 raises.
double Checked(double v) {
    if (!std::isfinite(v)) RaiseError(err::kOverflow);
    return v;
}

// Operands of Mod and \, and the result of CLng, are rounded half to even within the int32 bounds:
// 2.5 becomes 2 and 3.5 becomes 4.
double ToLongRange(double v) {
    return static_cast<double>(automation::RoundHalfEven(v, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
}

// Splits one segment of formula text (no references left in it) into tokens.
void Lex(std::string_view text, std::vector<Token>& out, std::string_view whole) {
    // Spaces and tabs separate tokens; any character other than digits, letters, operators and
    // parentheses is a syntax error.
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            if (j < text.size() && text[j] == '.') {
                ++j;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            }
            // An exponent is taken only when a digit follows e, E or its sign. Otherwise the
            // number ends before the e, which then lexes as a name, so 2e becomes 2 followed by
            // the name e.
            if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
                size_t k = j + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
                    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
                        ++k;
                    j = k;
                }
            }
            std::string num(text.substr(i, j - i));
            // A lone dot is a syntax error, and a leading dot gets a 0 in front, so .5 is read as
            // 0.5.
            if (num == ".") Syntax(whole);
            if (num.front() == '.') num.insert(num.begin(), '0');
            double v = 0;
            auto res = std::from_chars(num.data(), num.data() + num.size(), v);
            // A number beyond double range raises overflow rather than a syntax error; text that
            // from_chars cannot consume entirely is a syntax error.
            if (res.ec == std::errc::result_out_of_range) RaiseError(err::kOverflow);
            if (res.ec != std::errc() || res.ptr != num.data() + num.size()) Syntax(whole);
            out.push_back({Tok::Number, v, 0, {}, i});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            std::string name(text.substr(i, j - i));
            // Mod is matched in any case and becomes an operator. Other names are stored
            // lower-cased, which Call's comparisons rely on.
            if (automation::EqualsText(name, "Mod"))
                out.push_back({Tok::Op, 0, 'm', {}, i});
            else
                out.push_back({Tok::Name, 0, 0, automation::LCase(name), i});
            i = j;
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '\\' || c == '^') {
            out.push_back({Tok::Op, 0, c, {}, i});
            ++i;
        } else if (c == '(') {
            out.push_back({Tok::LParen, 0, 0, {}, i});
            ++i;
        } else if (c == ')') {
            out.push_back({Tok::RParen, 0, 0, {}, i});
            ++i;
        } else {
            Syntax(whole);
        }
    }
}

class Parser {
  public:
    Parser(const std::vector<Token>& toks, std::string_view text) : t_(toks), text_(text) {}

    double Run() {
        const double v = Additive();
        // The whole token list must be consumed, so 1 2 raises a syntax error at the leftover 2.
        if (Peek().kind != Tok::End) Syntax(text_);
        return v;
    }

  private:
    const Token& Peek() const { return t_[p_]; }
    bool IsOp(char op) const { return Peek().kind == Tok::Op && Peek().op == op; }

    // Each level loops, which makes it left-associative: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    double Additive() {
        double v = Modulo();
        while (IsOp('+') || IsOp('-')) {
            const char op = t_[p_++].op;
            const double r = Modulo();
            v = Checked(op == '+' ? v + r : v - r);
        }
        return v;
    }
    // Both operands are rounded to long first, and fmod keeps the sign of the left one. 7.5 Mod 2
    // rounds 7.5 to 8 and gives 0, and -7 Mod 3 gives -1. A right operand that rounds to 0 raises
    // division by zero.
    double Modulo() {
        double v = IntDiv();
        while (IsOp('m')) {
            ++p_;
            const double r = ToLongRange(IntDiv());
            const double l = ToLongRange(v);
            if (r == 0) RaiseError(kDivisionByZero);
            v = std::fmod(l, r);
        }
        return v;
    }
    double IntDiv() {
        double v = Multiplicative();
        while (IsOp('\\')) {
            ++p_;
            const double r = ToLongRange(Multiplicative());
            const double l = ToLongRange(v);
            if (r == 0) RaiseError(kDivisionByZero);
            v = Checked(std::trunc(l / r));
        }
        return v;
    }
    double Multiplicative() {
        double v = Unary();
        while (IsOp('*') || IsOp('/')) {
            const char op = t_[p_++].op;
            const double r = Unary();
            if (op == '*') {
                v = Checked(v * r);
            } else {
                // 0 / 0 raises overflow, while any other value divided by 0 raises division by
                // zero.
                if (r == 0) RaiseError(v == 0 ? err::kOverflow : kDivisionByZero);
                v = Checked(v / r);
            }
        }
        return v;
    }
    // Unary minus binds looser than ^: -2^2 is -4.
    double Unary() {
        // Signs stack recursively, so --3 is 3. Because the sign is applied after Power returns,
        // it covers the whole power.
        if (IsOp('-')) {
            ++p_;
            return -Unary();
        }
        if (IsOp('+')) {
            ++p_;
            return Unary();
        }
        return Power();
    }
    // ^ is left-associative: 2^3^2 is (2^3)^2 = 64. The exponent is a single Primary after its
    // signs, so 2^-3 raises 2 to -3.
    double Power() {
        double v = Primary();
        while (IsOp('^')) {
            ++p_;
            // The exponent may carry its own signs: 2^-1.
            double sign = 1;
            while (IsOp('-') || IsOp('+')) {
                if (t_[p_].op == '-') sign = -sign;
                ++p_;
            }
            const double e = sign * Primary();
            // Zero to a negative power and a negative base with a fractional exponent raise
            // invalid procedure call instead of producing infinity or NaN from pow.
            if (v == 0 && e < 0) RaiseError(err::kInvalidProcedureCall);
            if (v < 0 && e != std::trunc(e)) RaiseError(err::kInvalidProcedureCall);
            v = Checked(std::pow(v, e));
        }
        return v;
    }
    double Primary() {
        const Token& tok = Peek();
        switch (tok.kind) {
            case Tok::Number:
                ++p_;
                return tok.number;
            case Tok::LParen: {
                ++p_;
                const double v = Additive();
                if (Peek().kind != Tok::RParen) Syntax(text_);
                ++p_;
                return v;
            }
            // A name must be a call with one argument in parentheses; a bare name such as x raises
            // type mismatch, not a syntax error.
            case Tok::Name: {
                const std::string name = tok.name;
                ++p_;
                if (Peek().kind != Tok::LParen) Unknown(name);
                ++p_;
                const double arg = Additive();
                if (Peek().kind != Tok::RParen) Syntax(text_);
                ++p_;
                return Call(name, arg);
            }
            default:
                Syntax(text_);
        }
    }

    [[noreturn]] static void Unknown(const std::string& name) {
        RaiseError(err::kTypeMismatch, "Type mismatch: '" + name + "'");
    }

    // Names arrive lower-cased, so ABS and Abs both match abs. CInt rounds half to even within the
    // 16-bit range, Log and Sqr reject arguments outside their domain, and Exp and Tan results are
    // checked for overflow. Any other name raises type mismatch.
    static double Call(const std::string& f, double x) {
        if (f == "abs") return std::fabs(x);
        if (f == "atn") return std::atan(x);
        if (f == "cdbl") return x;
        if (f == "cint") return static_cast<double>(automation::RoundHalfEven(x, -32768, 32767));
        if (f == "clng") return ToLongRange(x);
        if (f == "cos") return std::cos(x);
        if (f == "exp") return Checked(std::exp(x));
        if (f == "fix") return std::trunc(x);
        if (f == "int") return std::floor(x);
        if (f == "log") {
            if (x <= 0) RaiseError(err::kInvalidProcedureCall);
            return std::log(x);
        }
        if (f == "round") return std::nearbyint(x);  // half to even, as Basic's Round
        if (f == "sgn") return x > 0 ? 1 : (x < 0 ? -1 : 0);
        if (f == "sin") return std::sin(x);
        if (f == "sqr") {
            if (x < 0) RaiseError(err::kInvalidProcedureCall);
            return std::sqrt(x);
        }
        if (f == "tan") return Checked(std::tan(x));
        Unknown(f);
    }

    const std::vector<Token>& t_;
    std::string_view text_;
    size_t p_ = 0;
};

// Used when no NumberReader is given. A string field has its commas turned into dots before
// conversion, so "3,5" reads as 3.5; other values convert directly.
double DefaultNumber(const automation::Variant& v) {
    if (v.IsString())
        return automation::Variant(automation::Replace(std::get<std::string>(v.Raw()), ",", "."))
            .ToDouble();
    return v.ToDouble();
}

}  // namespace

// Works through the text in pieces: the part before each # is lexed, then the text up to the next
// # gives a field number. For "#2# * 1,5" with field 2 holding 4, the tokens are 4, * and 1.5,
// which evaluate to 6. A field's value goes in as one number token and is never lexed, so its text
// cannot add operators. An unclosed # raises invalid procedure call.
double FormulaEvaluator::Evaluate(std::string_view definition, const FieldReader& field,
                                  const NumberReader& number) {
    std::vector<Token> toks;
    std::string_view rest = definition;
    size_t offset = 0;
    while (true) {
        const size_t open = rest.find('#');
        // Commas are replaced only outside references; an empty segment lexes to no tokens.
        const std::string seg = automation::Replace(rest.substr(0, open), ",", ".");
        Lex(seg, toks, definition);
        if (open == std::string_view::npos) break;
        rest.remove_prefix(open + 1);
        offset += open + 1;
        const size_t close = rest.find('#');
        if (close == std::string_view::npos)
            RaiseError(err::kInvalidProcedureCall,
                       "Invalid procedure call or argument: a reference of \"" +
                           std::string(definition) + "\" is not closed");
        const int32_t n = automation::Variant(std::string(rest.substr(0, close))).ToLong();
        // With no FieldReader every reference reads as Null, so any formula holding a reference
        // raises invalid use of Null; an Empty value does the same.
        const automation::Variant v = field ? field(n) : automation::Variant(automation::Null);
        if (v.IsNull() || v.IsEmpty())
            RaiseError(err::kInvalidUseOfNull,
                       "Invalid use of Null: field " + std::to_string(n) + " has no value");
        // offset is the position just past the reference's opening #, counted within the whole
        // definition.
        toks.push_back({Tok::Number, number ? number(v) : DefaultNumber(v), 0, {}, offset});
        rest.remove_prefix(close + 1);
        offset += close + 1;
    }
    // The End token keeps Peek in bounds at the end of the input and tells Run that everything was
    // used.
    toks.push_back({Tok::End, 0, 0, {}, definition.size()});
    return Parser(toks, definition).Run();
}

// Plain arithmetic evaluates as usual here, but any #n# reference raises invalid use of Null,
// since there is no field reader.
double FormulaEvaluator::Evaluate(std::string_view expression) {
    return Evaluate(expression, FieldReader{});
}

}  // namespace quillet
