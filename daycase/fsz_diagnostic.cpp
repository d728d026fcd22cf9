/*
 * Fills the field table of the secondary-diagnosis row: its table, the query that rereads one
 * stored row, the sheet query its parent uses, its key and parent columns, and the grid's
 * selection control.
 */
#include "daycase/fsz_diagnostic.h"

#include "daycase/fsz_queries.h"

namespace tarvelin {

namespace {
using D = FSZ_DiagnosticFields;
}

void FSZ_Diagnostic::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Diagnostic";
    t.ownTable = "Pacient_DiagnosticeSecundare___SZ";
    t.ownRowSql =
        "Select a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar FROM "
        "Pacient_DiagnosticeSecundare___SZ a WHERE a.IdPacientDiagnosticSecundar=?";
    t.sheetSql = fsz_queries::kRowSheet;
    t.Field("IdPacientDiagnosticSecundar", &D::IdPacientDiagnosticSecundar, FieldKind::ReadOnly)
        .NullAsBlank()
        .Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::StoreOnly).NullAsBlank().Stored();
    DescribeDiagnosis(t);
    t.Identifier("IdPacientDiagnosticSecundar")
        .Parent("IdPacientFisa")
        .OwnRowMatches("IdPacientFisa");
    // The grid's control shows IdDiagnostic and DenDiagnostic as one selection.
    t.Selection("ctlCodDiagnosticSecundar", "IdDiagnostic", "DenDiagnostic");
}

}  // namespace tarvelin
