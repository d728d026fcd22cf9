// The Jet connection strings that a connection opens with (declared in connection.h).
#include <cctype>
#include <string>
#include <string_view>

#include "platform/ado/connection.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/strings.h"

namespace ado {

namespace {

std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// Walks the text as key=value pairs split by semicolons. Each key is trimmed and upper-cased, so
// "data source" and "Data Source" fill the same field. Keys it does not know are skipped, and a
// key given twice keeps its last value. Leading semicolons and blanks before each key are passed
// over, so ";; Provider=x" parses like "Provider=x".
ConnectionStringParts ParseConnectionString(std::string_view s) {
    ConnectionStringParts parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ';' || std::isspace(static_cast<unsigned char>(s[i])))) ++i;
        if (i >= s.size()) break;
        size_t eq = s.find('=', i);
        if (eq == std::string_view::npos) break;  // a key without value ends the string
        std::string key = automation::UCase(TrimBlanks(s.substr(i, eq - i)));
        i = eq + 1;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::string value;
        // A quoted value may hold semicolons. In the test, 'it''s.db' reads as it's.db. Anything
        // between the closing quote and the next semicolon is dropped.
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            ReadQuotedText(s, i, value);              // an unclosed text runs to the end
            while (i < s.size() && s[i] != ';') ++i;  // blanks after the closing quote
        } else {
            size_t end = s.find(';', i);
            if (end == std::string_view::npos) end = s.size();
            // An unquoted value ends at the next semicolon, or at the end of the string, and loses
            // its surrounding blanks.
            value = TrimBlanks(s.substr(i, end - i));
            i = end;
        }
        if (key == "PROVIDER") {
            parts.provider = value;
        } else if (key == "DATA SOURCE") {
            parts.dataSource = value;
        } else if (key == "USER ID" || key == "UID") {
            parts.userId = value;
        } else if (key == "PASSWORD" || key == "PWD") {
            parts.password = value;
            // The flag marks that the key was present. For "pwd=" it tells an empty password apart
            // from no password.
            parts.hasPassword = true;
        } else if (key == "JET OLEDB:SYSTEM DATABASE") {
            parts.workgroupFile = value;
        }
    }
    return parts;
}

// Quotes a value only when the parser would otherwise cut or trim it: a semicolon, either quote,
// or a blank at either end. "User" comes back unchanged, while p"w goes through QuoteText with a
// double quote. An empty value is returned unquoted.
std::string QuoteConnectionStringValue(std::string_view value) {
    bool needs = value.find_first_of(";\"'") != std::string_view::npos ||
                 (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                     std::isspace(static_cast<unsigned char>(value.back()))));
    if (!needs) return std::string(value);
    return QuoteText(value, '"');
}

}  // namespace ado
