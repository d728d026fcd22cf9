// The column tables of the exchange files: for each table of a kind of file (the sheets and
// each child table), every column written once, with its Jet type, the expression the
// export reads it from in the application database, its place in the national and in the
// internal file, and how the import of an internal file turns it into a local column. The
// export statements, the internal file's reader and the import's writer take their column
// lists from these tables; the files' DDL (schema/exchange/) states the same layouts for a
// reader of the files, and a test holds the two together.
//
// Pure data and pure functions; thread-safe. Depends on the platform layer alone, so that
// the file readers' fuzzers can build it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/common/column_value.h"

namespace tarvelin {

// How the import fills a local column from a column of the internal file.
enum class ImportAs {
    None,             // not imported (a national column, a ward's number, a child's CazID)
    Copy,             // the local column of the same name, converted to its kind
    EmptyAsNull,      // the same, the empty text stored as Null
    Hospital,         // the receiving hospital's IdSpital
    Ward,             // the local ward of the file's code and number (a missing one: -1)
    Doctor,           // the local doctor of the stamp code; a Null code fails the sheet
    DoctorOrNull,     // the same, Null for a Null code
    Diagnosis,        // the local diagnosis of the code; a Null code fails the sheet
    DiagnosisOrNull,  // the same, Null for a Null code
    Procedure,        // the local procedure of the code; a Null code fails the sheet
    ProcedureOrNull,  // the same, Null for a Null code
    DrgOrNull,        // the local DRG of the code, Null for a Null code
    Analysis,         // the local analysis of the code; a Null code fails the sheet
};

struct ColumnImport {
    ImportAs as = ImportAs::None;
    ColumnKind kind = ColumnKind::Long;  // the local column's kind
    std::string_view local = {};         // the local column, when it is named otherwise
    std::string_view number = {};        // Ward: the file's column holding the ward's number
};

constexpr ColumnImport Copied(ColumnKind kind) {
    return {ImportAs::Copy, kind};
}
constexpr ColumnImport CopiedEmptyAsNull() {
    return {ImportAs::EmptyAsNull, ColumnKind::Text};
}
// A code or the hospital, turned into the local identifier of column `local`.
constexpr ColumnImport LocalKey(ImportAs as, std::string_view local) {
    return {as, ColumnKind::Long, local};
}
constexpr ColumnImport LocalWard(std::string_view local, std::string_view number) {
    return {ImportAs::Ward, ColumnKind::Long, local, number};
}

struct ExchangeColumn {
    std::string_view name;     // in both files
    std::string_view type;     // its Jet type (the national file's, too, unless nationalType)
    std::string_view source;   // the export's expression; "" for a column it leaves empty
    int national;              // its place in the national file's table (1 the first); 0 absent
    int internal;              // its place in the internal file's table; 0 absent
    ColumnImport import = {};  // none by default
    // The national file's own expression and type where they differ: the personal and
    // stamp codes travel there in cipher text (see code_cipher_functions.h).
    std::string_view nationalSource = {};
    std::string_view nationalType = {};
};

enum class ExchangeFileKind { National, Internal };

// The columns of one file's table, in the order of their places there.
std::vector<const ExchangeColumn*> FileColumns(std::span<const ExchangeColumn> table,
                                               ExchangeFileKind kind);
// Their names, in that order.
std::vector<std::string_view> FileColumnNames(std::span<const ExchangeColumn> table,
                                              ExchangeFileKind kind);
// The Jet type of a column in one file.
std::string_view FileColumnType(const ExchangeColumn& column, ExchangeFileKind kind);

// The head of an export statement into `fileTable`: "INSERT INTO t(c, ...)" CR LF
// "SELECT s, ..." over the columns the export writes into that file, in their places.
std::string ExportHead(std::span<const ExchangeColumn> table, ExchangeFileKind kind,
                       std::string_view fileTable);

// "alias.c, ..." over the columns of one file's table, in their places: what a reader selects.
std::string SelectList(std::span<const ExchangeColumn> table, ExchangeFileKind kind,
                       std::string_view alias);

}  // namespace tarvelin
