/*
 * Turns one Jet SQL statement into a flat token vector in a single left-to-right pass, and turns
 * the text of a #date# literal into an automation date value. Tokenize skips blanks and picks each
 * token's kind from its first character. For a # literal it calls ParseDateLiteral, which tries
 * the strict month-first reader and then falls back to the installation's own date text. The only
 * state carried from token to token is the count of open "[SELECT" brackets. That count decides
 * whether a "]" closes a derived table or is an ordinary symbol.
 */
#include "platform/ado/internal/jet_sql_tokenizer.h"

#include <cctype>

#include "platform/ado/internal/jet_sql_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace ado::jet_sql {
namespace {

using automation::EqualsAsciiNoCase;

// Bytes 0x80 and above count as word characters whatever isalpha says, so non-ASCII names stay one
// word.
bool IsWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool IsWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Reads digits at `i`; false when there are none or more than `maxDigits`.
bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& value, int& digits) {
    // On failure `i` is left past the digits already read; every caller here then gives up on the
    // whole text, so it is not restored.
    value = 0;
    digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        // The count is checked before the digit is added, so "123" with maxDigits 2 fails at the
        // third digit instead of growing the value.
        if (++digits > maxDigits) return false;
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    return digits > 0;
}

void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
}

// "h:nn[:ss][ AM|PM]" from `i` to the end.
bool ReadTime(std::string_view s, size_t i, int& h, int& n, int& sec) {
    int digits;
    if (!ReadNumber(s, i, 2, h, digits)) return false;
    if (i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!ReadNumber(s, i, 2, n, digits)) return false;
    sec = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!ReadNumber(s, i, 2, sec, digits)) return false;
    }
    SkipBlanks(s, i);
    // A suffix must be the whole rest of the text, and the hour must be 1..12 with it. "12 AM"
    // gives 12%12+0 = 0, "12 PM" gives 12, "1 PM" gives 13.
    if (i < s.size()) {
        const std::string_view rest = s.substr(i);
        const bool am = EqualsAsciiNoCase(rest, "AM"), pm = EqualsAsciiNoCase(rest, "PM");
        if (!am && !pm) return false;
        if (h < 1 || h > 12) return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    // Without a suffix the hour may be 0..23, so "24:00" fails here.
    return h <= 23 && n <= 59 && sec <= 59;
}

