#include "nomenclatures/tip_finantare_sectie.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipFinantareSectie::GetListaComboTipFinantareSectie(const std::string&,
                                                                const std::string&) const {
    return ComboList(
        "SELECT a.IdTipFinantareSectie, a.DenTipFinantareSectie FROM "
        "Lista_TipFinantareSectie a Order By a.DenTipFinantareSectie");
}

}  // namespace tarvelin
