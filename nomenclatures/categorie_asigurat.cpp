#include "nomenclatures/categorie_asigurat.h"

#include "core/queries.h"

namespace tarvelin {

std::string CategorieAsigurat::GetListaComboCategorieAsiguratCNAS(const std::string&,
                                                                  const std::string&) const {
    return ComboList(
        "SELECT a.IdCategorieAsiguratCNAS, a.CodCategorieAsigurat + ' - ' + "
        "a.DenCategorieAsiguratCNAS As DenCategorieAsiguratCNAS FROM "
        "Lista_CategorieAsiguratCNAS a Order By a.CodCategorieAsigurat");
}

}  // namespace tarvelin
