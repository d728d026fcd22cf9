/*
 * Fills the field table the FSZ_Procedura base reads: its table, the statement that reloads one
 * stored row, the query a row saved on its own uses to find its sheet, and its two identifier
 * fields, with the procedure and quantity added by DescribeCoded.
 */
#include "daycase/fsz_procedura.h"

#include "daycase/fsz_queries.h"

namespace tarvelin {

namespace {
using D = FSZ_ProceduraFields;
}

void FSZ_Procedura::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Procedura";
    t.ownTable = "Pacient_Proceduri___SZ";
    t.ownRowSql =
        "Select a.IdPacientProcedura, a.IdPacientVizita, a.IdProcedura, Cantitate FROM "
        "Pacient_Proceduri___SZ a WHERE a.IdPacientProcedura=?";
    // Bound with the visit identifier, then the case identifier, so a procedure saved alone finds
    // its sheet only while its visit's sheet still carries that case.
    t.sheetSql = fsz_queries::kVisitRowSheet;
    t.Field("IdPacientProcedura", &D::IdPacientProcedura, FieldKind::ReadOnly)
        .NullAsBlank()
        .Stored();
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::StoreOnly).NullAsBlank().Stored();
    DescribeCoded(t);
    t.Identifier("IdPacientProcedura").Parent("IdPacientVizita").OwnRowMatches("IdPacientVizita");
    t.CustomControl("ctlCodProcedura").Control("ctlCantitate", "Cantitate");
}

}  // namespace tarvelin
