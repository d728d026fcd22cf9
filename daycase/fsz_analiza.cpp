/*
 * Describes the laboratory-analysis row to the shared coded-quantity machinery. A static coding
 * record names the code, display and quantity fields, its messages and the lookup that builds the
 * display text. Describe fills the field table with the row's table, its single-row query, and its
 * key and parent columns.
 */
#include "daycase/fsz_analiza.h"

#include "daycase/fsz_queries.h"

namespace tarvelin {

namespace {
using D = FSZ_AnalizaFields;
}

const Coding<D>& FSZ_Analiza::Coding() {
    // Built on the first call and shared by every row. Its lookup joins code and name with " -- "
    // for one IdAnaliza.
    static const tarvelin::Coding<D> coding{
        &D::IdAnaliza,
        &D::DenAnaliza,
        &D::Cantitate,
        "IdAnaliza",
        "DenAnaliza",
        "Campul Cod Analiza trebuie completat conform nomenclatorului de analize de laborator.",
        "Nu este permisa salvarea analizelor de laborator duplicate!\r\nAnaliza duplicata: ",
        "SELECT a.CodAnaliza + ' -- ' + a.DenAnaliza FROM Lista_Analize AS a WHERE "
        "a.IdAnaliza=?"};
    return coding;
}

void FSZ_Analiza::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Analiza";
    t.ownTable = "Pacient_AnalizeLaborator___SZ";
    t.ownRowSql =
        "Select a.IdPacientAnaliza, a.IdPacientVizita, a.IdAnaliza, Cantitate FROM "
        "Pacient_AnalizeLaborator___SZ a WHERE a.IdPacientAnaliza=?";
    t.sheetSql = fsz_queries::kVisitRowSheet;
    t.Field("IdPacientAnaliza", &D::IdPacientAnaliza, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::StoreOnly).NullAsBlank().Stored();
    DescribeCoded(t);
    // Keyed by its own identifier and tied to the visit through IdPacientVizita, the column a
    // stored row is matched on.
    t.Identifier("IdPacientAnaliza").Parent("IdPacientVizita").OwnRowMatches("IdPacientVizita");
    t.CustomControl("ctlCodAnaliza").Control("ctlCantitate", "Cantitate");
}

}  // namespace tarvelin
