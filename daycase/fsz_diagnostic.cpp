#include "daycase/fsz_diagnostic.h"

namespace tarvelin {

namespace {
using D = FSZ_DiagnosticFields;
}

void FSZ_Diagnostic::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Diagnostic";
    t.ownRowSql =
        "Select a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar FROM "
        "Pacient_DiagnosticeSecundare___SZ a WHERE a.IdPacientDiagnosticSecundar=?";
    t.Field("IdPacientDiagnosticSecundar", &D::IdPacientDiagnosticSecundar, FieldKind::ReadOnly)
        .Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::Plain).Stored();
    // Every value is stored as it is, the blanks -1 and 0 included.
    t.Field("IdDiagnostic", &D::IdDiagnostic)
        .Blank(-1)
        .Stored("IdDiagnosticSecundar")
        .Rule(
            "Campul Cod Diagnostic trebuie completat conform nomenclatorului de "
            "diagnostice.",
            [](const D& d) { return d.IdDiagnostic == 0; });
    t.Field("DenDiagnostic", &D::DenDiagnostic, FieldKind::ReadOnly);
    t.Identifier("IdPacientDiagnosticSecundar").Parent("IdPacientFisa");
    t.Selection("ctlCodDiagnosticSecundar", "IdDiagnostic", "DenDiagnostic");
}

const std::vector<LoggedColumn>& FSZ_Diagnostic::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdDiagnosticSecundar", "IdDiagnostic"}};
    return columns;
}

std::string FSZ_Diagnostic::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return "Nu este permisa salvarea diagnosticelor secundare duplicate!\r\nDiagnosticul "
           "secundar: " +
           d_.DenDiagnostic;
}

}  // namespace tarvelin
