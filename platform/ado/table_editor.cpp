/*
 * Carries out Jet-style ALTER TABLE ADD/ALTER COLUMN on SQLite. ExecuteAlterTable reads the
 * statement token by token with NextToken and hands the table, column and type text to AddColumn
 * or AlterColumn. AddColumn uses SQLite's own ADD COLUMN when the column may be null or has a
 * default that IsConstantDefault accepts; otherwise, like AlterColumn, it calls Rebuild. Rebuild
 * reads the table's CREATE TABLE text from sqlite_master, splits its body with SplitItems, then
 * rewrites or inserts the column item. In one transaction it creates a new table, copies the rows,
 * drops the old table and renames the new one, reruns the saved index and trigger SQL, restores
 * the sqlite_sequence counter and checks foreign keys.
 */
#include "platform/ado/table_editor.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/jet_types.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace ado {

namespace {

using automation::RaiseError;
using automation::Variant;
namespace aerr = automation::errors;

// Runs `sql` on `connection` with `counter` bound as ?1, as the whole number it is (a Variant
// holds no 64-bit integer, and a double rounds one past 2^53), and `table` as ?2; answers the
// rows it changed.
int64_t KeepCounter(Connection& connection, const char* sql, int64_t counter,
                    const std::string& table) {
    Statement st = connection.PrepareNative(sql);
    sqlite3* db = sqlite3_db_handle(st.Handle());
    // A bind failure is raised with the message SQLite keeps for `db`, naming `sql`.
    const int rc = sqlite3_bind_int64(st.Handle(), 1, counter);
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc, sql);
    st.Bind(2, Variant(table));
    // Neither statement passed here returns rows, so stepping only runs it to the end.
    while (st.Step()) {
    }
    // Counts the rows changed by the statement just run; Rebuild takes 0 from the UPDATE to mean
    // the table has no sqlite_sequence row yet.
    return sqlite3_changes64(db);
}

// Every byte of 0x80 or more counts as a name byte, so a UTF-8 letter stays inside one bare name.
// The cast keeps a negative char out of isalnum.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Callers skip blanks first so that `i` marks where the next token starts and can be saved as
// `before`.
void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Reads one token of SQL text at `i`: a name (bare or quoted, unquoted in `name`), a
// literal or a symbol. Answers false at the end.
bool NextToken(std::string_view s, size_t& i, std::string& text, std::string& name) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size()) return false;
    size_t start = i;
    char c = s[i];
    name.clear();
    if (c == '"' || c == '`' || c == '[' || c == '\'') {
        // `i` ends past the closing mark, so `text` below keeps the quotes while `name` holds the
        // name without them. For `"Cod Parafa" TEXT`, text is `"Cod Parafa"` and name is `Cod
        // Parafa`.
        ReadQuotedText(s, i, name);   // an unclosed one runs to the end
        if (c == '\'') name.clear();  // a literal is no name
    } else if (IsNameChar(c)) {
        while (i < s.size() && IsNameChar(s[i])) ++i;
        name = std::string(s.substr(start, i - start));
    } else {
        // Any other byte is a one-character symbol, so "<=" comes back as two tokens.
        ++i;
    }
    text = std::string(s.substr(start, i - start));
    return true;
}

// Splits the body of a CREATE TABLE at its top-level commas.
std::vector<std::string> SplitItems(std::string_view body) {
    std::vector<std::string> items;
    // Parentheses raise the depth, so the comma in `DECIMAL(10,2)` or inside a CHECK's list does
    // not split an item. A comma inside a quoted name is part of one token and never counts.
    int depth = 0;
    size_t i = 0, start = 0;
    std::string text, name;
    while (true) {
        SkipBlanks(body, i);
        size_t before = i;
        if (!NextToken(body, i, text, name)) break;
        if (text == "(") ++depth;
        if (text == ")") --depth;
        if (text == "," && depth == 0) {
            // `before` is where the comma token starts, so the comma is left out of the item.
            items.push_back(automation::Trim(std::string(body.substr(start, before - start))));
            start = i;
        }
    }
    std::string last = automation::Trim(std::string(body.substr(start)));
    // A blank text after the last comma adds no item. An empty item between two commas is still
    // kept.
    if (!last.empty()) items.push_back(last);
    for (std::string& item : items) {
        // Trim also tabs and line ends.
        size_t b = item.find_first_not_of(" \t\r\n");
        size_t e = item.find_last_not_of(" \t\r\n");
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
    }
    return items;
}

