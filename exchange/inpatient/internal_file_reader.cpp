/*
 * Reads an internal file's Pacient_Fisa rows as a stream, each with its ward stays, procedures and
 * diagnoses, and looks up a sheet value by column name. The sheet's internal-file column names are
 * computed once and shared by the stream and by SheetValue, so the names line up with the row's
 * positions.
 */
#include "exchange/inpatient/internal_file_reader.h"

#include "exchange/inpatient/inpatient_columns.h"

namespace tarvelin {

using automation::Variant;

const std::vector<std::string_view>& InternalFileReader::SheetColumns() {
    static const std::vector<std::string_view> columns =
        FileColumnNames(InpatientSheetColumns(), ExchangeFileKind::Internal);
    return columns;
}

// Each child stream selects its table's internal-file columns with the child row aliased b, and
// names the table and its id column.
InternalFileReader::InternalFileReader(const std::shared_ptr<ado::Connection>& source,
                                       const std::string& where, const std::vector<Variant>& params)
    : stream_(source, "Pacient_Fisa", SheetColumns(), where, params,
              {{SelectList(InpatientStayColumns(), ExchangeFileKind::Internal, "b"),
                "Pacient_Sectii", "IdPacientSectie"},
               {SelectList(InpatientProcedureColumns(), ExchangeFileKind::Internal, "b"),
                "Pacient_Proceduri", "IdPacientProcedura"},
               {SelectList(InpatientDiagnosisColumns(), ExchangeFileKind::Internal, "b"),
                "Pacient_DiagnosticeSecundare", "IdPacientDiagnosticSecundar"}}) {}

const Variant& InternalFileReader::SheetValue(std::string_view column) const {
    return SheetColumnValue(SheetColumns(), Sheet(), column);
}

}  // namespace tarvelin
