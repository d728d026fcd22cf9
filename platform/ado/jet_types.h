// Jet column types stored in SQLite: the one mapping that the schema DDL files, the
// catalog (add and alter column) and the recordset's fields share. A column keeps a Jet
// type name as its SQLite declared type, so that a field learns its Variant type from
// sqlite3_column_decltype:
//
//   Jet type (DDL synonyms)                  declared as                         Variant
//   COUNTER (AUTOINCREMENT, IDENTITY)        INTEGER PRIMARY KEY AUTOINCREMENT   Long
//   LONG (INTEGER, INT, INTEGER4)            LONG                                Long
//   SHORT (SMALLINT, INTEGER2)               SHORT                               Integer
//   BYTE (TINYINT, INTEGER1)                 BYTE                                Integer
//   TEXT(n) (CHAR(n), VARCHAR(n); TEXT=255)  TEXT(n) COLLATE NOCASE              String
//   MEMO (LONGTEXT, LONGCHAR, NOTE)          LONGTEXT COLLATE NOCASE             String
//   YESNO (BIT, LOGICAL, BOOLEAN)            YESNO NOT NULL DEFAULT 0            Boolean (-1/0
//   stored) DATETIME (DATE, TIME, TIMESTAMP)         DATETIME (automation date, REAL)    Date
//   CURRENCY (MONEY)                         CURRENCY (ten-thousandths, INTEGER) Currency
//   DOUBLE (FLOAT, FLOAT8, SINGLE, REAL,     DOUBLE                              Double
//           NUMERIC, DECIMAL)
//
// MEMO is declared LONGTEXT because a declared type without "TEXT"/"CHAR" would take
// NUMERIC affinity. Text compares ignore case (COLLATE NOCASE) so that "=", LIKE and
// unique indexes behave as Jet's do, while every SQLite tool can still read the files.
// Thread-safe: pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ado {

enum class JetType : int32_t {
    Unknown,  // an expression or a column of no Jet type: typed by its stored value
    Counter,
    Long,
    Short,
    Byte,
    Text,
    Memo,
    YesNo,
    DateTime,
    Currency,
    Double,
};

// A Jet column type as DDL gives it: "TEXT(10) Not Null Default 0".
struct JetColumnType {
    JetType type = JetType::Unknown;
    int32_t size = 0;                       // characters of a TEXT column
    bool notNull = false;                   // "Not Null" given (Yes/No columns are always)
    std::optional<std::string> defaultSql;  // the default as an SQLite literal
};

// The Jet type of a column from its SQLite declared type (sqlite3_column_decltype);
// Unknown for no declared type. `size` receives a TEXT column's size when given.
JetType JetTypeFromDeclared(std::string_view declaredType, int32_t* size = nullptr);

// Parses a Jet column type text, optionally followed by "Null", "Not Null" and
// "Default <literal>" in any order (numbers, 'text', "text", True/False, Null and
// #m/d/yyyy[ h:nn[:ss]]# dates; for a DATETIME column also Now() and Date(), which
// become SQLite expressions giving the local moment, to the second, or the local day as
// an automation date). Raises kProviderError "Syntax error in field definition." on
// anything else.
JetColumnType ParseJetColumnType(std::string_view jetTypeText);

// The SQLite column definition (without the column name) of a Jet column type text:
// "TEXT(10) Not Null Default 0" gives "TEXT(10) COLLATE NOCASE NOT NULL DEFAULT 0".
std::string SqliteColumnDefinition(std::string_view jetTypeText);
std::string SqliteColumnDefinition(const JetColumnType& column);

// Whether the default is a constant (or absent), which SQLite's ADD COLUMN can take; an
// expression (Now(), Date()) needs the table rebuilt.
bool IsConstantDefault(const JetColumnType& column);

// The value an existing row gets for a new NOT NULL column that has no default
// (0, '' or the zero date), as an SQLite literal.
std::string BlankValueSql(JetType type);

}  // namespace ado
