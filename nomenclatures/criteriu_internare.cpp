#include "nomenclatures/criteriu_internare.h"

#include "core/queries.h"

namespace tarvelin {

std::string CriteriuInternare::GetListaComboCriteriuInternare(const std::string&,
                                                              const std::string&) const {
    return ComboList(
        "SELECT a.IdCriteriuInternare, a.DenCriteriuInternare FROM Lista_CriteriiInternare a "
        "Order By a.DenCriteriuInternare");
}

}  // namespace tarvelin
