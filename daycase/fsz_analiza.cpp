#include "daycase/fsz_analiza.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FSZ_AnalizaFields;
}

void FSZ_Analiza::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Analiza";
    t.ownRowSql =
        "Select a.IdPacientAnaliza, a.IdPacientVizita, a.IdAnaliza, Cantitate FROM "
        "Pacient_AnalizeLaborator___SZ a WHERE a.IdPacientAnaliza=?";
    t.Field("IdPacientAnaliza", &D::IdPacientAnaliza, FieldKind::ReadOnly).Stored();
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::Plain).Stored();
    t.Field("IdAnaliza", &D::IdAnaliza)
        .Blank(-1)
        .Stored()
        .Rule(
            "Campul Cod Analiza trebuie completat conform nomenclatorului de analize de "
            "laborator.",
            [](const D& d) { return d.IdAnaliza == -1; });
    t.Field("DenAnaliza", &D::DenAnaliza, FieldKind::ReadOnly);
    t.Field("Cantitate", &D::Cantitate)
        .Stored()
        .Rule("Campul Cantitate trebuie sa aiba o valoare cuprinsa intre 1 si 100.",
              [](const D& d) { return d.Cantitate < 1 || d.Cantitate > 100; });
    t.Identifier("IdPacientAnaliza").Parent("IdPacientVizita");
    t.CustomControl("ctlCodAnaliza").Control("ctlCantitate", "Cantitate");
}

void FSZ_Analiza::IdAnaliza(int32_t value, bool bNotMakeDirty) {
    const bool changed = d_.IdAnaliza != value;
    d_.IdAnaliza = value;
    CheckRules(Particulars().IndexOf(&D::IdAnaliza));
    if (changed && !bNotMakeDirty) {
        Cantitate(1, true);
        MarkDirty();
    }
}

const std::vector<LoggedColumn>& FSZ_Analiza::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdAnaliza", "IdAnaliza"}};
    return columns;
}

std::string FSZ_Analiza::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return "Nu este permisa salvarea analizelor de laborator duplicate!\r\nAnaliza duplicata: " +
           d_.DenAnaliza;
}

automation::Variant FSZ_Analiza::CustomCell(const ControlDef&) const {
    return std::to_string(d_.IdAnaliza) + "|" + d_.DenAnaliza;
}

void FSZ_Analiza::SetCustomCell(const ControlDef&, const automation::Variant& value) {
    const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
    if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    IdAnaliza(automation::CLng(parts[0]));
    if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    d_.DenAnaliza = parts[1];
}

}  // namespace tarvelin
