#include "daycase/fsz_procedura.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FSZ_ProceduraFields;
}

void FSZ_Procedura::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Procedura";
    t.ownRowSql =
        "Select a.IdPacientProcedura, a.IdPacientVizita, a.IdProcedura, Cantitate FROM "
        "Pacient_Proceduri___SZ a WHERE a.IdPacientProcedura=?";
    t.Field("IdPacientProcedura", &D::IdPacientProcedura, FieldKind::ReadOnly).Stored();
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::Plain).Stored();
    t.Field("IdProcedura", &D::IdProcedura)
        .Blank(-1)
        .Stored()
        .Rule("Campul Cod Procedura trebuie completat conform nomenclatorului de Proceduri.",
              [](const D& d) { return d.IdProcedura == -1; });
    t.Field("DenProcedura", &D::DenProcedura, FieldKind::ReadOnly);
    t.Field("Cantitate", &D::Cantitate)
        .Stored()
        .Rule("Campul Cantitate trebuie sa aiba o valoare cuprinsa intre 1 si 100.",
              [](const D& d) { return d.Cantitate < 1 || d.Cantitate > 100; });
    t.Identifier("IdPacientProcedura").Parent("IdPacientVizita");
    t.CustomControl("ctlCodProcedura").Control("ctlCantitate", "Cantitate");
}

void FSZ_Procedura::IdProcedura(int32_t value, bool bNotMakeDirty) {
    const bool changed = d_.IdProcedura != value;
    d_.IdProcedura = value;
    CheckRules(Particulars().IndexOf(&D::IdProcedura));
    if (changed && !bNotMakeDirty) {
        Cantitate(1, true);
        MarkDirty();
    }
}

const std::vector<LoggedColumn>& FSZ_Procedura::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdProcedura", "IdProcedura"}};
    return columns;
}

std::string FSZ_Procedura::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: " +
           d_.DenProcedura;
}

automation::Variant FSZ_Procedura::CustomCell(const ControlDef&) const {
    return std::to_string(d_.IdProcedura) + "|" + d_.DenProcedura;
}

void FSZ_Procedura::SetCustomCell(const ControlDef&, const automation::Variant& value) {
    const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
    if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    IdProcedura(automation::CLng(parts[0]));
    if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    d_.DenProcedura = parts[1];
}

}  // namespace tarvelin
