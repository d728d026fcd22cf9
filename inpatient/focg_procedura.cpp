/*
 * Tells the row base how a procedure row maps to Pacient_Proceduri: the statement that rereads one
 * stored row by its identifier, the statement that checks its sheet, which fields are stored and
 * how a Null loads, the identifier and parent keys, and the three grid controls bound to fields.
 */
#include "inpatient/focg_procedura.h"

#include "inpatient/focg_queries.h"

namespace tarvelin {

namespace {
using D = FOCG_ProceduraFields;
}

void FOCG_Procedura::Describe(FieldTable<D>& t) {
    t.className = "FOCG_Procedura";
    t.ownTable = "Pacient_Proceduri";
    t.ownRowSql =
        "Select a.IdPacientProcedura, a.IdPacientFisa, a.IdProcedura, Cantitate, a.Invalid "
        "FROM Pacient_Proceduri a WHERE a.IdPacientProcedura=?";
    t.sheetSql = focg_queries::kRowSheet;
    t.Field("IdPacientProcedura", &D::IdPacientProcedura, FieldKind::ReadOnly)
        .NullAsBlank()
        .Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::StoreOnly).NullAsBlank().Stored();
    DescribeCoded(t);
    t.Field("Invalid", &D::Invalid, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Identifier("IdPacientProcedura").Parent("IdPacientFisa").OwnRowMatches("IdPacientFisa");
    t.CustomControl("ctlCodProcedura")
        .Control("ctlCantitate", "Cantitate")
        .ReadOnlyControl("chkInvalid", "Invalid");
}

}  // namespace tarvelin
