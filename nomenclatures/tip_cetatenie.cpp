#include "nomenclatures/tip_cetatenie.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipCetatenie::GetListaComboTipCetatenie(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdTipCetatenie, a.DenTipCetatenie FROM Lista_TipCetatenie a Order By "
        "a.DenTipCetatenie");
}

}  // namespace tarvelin
