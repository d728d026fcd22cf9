#include "nomenclatures/ocupatie.h"

#include "core/queries.h"

namespace tarvelin {

std::string Ocupatie::GetListaComboOcupatie(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdOcupatie, a.DenOcupatie FROM Lista_Ocupatii a Order By a.DenOcupatie");
}

}  // namespace tarvelin
