/*
 * Tells the shared row machinery how a service row maps to Pacient_TipServicii___SZ: the query for
 * one stored row, which columns are read-only, store-only or stored, each column's blank, the
 * single rule, and the link from the row's identifier to its visit. History logs only the service
 * type. A save error about duplicate values becomes a message naming the repeated service.
 */
#include "daycase/fsz_serviciu.h"

#include "daycase/fsz_queries.h"

namespace tarvelin {

namespace {
using D = FSZ_ServiciuFields;
}

void FSZ_Serviciu::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Serviciu";
    t.ownTable = "Pacient_TipServicii___SZ";
    t.ownRowSql =
        "Select a.IdPacientTipServiciu, a.IdPacientVizita, a.IdTipServiciu FROM "
        "Pacient_TipServicii___SZ a WHERE a.IdPacientTipServiciu=?";
    t.sheetSql = fsz_queries::kVisitRowSheet;
    t.Field("IdPacientTipServiciu", &D::IdPacientTipServiciu, FieldKind::ReadOnly)
        .NullAsBlank()
        .Stored();
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::StoreOnly).NullAsBlank().Stored();
    // The blank is -1, the same as the struct's default, and the rule breaks on -1 only. A new row
    // is therefore invalid until a type is set, and 0 already passes.
    t.Field("IdTipServiciu", &D::IdTipServiciu)
        .Blank(-1)
        .NullAsBlank()
        .Stored()
        .Rule(
            "Campul Cod TipServiciu trebuie completat conform nomenclatorului de Tipuri "
            "servicii.",
            [](const D& d) { return d.IdTipServiciu == -1; });
    t.Field("DenTipServiciu", &D::DenTipServiciu, FieldKind::ReadOnly).NullAsBlank();
    t.Identifier("IdPacientTipServiciu").Parent("IdPacientVizita").OwnRowMatches("IdPacientVizita");
    t.Selection("ctlCodTipServiciu", "IdTipServiciu", "DenTipServiciu");
}

const std::vector<LoggedColumn>& FSZ_Serviciu::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdTipServiciu", "IdTipServiciu"}};
    return columns;
}

std::string FSZ_Serviciu::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return DuplicateMessage(
        "Nu este permisa salvarea serviciilor duplicate!\r\nTipServiciu duplicat: ",
        d_.DenTipServiciu,
        "SELECT Cstr(a.IdTipServiciu) + ' -- ' + a.DenTipServiciu FROM Lista_TipServicii AS a "
        "WHERE a.IdTipServiciu=?",
        d_.IdTipServiciu);
}

}  // namespace tarvelin
