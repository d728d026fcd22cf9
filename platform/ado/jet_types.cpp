#include "platform/ado/jet_types.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ado/quoted_text.h"
#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"
#include "platform/automation/variant.h"

namespace ado {

namespace {

using automation::AsciiUpper;
using automation::RaiseError;
namespace aerr = automation::errors;

constexpr std::string_view kNowDefaultSql =
    "(julianday(strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')) - 2415018.5)";
constexpr std::string_view kTodayDefaultSql =
    "(julianday('now', 'localtime', 'start of day') - 2415018.5)";

[[noreturn]] void FieldDefinitionError() {
    RaiseError(aerr::kProviderError, "Syntax error in field definition.");
}

struct TypeName {
    std::string_view name;
    JetType type;
};

// Jet DDL type names and their synonyms.
constexpr TypeName kTypeNames[] = {
    {"COUNTER", JetType::Counter},   {"AUTOINCREMENT", JetType::Counter},
    {"IDENTITY", JetType::Counter},  {"LONG", JetType::Long},
    {"INTEGER", JetType::Long},      {"INT", JetType::Long},
    {"INTEGER4", JetType::Long},     {"SHORT", JetType::Short},
    {"SMALLINT", JetType::Short},    {"INTEGER2", JetType::Short},
    {"BYTE", JetType::Byte},         {"TINYINT", JetType::Byte},
    {"INTEGER1", JetType::Byte},     {"TEXT", JetType::Text},
    {"CHAR", JetType::Text},         {"VARCHAR", JetType::Text},
    {"CHARACTER", JetType::Text},    {"STRING", JetType::Text},
    {"MEMO", JetType::Memo},         {"LONGTEXT", JetType::Memo},
    {"LONGCHAR", JetType::Memo},     {"NOTE", JetType::Memo},
    {"YESNO", JetType::YesNo},       {"BIT", JetType::YesNo},
    {"LOGICAL", JetType::YesNo},     {"BOOLEAN", JetType::YesNo},
    {"DATETIME", JetType::DateTime}, {"DATE", JetType::DateTime},
    {"TIME", JetType::DateTime},     {"TIMESTAMP", JetType::DateTime},
    {"CURRENCY", JetType::Currency}, {"MONEY", JetType::Currency},
    {"DOUBLE", JetType::Double},     {"FLOAT", JetType::Double},
    {"FLOAT8", JetType::Double},     {"SINGLE", JetType::Double},
    {"REAL", JetType::Double},       {"FLOAT4", JetType::Double},
    {"NUMERIC", JetType::Double},    {"DECIMAL", JetType::Double},
    {"NUMBER", JetType::Double},
};

JetType TypeFromName(std::string_view upperName) {
    for (const auto& t : kTypeNames) {
        if (t.name == upperName) return t.type;
    }
    return JetType::Unknown;
}

// Tokens of a column type text.
struct Token {
    enum Kind { Word, Number, String, Date, Symbol, End } kind;
    std::string text;
};

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalpha(c) || c == '_') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            out.push_back({Token::Word, std::string(s.substr(i, j - i))});
            i = j;
        } else if (std::isdigit(c) || c == '.') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            out.push_back({Token::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == '\'' || c == '"') {
            std::string text;
            if (!ReadQuotedText(s, i, text)) FieldDefinitionError();
            out.push_back({Token::String, text});
        } else if (c == '#') {
            size_t j = s.find('#', i + 1);
            if (j == std::string_view::npos) FieldDefinitionError();
            out.push_back({Token::Date, std::string(s.substr(i + 1, j - i - 1))});
            i = j + 1;
        } else {
            out.push_back({Token::Symbol, std::string(1, static_cast<char>(c))});
            ++i;
        }
    }
    out.push_back({Token::End, {}});
    return out;
}

std::string QuoteSql(std::string_view s) {
    return QuoteText(s, '\'');
}

