#include "inpatient/focg_procedura.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FOCG_ProceduraFields;
}

const FieldTable<D>& FOCG_Procedura::Particulars() {
    static const FieldTable<D> table = [] {
        FieldTable<D> t;
        t.ownRowSql =
            "Select a.IdPacientProcedura, a.IdPacientFisa, a.IdProcedura, Cantitate, a.Invalid "
            "FROM Pacient_Proceduri a WHERE a.IdPacientProcedura=?";
        t.Field("IdPacientProcedura", &D::IdPacientProcedura, FieldKind::ReadOnly).Stored();
        t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::Plain).Stored();
        t.Field("IdProcedura", &D::IdProcedura)
            .Blank(-1)
            .Stored()
            .Rule("Campul Cod Procedura trebuie completat conform nomenclatorului de Proceduri.",
                  [](const D& d) { return d.IdProcedura == -1; });
        t.Field("DenProcedura", &D::DenProcedura, FieldKind::ReadOnly).NullAsBlank();
        t.Field("Cantitate", &D::Cantitate)
            .Stored()
            .Rule("Campul Cantitate trebuie sa aiba o valoare cuprinsa intre 1 si 100.",
                  [](const D& d) { return d.Cantitate < 1 || d.Cantitate > 100; });
        t.Field("Invalid", &D::Invalid, FieldKind::ReadOnly).Stored();
        t.Identifier("IdPacientProcedura").Parent("IdPacientFisa");
        t.CustomControl("ctlCodProcedura")
            .Control("ctlCantitate", "Cantitate")
            .ReadOnlyControl("chkInvalid", "Invalid");
        return t;
    }();
    return table;
}

void FOCG_Procedura::IdProcedura(int32_t value, bool bNotMakeDirty) {
    const bool changed = d_.IdProcedura != value;
    d_.IdProcedura = value;
    CheckRules(Particulars().IndexOf(&D::IdProcedura));
    if (changed && !bNotMakeDirty) {
        Cantitate(1, true);
        MarkDirty();
    }
}

const std::vector<LoggedColumn>& FOCG_Procedura::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdProcedura", "IdProcedura"}};
    return columns;
}

std::string FOCG_Procedura::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    return "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: " +
           d_.DenProcedura;
}

automation::Variant FOCG_Procedura::CustomCell(const ControlDef&) const {
    return std::to_string(d_.IdProcedura) + "|" + d_.DenProcedura;
}

void FOCG_Procedura::SetCustomCell(const ControlDef&, const automation::Variant& value) {
    const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
    if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    IdProcedura(automation::CLng(parts[0]));
    if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    d_.DenProcedura = parts[1];
}

}  // namespace tarvelin
