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
        DescribeDiagnosis(t, true);
        t.Field("Invalid", &D::Invalid, FieldKind::ReadOnly).Stored();
        t.Identifier("IdPacientDiagnosticSecundar").Parent("IdPacientFisa");
        t.Selection("ctlCodDiagnosticSecundar", "IdDiagnostic", "DenDiagnostic")
            .ReadOnlyControl("chkInvalid", "Invalid");
        return t;
    }();
    return table;
}

}  // namespace tarvelin
