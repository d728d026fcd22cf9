#include "nomenclatures/tip_externare.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipExternare::GetListaComboTipExternare(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdTipExternare, a.DenTipExternare FROM Lista_TipExternare a Order By "
        "a.DenTipExternare");
}

}  // namespace tarvelin
