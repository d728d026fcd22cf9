#include "nomenclatures/nivel_instruire.h"

#include "core/queries.h"

namespace tarvelin {

std::string NivelInstruire::GetListaComboNivelInstruire(const std::string&,
                                                        const std::string&) const {
    return ComboList(
        "SELECT a.IdNivelInstruire, a.DenNivelInstruire FROM Lista_NivelInstruire a Order By "
        "a.DenNivelInstruire");
}

}  // namespace tarvelin
