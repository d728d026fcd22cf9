#include "inpatient/focg_diagnostice.h"

namespace tarvelin {

std::shared_ptr<FOCG_Diagnostic> FOCG_Diagnostice::Add(int32_t vIdPacientDiagnosticSecundar,
                                                       int32_t vIdPacientFisa,
                                                       int32_t vIdDiagnostic, bool vInvalid,
                                                       const std::string& sKey) {
    auto row = std::make_shared<FOCG_Diagnostic>();
    row->SetIdPacientDiagnosticSecundar(vIdPacientDiagnosticSecundar);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdDiagnostic(vIdDiagnostic);
    row->SetInvalid(vInvalid);
    return AddBuilt(std::move(row), sKey);
}

std::string FOCG_Diagnostice::RelatedSql(int32_t vlngIdPacientFisa) const {
    return "SELECT a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar As "
           "IdDiagnostic, b.CodDiagnostic + ' -- ' + b.DenDiagnostic As DenDiagnostic, "
           "a.Invalid FROM Pacient_DiagnosticeSecundare a Inner Join Lista_Diagnostice b On "
           "a.IdDiagnosticSecundar=b.IdDiagnostic WHERE a.IdPacientFisa=" +
           std::to_string(vlngIdPacientFisa) + " Order By a.IdPacientDiagnosticSecundar";
}

}  // namespace tarvelin
