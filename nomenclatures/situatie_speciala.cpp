#include "nomenclatures/situatie_speciala.h"

#include "core/queries.h"

namespace tarvelin {

std::string SituatieSpeciala::GetListaComboAccident(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdAccident, a.DenAccident FROM Lista_Accidente a Order By a.DenAccident");
}

}  // namespace tarvelin
