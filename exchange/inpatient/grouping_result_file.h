// The grouping result file: the database in which the outside DRG grouper returns its
// results (tables Pacient_Grouper, Pacient_DiagnosticeSecundare and Pacient_Proceduri,
// each keyed by Caz_ID; layout in schema/exchange/grouping_result.sql), which Import reads
// back onto the sheets. In the field the grouper writes it; tests and front ends make an
// empty one here.
//
// Thread-safe: works on its own file; the rest are constants and a pure function.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/common/file_rows.h"
#include "platform/ado/connection.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/variant.h"

namespace tarvelin {

// The columns of a result row (Pacient_Grouper) as the import reads them.
inline const std::vector<std::string_view> kGroupingResultColumns = {"Caz_ID",
                                                                     "StareValidare",
                                                                     "IdDRG",
                                                                     "CodValiditateDRG",
                                                                     "CodValiditateICP",
                                                                     "CodValiditateDP1",
                                                                     "CodValiditateDP2",
                                                                     "VR",
                                                                     "DMS",
                                                                     "LI",
                                                                     "LS",
                                                                     "RegulaIncalcata",
                                                                     "ReinternatTransferat48"};

// The three tables as the import reads them, as a stream in the order of their rows: each
// result row (kGroupingResultColumns) with the diagnoses (child 0) and procedures (child 1)
// the file returns for its case, each row holding the case, the code and its validity.
inline std::unique_ptr<SheetStream> StreamGroupingResults(
    const std::shared_ptr<ado::Connection>& file) {
    return std::make_unique<SheetStream>(
        file, "Pacient_Grouper", kGroupingResultColumns, "", std::vector<automation::Variant>{},
        std::vector<ChildRows>{
            {"b.Caz_ID, b.CodDiagnosticSecundar, b.CodValiditate", "Pacient_DiagnosticeSecundare",
             "rowid"},
            {"b.Caz_ID, b.CodProcedura, b.CodValiditate", "Pacient_Proceduri", "rowid"}},
        "Caz_ID");
}

// The filter criteria "column='key'" that match a case key literally, whatever it holds.
inline automation::Variant GroupingCaseCriteria(std::string_view column, const std::string& key) {
    return automation::Variant(std::string(column) + "=" + ado::QuoteText(key, '\''));
}

// Creates an empty grouping result file at `path`. Raises the provider's error, leaving
// nothing behind, when the file exists or cannot be made.
void CreateGroupingResultFile(const std::string& path);

}  // namespace tarvelin
