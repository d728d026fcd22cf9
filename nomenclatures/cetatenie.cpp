#include "nomenclatures/cetatenie.h"

#include "core/queries.h"

namespace tarvelin {

std::string Cetatenie::GetListaComboCetatenie(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdCetatenie, a.DenCetatenie FROM Lista_Cetatenii a Order By a.DenCetatenie");
}

}  // namespace tarvelin
