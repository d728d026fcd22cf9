// The local sheet that the import of an internal file writes from the file's sheet row:
// the local columns that the file's columns map to (the column table's import), each
// value converted to its local column's kind or turned from a code into a local
// identifier, and IdUtilizator, the import's user (1).
//
// Built once per kind of file; thread-safe to share. Values runs the look-ups it is given,
// on SharedConnection's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/common/code_lookup.h"
#include "exchange/common/exchange_column.h"
#include "exchange/common/file_rows.h"

namespace tarvelin {

// The look-ups of the codes a kind of file holds; a kind whose columns need none of a
// list leaves it null.
struct SheetLookups {
    CodeLookup* doctor = nullptr;
    CodeLookup* diagnosis = nullptr;
    CodeLookup* procedure = nullptr;
    CodeLookup* drg = nullptr;
    WardLookup* ward = nullptr;
};

class ImportedSheet {
  public:
    // The internal file's columns of `table` (as its reader reads them, in their places)
    // into the local table `localTable`.
    ImportedSheet(std::span<const ExchangeColumn> table, std::string_view localTable);

    // INSERT INTO the local table, every value bound.
    const std::string& InsertSql() const { return insert_; }

    // The insert's values for `sheet`, a row read with the internal file's columns, for the
    // receiving hospital IdSpital. Raises the first failure: a value that its column
    // cannot hold, a Null code where one is needed.
    std::vector<automation::Variant> Values(const FileRow& sheet, int32_t IdSpital,
                                            const SheetLookups& lookups) const;

  private:
    struct Field {
        ColumnImport import;
        size_t at;      // in the sheet row
        size_t number;  // Ward: the ward number's place in the sheet row
    };
    std::vector<Field> fields_;
    std::string insert_;
};

}  // namespace tarvelin
