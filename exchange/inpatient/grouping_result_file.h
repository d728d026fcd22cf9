// The grouping result file: the database in which the outside DRG grouper returns its
// results (tables Pacient_Grouper, Pacient_DiagnosticeSecundare and Pacient_Proceduri,
// each keyed by Caz_ID; layout in schema/exchange/grouping_result.sql), which Import reads
// back onto the sheets. In the field the grouper writes it; tests and front ends make an
// empty one here.
//
// Thread-safe: works on its own file; the rest are constants and a pure function.
#pragma once

#include <string>
#include <string_view>

#include "platform/ado/quoted_text.h"
#include "platform/automation/variant.h"

namespace tarvelin {

// The three tables as the import reads them, whole and in the order of their rows.
inline constexpr const char* kGroupingResults =
    "SELECT a.Caz_ID, a.StareValidare, a.IdDRG, a.CodValiditateDRG, a.CodValiditateICP, "
    "a.CodValiditateDP1, a.CodValiditateDP2, a.VR, a.DMS, a.LI, a.LS, a.RegulaIncalcata, "
    "a.ReinternatTransferat48 FROM Pacient_Grouper a";
inline constexpr const char* kGroupingReturnedDiagnoses =
    "Select a.Caz_ID, a.CodDiagnosticSecundar, CodValiditate FROM Pacient_DiagnosticeSecundare "
    "a ";
inline constexpr const char* kGroupingReturnedProcedures =
    "Select a.Caz_ID, a.CodProcedura, CodValiditate FROM Pacient_Proceduri a ";

// The filter criteria "column='key'" that match a case key literally, whatever it holds.
inline automation::Variant GroupingCaseCriteria(std::string_view column, const std::string& key) {
    return automation::Variant(std::string(column) + "=" + ado::QuoteText(key, '\''));
}

// Creates an empty grouping result file at `path`. Raises the provider's error, leaving
// nothing behind, when the file exists or cannot be made.
void CreateGroupingResultFile(const std::string& path);

}  // namespace tarvelin
