#include "nomenclatures/stare_record.h"

#include "core/queries.h"

namespace tarvelin {

std::string StareRecord::GetListaComboStareRecord(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdStareRecord, a.DenStareRecord FROM Lista_StareRecord a Order By "
        "a.DenStareRecord");
}

}  // namespace tarvelin
