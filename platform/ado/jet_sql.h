// The Jet SQL dialect, translated to SQLite. The system's statements are written in Jet
// SQL (#m/d/yyyy# dates, `&` and `+` on text, IIf, Nz, Format, `*` wildcards, bracketed
// names, DISTINCTROW, TOP n, SELECT ... INTO, UPDATE and DELETE over joins, TRANSFORM ...
// PIVOT, the external-database clause IN 'path'); Translate turns one statement into
// SQLite SQL that runs on a connection on which RegisterFunctions was called.
//
// Conventions of the translated SQL: dates are REAL automation dates, True is -1 and
// False 0 (a comparison used as a value is -1 or 0, as in Jet), Currency is the scaled
// integer of ten-thousandths, text ORDER BY terms sort through the JETTEXT collation, and
// `?` parameters pass through in order. Every table is qualified with its database:
// "main" or the schema name of the file an IN clause names (see Attachment), so that
// same-named tables of two files never mix. An IN clause names the file of the tables of
// its own FROM clause only. Where Jet and SQLite differ the translation keeps Jet's
// behaviour: a scalar subquery that finds two rows fails; a plain column is named by its
// own name (never numbered as SQLite names one that another table of a parenthesised join
// also has) and an unnamed expression column Expr1000, Expr1001, ...; DISTINCTROW gives each row of
// the selected tables once; an INSERT ... SELECT inserts in the order of the derived table that
// alone is ordered. Known differences: TOP n gives n rows even when more tie on the ORDER BY
// values; text compares (other than through a column's own collation) keep case.
//
// Translations are cached per statement text and shared (immutable) between threads;
// Translate may be called from any thread. RegisterFunctions is called once per SQLite
// connection, on the thread that owns it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

struct sqlite3;

namespace ado::jet_sql {

struct Attachment {
    std::string path;    // the file named by IN 'path', as written
    std::string schema;  // the attached-database name the SQL uses for it: "x" + 16 hex digits
                         // of a 64-bit FNV-1a hash of the path text (same path, same name)
};

// What BuildPivotSql needs of a crosstab whose column headings come from the data.
struct PivotPlan {
    std::string head;      // "SELECT <row headings>"
    std::string cellSql;   // the aggregate, with kPivotCondition where a value's test goes
    std::string pivotSql;  // the PIVOT expression
    std::string tail;      // " FROM ... WHERE ... GROUP BY ... ORDER BY ..."
};
inline constexpr char kPivotCondition = '\x01';

struct Translation {
    std::string sql;                      // SQLite SQL, one statement
    std::vector<Attachment> attachments;  // databases the statement needs attached, in order
    bool returnsRows = false;             // SELECT (not SELECT ... INTO)
    int parameterCount = 0;               // number of ? placeholders (passed through as ?)
    // For a SELECT over exactly one table (no join, no GROUP BY, no DISTINCT, no union),
    // what a recordset needs to write rows back:
    std::string baseTable;     // table name as the statement writes it, "" otherwise
    std::string baseSchema;    // "main" or an attachment's schema name
    std::string sqlWithRowid;  // the SELECT with "<alias>.rowid AS __rowid__"
                               // appended to the select list ("" when not single-table)
    // TRANSFORM ... PIVOT without an IN list: the columns depend on the data. The
    // connection runs pivotValuesSql (one column: the distinct pivot values, in column
    // order), then runs BuildPivotSql(translation, values). `sql` alone gives the row
    // headings only.
    bool isPivot = false;
    std::string pivotValuesSql;
    std::shared_ptr<const PivotPlan> pivot;
};

// Translates one Jet SQL statement; results are cached per statement text (thread-safe).
// Raises automation::AutomationError (number errors::kProviderError) with a Jet-like
// description on a syntax error or an empty command.
std::shared_ptr<const Translation> Translate(std::string_view jetSql);

// The final SELECT of a crosstab (isPivot) with one column per value, named as Jet names
// them (the value's text; "<>" for Null). Values are written into the SQL as literals.
std::string BuildPivotSql(const Translation& translation,
                          const std::vector<automation::Variant>& values);

// Registers the functions and collations the translated SQL calls on a connection.
void RegisterFunctions(sqlite3* db);

// The attached-database name of a path (see Attachment::schema).
std::string SchemaNameForPath(std::string_view path);

}  // namespace ado::jet_sql