bool IsTableConstraint(const std::string& item) {
    size_t i = 0;
    std::string text, name;
    // An empty item counts as a constraint, so Rebuild skips it rather than taking it for a
    // column.
    if (!NextToken(item, i, text, name)) return true;
    std::string upper = automation::UCase(text);
    // Only a bare keyword matches. A quoted first token keeps its quotes in `text`, so `"Check"`
    // reads as a column.
    return upper == "CONSTRAINT" || upper == "PRIMARY" || upper == "UNIQUE" || upper == "CHECK" ||
           upper == "FOREIGN";
}

std::string ItemColumnName(const std::string& item) {
    size_t i = 0;
    std::string text, name;
    // Empty when the item starts with a literal or a symbol.
    NextToken(item, i, text, name);
    return name;
}

// The column constraints of a column definition that survive a change of its type:
// PRIMARY KEY, UNIQUE, CHECK and REFERENCES clauses (with their CONSTRAINT names).
std::string KeptConstraints(const std::string& item) {
    // Each listed keyword at depth 0 starts a segment, which runs to the next such keyword. The
    // type tokens before the first keyword belong to no segment and are dropped. For `"Cod"
    // TEXT(10) NOT NULL UNIQUE DEFAULT 'a'` the segments are NOT, UNIQUE and DEFAULT, and the
    // result is " UNIQUE".
    static const char* kStarts[] = {"CONSTRAINT", "PRIMARY",   "NOT",     "NULL",
                                    "UNIQUE",     "CHECK",     "DEFAULT", "COLLATE",
                                    "REFERENCES", "GENERATED", "AS"};
    struct Segment {
        std::string keyword;
        size_t begin, end;
    };
    std::vector<Segment> segments;
    size_t i = 0;
    std::string text, name;
    NextToken(item, i, text, name);  // the column name
    int depth = 0;
    while (true) {
        SkipBlanks(item, i);
        size_t before = i;
        if (!NextToken(item, i, text, name)) break;
        if (text == "(") ++depth;
        if (text == ")") --depth;
        // Tokens inside parentheses start no segment, so `CHECK (x NOT NULL)` stays one CHECK
        // segment.
        if (depth != 0 || text == ")") continue;
        std::string upper = automation::UCase(text);
        bool starts = false;
        for (const char* k : kStarts) starts = starts || upper == k;
        // "NOT NULL" and "NULL" after NOT belong together; DEFAULT's value follows it.
        if (starts && !(upper == "NULL" && !segments.empty() && segments.back().keyword == "NOT")) {
            if (!segments.empty()) segments.back().end = before;
            segments.push_back({upper, before, item.size()});
        }
    }
    std::string kept;
    for (size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        bool keep = s.keyword == "PRIMARY" || s.keyword == "UNIQUE" || s.keyword == "CHECK" ||
                    s.keyword == "REFERENCES";
        // A CONSTRAINT segment holds only its name and ends at the clause it names. It is kept
        // exactly when that clause is kept, so `CONSTRAINT pk PRIMARY KEY` survives whole. NOT
        // NULL, DEFAULT, COLLATE and generated-column clauses are dropped, since the new
        // definition replaces them.
        if (s.keyword == "CONSTRAINT" && k + 1 < segments.size()) {
            const std::string& next = segments[k + 1].keyword;
            keep = next == "PRIMARY" || next == "UNIQUE" || next == "CHECK" || next == "REFERENCES";
        }
        if (keep) kept.append(" ").append(automation::Trim(item.substr(s.begin, s.end - s.begin)));
    }
    return kept;
}

struct TableInfo {
    // `name` is spelled as sqlite_master stores it. `sql` is its CREATE TABLE text.
    std::string name, sql;
};