// Years of one or two digits pivot at 30: "29" gives 2029, "30" gives 1930, "5" gives 2005. Years
// of three or more digits are kept as written.
int FullYear(int year, int digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

namespace {

bool ParseMonthFirst(std::string_view text, double& out) {
    size_t i = 0;
    SkipBlanks(text, i);
    size_t last = text.size();
    while (last > i && IsBlank(text[last - 1])) --last;
    const std::string_view s = text.substr(0, last);

    automation::DateParts parts;
    // The start is kept so that a time alone can be reread from its first digit as the hour.
    const size_t start = i;
    int a, ad;
    if (!ReadNumber(s, i, 4, a, ad)) return false;
    if (i < s.size() && s[i] == ':') {  // a time alone
        if (!ReadTime(s, start, parts.hour, parts.minute, parts.second)) return false;
    } else {
        // The first separator fixes the second one, so "1/2-2009" fails.
        if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return false;
        const char sep = s[i++];
        int b, bd, c, cd;
        if (!ReadNumber(s, i, 2, b, bd)) return false;
        if (i >= s.size() || s[i] != sep) return false;
        ++i;
        if (!ReadNumber(s, i, 4, c, cd)) return false;
        // A four-digit first number means year first. "2009/1/31" gives year 2009, month 1, day
        // 31, and the day may have at most two digits.
        if (ad == 4) {  // yyyy/m/d
            if (cd > 2) return false;
            parts.year = a, parts.month = b, parts.day = c;
        } else {  // m/d/yyyy, as Jet reads a literal whatever the installation's locale
            // Month first allows a two-digit or four-digit year but never three digits. "1/31/09"
            // gives month 1, day 31, year 2009, while "1/31/123" fails.
            if (ad > 2 || cd == 3) return false;
            parts.month = a, parts.day = b, parts.year = FullYear(c, cd);
        }
        // Anything after the date must start with a blank and then be a whole time.
        if (i < s.size()) {
            if (!IsBlank(s[i])) return false;
            SkipBlanks(s, i);
            if (!ReadTime(s, i, parts.hour, parts.minute, parts.second)) return false;
        }
    }
    // Whatever FromParts rejects with AutomationError becomes false, so ParseDateLiteral still
    // gets to try the day-first reading.
    try {
        out = automation::FromParts(parts).value;
    } catch (const automation::AutomationError&) {
        return false;
    }
    return true;
}

}  // namespace

bool ParseDateLiteral(std::string_view text, double& out) {
    if (ParseMonthFirst(text, out)) return true;
    // What month first cannot read, Jet reads as the installation writes dates (day first):
    // #13/1/2009# and the regional "dd.mm.yyyy" text.
    automation::OleDate date;
    if (!automation::ParseDateText(text, date)) return false;
    out = date.value;
    return true;
}

std::vector<Token> Tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    // The reservation only guesses at capacity, about one token per four bytes; it does not limit
    // anything.
    tokens.reserve(sql.size() / 4 + 2);
    int bracketQueries = 0;  // "[SELECT" opened and not yet closed
    size_t i = 0;
    const size_t n = sql.size();
    auto push = [&](TokenKind kind, std::string text, size_t begin, size_t end) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.begin = begin;
        t.end = end;
        tokens.push_back(std::move(t));
    };
    while (true) {
        while (i < n && IsBlank(sql[i])) ++i;
        if (i >= n) break;
        const size_t begin = i;
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (IsWordStart(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(sql[i]))) ++i;
            push(TokenKind::Word, std::string(sql.substr(begin, i - begin)), begin, i);
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(sql[i + 1]))) {
            while (i < n && IsDigit(sql[i])) ++i;
            if (i < n && sql[i] == '.') {
                ++i;
                while (i < n && IsDigit(sql[i])) ++i;
            }
            // The exponent is taken only when digits follow it. "1Ex" gives Number "1" and then
            // Word "Ex".
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                if (j < n && IsDigit(sql[j])) {
                    while (j < n && IsDigit(sql[j])) ++j;
                    i = j;
                }
            }
            push(TokenKind::Number, std::string(sql.substr(begin, i - begin)), begin, i);
        } else if (c == '\'' || c == '"') {
            std::string value;
            if (!ReadQuotedText(sql, i, value))
                RaiseJetError("Syntax error in string in query expression '" +
                              std::string(sql.substr(begin)) + "'.");
            push(TokenKind::String, std::move(value), begin, i);
        } else if (c == '#') {
            // A date literal ends at the very next '#'. The token text keeps both '#' signs, and
            // the value goes in `date`.
            const size_t close = sql.find('#', i + 1);
            if (close == std::string_view::npos)
                RaiseJetError("Syntax error in date in query expression '" +
                              std::string(sql.substr(begin)) + "'.");
            double value = 0;
            if (!ParseDateLiteral(sql.substr(i + 1, close - i - 1), value))
                RaiseJetError("Syntax error in date in query expression '" +
                              std::string(sql.substr(begin, close + 1 - begin)) + "'.");
            i = close + 1;
            push(TokenKind::Date, std::string(sql.substr(begin, i - begin)), begin, i);
            tokens.back().date = value;
        } else if (c == '[') {
            // "[SELECT ...]. AS a" is Jet's own form of a derived table; it stands where a
            // table does, after FROM, JOIN or "(".
            const Token* prev = tokens.empty() ? nullptr : &tokens.back();
            const bool tablePlace =
                prev &&
                ((prev->kind == TokenKind::Symbol && prev->text == "(") ||
                 (prev->kind == TokenKind::Word && (EqualsAsciiNoCase(prev->text, "FROM") ||
                                                    EqualsAsciiNoCase(prev->text, "JOIN"))));
            size_t j = i + 1;
            while (j < n && IsBlank(sql[j])) ++j;
            // Blanks may follow the bracket, but the word must be exactly SELECT: "[SELECTED]"
            // stays a bracketed name. Only the "[" is consumed here, and the query inside is
            // tokenized as usual.
            if (tablePlace && j + 6 <= n && EqualsAsciiNoCase(sql.substr(j, 6), "SELECT") &&
                (j + 6 == n || !IsWordChar(static_cast<unsigned char>(sql[j + 6])))) {
                ++bracketQueries;
                i = i + 1;
                push(TokenKind::SubqueryOpen, "[", begin, i);
                continue;
            }
            const size_t close = sql.find(']', i + 1);
            // An empty "[]" is rejected, and a bracketed name cannot contain ']', since the first
            // ']' ends it.
            if (close == std::string_view::npos || close == i + 1)
                RaiseJetError("Invalid bracketing of name '" + std::string(sql.substr(begin)) +
                              "'.");
            i = close + 1;
            push(TokenKind::QuotedName, std::string(sql.substr(begin + 1, close - begin - 1)),
                 begin, i);
        } else if (c == ']' && bracketQueries > 0) {
            --bracketQueries;
            ++i;
            // The "." after the closing bracket is taken into SubqueryClose, so in "]. AS a" the
            // next token is "AS".
            if (i < n && sql[i] == '.') ++i;
            push(TokenKind::SubqueryClose, "]", begin, i);
        } else if (c == '?') {
            ++i;
            push(TokenKind::Parameter, "?", begin, i);
        } else {
            ++i;
            // Only <>, <= and >= join into two-character symbols; "=<" becomes two separate
            // symbols.
            if ((c == '<' && i < n && (sql[i] == '>' || sql[i] == '=')) ||
                (c == '>' && i < n && sql[i] == '='))
                ++i;
            push(TokenKind::Symbol, std::string(sql.substr(begin, i - begin)), begin, i);
        }
    }
    // The End token has empty text and sits at offset n, so there is always a last token to look
    // at.
    push(TokenKind::End, "", n, n);
    return tokens;
}

}  // namespace ado::jet_sql
