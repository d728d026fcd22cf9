/*
 * Returns the admission types from Lista_TipInternare, ids with names and ordered by name, as one
 * combo-list string built by ComboList.
 */
#include "nomenclatures/tip_internare.h"

#include "core/queries.h"

namespace tarvelin {

std::string TipInternare::GetListaComboTipInternare(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdTipInternare, a.DenTipInternare FROM Lista_TipInternare a Order By "
        "a.DenTipInternare");
}

}  // namespace tarvelin
