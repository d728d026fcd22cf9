// The quoted texts and names of Jet SQL, SQLite SQL, column types and connection strings:
// between quotes, the closing quote doubled inside standing for itself ('O''Brien',
// "a ""b"""); a [bracketed] name has no such escape.
// Thread-safe: pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ado {

// Reads the quoted text whose opening quote (' " ` or [) is s[pos] into `text`
// (unescaped) and moves pos past the closing quote; false, pos at the end, when nothing
// closes it.
bool ReadQuotedText(std::string_view s, size_t& pos, std::string& text);

// `text` between two `quote`s, each `quote` inside doubled.
std::string QuoteText(std::string_view text, char quote);

// A name as SQLite SQL quotes it: "name".
inline std::string QuoteIdentifier(std::string_view name) {
    return QuoteText(name, '"');
}

}  // namespace ado
