// InternalFileReader: the rows that an import takes from an internal inpatient file, read
// once: the selected sheets in the file's own order and, for each case identifier, the
// ward stays, procedures and secondary diagnoses of the selected sheets in the file's row
// order. A child row belongs to a sheet by CazID, compared as the file compares it
// (ignoring the case of ASCII letters).
//
// Reads through the connection it is given, with the selection bound; keeps copies of the
// values, nothing of the connection. Depends on the platform layer alone. Use on one
// thread.
#pragma once

#include <cstddef>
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

    // The sheet columns, in the order of Sheet(i) (Info included, never used).
    static const std::vector<std::string_view>& SheetColumns();
    // Stays: CazID, CodSpital, CodSectie, NumarSectie, DataInternare, DataExternare.
    // Procedures: CazID, CodProcedura, Cantitate, Invalid.
    // Secondary diagnoses: CazID, CodDiagnosticSecundar, Invalid.

    // `where` selects on the file's sheets (alias a) with `params` bound. Raises the data
    // layer's error when a table or column is missing.
    InternalFileReader(const std::shared_ptr<ado::Connection>& source, const std::string& where,
                       const std::vector<automation::Variant>& params);

    size_t SheetCount() const { return sheets_.size(); }
    const Row& Sheet(size_t i) const { return sheets_.at(i); }
    // The value of `column` (one of SheetColumns) in sheet i.
    const automation::Variant& SheetValue(size_t i, std::string_view column) const;

    const std::vector<Row>& Stays(const automation::Variant& CazID) const;
    const std::vector<Row>& Procedures(const automation::Variant& CazID) const;
    const std::vector<Row>& Diagnoses(const automation::Variant& CazID) const;

  private:
    std::vector<Row> sheets_;
    CaseGroups stays_, procedures_, diagnoses_;
};

}  // namespace tarvelin
