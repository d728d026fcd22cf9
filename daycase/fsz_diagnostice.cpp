/*
 * Builds the rows of a sheet's secondary-diagnoses collection. Add writes the stored identifier
 * directly, sets the sheet and the diagnosis through setters, and hands the row to AddBuilt under
 * its key. RelatedSql loads one sheet's rows in identifier order.
 */
#include "daycase/fsz_diagnostice.h"

namespace tarvelin {

std::shared_ptr<FSZ_Diagnostic> FSZ_Diagnostice::Add(int32_t vIdPacientDiagnosticSecundar,
                                                     int32_t vIdPacientFisa, int32_t vIdDiagnostic,
                                                     const std::string& sKey) {
    auto row = std::make_shared<FSZ_Diagnostic>();
    row->SetIdPacientDiagnosticSecundar(vIdPacientDiagnosticSecundar);
    row->IdPacientFisa(vIdPacientFisa);
    row->IdDiagnostic(vIdDiagnostic);
    return AddBuilt(std::move(row), sKey);
}

// An outer join: a row whose diagnosis the list lacks loads with an empty display text.
std::string FSZ_Diagnostice::RelatedSql() const {
    // The stored column IdDiagnosticSecundar is read as IdDiagnostic, so the result's column names
    // match the row's fields.
    return "SELECT a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar As "
           "IdDiagnostic, b.CodDiagnostic + ' -- ' + b.DenDiagnostic As DenDiagnostic FROM "
           "Pacient_DiagnosticeSecundare___SZ a Left Join Lista_Diagnostice b On "
           "a.IdDiagnosticSecundar=b.IdDiagnostic WHERE a.IdPacientFisa=? Order By "
           "a.IdPacientDiagnosticSecundar";
}

}  // namespace tarvelin