// A Jet date literal's text, m/d/yyyy with an optional time, as an automation date.
bool ParseJetDate(std::string_view text, double& out) {
    int m = 0, d = 0, y = 0, h = 0, n = 0, sec = 0;
    char tail[8] = {};
    std::string t(automation::Trim(text));
    int got = std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d%7s", &m, &d, &y, &h, &n, &sec, tail);
    if (got != 3 && got != 5 && got != 6) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100 || y > 9999) return false;
    if (h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59) return false;
    automation::DateParts parts{y, m, d, h, n, sec};
    try {
        automation::OleDate date = automation::FromParts(parts);
        automation::DateParts back = automation::ToParts(date);
        if (back.day != d || back.month != m) return false;  // 31/4 and the like
        out = date.value;
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

std::string NumberSql(const std::string& text, bool negative, JetType type) {
    double value = 0;
    if (!automation::ParseNumber(text, value)) FieldDefinitionError();
    if (negative) value = -value;
    switch (type) {
        case JetType::YesNo:
            return value != 0 ? "-1" : "0";
        case JetType::Currency:
            return std::to_string(automation::Currency::FromDouble(value).scaled);
        case JetType::Text:
        case JetType::Memo:
            return QuoteSql((negative ? "-" : "") + text);
        default:
            return automation::NumberToText(value);
    }
}

}  // namespace

namespace {

JetType ParseDeclared(std::string_view declaredType, int32_t* size) {
    if (size) *size = 0;
    std::string upper = AsciiUpper(automation::Trim(declaredType));
    if (upper.empty()) return JetType::Unknown;
    size_t paren = upper.find('(');
    std::string name = automation::Trim(upper.substr(0, paren));
    // "INTEGER PRIMARY KEY" and the like: the first word names the type.
    size_t blank = name.find(' ');
    if (blank != std::string::npos) name = name.substr(0, blank);
    JetType type = TypeFromName(name);
    if (type == JetType::Unknown) {
        // SQLite's own names, by its affinity rules.
        if (name.find("INT") != std::string::npos) return JetType::Long;
        if (name.find("CHAR") != std::string::npos || name.find("CLOB") != std::string::npos ||
            name.find("TEXT") != std::string::npos)
            return JetType::Text;
        if (name.find("DOUB") != std::string::npos || name.find("FLOA") != std::string::npos)
            return JetType::Double;
        return JetType::Unknown;
    }
    if (type == JetType::Text && size && paren != std::string::npos) {
        *size = std::atoi(upper.c_str() + paren + 1);
    }
    return type;
}

}  // namespace

JetType JetTypeFromDeclared(std::string_view declaredType, int32_t* size) {
    // Every query reads the declared type of each of its columns; a schema has few
    // distinct ones, each parsed once per thread (a bounded number, whatever the file).
    struct Parsed {
        JetType type;
        int32_t size;
    };
    thread_local std::unordered_map<std::string, Parsed> parsed;
    constexpr size_t kMostRemembered = 512;
    if (const auto at = parsed.find(std::string(declaredType)); at != parsed.end()) {
        if (size) *size = at->second.size;
        return at->second.type;
    }
    int32_t parsedSize = 0;
    const JetType type = ParseDeclared(declaredType, &parsedSize);
    if (parsed.size() < kMostRemembered) parsed.emplace(declaredType, Parsed{type, parsedSize});
    if (size) *size = parsedSize;
    return type;
}

