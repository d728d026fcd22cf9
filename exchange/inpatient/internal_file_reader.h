// InternalFileReader: the rows that an import takes from an internal inpatient file, read
// as a stream: the selected sheets one at a time in the file's own order, each with its
// ward stays, procedures and secondary diagnoses in the file's row order. A child row
// belongs to a sheet by CazID, compared as the file compares it (ignoring the case of
// ASCII letters). What it holds is the current sheet's rows, whatever the file's size.
//
// Reads through the connection it is given, with the selection bound, keeping its queries
// open there while it lives. Depends on the platform layer alone. Use on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/common/file_rows.h"
#include "platform/ado/connection.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class InternalFileReader {
  public:
    using Row = FileRow;

    // The sheet columns, the internal file's in their places (Info included, never used),
    // in the order of Sheet().
    static const std::vector<std::string_view>& SheetColumns();
    // Stays: CazID, CodSpital, CodSectie, NumarSectie, DataInternare, DataExternare.
    // Procedures: CazID, CodProcedura, Cantitate, Invalid.
    // Secondary diagnoses: CazID, CodDiagnosticSecundar, Invalid.

    // `where` selects on the file's sheets (alias a) with `params` bound. Raises the data
    // layer's error when a table or column is missing.
    InternalFileReader(const std::shared_ptr<ado::Connection>& source, const std::string& where,
                       const std::vector<automation::Variant>& params);

    // The number of sheets selected.
    int32_t SheetCount() const { return stream_.Count(); }
    // Moves to the next sheet (the first at the first call) with its rows: false past the
    // last. Raises the data layer's error when the file cannot be read further.
    bool NextSheet() { return stream_.Next(); }
    const Row& Sheet() const { return stream_.Sheet(); }
    // The value of `column` (one of SheetColumns) in the current sheet.
    const automation::Variant& SheetValue(std::string_view column) const;

    // The current sheet's rows, each in the file's row order.
    const std::vector<Row>& Stays() const { return stream_.Children(0); }
    const std::vector<Row>& Procedures() const { return stream_.Children(1); }
    const std::vector<Row>& Diagnoses() const { return stream_.Children(2); }

  private:
    SheetStream stream_;
};

}  // namespace tarvelin
