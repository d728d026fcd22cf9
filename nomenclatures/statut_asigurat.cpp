#include "nomenclatures/statut_asigurat.h"

#include "core/queries.h"

namespace tarvelin {

std::string StatutAsigurat::GetListaComboStatutAsigurat(const std::string&,
                                                        const std::string&) const {
    return ComboList(
        "SELECT a.IdStatutAsigurat, a.DenStatutAsigurat FROM Lista_StatutAsigurare a Order "
        "By a.DenStatutAsigurat");
}

}  // namespace tarvelin
