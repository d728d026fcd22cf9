/*
 * Describes how a secondary diagnosis row maps to Pacient_DiagnosticeSecundare: its table, the
 * query that reads one row by its identifier, the sheet query, its fields, which column identifies
 * it and which links it to its parent sheet, and the grid controls it binds to.
 */
#include "inpatient/focg_diagnostic.h"

#include "inpatient/focg_queries.h"

namespace tarvelin {

namespace {
using D = FOCG_DiagnosticFields;
}

void FOCG_Diagnostic::Describe(FieldTable<D>& t) {
    t.className = "FOCG_Diagnostic";
    t.ownTable = "Pacient_DiagnosticeSecundare";
    t.ownRowSql =
        "Select a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar, "
        "a.Invalid FROM Pacient_DiagnosticeSecundare a WHERE a.IdPacientDiagnosticSecundar=?";
    t.sheetSql = focg_queries::kRowSheet;
    t.Field("IdPacientDiagnosticSecundar", &D::IdPacientDiagnosticSecundar, FieldKind::ReadOnly)
        .NullAsBlank()
        .Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::StoreOnly).NullAsBlank().Stored();
    // The diagnosis fields come from DescribeDiagnosis, placed between the parent link and
    // Invalid.
    DescribeDiagnosis(t);
    t.Field("Invalid", &D::Invalid, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Identifier("IdPacientDiagnosticSecundar")
        .Parent("IdPacientFisa")
        .OwnRowMatches("IdPacientFisa");
    t.Selection("ctlCodDiagnosticSecundar", "IdDiagnostic", "DenDiagnostic")
        .ReadOnlyControl("chkInvalid", "Invalid");
}

}  // namespace tarvelin
