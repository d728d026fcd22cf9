// The tokens of a Jet SQL statement: words (keywords and names), bracketed names, strings
// in single or double quotes, numbers, #date# literals (already turned into automation
// dates), ? parameters and symbols. The bracketed derived table "[SELECT ...]." becomes a
// SubqueryOpen ... SubqueryClose pair around the tokens of its query. Used by the parser
// of the translator only. Thread-safe: a pure function.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ado::jet_sql {

enum class TokenKind {
    End,            // after the last token
    Word,           // a keyword or a plain name, as written
    QuotedName,     // [name], without the brackets
    String,         // 'text' or "text", unescaped
    Number,         // as written: 12, 1.5, .5, 1E+16
    Date,           // #...#, the automation date in `date`
    Parameter,      // ?
    Symbol,         // ( ) , . ; + - * / \ & = <> < > <= >= ^ and any other character
    SubqueryOpen,   // the "[" of "[SELECT ..."
    SubqueryClose,  // the "]" (and its ".") that closes it
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    double date = 0;
    size_t begin = 0;  // byte offsets in the statement
    size_t end = 0;
};

// Splits a statement into tokens, the End token last. Raises kProviderError with Jet's
// text on an unterminated string, name or date, or a date literal that is no date.
std::vector<Token> Tokenize(std::string_view sql);

// Reads the text of a #date# literal (without the #): month first ("m/d/yyyy", whatever
// the installation's locale, as Jet reads it) or year first ("yyyy/m/d"), "/" or "-"
// between the parts, a two-digit year meaning 1930..2029; each with an optional time
// "h:nn[:ss][ AM|PM]"; or a time alone. A text that cannot be month first is read day
// first, as CDate reads it on the installation ("13/1/2009", "31.12.2009 23:59:59").
bool ParseDateLiteral(std::string_view text, double& out);

}  // namespace ado::jet_sql
