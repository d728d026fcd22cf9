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

const FieldTable<D>& SpitalFiltrat1::Particulars() {
    static const FieldTable<D> table = [] {
        FieldTable<D> t;
        t.className = "SpitalFiltrat1";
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
            .Rule("Cod Spital trebuie completat - maxim 6 caractere.",
                  [](const D& d) { return EmptyOrLonger(d.CodSpital, 6); });
        t.Field("DenSpital", &D::DenSpital)
            .Stored()
            .Rule("Denumirea spitalului trebuie completata - maxim 255 caractere.",
                  [](const D& d) { return EmptyOrLonger(d.DenSpital, 255); });
        t.Field("CUI", &D::CUI)
            .Stored()
            .NullAsBlank()
            .Rule("CUI-ul spitalului trebuie completat - maxim 10 caractere.",
                  [](const D& d) { return EmptyOrLonger(d.CUI, 10); });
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
        return t;
    }();
    return table;
}

SpitalFiltrat1::SpitalFiltrat1() {
    OwnCollection("SectiiFiltrat", [] { return std::make_shared<tarvelin::SectiiFiltrat>(); });
    Clear();
}

std::shared_ptr<tarvelin::SectiiFiltrat> SpitalFiltrat1::SectiiFiltrat() const {
    return std::static_pointer_cast<tarvelin::SectiiFiltrat>(OwnedCollection(0));
}

void SpitalFiltrat1::SectiiFiltrat(std::shared_ptr<tarvelin::SectiiFiltrat> value) {
    SetOwnedCollection(0, std::move(value));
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
