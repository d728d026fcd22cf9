#include "nomenclatures/stare_externare.h"

#include "core/queries.h"

namespace tarvelin {

std::string StareExternare::GetListaComboStareExternare(const std::string&,
                                                        const std::string&) const {
    return ComboList(
        "SELECT a.IdStareExternare, a.DenStareExternare FROM Lista_StareExternare a Order By "
        "a.DenStareExternare");
}

}  // namespace tarvelin
