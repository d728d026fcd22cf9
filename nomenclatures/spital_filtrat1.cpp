#include "nomenclatures/spital_filtrat1.h"

#include "core/global_bl.h"
#include "nomenclatures/spitale_filtrat1.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {
using D = SpitalFiltrat1Fields;

constexpr std::string_view kColumns =
    "SELECT a.IdSpital, a.CodSpital, a.DenSpital, a.CUI, a.IdJudet, a.NumarPaturi, a.IsPublic, "
    "a.Implicit FROM Lista_Spitale___Filtrat a ";
}  // namespace

void SpitalFiltrat1::Describe(FieldTable<D>& t) {
    t.className = "SpitalFiltrat1";
    t.ownTable = "Lista_Spitale___Filtrat";
    t.ownRowSql =
        "SELECT a.IdSpital, a.CodSpital, a.DenSpital, a.CUI, a.IdJudet, a.IsPublic, "
        "a.NumarPaturi, a.Implicit FROM Lista_Spitale___Filtrat a WHERE a.IdSpital=?";
    t.saveMessages = {
        {"duplicate values",
         "Spitalul selectat a fost anterior preluat ca spital de lucru. Incarcati acest spital "
         "si editati informatiile despre el sau renuntati la operatia de salvare in baza de "
         "date!"},
    };
    t.Field("IdSpital", &D::IdSpital, FieldKind::ReadOnly).Stored();
    t.Field("CodSpital", &D::CodSpital)
        .Stored()
        .Required(6, "Cod Spital trebuie completat - maxim 6 caractere.");
    t.Field("DenSpital", &D::DenSpital)
        .Stored()
        .Required(255, "Denumirea spitalului trebuie completata - maxim 255 caractere.");
    t.Field("CUI", &D::CUI)
        .Stored()
        .NullAsBlank()
        .Required(10, "CUI-ul spitalului trebuie completat - maxim 10 caractere.");
    t.Field("IdJudet", &D::IdJudet)
        .Blank(-1)
        .Stored()
        .Rule("Campul Judet trebuie completat.", [](const D& d) { return d.IdJudet == -1; });
    t.Field("NumarPaturi", &D::NumarPaturi)
        .Stored()
        .Rule("Campul NumarPaturi trebuie completat.",
              [](const D& d) { return d.NumarPaturi == 0; });
    t.Field("IsPublic", &D::IsPublic).Stored();
    t.Field("Implicit", &D::Implicit).Stored();
    t.Identifier("IdSpital");
    t.Control("ctlCodSpital", "CodSpital")
        .Control("ctlDenSpital", "DenSpital")
        .Control("ctlCUI", "CUI")
        .Control("cmbJudet", "IdJudet")
        .Control("ctlNumarPaturi", "NumarPaturi")
        .Control("chkIsPublic", "IsPublic")
        .Control("chkImplicit", "Implicit");
}

std::shared_ptr<tarvelin::SectiiFiltrat> SpitalFiltrat1::SectiiFiltrat() const {
    return sectii_.Get();
}

void SpitalFiltrat1::SectiiFiltrat(std::shared_ptr<tarvelin::SectiiFiltrat> value) {
    sectii_.Set(std::move(value));
}

bool SpitalFiltrat1::Load(int32_t vlngIdSpital, bool GetChildren) {
    return LoadByIdentifier(vlngIdSpital, GetChildren);
}

std::shared_ptr<SpitaleFiltrat1> SpitalFiltrat1::LoadList(const std::string& SQLWhereClause) const {
    return LoadListFrom(std::string(kColumns) + SQLWhereClause);
}

automation::Variant SpitalFiltrat1::GetData(int32_t) {
    return {};
}

void SpitalFiltrat1::BeforeInsert() {
    if (d_.Implicit && !NoImplicitSpital())
        RaiseError(automation::errors::kBusiness,
                   "Exista anterior in baza un spital marcat ca implicit; Renuntati la atributul "
                   "implicit pentru acest spital si inainte de a-l marca ca fiind implicit, "
                   "demarcati-l pe cel anterior cu acest atribut.");
}

}  // namespace tarvelin
