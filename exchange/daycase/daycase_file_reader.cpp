/*
 * Builds the import's view of an internal day-case file as one stream over the file's sheet table,
 * filtered by the caller's where clause with its parameters bound. Five child tables ride on that
 * stream, each with its column list and key column. Each child selects its columns as the internal
 * file holds them. SheetColumns fixes the sheet column order once, and both the stream and
 * SheetValue look sheet values up through that same order.
 */
#include "exchange/daycase/daycase_file_reader.h"

#include "exchange/daycase/daycase_columns.h"
#include "platform/ado/field.h"

namespace tarvelin {

using automation::Variant;

namespace {

// A child table's columns as the file holds them (alias b).
std::string Select(std::span<const ExchangeColumn> columns) {
    return SelectList(columns, ExchangeFileKind::Internal, "b");
}

}  // namespace

// Built on first use and shared by every reader, so the stream's columns and the names SheetValue
// looks up always agree in order.
const std::vector<std::string_view>& DaycaseFileReader::SheetColumns() {
    static const std::vector<std::string_view> columns =
        FileColumnNames(DaycaseSheetColumns(), ExchangeFileKind::Internal);
    return columns;
}

// The child list's order (diagnoses, visits, analyses, procedures, services) is the index that
// OfVisit's `child` refers to.
DaycaseFileReader::DaycaseFileReader(const std::shared_ptr<ado::Connection>& source,
                                     const std::string& where, const std::vector<Variant>& params)
    : stream_(
          source, "Pacient_Fisa___SZ", SheetColumns(), where, params,
          {{Select(DaycaseDiagnosisColumns()), "Pacient_DiagnosticeSecundare___SZ",
            "IdPacientDiagnosticSecundar"},
           {Select(DaycaseVisitColumns()), "Pacient_Vizite___SZ", "IdPacientVizita"},
           {Select(DaycaseAnalysisColumns()), "Pacient_AnalizeLaborator___SZ", "IdPacientAnaliza"},
           {Select(DaycaseProcedureColumns()), "Pacient_Proceduri___SZ", "IdPacientProcedura"},
           {Select(DaycaseServiceColumns()), "Pacient_TipServicii___SZ", "IdPacientTipServiciu"}}) {
}

const Variant& DaycaseFileReader::SheetValue(std::string_view column) const {
    return SheetColumnValue(SheetColumns(), Sheet(), column);
}

std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::OfVisit(size_t child,
                                                                      double day) const {
    std::vector<const Row*> rows;
    for (const Row& row : stream_.Children(child)) {
        // Column 1 of an analysis, procedure or service row is its DataVizita. It is coerced to a
        // date and compared as a number, so the match never depends on how the file prints a date.
        // A Null date never matches, and a fractional value matches only the same fraction.
        const Variant date = ado::CoerceToColumn(row[1], ado::JetType::DateTime);
        if (!date.IsNull() && date.ToDouble() == day) rows.push_back(&row);
    }
    return rows;
}

}  // namespace tarvelin
