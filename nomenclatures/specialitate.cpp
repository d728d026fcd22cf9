#include "nomenclatures/specialitate.h"

#include "core/queries.h"

namespace tarvelin {

std::string Specialitate::GetListaComboSpecialitate(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdSpecialitate, a.DenSpecialitate FROM Lista_Specialitati a Order By "
        "a.DenSpecialitate");
}

}  // namespace tarvelin
