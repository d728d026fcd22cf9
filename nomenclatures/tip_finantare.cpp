#include "nomenclatures/tip_finantare.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipFinantare::GetListaComboTipFinantare(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdTipFinantare, a.DenTipFinantare FROM Lista_TipFinantare a Order By "
        "a.DenTipFinantare");
}

}  // namespace tarvelin
