#include "inpatient/focg_diagnostic.h"

namespace tarvelin {

namespace {
using D = FOCG_DiagnosticFields;
}

const FieldTable<D>& FOCG_Diagnostic::Particulars() {
    static const FieldTable<D> table = [] {
        FieldTable<D> t;
        t.ownRowSql =
            "Select a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar, "
            "a.Invalid FROM Pacient_DiagnosticeSecundare a WHERE a.IdPacientDiagnosticSecundar=?";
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
        t.Field("DenDiagnostic", &D::DenDiagnostic, FieldKind::ReadOnly).NullAsBlank();
        t.Field("Invalid", &D::Invalid, FieldKind::ReadOnly).Stored();
        t.Identifier("IdPacientDiagnosticSecundar").Parent("IdPacientFisa");
        t.Selection("ctlCodDiagnosticSecundar", "IdDiagnostic", "DenDiagnostic")
            .ReadOnlyControl("chkInvalid", "Invalid");
        return t;
    }();
    return table;
}

const std::vector<LoggedColumn>& FOCG_Diagnostic::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdDiagnosticSecundar", "IdDiagnostic"}};
    return columns;
}

std::string FOCG_Diagnostic::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return "Nu este permisa salvarea diagnosticelor secundare duplicate!\r\nDiagnosticul "
           "secundar: " +
           d_.DenDiagnostic;
}

}  // namespace tarvelin