JetColumnType ParseJetColumnType(std::string_view jetTypeText) {
    std::vector<Token> tokens = Tokenize(jetTypeText);
    size_t i = 0;
    auto word = [&](std::string_view w) {
        return tokens[i].kind == Token::Word && AsciiUpper(tokens[i].text) == w;
    };
    JetColumnType column;
    if (tokens[i].kind != Token::Word) FieldDefinitionError();
    column.type = TypeFromName(AsciiUpper(tokens[i].text));
    if (column.type == JetType::Unknown) FieldDefinitionError();
    ++i;
    if (tokens[i].kind == Token::Symbol && tokens[i].text == "(") {
        ++i;
        if (tokens[i].kind != Token::Number) FieldDefinitionError();
        double n = 0;
        if (!automation::ParseNumber(tokens[i].text, n) || n < 1 || n > 255 ||
            n != static_cast<int32_t>(n))
            FieldDefinitionError();
        column.size = static_cast<int32_t>(n);
        ++i;
        // DECIMAL(p, s): the scale is read and dropped.
        if (tokens[i].kind == Token::Symbol && tokens[i].text == ",") {
            i += 2;
        }
        if (!(tokens[i].kind == Token::Symbol && tokens[i].text == ")")) FieldDefinitionError();
        ++i;
        if (column.type != JetType::Text && column.type != JetType::Double) FieldDefinitionError();
    }
    if (column.type == JetType::Text && column.size == 0) column.size = 255;
    if (column.type != JetType::Text) column.size = 0;
    bool sawNull = false;
    while (tokens[i].kind != Token::End) {
        if (word("NOT")) {
            ++i;
            if (!word("NULL") || sawNull) FieldDefinitionError();
            column.notNull = true;
            sawNull = true;
            ++i;
        } else if (word("NULL")) {
            if (sawNull) FieldDefinitionError();
            sawNull = true;
            ++i;
        } else if (word("DEFAULT")) {
            if (column.defaultSql) FieldDefinitionError();
            ++i;
            bool negative = false;
            if (tokens[i].kind == Token::Symbol &&
                (tokens[i].text == "-" || tokens[i].text == "+")) {
                negative = tokens[i].text == "-";
                ++i;
                if (tokens[i].kind != Token::Number) FieldDefinitionError();
            }
            const Token& t = tokens[i];
            if (t.kind == Token::Number) {
                column.defaultSql = NumberSql(t.text, negative, column.type);
            } else if (t.kind == Token::String) {
                if (column.type == JetType::Text || column.type == JetType::Memo) {
                    column.defaultSql = QuoteSql(t.text);
                } else {
                    double value = 0;
                    if (!automation::ParseNumber(t.text, value)) FieldDefinitionError();
                    column.defaultSql = NumberSql(t.text, false, column.type);
                }
            } else if (t.kind == Token::Date) {
                double value = 0;
                if (!ParseJetDate(t.text, value)) FieldDefinitionError();
                column.defaultSql = automation::NumberToText(value);
            } else if ((word("NOW") || word("DATE")) && tokens[i + 1].text == "(" &&
                       tokens[i + 2].text == ")") {
                // Jet's clock defaults, as a built-in SQLite expression so that every tool
                // that adds rows gets them: the local moment (to the second) or day as an
                // automation date (day 0 is Julian day 2415018.5).
                if (column.type != JetType::DateTime) FieldDefinitionError();
                column.defaultSql =
                    word("NOW") ? std::string(kNowDefaultSql) : std::string(kTodayDefaultSql);
                i += 2;
            } else if (word("TRUE") || word("FALSE")) {
                column.defaultSql = word("TRUE") ? "-1" : "0";
            } else if (word("NULL")) {
                column.defaultSql = "NULL";
            } else {
                FieldDefinitionError();
            }
            ++i;
        } else {
            FieldDefinitionError();
        }
    }
    if (column.type == JetType::YesNo) {
        // Jet's Yes/No columns hold no Null.
        column.notNull = true;
        if (!column.defaultSql || *column.defaultSql == "NULL") column.defaultSql = "0";
    }
    if (column.type == JetType::Counter && (column.defaultSql || sawNull)) FieldDefinitionError();
    return column;
}

std::string SqliteColumnDefinition(const JetColumnType& column) {
    std::string out;
    switch (column.type) {
        case JetType::Counter:
            return "INTEGER PRIMARY KEY AUTOINCREMENT";
        case JetType::Long:
            out = "LONG";
            break;
        case JetType::Short:
            out = "SHORT";
            break;
        case JetType::Byte:
            out = "BYTE";
            break;
        case JetType::Text:
            out =
                "TEXT(" + std::to_string(column.size > 0 ? column.size : 255) + ") COLLATE NOCASE";
            break;
        case JetType::Memo:
            out = "LONGTEXT COLLATE NOCASE";
            break;
        case JetType::YesNo:
            out = "YESNO";
            break;
        case JetType::DateTime:
            out = "DATETIME";
            break;
        case JetType::Currency:
            out = "CURRENCY";
            break;
        case JetType::Double:
            out = "DOUBLE";
            break;
        case JetType::Unknown:
            FieldDefinitionError();
    }
    if (column.notNull) out += " NOT NULL";
    if (column.defaultSql) out += " DEFAULT " + *column.defaultSql;
    return out;
}

std::string SqliteColumnDefinition(std::string_view jetTypeText) {
    return SqliteColumnDefinition(ParseJetColumnType(jetTypeText));
}

bool IsConstantDefault(const JetColumnType& column) {
    return !column.defaultSql || column.defaultSql->front() != '(';
}

std::string BlankValueSql(JetType type) {
    switch (type) {
        case JetType::Text:
        case JetType::Memo:
            return "''";
        default:
            return "0";
    }
}

}  // namespace ado