TableInfo FindTable(sqlite3* db, std::string_view table) {
    // Matches the name case-insensitively and answers the stored spelling, so later SQL names the
    // table exactly. A missing table raises a provider error.
    Statement st(db,
                 "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ? "
                 "COLLATE NOCASE");
    st.Bind(1, Variant(std::string(table)));
    if (!st.Step()) {
        RaiseError(aerr::kProviderError,
                   "The database engine cannot find the input table or query '" +
                       std::string(table) +
                       "'. Make sure it exists and that its name is spelled correctly.");
    }
    auto text = [&](int c) {
        const unsigned char* p = sqlite3_column_text(st.Handle(), c);
        // A NULL column reads as an empty string.
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    };
    return {text(0), text(1)};
}

}  // namespace

bool TableEditor::ExecuteAlterTable(std::string_view jetSql) {
    size_t i = 0;
    std::string text, name;
    // Consumes one token and compares it case-insensitively with `w`.
    auto word = [&](std::string_view w) {
        return NextToken(jetSql, i, text, name) && automation::EqualsText(text, w);
    };
    if (!word("ALTER") || !word("TABLE")) return false;
    // The table must be a name, bare or quoted. A literal or symbol makes this no ALTER TABLE that
    // can be handled.
    if (!NextToken(jetSql, i, text, name) || name.empty()) return false;
    std::string table = name;
    if (!NextToken(jetSql, i, text, name)) return false;
    bool adding = automation::EqualsText(text, "ADD");
    if (!adding && !automation::EqualsText(text, "ALTER")) return false;
    // COLUMN is optional, so the position is saved to step back when the next token is the column
    // itself.
    size_t save = i;
    if (!NextToken(jetSql, i, text, name)) return false;
    if (!automation::EqualsText(text, "COLUMN")) i = save;
    if (!NextToken(jetSql, i, text, name) || name.empty()) return false;
    // ADD CONSTRAINT and ALTER CONSTRAINT are declined with nothing done.
    if (automation::EqualsText(text, "CONSTRAINT")) return false;
    std::string column = name;
    // The rest of the statement is the Jet type text, with trailing blanks and semicolons removed.
    // "ALTER TABLE t ALTER COLUMN v TEXT(50);" gives table t, column v and type "TEXT(50)".
    std::string type(jetSql.substr(i));
    while (!type.empty() &&
           (std::isspace(static_cast<unsigned char>(type.back())) || type.back() == ';'))
        type.pop_back();
    if (adding) {
        AddColumn(table, column, type);
    } else {
        AlterColumn(table, column, type);
    }
    // Failures inside AddColumn or AlterColumn are raised, not answered as false.
    return true;
}

void TableEditor::AddColumn(std::string_view table, std::string_view column,
                            std::string_view jetType) {
    connection_.RequireOpen();
    JetColumnType type = ParseJetColumnType(jetType);
    // An AutoNumber is refused before anything is read or changed.
    if (type.type == JetType::Counter) {
        RaiseError(aerr::kProviderError,
                   "An AutoNumber column cannot be added to an existing table.");
    }
    std::string definition = SqliteColumnDefinition(type);
    // Raises when the table does not exist, and supplies the stored spelling used from here on.
    TableInfo info = FindTable(connection_.Handle(), table);
    if (type.notNull && !type.defaultSql) {
        // SQLite adds no NOT NULL column without a default: rebuild, giving the existing
        // rows the type's blank value.
        Rebuild(info.name, column, definition, true, BlankValueSql(type.type));
        return;
    }
    if (!IsConstantDefault(type)) {
        // Nor one whose default is an expression: the existing rows get its value now,
        // as they would get a constant default.
        Rebuild(info.name, column, definition, true, *type.defaultSql);
        return;
    }
    // Both names are quoted, so names with blanks or keywords are accepted.
    connection_.ExecuteNative("ALTER TABLE main." + QuoteIdentifier(info.name) + " ADD COLUMN " +
                              QuoteIdentifier(column) + " " + definition);
}

void TableEditor::AlterColumn(std::string_view table, std::string_view column,
                              std::string_view jetType) {
    connection_.RequireOpen();
    JetColumnType type = ParseJetColumnType(jetType);
    if (type.type == JetType::Counter) {
        RaiseError(aerr::kProviderError, "A column cannot be changed into an AutoNumber.");
    }
    TableInfo info = FindTable(connection_.Handle(), table);
    // The definition replaces the column's item. There is no fill, because the old column's values
    // are copied as they are.
    Rebuild(info.name, column, SqliteColumnDefinition(type), false, {});
}

