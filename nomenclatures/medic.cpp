#include "nomenclatures/medic.h"

#include "core/queries.h"
#include "nomenclatures/medici.h"

namespace tarvelin {

namespace {
using D = MedicFields;

constexpr std::string_view kOwnRow =
    "SELECT a.IdMedic, a.DenMedic, a.CodParafa, a.IdSpecialitate FROM Lista_Medici a WHERE "
    "a.IdMedic=?";
}  // namespace

void Medic::Describe(FieldTable<D>& t) {
    t.className = "Medic";
    t.ownTable = "Lista_Medici";
    t.ownRowSql = kOwnRow;
    t.saveMessages = {
        {"cannot be deleted",
         "Medicul selectat nu poate fi eliminat deoarece exista foi de observatie "
         "introduse!"},
        {"duplicate values", "Codul de parafa pentru medicul curent exista deja in baza de date!"},
    };
    t.Field("IdMedic", &D::IdMedic, FieldKind::ReadOnly).Stored();
    t.Field("DenMedic", &D::DenMedic)
        .Stored()
        .Required(50, "Numele medicului trebuie completat - maxim 50 caractere.");
    t.Field("CodParafa", &D::CodParafa)
        .Stored()
        .Required(7, "Cod Parafa trebuie completat - maxim 7 caractere.");
    t.Field("IdSpecialitate", &D::IdSpecialitate).Blank(-1).Stored().BlankAsNull().NullAsBlank();
    t.Field("DenSpecialitate", &D::DenSpecialitate, FieldKind::ReadOnly)
        .NullAsBlank()
        .NotReadBy(LoadQuery::Load);
    t.Identifier("IdMedic");
    t.Control("ctlDenMedic", "DenMedic")
        .Control("ctlCodParafa", "CodParafa")
        .Control("cmbSpecialitate", "IdSpecialitate");
}

bool Medic::Load(int32_t vlngIdMedic) {
    return LoadByIdentifier(vlngIdMedic, false);
}

std::shared_ptr<Medici> Medic::LoadList() const {
    return LoadListFrom(
        "SELECT a.IdMedic, a.DenMedic, a.CodParafa, a.IdSpecialitate, b.DenSpecialitate FROM "
        "Lista_Medici a Left Join Lista_Specialitati b On a.IdSpecialitate=b.IdSpecialitate ");
}

std::string Medic::GetListaComboMedic(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdMedic, a.DenMedic + ' - ' + a.CodParafa As DenMedic FROM Lista_Medici a "
        "Order By a.DenMedic");
}

bool Medic::AllowDeleteMedic(int32_t pIdMedic, std::string& pEroare) const {
    static constexpr std::pair<std::string_view, std::string_view> kChecks[] = {
        {"SELECT a.IdPacientFisa FROM Pacient_Fisa___SZ a Where a.IdMedic=",
         "Exista fise de spitalizare de zi asociate medicului selectat."},
        {"SELECT a.IdPacientFisa FROM Pacient_Fisa a Where a.IdMedicCurant=",
         "Exista foi de observatie clinica general asociate medicului selectat."},
        {"SELECT a.IdPacientFisa FROM Pacient_Fisa a Where a.IdMedicOperator=",
         "Exista foi de observatie clinica general asociate medicului selectat."},
    };
    for (const auto& [query, reason] : kChecks) {
        auto rs = OpenReadOnly(std::string(query) + std::to_string(pIdMedic));
        const bool named = !rs->Eof();
        rs->Close();
        if (named) {
            pEroare = reason;
            return false;
        }
    }
    return true;
}

}  // namespace tarvelin
