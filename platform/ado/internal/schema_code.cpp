#include "platform/ado/internal/schema_code.h"

#include <sqlite3.h>

#include <cctype>
#include <functional>

#include "platform/ado/outside_file.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace ado {

namespace {

// One row is enough. A row of another type, or whose text is no form SQLite writes (it
// normalises the leading keywords), could still create a trigger or a view when the schema
// is loaded, so it counts as one.
constexpr const char* kOddRows =
    ".sqlite_master WHERE type NOT IN ('table', 'index') OR (sql IS NOT NULL AND NOT (sql "
    "LIKE 'CREATE TABLE%' OR sql LIKE 'CREATE INDEX%' OR sql LIKE 'CREATE UNIQUE INDEX%')) "
    "LIMIT 1";

// Runs `sql` with the schema's name bound where it takes one, and gives `row` the text of
// the first column of each row until it answers true; answers whether one did. The pragma
// functions read the schema SQLite loaded, never anything the schema itself runs.
bool AnyRow(sqlite3* db, const std::string& sql, const std::string& schema,
            const std::function<bool(std::string_view)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(stmt) > 0)
        rc = sqlite3_bind_text(stmt, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
    bool found = false;
    while (rc == SQLITE_OK && !found) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        found = row(text ? reinterpret_cast<const char*>(text) : "");
    }
    const std::string failure = rc == SQLITE_OK ? std::string() : SqliteDescription(db, rc, sql);
    sqlite3_finalize(stmt);
    if (!failure.empty()) automation::RaiseError(automation::errors::kProviderError, failure);
    return found;
}

bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsWordChar(char c) {
    return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// The end of the quoted text that begins at `i` (its closing quote included; a doubled
// quote stays inside), or npos when it is not closed.
size_t QuotedEnd(std::string_view s, size_t i) {
    const char close = s[i] == '[' ? ']' : s[i];
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) continue;
        if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return std::string_view::npos;
}

// Whether `s` is a number: a sign, then digits with a point and an exponent, or 0x and hex.
bool IsNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        for (i += 2; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        return true;
    }
    bool digits = false;
    const auto skipDigits = [&] {
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) digits = true;
    };
    skipDigits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        skipDigits();
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i == s.size()) return false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    return i == s.size();
}

// Gives `token` each token of `sql` outside quotes and comments until it answers true, and
// answers whether it did: a word as it stands, anything else (a quoted name or text, a
// number, a sign) as "". A quote or comment left open ends the walk.
bool AnyToken(std::string_view sql, const std::function<bool(std::string_view)>& token) {
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            i = QuotedEnd(sql, i);
            if (i == std::string_view::npos) return false;
            if (token({})) return true;
        } else if (c == '-' && next == '-') {
            i = sql.find('\n', i);
            if (i == std::string_view::npos) return false;
        } else if (c == '/' && next == '*') {
            i = sql.find("*/", i + 2);
            if (i == std::string_view::npos) return false;
            i += 2;
        } else if (IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            const size_t start = i;
            while (i < sql.size() && (IsWordChar(sql[i]) || sql[i] == '.')) ++i;
            if (token(IsWordStart(c) ? sql.substr(start, i - start) : std::string_view()))
                return true;
        } else {
            ++i;
            if (!std::isspace(static_cast<unsigned char>(c)) && token({})) return true;
        }
    }
    return false;
}

}  // namespace

bool DeclaresCheck(std::string_view sql) {
    // CHECK is a keyword SQLite never takes as a name unquoted.
    return AnyToken(sql,
                    [](std::string_view word) { return automation::EqualsText(word, "CHECK"); });
}

bool DeclaresConflictClause(std::string_view sql) {
    // ON is a keyword SQLite never takes as a name unquoted, and in a table's text it is
    // followed by CONFLICT only in a conflict clause (elsewhere by DELETE or UPDATE).
    bool afterOn = false;
    return AnyToken(sql, [&](std::string_view word) {
        if (afterOn && automation::EqualsText(word, "CONFLICT")) return true;
        afterOn = automation::EqualsText(word, "ON");
        return false;
    });
}

bool DefaultIsExpression(std::string_view dflt) {
    while (!dflt.empty() && std::isspace(static_cast<unsigned char>(dflt.front())))
        dflt.remove_prefix(1);
    while (!dflt.empty() && std::isspace(static_cast<unsigned char>(dflt.back())))
        dflt.remove_suffix(1);
    if (dflt.empty()) return false;
    if (dflt.front() == '\'' || dflt.front() == '"') return QuotedEnd(dflt, 0) != dflt.size();
    if (dflt.size() >= 3 && (dflt[0] == 'x' || dflt[0] == 'X') && dflt[1] == '\'') {
        for (size_t i = 2; i + 1 < dflt.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(dflt[i]))) return true;
        return dflt.back() != '\'';
    }
    if (IsNumber(dflt)) return false;
    if (!IsWordStart(dflt.front())) return true;
    for (char c : dflt)
        if (!IsWordChar(c)) return true;
    return false;  // NULL, TRUE, FALSE, CURRENT_TIMESTAMP or a name taken as a text
}

std::string CodeInSchema(sqlite3* db, const std::string& schema) {
    // Each kind of code: the query that finds it in the schema `schema` (read as "m"), the
    // rows that count when not every row does, and its refusal. Triggers and views come
    // first: the pragmas read the schema SQLite loads, which such a row may stop.
    struct Probe {
        std::string sql;
        bool (*counts)(std::string_view);
        std::string_view refusal;
    };
    const std::string m = " FROM " + schema + ".sqlite_master m";
    const Probe probes[] = {
        {"SELECT 1 FROM " + schema + kOddRows, nullptr, kDefinesCodeText},
        {"SELECT 1" + m +
             ", pragma_table_xinfo(m.name, ?1) c WHERE m.type = 'table' AND c.hidden IN (2, 3)",
         nullptr, kGeneratedColumnText},
        {"SELECT m.sql" + m + " WHERE m.type = 'table' AND m.sql NOT NULL", DeclaresCheck,
         kCheckConstraintText},
        {"SELECT m.sql" + m + " WHERE m.type = 'table' AND m.sql NOT NULL", DeclaresConflictClause,
         kConflictClauseText},
        {"SELECT c.dflt_value" + m +
             ", pragma_table_xinfo(m.name, ?1) c WHERE m.type = 'table' AND c.dflt_value NOT NULL",
         DefaultIsExpression, kDefaultExpressionText},
        {"SELECT 1" + m +
             ", pragma_index_xinfo(m.name, ?1) x WHERE m.type = 'index' AND x.cid = -2",
         nullptr, kExpressionIndexText},
        {"SELECT 1" + m + ", pragma_index_list(m.name, ?1) l WHERE m.type = 'table' AND l.partial",
         nullptr, kPartialIndexText},
    };
    for (const Probe& probe : probes) {
        const auto counts = [&](std::string_view row) {
            return !probe.counts || probe.counts(row);
        };
        if (AnyRow(db, probe.sql, schema, counts)) return std::string(probe.refusal);
    }
    return {};
}

}  // namespace ado