void TableEditor::Rebuild(std::string_view tableName, std::string_view column,
                          const std::string& definition, bool adding, const std::string& fillSql) {
    if (connection_.TransactionLevel() > 0) {
        RaiseError(aerr::kProviderError,
                   "The table cannot be changed inside a transaction; commit or roll back first.");
    }
    const std::string table(tableName);
    TableInfo info = FindTable(connection_.Handle(), table);
    // The body between the parentheses of CREATE TABLE, and what follows it.
    size_t open = std::string::npos, close = std::string::npos;
    {
        size_t i = 0;
        int depth = 0;
        std::string text, name;
        while (true) {
            SkipBlanks(info.sql, i);
            size_t before = i;
            if (!NextToken(info.sql, i, text, name)) break;
            if (text == "(") {
                if (depth == 0 && open == std::string::npos) open = before;
                ++depth;
            } else if (text == ")") {
                if (--depth == 0) {
                    close = before;
                    break;
                }
            }
        }
    }
    if (open == std::string::npos || close == std::string::npos) {
        RaiseError(aerr::kProviderError, "The definition of table '" + table + "' cannot be read.");
    }
    std::vector<std::string> items =
        SplitItems(std::string_view(info.sql).substr(open + 1, close - open - 1));
    std::string suffix = info.sql.substr(close + 1);

    std::vector<std::string> oldColumns;
    // New columns are inserted after `lastColumn`, so they come before the table constraints,
    // which SQLite requires to follow the columns.
    size_t lastColumn = 0;
    bool found = false;
    std::string columnName(column);
    for (size_t k = 0; k < items.size(); ++k) {
        if (IsTableConstraint(items[k])) continue;
        std::string name = ItemColumnName(items[k]);
        oldColumns.push_back(name);
        lastColumn = k;
        // Matched case-insensitively. The stored spelling replaces the caller's so that later SQL
        // uses it.
        if (automation::EqualsText(name, column)) {
            found = true;
            columnName = name;
            if (!adding)
                items[k] = QuoteIdentifier(name) + " " + definition + KeptConstraints(items[k]);
        }
    }
    // Both refusals are raised before anything in the database changes.
    if (adding && found) {
        RaiseError(aerr::kProviderError, "duplicate column name: " + std::string(column));
    }
    if (!adding && !found)
        RaiseError(aerr::kProviderError, "no such column: " + std::string(column));
    if (adding) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(lastColumn + 1),
                     QuoteIdentifier(column) + " " + definition);
    }

    // Whether rowid is an alias of an INTEGER PRIMARY KEY (then the key column carries it).
    bool rowidAlias = false;
    {
        Statement st(connection_.Handle(),
                     "PRAGMA main.table_info(" + QuoteIdentifier(table) + ")");
        int keys = 0;
        bool integerKey = false;
        while (st.Step()) {
            // In table_info, field 5 is the column's place in the primary key (0 when it is not a
            // key column) and field 2 is its declared type. A single INTEGER key column carries
            // the rowid, so that column is copied in its place.
            if (sqlite3_column_int(st.Handle(), 5) > 0) {
                ++keys;
                const unsigned char* t = sqlite3_column_text(st.Handle(), 2);
                integerKey =
                    t && automation::EqualsText(reinterpret_cast<const char*>(t), "INTEGER");
            }
        }
        rowidAlias = keys == 1 && integerKey;
    }
    // A rowid is copied only from a table that has one.
    bool withoutRowid = automation::UCase(suffix).find("WITHOUT") != std::string::npos;

    // Indexes made by constraints have NULL sql and come back with CREATE TABLE itself. DROP TABLE
    // deletes the rest, so they are saved to run again, indexes before triggers.
    std::vector<std::string> dependents = FirstColumnTexts(
        connection_.Handle(),
        "SELECT sql FROM main.sqlite_master WHERE tbl_name = ? AND type IN ('index', "
        "'trigger') AND sql IS NOT NULL ORDER BY type, name",
        {Variant(table)});
    const std::string temp = "tarvelin_rebuild_" + table;
    std::string columnsList, selectList;
    // The rowid is copied explicitly so that each row keeps its id, and any reference to that id
    // stays valid.
    if (!rowidAlias && !withoutRowid) {
        columnsList = "rowid";
        selectList = "rowid";
    }
    for (const std::string& c : oldColumns) {
        columnsList += (columnsList.empty() ? "" : ", ") + QuoteIdentifier(c);
        selectList += (selectList.empty() ? "" : ", ") + QuoteIdentifier(c);
    }
    // The new column takes `fillSql` for every copied row: the blank value or the default
    // expression.
    if (adding) {
        columnsList += ", " + QuoteIdentifier(column);
        selectList += ", " + fillSql;
    }
    std::string create = "CREATE TABLE main." + QuoteIdentifier(temp) + " (";
    for (size_t k = 0; k < items.size(); ++k) create += (k ? ", " : "") + items[k];
    create += ")" + suffix;

    // With foreign keys off, dropping the old table does not touch rows in other tables that refer
    // to it. With legacy_alter_table on, RENAME TO leaves the text of triggers and views as
    // written.
    connection_.ExecuteNative("PRAGMA foreign_keys = OFF");
    connection_.ExecuteNative("PRAGMA legacy_alter_table = ON");
    // The destructor runs on every exit, including after the catch below rethrows. Foreign keys
    // are switched back on whatever they were before, and failures are ignored.
    struct Restore {
        Connection& c;
        ~Restore() {
            sqlite3_exec(c.Handle(), "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(c.Handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        }
    } restore{connection_};
    connection_.BeginTrans();
    try {
        connection_.ExecuteNative(create);
        // The counter is read after the transaction's first write, which wrote the counters
        // that a rollback left pending, and before DROP TABLE deletes its row.
        std::optional<int64_t> counter;
        // sqlite_sequence exists only once some AUTOINCREMENT table has been created.
        if (!FirstColumnTexts(connection_.Handle(),
                              "SELECT name FROM main.sqlite_master WHERE name = 'sqlite_sequence'",
                              {})
                 .empty()) {
            Statement st =
                connection_.PrepareNative("SELECT seq FROM main.sqlite_sequence WHERE name = ?");
            st.Bind(1, Variant(table));
            if (st.Step()) counter = st.Integer(0);
        }
        // A copied value that breaks the new definition, such as a null under NOT NULL, throws
        // here and the catch rolls everything back.
        connection_.ExecuteNative("INSERT INTO main." + QuoteIdentifier(temp) + " (" + columnsList +
                                  ") SELECT " + selectList + " FROM main." +
                                  QuoteIdentifier(table));
        connection_.ExecuteNative("DROP TABLE main." + QuoteIdentifier(table));
        connection_.ExecuteNative("ALTER TABLE main." + QuoteIdentifier(temp) + " RENAME TO " +
                                  QuoteIdentifier(table));
        // Each saved statement names the table, so after the rename it applies to the new table.
        for (const std::string& sql : dependents) connection_.ExecuteNative(sql);
        if (counter) {
            // Keep the AutoNumber counter: a rolled-back or deleted key is never reissued.
            if (KeepCounter(connection_,
                            "UPDATE main.sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2",
                            *counter, table) == 0) {
                // No row was changed because none exists, for example when an empty table was
                // copied, so the counter is inserted.
                KeepCounter(connection_,
                            "INSERT INTO main.sqlite_sequence (name, seq) VALUES (?2, ?1)",
                            *counter, table);
            }
        }
        // Foreign keys were not enforced during the copy, so any row the check answers is a
        // violation and makes the whole change roll back.
        if (!FirstColumnTexts(connection_.Handle(),
                              "PRAGMA main.foreign_key_check(" + QuoteIdentifier(table) + ")", {})
                 .empty()) {
            RaiseError(aerr::kProviderError,
                       "You cannot add or change a record because a related record is required.");
        }
        connection_.CommitTrans();
    } catch (...) {
        // The rollback is guarded because a failed commit may already have ended the transaction.
        // The original error is rethrown.
        if (connection_.TransactionLevel() > 0) connection_.RollbackTrans();
        throw;
    }
}

}  // namespace ado
