// A local row that the import of an internal file writes from a row of the file: the local
// columns that the file's columns map to (the column table's import), each value converted
// to its local column's kind or turned from a code into a local identifier. A sheet's row
// ends with IdUtilizator, the import's user (1); a child row begins with the key of the
// local row it hangs on (its sheet, or its visit).
//
// Built once per table; thread-safe to share. The Values functions run the look-ups they
// are given, on SharedConnection's thread.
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
struct CodeLookups {
    CodeLookup* doctor = nullptr;
    CodeLookup* diagnosis = nullptr;
    CodeLookup* procedure = nullptr;
    CodeLookup* drg = nullptr;
    CodeLookup* analysis = nullptr;
    WardLookup* ward = nullptr;
};

class ImportedRow {
  public:
    // The internal file's columns of `table` (as its reader reads them, in their places)
    // into the local table `localTable`; a child row's after its `parentKey` column.
    ImportedRow(std::span<const ExchangeColumn> table, std::string_view localTable,
                std::string_view parentKey = {});

    // INSERT INTO the local table, every value bound.
    const std::string& InsertSql() const { return insert_; }

    // The insert's values for a sheet `row` read with the internal file's columns, for the
    // receiving hospital IdSpital, and for a child row hanging on the local row `parent`.
    // Raise the first failure: a value that its column cannot hold, a Null code where one
    // is needed.
    std::vector<automation::Variant> SheetValues(const FileRow& row, int32_t IdSpital,
                                                 const CodeLookups& lookups) const;
    std::vector<automation::Variant> ChildValues(const FileRow& row,
                                                 const automation::Variant& parent,
                                                 const CodeLookups& lookups) const;

  private:
    struct Field {
        ColumnImport import;
        size_t at;      // in the file's row
        size_t number;  // Ward: the ward number's place in the file's row
    };
    void Fill(std::vector<automation::Variant>& values, const FileRow& row, int32_t IdSpital,
              const CodeLookups& lookups) const;

    std::vector<Field> fields_;
    std::string insert_;
};

}  // namespace tarvelin
