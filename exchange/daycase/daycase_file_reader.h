// DaycaseFileReader: the rows that an import takes from an internal day-case file, read
// once: the selected sheets in the file's own order and, for each case identifier, the
// secondary diagnoses, visits, analyses, procedures and services of the selected sheets
// in the file's row order. A child row belongs to a sheet by CazID, compared as the file
// compares it (ignoring the case of ASCII letters), and a visit's rows to the visit by
// the value of their date, never by a text form of it.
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

class DaycaseFileReader {
  public:
    using Row = FileRow;

    // The sheet columns, in the order of Sheet(i).
    static const std::vector<std::string_view>& SheetColumns();

    // Secondary diagnoses: CazID, CodDiagnosticSecundar. Visits: CazID, DataVizita,
    // Descriere. Analyses and procedures: CazID, DataVizita, the code, Cantitate.
    // Services: CazID, DataVizita, IdTipServiciu.
    // `where` selects on the file's sheets (alias a) with `params` bound. Raises the data
    // layer's error when a table or column is missing.
    DaycaseFileReader(const std::shared_ptr<ado::Connection>& source, const std::string& where,
                      const std::vector<automation::Variant>& params);

    size_t SheetCount() const { return sheets_.size(); }
    const Row& Sheet(size_t i) const { return sheets_.at(i); }
    // The value of `column` (one of SheetColumns) in sheet i.
    const automation::Variant& SheetValue(size_t i, std::string_view column) const;

    const std::vector<Row>& Diagnoses(const automation::Variant& CazID) const;
    const std::vector<Row>& Visits(const automation::Variant& CazID) const;
    // The rows of the sheet's visit on `day` (an automation date). Raises 13 when a row
    // of the sheet holds a visit date that is no date.
    std::vector<const Row*> Analyses(const automation::Variant& CazID, double day) const;
    std::vector<const Row*> Procedures(const automation::Variant& CazID, double day) const;
    std::vector<const Row*> Services(const automation::Variant& CazID, double day) const;

  private:
    static std::vector<const Row*> OfVisit(const CaseGroups& groups,
                                           const automation::Variant& CazID, double day);

    std::vector<Row> sheets_;
    CaseGroups diagnoses_, visits_, analyses_, procedures_, services_;
};

}  // namespace tarvelin
