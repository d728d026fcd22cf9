/*
 * Builds diagnosis rows for a sheet's collection and supplies the query that loads them.
 */
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_queries.h"

namespace tarvelin {

std::shared_ptr<FOCG_Diagnostic> FOCG_Diagnostice::Add(int32_t vIdPacientDiagnosticSecundar,
                                                       int32_t vIdPacientFisa,
                                                       int32_t vIdDiagnostic, bool vInvalid,
                                                       const std::string& sKey) {
    auto row = std::make_shared<FOCG_Diagnostic>();
    // The private setters are reachable because this collection is a friend of FOCG_Diagnostic;
    // AddBuilt then files the finished row under sKey.
    row->SetIdPacientDiagnosticSecundar(vIdPacientDiagnosticSecundar);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdDiagnostic(vIdDiagnostic);
    row->SetInvalid(vInvalid);
    return AddBuilt(std::move(row), sKey);
}

std::string FOCG_Diagnostice::RelatedSql() const {
    // The sheet's identifier binds to the placeholder between the query and its ordering clause,
    // so rows load in the order their keys follow.
    return std::string(focg_queries::kDiagnostice) + "?" +
           std::string(focg_queries::kDiagnosticeOrder);
}

}  // namespace tarvelin
