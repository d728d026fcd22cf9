#include "nomenclatures/spital.h"

#include "core/queries.h"
#include "nomenclatures/spitale.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = SpitalFields;
}  // namespace

void Spital::Describe(FieldTable<D>& t) {
    t.className = "Spital";
    t.ownTable = "Lista_Spitale";
    // Found by its code, not by the number read from it.
    t.ownRowSql =
        "SELECT a.CodSpital, a.DenSpital, a.IdJudet FROM Lista_Spitale a WHERE a.CodSpital=?";
    t.saveMessages = {
        {"cannot be deleted", "Spitalul selectat nu poate fi eliminat din baza de date!"},
        {"duplicate values", "Codul de spital pentru spitalul curent exista deja in baza de date!"},
    };
    t.Field("IdSpital", &D::IdSpital, FieldKind::ReadOnly);
    t.Field("CodSpital", &D::CodSpital)
        .Stored()
        .Required(6, "Cod Spital trebuie completat - maxim 6 caractere.");
    t.Field("DenSpital", &D::DenSpital)
        .Stored()
        .Required(255, "Denumirea spitalului trebuie completata - maxim 255 caractere.");
    // Any county but -1, 0 included, clears the rule; -1 is stored as it is.
    t.Field("IdJudet", &D::IdJudet)
        .Blank(-1)
        .Stored()
        .Rule("Campul Judet trebuie completat.", [](const D& d) { return d.IdJudet == -1; });
    t.Field("DenJudet", &D::DenJudet, FieldKind::StoreOnly)
        .NullAsBlank()
        .NotReadBy(LoadQuery::Load);
    t.Field("StoredCode", &D::StoredCode, FieldKind::Internal).From("CodSpital");
    t.Identifier("IdSpital");
    t.Control("cmbJudet", "IdJudet")
        .Control("ctlCodSpital", "CodSpital")
        .Control("ctlDenSpital", "DenSpital");
}

bool Spital::Load(int32_t vlngIdSpital) {
    return LoadFrom(
        "SELECT clng(a.CodSpital) As IdSpital, a.CodSpital, a.DenSpital, a.IdJudet FROM "
        "Lista_Spitale a WHERE Clng(a.CodSpital)=" +
            std::to_string(vlngIdSpital),
        false);
}

std::shared_ptr<Spitale> Spital::LoadList(const std::string& strWhere) const {
    return LoadListFrom(
        "SELECT Clng(a.CodSpital) AS IdSpital, a.CodSpital, a.DenSpital, a.IdJudet, b.DenJudet "
        "FROM Lista_Spitale a Inner Join Lista_Judete b On a.IdJudet=b.IdJudet " +
        strWhere);
}

std::string Spital::GetListaComboSpital(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT clng(a.CodSpital) As IdSpital, a.CodSpital + ' - ' + a.DenSpital As "
        "DenumireSpital FROM Lista_Spitale a Order By a.IdJudet, a.CodSpital");
}

std::string Spital::GetListaComboSectii(const std::string&, const std::string&) const {
    return ComboList(
        "Select clng(a.CodSectie) As IdSectie, a.DenSectie + ' -- ' + '(' + iif(a.Acut, "
        "'Acuti', 'Cronici') + ')' + ' -- ' + a.CodSectie As DenSectie From Lista_Sectii a "
        "Order By a.CodSectie");
}

std::shared_ptr<ado::Recordset> Spital::OpenOwnRow() {
    return OpenForUpdate(Table().ownRowSql,
                         {automation::Variant(IsNew() ? std::string() : d_.CodSpital)});
}

bool Spital::LocateOwnRow(ado::Recordset& rs) {
    // A new hospital always adds its row; the unique code refuses a duplicate.
    if (IsNew() || rs.Eof()) return false;
    if (automation::EqualsText(d_.CodSpital, d_.StoredCode)) return true;
    // The code was changed to that of another stored hospital, whose row must stay as it is.
    automation::RaiseError(automation::errors::kProviderError,
                           std::string(ado::texts::kDuplicateValues));
}

bool Spital::StoredRowExpected() const {
    return BusinessObject::StoredRowExpected() &&
           automation::EqualsText(d_.CodSpital, d_.StoredCode);
}

void Spital::ReadBack(ado::Recordset&) {
    d_.IdSpital = automation::CLng(d_.CodSpital);  // 13 for a code that is no number
    d_.StoredCode = d_.CodSpital;
}

}  // namespace tarvelin
