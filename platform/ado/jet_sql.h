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
// Types of result columns. A plain column has the declared Jet type of its table's
// column; a computed one gets the type Jet gives it, which the translation against a
// ColumnTypeSource (the tables of the connection's files as they are now) works out and
// uses to keep Currency's scale right in arithmetic, comparisons and function arguments:
//   x (a column), Min(x), Max(x)         the column's type
//   (Select x From ...)                  x's type
//   IIf(c, a, b), Nz(a, b)               a's type when b's is the same or b is Null; numbers
//                                        of two types: the wider (Byte < Integer < Long <
//                                        Currency < Double), their values converted
//   Sum(x)                               x's type; Yes/No, Byte and Integer sum to Long
//   Count(...)                           Long
//   Avg(x)                               Double
//   a + b, a - b, a * b                  Currency with Currency, Long or Integer: Currency;
//                                        with Double: Double; whole numbers: the wider;
//                                        date + or - number: Date; date - date: Double
//   a / b, a ^ b                         Double
//   a \ b, a Mod b                       Long
//   DateAdd, DateSerial, CDate, Now,     Date
//   Date, #m/d/yyyy#
//   &, + of texts, Format, CStr, Left,   Text
//   Mid, Right, Trim, UCase, LCase, ...
//   CLng, Len, DateDiff                  Long
//   CInt, Year, Month, Day               Integer
//   Val                                  Double
//   1 (a whole number), 1.5              Long, Double
// Where the type cannot be known the column has none (JetType::Unknown) and its Variant
// follows the stored value (a whole number as Long, a fraction as Double, text as String):
// a ? parameter, True/False and comparisons used as values (-1/0, read as Long), + whose
// operands are known only from their values, IIf or Nz of a text and a number, a
// function of no known type, the columns a * gives (these keep their declared types),
// a crosstab's value columns, and any expression over those. A translation without a
// ColumnTypeSource (Translate(text)) knows no column types at all.
//
// Translations are cached per statement text and shared (immutable) between threads;
// Translate may be called from any thread. A typed translation depends on the schema it
// read and is made afresh for each use, never cached. RegisterFunctions is called once per
// SQLite connection, on the thread that owns it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/jet_types.h"
#include "platform/automation/variant.h"

struct sqlite3;

namespace ado::jet_sql {

struct Statement;  // the parsed statement

// The declared Jet types of the columns of the tables a statement reads.
class ColumnTypeSource {
  public:
    virtual ~ColumnTypeSource() = default;
    // The type of `column` of `table` in the database `schema` ("main" or an attachment's
    // schema name); nullopt when there is no such table or column.
    virtual std::optional<JetType> ColumnType(std::string_view schema, std::string_view table,
                                              std::string_view column) const = 0;
};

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
    // The Jet type of each result column of a SELECT (Unknown where it cannot be known);
    // empty when the select list has a * or the translation had no ColumnTypeSource.
    std::vector<JetType> columnTypes;
    std::shared_ptr<const Statement> tree;  // what a typed translation is made from
};

// Translates one Jet SQL statement; results are cached per statement text (thread-safe).
// Raises automation::AutomationError (number errors::kProviderError) with a Jet-like
// description on a syntax error or an empty command.
std::shared_ptr<const Translation> Translate(std::string_view jetSql);
// The same, typed by the column types `types` gives now (not cached).
std::shared_ptr<const Translation> Translate(std::string_view jetSql,
                                             const ColumnTypeSource& types);

// The final SELECT of a crosstab (isPivot) with one column per value, named as Jet names
// them (the value's text; "<>" for Null). Values are written into the SQL as literals.
std::string BuildPivotSql(const Translation& translation,
                          const std::vector<automation::Variant>& values);

// Registers the functions and collations the translated SQL calls on a connection.
void RegisterFunctions(sqlite3* db);

// The attached-database name of a path (see Attachment::schema).
std::string SchemaNameForPath(std::string_view path);

}  // namespace ado::jet_sql
